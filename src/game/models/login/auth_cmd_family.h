#pragma once

// The two families of the authentication-server logic commands; their network commands are in
// auth_network_cmds.h.

#include <string_view>

#include "core/models/commands/cmd_input_output.h"
#include "game/models/login/auth_envelope.h"

namespace game {

// Plain authentication-server calls: the values travel bare.
struct AuthCmdFamily {
  static constexpr std::string_view kName = "Auth";
  static constexpr bool kCoordinated = false;

  template <class TInput>
  using RequestDto = TInput;
  template <class TOutput>
  using ResponseDto = TOutput;
  template <class TRequestDto>
  using CmdInput = core::VelmoraCmdInput<TRequestDto>;
  template <class TResponseDto>
  using CmdOutput = core::VelmoraCmdOutput<TResponseDto>;
};

// Authentication-server calls with the device state, in the device-state envelope.
struct AuthExtCmdFamily {
  static constexpr std::string_view kName = "AuthExt";
  static constexpr bool kCoordinated = false;

  template <class TInput>
  using RequestDto = AuthRequestDto<TInput>;
  template <class TOutput>
  using ResponseDto = AuthResponseDto<TOutput>;
  template <class TRequestDto>
  using CmdInput = AuthExtCmdInput<TRequestDto>;
  template <class TResponseDto>
  using CmdOutput = AuthExtCmdOutput<TResponseDto>;
};

}  // namespace game
