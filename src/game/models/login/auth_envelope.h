#pragma once

// The envelope of the authentication-server commands with device state: every request carries
// the device authentication state and the build's identity; every reply may carry a failure
// record and a chain of device actions.
//
// Requests carry account keys and tokens: their bodies are never logged.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/commands/cmd_input_output.h"
#include "core/models/settings/build_settings.h"
#include "game/models/login/auth_action_dto.h"
#include "game/models/login/auth_data.h"
#include "json/record.h"

namespace game {

template <class T = void>
struct AuthRequestDto;

template <>
struct AuthRequestDto<void> {
  core::AppId AppId = core::AppId::Unknown;
  std::optional<std::string> ClientVersion;  // the integer client version in decimal
  std::optional<std::string> DeviceLocale;
  std::optional<std::string> ServerGroup;
  std::optional<game::DeviceAuthState> DeviceAuthState;
  std::optional<FacebookCredentials> CurrentLoggedFbUser;
  std::optional<ViberCredentials> CurrentLoggedViberUser;            // never set
  std::optional<std::vector<DeviceAuthActionResult>> ActionResults;  // absent on a first send

  JSON_RECORD(AuthRequestDto, JF(AppId, "a"), JF(ClientVersion, "c"), JF(DeviceLocale, "l"),
              JF(ServerGroup, "sg"), JF(DeviceAuthState, "s"), JF(CurrentLoggedFbUser, "f"),
              JF(CurrentLoggedViberUser, "v"), JF(ActionResults, "r"));
};

template <class T>
struct AuthRequestDto : AuthRequestDto<> {
  AuthRequestDto(AuthRequestDto<> envelope, T value)
      : AuthRequestDto<>(std::move(envelope)), Value(std::move(value)) {}

  T Value;

  JSON_RECORD_BASE(AuthRequestDto, AuthRequestDto<>, JF(Value, "o"));

 private:
  AuthRequestDto() = default;
};

struct FailAuthExtResultDto {
  int32_t Code = 0;
  std::optional<std::string> Message;

  JSON_RECORD(FailAuthExtResultDto, JF(Code, "c"), JF(Message, "m"));
};

template <class T = void>
struct AuthResponseDto;

template <>
struct AuthResponseDto<void> {
  std::vector<DeviceAuthAction> Actions;  // run before the result counts
  std::optional<FailAuthExtResultDto> Fail;

  JSON_RECORD(AuthResponseDto, JF(Actions, "a"), JF(Fail, "f"));
};

template <class T>
struct AuthResponseDto : AuthResponseDto<> {
  T Value{};

  JSON_RECORD_BASE(AuthResponseDto, AuthResponseDto<>, JF(Value, "o"));
};

// The command input and output of a command with device state: the envelope is the value.
template <class TRequest>
struct AuthExtCmdInput : core::VelmoraCmdInput<TRequest> {
  using core::VelmoraCmdInput<TRequest>::VelmoraCmdInput;
};

template <class TResponse>
struct AuthExtCmdOutput : core::VelmoraCmdOutput<TResponse> {
  using core::VelmoraCmdOutput<TResponse>::VelmoraCmdOutput;
};

}  // namespace game
