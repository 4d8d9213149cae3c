#include "platform/social_logins/local_sign_in_with_apple.h"

#include <chrono>
#include <cstdint>
#include <string_view>
#include <utility>

#include "json/contracts/scalar_text.h"
#include "json/json_main.h"
#include "json/record.h"

namespace platform::social_logins {
namespace {

struct TokenHeader {
  std::string Algorithm = "none";

  JSON_RECORD(TokenHeader, JF(Algorithm, "alg"));
};

struct TokenPayload {
  std::string Issuer = LocalSignInWithApple::kIssuer;
  std::string Subject;
  int64_t IssuedAt = 0;
  int64_t ExpiredTime = 0;

  JSON_RECORD(TokenPayload, JF(Issuer, "iss"), JF(Subject, "sub"), JF(IssuedAt, "iat"),
              JF(ExpiredTime, "exp"));
};

std::string Base64Url(std::string_view text) {
  std::string encoded =
      json::scalar_text::ToBase64(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
  for (char& c : encoded) {
    if (c == '+')
      c = '-';
    else if (c == '/')
      c = '_';
  }
  return encoded;
}

// Valid for ten minutes from now, as the platform's tokens are.
std::string UnsignedToken(const std::string& subject) {
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  TokenPayload payload;
  payload.Subject = subject;
  payload.IssuedAt = now;
  payload.ExpiredTime = now + 600;
  return Base64Url(json::ToJsonStr(TokenHeader{})) + "." + Base64Url(json::ToJsonStr(payload)) +
         ".";
}

}  // namespace

LocalSignInWithApple::LocalSignInWithApple(LocalSocialIdentities identities,
                                           std::shared_ptr<base::IExecutor> executor)
    : _identities(std::move(identities)), _executor(std::move(executor)) {}

void LocalSignInWithApple::Login(Callback callback) {
  AppleSignInUserInfo info;
  info.UserId = _identities.AppleId;
  info.IdToken = UnsignedToken(_identities.AppleId);
  {
    std::lock_guard<std::mutex> hold(_lock);
    _userInfo = info;
  }
  if (!callback) return;
  AppleSignInResult result;
  result.CredentialState = AppleCredentialState::Authorized;
  result.UserInfo = std::move(info);
  _executor->Post(
      [callback = std::move(callback), result = std::move(result)] { callback(result); });
}

std::optional<AppleSignInUserInfo> LocalSignInWithApple::UserInfo() const {
  std::lock_guard<std::mutex> hold(_lock);
  return _userInfo;
}

}  // namespace platform::social_logins
