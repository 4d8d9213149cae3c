#pragma once

// The families of server logic commands, each described once: what its request and its reply
// carry around the command's own values (the envelope; none for the game and bundle commands),
// the command input and output its logic commands hand their network command, and whether its
// network commands register with the network command coordinator (and are silenced while it
// aborts). TInput or TOutput void means the form has no such value. The network command factory
// makes every family's network commands through one path keyed by these traits, and its orders
// carry the coordinator switch (network_cmd_factory.h); the logic-command bases take their
// envelope types from them.
//
//   family     request record              reply record                 coordinated
//   Game       TInput                      TOutput                      yes
//   User       UserRequestDto<TInput>      UserResponseDto<TOutput>     yes
//   Alliance   AllianceRequestDto<TInput>  AllianceResponseDto<TOutput> yes
//   Bundle     TInput                      TOutput                      yes
//
// A family's further forms of its envelope (the long poll extends UserRequestDto) go through
// CmdInput and CmdOutput, which take the record type.

#include <concepts>
#include <string_view>

#include "core/models/commands/cmd_input_output.h"
#include "game/models/protocol/alliance_envelope.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

template <class T>
concept CmdFamily = requires {
  typename T::template RequestDto<void>;
  typename T::template ResponseDto<void>;
  typename T::template CmdInput<typename T::template RequestDto<void>>;
  typename T::template CmdOutput<typename T::template ResponseDto<void>>;
  { T::kName } -> std::convertible_to<std::string_view>;
  { T::kCoordinated } -> std::convertible_to<bool>;
};

// Game-server calls that do not carry the player's state: the values travel bare.
struct GameCmdFamily {
  static constexpr std::string_view kName = "Game";
  static constexpr bool kCoordinated = true;

  template <class TInput>
  using RequestDto = TInput;
  template <class TOutput>
  using ResponseDto = TOutput;
  template <class TRequestDto>
  using CmdInput = core::VelmoraCmdInput<TRequestDto>;
  template <class TResponseDto>
  using CmdOutput = core::VelmoraCmdOutput<TResponseDto>;
};

// Changes of the signed-in player's state, in the user envelope.
struct UserCmdFamily {
  static constexpr std::string_view kName = "User";
  static constexpr bool kCoordinated = true;

  template <class TInput>
  using RequestDto = UserRequestDto<TInput>;
  template <class TOutput>
  using ResponseDto = UserResponseDto<TOutput>;
  template <class TRequestDto>
  using CmdInput = UserCmdInput<TRequestDto>;
  template <class TResponseDto>
  using CmdOutput = UserCmdOutput<TResponseDto>;
};

// Changes of the player's loaded alliance, in the alliance envelope.
struct AllianceCmdFamily {
  static constexpr std::string_view kName = "Alliance";
  static constexpr bool kCoordinated = true;

  template <class TInput>
  using RequestDto = AllianceRequestDto<TInput>;
  template <class TOutput>
  using ResponseDto = AllianceResponseDto<TOutput>;
  template <class TRequestDto>
  using CmdInput = AllianceCmdInput<TRequestDto>;
  template <class TResponseDto>
  using CmdOutput = AllianceCmdOutput<TResponseDto>;
};

// Plain (unsigned) server calls of the bundle commands: the values travel bare.
struct BundleCmdFamily {
  static constexpr std::string_view kName = "Bundle";
  static constexpr bool kCoordinated = true;

  template <class TInput>
  using RequestDto = TInput;
  template <class TOutput>
  using ResponseDto = TOutput;
  template <class TRequestDto>
  using CmdInput = core::VelmoraCmdInput<TRequestDto>;
  template <class TResponseDto>
  using CmdOutput = core::VelmoraCmdOutput<TResponseDto>;
};

// The command input and output of a family's form with these values.
template <CmdFamily TFamily, class TInput = void>
using FamilyCmdInput =
    typename TFamily::template CmdInput<typename TFamily::template RequestDto<TInput>>;
template <CmdFamily TFamily, class TOutput = void>
using FamilyCmdOutput =
    typename TFamily::template CmdOutput<typename TFamily::template ResponseDto<TOutput>>;

}  // namespace game
