/*
 * Splits a reply body into fault or signed JSON before anything is parsed, and drops the stored
 * agreement when the reply headers no longer carry its token.
 */
#include "game/models/network/game_response.h"

#include "core/models/network/response_reader.h"
#include "game/models/protocol/error_codes.h"

namespace game::detail {

GameReplyText ReadGameReply(std::span<const uint8_t> body,
                            const std::optional<std::string>& charset,
                            std::string_view responsePreSeed, std::string_view signatureSeed) {
  core::ResponseReader reader(body, charset);
  const std::string& json = reader.Json();
  // No JSON text begins with "e", so the mark is unambiguous: e{"a":1} yields {"a":1} with IsFault
  // set.
  if (json.starts_with('e')) return {json.substr(1), true};
  if (!reader.IsValid(responsePreSeed, signatureSeed)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::UnknownCode),
                               "Invalid response signature");
  }
  return {json, false};
}

void ProcessAgreementToken(const std::optional<core::HttpHeaders>& headers,
                           IUserAgreementService& userAgreementService) {
  if (!headers) return;
  auto token = headers->Get("user-agreement-token");
  // A token that is present leaves the stored agreement as it is; its value is not copied from
  // here.
  if (!token || token->empty()) userAgreementService.SetInfo(std::nullopt);
}

}  // namespace game::detail
