#pragma once

// The request of every game-server call: always POST with content type "text/html", the game
// headers in their fixed order, and "sign-code", the lower-case hex MD5 of the request pre-seed,
// the JSON body and the signature seed (server method, social id and auth key). Built once:
// every retry resends the same headers, signature and body.
//
// GameRequest<> carries no value (a body only when a subclass sets Json); GameRequest<TDto>
// sends its value's JSON. The services are taken from the registry at construction. Built on
// the thread that starts an attempt; SignatureSeed is read by the reply check afterwards.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/app/services.h"
#include "core/models/network/json_request.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/user_agreement_service.h"
#include "game/models/network/signature_seed_provider.h"

namespace game {

template <class TDto = void>
class GameRequest;

template <>
class GameRequest<void> : public core::JsonRequest<> {
 public:
  GameRequest(std::optional<std::string> url, std::string serverMethod);

  const std::string& ServerMethod() const noexcept { return _serverMethod; }
  // Set by the build; the reply is checked with it.
  const std::string& SignatureSeed() const noexcept { return _signatureSeed; }

  // Whether the agreement token goes with the request: the info has a token, and it was issued
  // for the authenticated social id (never without credentials).
  static bool ValidateToken(const AuthServerCredentials* credentials,
                            const std::optional<UserAgreementInfo>& info);
  // MD5 of request pre-seed + Json + seed, as 32 lower-case hex digits.
  std::string GenerateRequestSignature(std::string_view signatureSeed) const;

 protected:
  // The first call runs OnSending and fills headers and body; later calls change nothing. A
  // request switched away from POST is NotSupportedException: the query form would put the
  // credentials and the signature into the address.
  void OnPreBuildWebRequest() override;
  virtual void OnSending() {}
  void InitPost();

 private:
  core::Dep<ISignatureSeedProvider> _seedProvider = core::PullRequired<ISignatureSeedProvider>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<core::ClientSettingsService> _clientSettings =
      core::PullRequired<core::ClientSettingsService>();
  // The login subsystem registers UserAgreementService also as this (user_agreement_service.h).
  core::Dep<IUserAgreementService> _userAgreementService =
      core::PullRequired<IUserAgreementService>();

  const std::string _serverMethod;
  std::string _signatureSeed;
  bool _built = false;
};

template <class TDto>
class GameRequest : public core::WithRequestDto<GameRequest<>, TDto> {
 public:
  GameRequest(TDto dto, std::optional<std::string> url, std::string serverMethod)
      : GameRequest::WithRequestDto(std::move(dto), std::move(url), std::move(serverMethod)) {}
};

}  // namespace game
