#pragma once

// The reply to a GameRequest: either "e" and a fault record, thrown as its LogicException, or
// JSON followed by "!" and the lower-case hex MD5 of the response pre-seed, the JSON's bytes and
// the request's signature seed. Only a reply whose signature matches is parsed. A reply whose
// headers lack "user-agreement-token" clears the stored agreement.
//
// GameResponse<TRequest> checks the reply only; GameResponse<TRequest, TDto> also reads it into
// Dto. A fresh response per attempt, filled on one pool thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/app/services.h"
#include "core/models/network/fault_dto.h"
#include "core/models/network/http_headers.h"
#include "core/models/network/json_response.h"
#include "core/models/network/server_envelope.h"
#include "game/models/login/user_agreement_service.h"
#include "game/models/network/signature_seed_provider.h"

namespace game {

namespace detail {
// The decoded JSON of a reply body (fault mark, signature and byte-order mark removed), and
// whether it is a fault. A reply that is no fault must carry the right signature, else
// LogicException(0, "Invalid response signature"); a fault's signature is never checked.
struct GameReplyText {
  std::string Json;
  bool IsFault = false;
};
GameReplyText ReadGameReply(std::span<const uint8_t> body,
                            const std::optional<std::string>& charset,
                            std::string_view responsePreSeed, std::string_view signatureSeed);

// Clears the agreement when the headers are given and carry no "user-agreement-token" value.
void ProcessAgreementToken(const std::optional<core::HttpHeaders>& headers,
                           IUserAgreementService& userAgreementService);
}  // namespace detail

template <class TRequest, class TDto = void>
class GameResponse : public core::JsonResponse<TRequest, TDto> {
 public:
  // The fault of a fault reply.
  const std::optional<core::FaultDto>& FaultDto() const noexcept { return _faultDto; }

 protected:
  // No body data is an Exception "Response JSON is null".
  void InitOnOk(TRequest& request) override {
    auto reply = detail::ReadGameReply(core::BodyData(*this), this->HttpCharset(),
                                       _seedProvider->ResponsePreSeed(), request.SignatureSeed());
    this->SetJson(std::move(reply.Json));
    if (reply.IsFault) {
      _faultDto = this->template ParseJson<core::FaultDto>();
      core::detail::ThrowFault(_faultDto);
    }
    this->OnJsonOk(request);
  }

  void ProcessHeaders(const std::optional<core::HttpHeaders>& headers) override {
    detail::ProcessAgreementToken(headers, *_userAgreementService);
  }

 private:
  core::Dep<ISignatureSeedProvider> _seedProvider = core::PullRequired<ISignatureSeedProvider>();
  // The login subsystem registers UserAgreementService also as this (user_agreement_service.h).
  core::Dep<IUserAgreementService> _userAgreementService =
      core::PullRequired<IUserAgreementService>();
  std::optional<core::FaultDto> _faultDto;
};

}  // namespace game
