/*
 * Fills a request just before it is first sent and signs it. The build hook lets the subclass
 * finish its data, then InitPost reads the client build, the sign-in record and the credentials,
 * adds the headers and gathers the signature seed on the way. The seed is stored as well as
 * signed, because the reply is checked with it. The JSON must be final when OnSending returns,
 * since both the signature and the body are taken from it.
 */
#include "game/models/network/game_request.h"

#include "base/exceptions.h"
#include "core/models/network/hasher.h"
#include "game/models/login/sign_in_credentials.h"

namespace game {

GameRequest<>::GameRequest(std::optional<std::string> url, std::string serverMethod)
    : JsonRequest(std::move(url), "POST", "text/html"), _serverMethod(std::move(serverMethod)) {}

bool GameRequest<>::ValidateToken(const AuthServerCredentials* credentials,
                                  const std::optional<UserAgreementInfo>& info) {
  // A token stored for another social id is left out, for example after the player changes
  // accounts.
  return credentials && info && !info->Token.empty() &&
         info->UserSocialId == credentials->UserSocialId;
}

std::string GameRequest<>::GenerateRequestSignature(std::string_view signatureSeed) const {
  // The order is fixed: pre-seed, then the JSON if there is one, then the seed. Another order
  // gives another hash.
  std::string text = _seedProvider->RequestPreSeed();
  if (Json()) text += *Json();
  text += signatureSeed;
  return core::Hasher::GetMd5(text);
}

void GameRequest<>::OnPreBuildWebRequest() {
  if (_built) return;
  // Runs before the method check and the signing, so a change it makes to the JSON or the HTTP
  // method is still seen.
  OnSending();
  if (HttpMethod() != "POST") {
    throw base::NotSupportedException("Game requests are sent as POST only");
  }
  InitPost();
  // Set last, so a build that threw runs again in full on the next call, OnSending included.
  _built = true;
}

void GameRequest<>::InitPost() {
  auto build = _clientSettings->Get<core::BuildSettings>();
  if (!build) throw base::InvalidOperationException("BuildSettings not found");
  auto signIn = _serverSettings->Get<SignInCredentials>();
  auto auth = _serverSettings->Get<AuthServerCredentials>();
  auto info = _userAgreementService->GetInfo();

  auto& headers = HttpHeaders();
  headers.Add("server-method", _serverMethod);
  headers.Add("client-ver", std::to_string(build->ClientVersion));
  headers.Add("client-type", std::to_string(static_cast<int32_t>(build->ClientType)));
  if (ValidateToken(auth.get(), info)) headers.Add("user-agreement-token", info->Token);
  if (signIn) {
    headers.Add("locale-name", signIn->Locale);
    headers.Add("signin-session", signIn->SessionId);
    headers.Add("static-data-hash", signIn->StaticDataHash);
    headers.Add("settings-hash", signIn->SettingsHash);
  }
  // Method "Ping", social id "42" and key "k1" give the seed "Ping42k1". An empty part adds
  // neither a header nor text, and AuthSeed travels as a header only.
  std::string seed = _serverMethod;
  if (auth) {
    if (!auth->UserSocialId.empty()) {
      headers.Add("signin-userId", auth->UserSocialId);
      seed += auth->UserSocialId;
    }
    if (!auth->AuthKey.empty()) {
      headers.Add("signin-authKey", auth->AuthKey);
      seed += auth->AuthKey;
    }
    if (!auth->AuthSeed.empty()) headers.Add("signin-authSeed", auth->AuthSeed);
  }
  _signatureSeed = std::move(seed);
  headers.Add("sign-code", GenerateRequestSignature(_signatureSeed));
  SetHttpBody(Json());
}

}  // namespace game
