#pragma once

// The identity token of Sign in with Apple, split and read. The signature is not checked: the
// claims are for display only (the e-mail shown to the player), never for trust; the server
// verifies the token. The token is a secret: never logged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"

namespace plugins {

struct AppleTokenHeader {
  std::optional<std::string> Algorithm;
  std::optional<std::string> DeveloperIdKey;

  JSON_RECORD(AppleTokenHeader, JF(Algorithm, "alg"), JF(DeveloperIdKey, "kid"));
};

struct AppleTokenPayload {
  std::optional<std::string> Issuer;
  std::optional<std::string> Audience;
  std::optional<std::string> Subject;
  int32_t ExpiredTime = 0;
  int32_t IssuedAt = 0;
  std::optional<std::string> Email;
  std::optional<std::string> EmailVerified;
  bool IsPrivateEmail = false;

  JSON_RECORD(AppleTokenPayload, JF(Issuer, "iss"), JF(Audience, "aud"), JF(Subject, "sub"),
              JF(ExpiredTime, "exp"), JF(IssuedAt, "iat"), JF(Email, "email"),
              JF(EmailVerified, "email_verified"), JF(IsPrivateEmail, "is_private_email"));
};

// Parsed at creation; fixed afterwards.
class AppleJwt {
 public:
  // ArgumentNullException ("token") for none; ArgumentException "Invalid token parts count"
  // ("token") unless the token has exactly three "."-separated parts; a part that is not
  // base64url or not JSON fails with the decoder's or the reader's exception.
  explicit AppleJwt(std::optional<std::string_view> token);

  // A part that reads as JSON null gives none.
  const std::optional<AppleTokenHeader>& Header() const noexcept { return _header; }
  const std::optional<AppleTokenPayload>& Payload() const noexcept { return _payload; }
  const std::string& Signature() const noexcept { return _signature; }
  std::optional<std::string> Email() const;

  // One part's base64url text as its bytes' text.
  static std::string DecodeBase64Url(std::string_view part);

 private:
  std::optional<AppleTokenHeader> _header;
  std::optional<AppleTokenPayload> _payload;
  std::string _signature;
};

}  // namespace plugins
