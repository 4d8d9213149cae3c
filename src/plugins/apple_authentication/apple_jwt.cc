/*
 * Splits an identity token at its dots, decodes the first two parts into JSON records and keeps
 * the third as undecoded text.
 */
#include "plugins/apple_authentication/apple_jwt.h"

#include <vector>

#include "base/exceptions.h"
#include "json/contracts/scalar_text.h"
#include "json/json_main.h"

namespace plugins {

AppleJwt::AppleJwt(std::optional<std::string_view> token) {
  if (!token) throw base::ArgumentNullException("token");
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t dot = token->find('.', start);
    // The last part runs to the end of the token, and empty parts count: "a.b." gives "a", "b" and
    // "".
    parts.push_back(token->substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() != 3) throw base::ArgumentException("Invalid token parts count", "token");
  _header = json::FromJsonStr<AppleTokenHeader>(DecodeBase64Url(parts[0]));
  _payload = json::FromJsonStr<AppleTokenPayload>(DecodeBase64Url(parts[1]));
  _signature = std::string(parts[2]);
}

std::optional<std::string> AppleJwt::Email() const {
  return _payload ? _payload->Email : std::nullopt;
}

std::string AppleJwt::DecodeBase64Url(std::string_view part) {
  std::string text(part);
  for (char& c : text) {
    if (c == '_')
      c = '/';
    else if (c == '-')
      c = '+';
  }
  // Base64url drops the padding that standard base64 uses to fill groups of four: 6 characters get
  // "==", 7 get "=". A remainder of 1 is passed on unpadded.
  switch (part.size() % 4) {
    case 2:
      text += "==";
      break;
    case 3:
      text += '=';
      break;
    default:
      break;
  }
  std::vector<uint8_t> bytes = json::scalar_text::FromBase64(text);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace plugins
