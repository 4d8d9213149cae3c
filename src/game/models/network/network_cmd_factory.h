#pragma once

// Makes the network command of each kind of server logic command, a new one for every run. The
// logic layer asks the registered INetworkCmdFactory, so it names no transport type. C++ has no
// virtual member templates: the mapping from logic command kind to network command is fixed at
// compile time, and NetworkCmdFactory is the stateless service registered under this interface.
//
//   game commands     GameCmd<>, GameInputCmd<TInput>, GameOutputCmd<TOutput>, GameCmd<TInput,
//                     TOutput>: signed, coordinated
//   user commands     UserCmd<>, UserInputCmd<TInput>, ...: signed, coordinated, in the user
//                     envelope
//   alliance commands AllianceCmd<>, AllianceInputCmd<TInput>, ...: signed, coordinated, in the
//                     alliance envelope
//   bundle commands   core::VelmoraCmd<TInput, TOutput>: plain, coordinated

#include <memory>
#include <utility>

#include "core/app/service.h"
#include "core/models/commands/cmd_input_output.h"
#include "core/models/commands/cmd_interfaces.h"
#include "core/models/commands/network_cmd.h"
#include "core/models/network/velmora_cmd.h"
#include "game/models/protocol/alliance_envelope.h"
#include "game/models/protocol/user_envelope.h"
#include "game/models/network/game_network_cmds.h"

namespace game {

class INetworkCmdFactory {
 public:
  virtual ~INetworkCmdFactory() = default;

  template <class TInput = void, class TOutput = void>
  using GameLogicCmdType =
      core::ILogicCmd<core::VelmoraCmdInput<TInput>, core::VelmoraCmdOutput<TOutput>>;
  template <class TInput = void, class TOutput = void>
  using UserLogicCmdType = core::ILogicCmd<UserCmdInput<UserRequestDto<TInput>>,
                                           UserCmdOutput<UserResponseDto<TOutput>>>;
  template <class TInput = void, class TOutput = void>
  using AllianceLogicCmdType = core::ILogicCmd<AllianceCmdInput<AllianceRequestDto<TInput>>,
                                               AllianceCmdOutput<AllianceResponseDto<TOutput>>>;

  std::shared_ptr<core::INetworkCmd> CreateForGameCmd(
      std::shared_ptr<GameLogicCmdType<>> cmd) const {
    return std::make_shared<GameCmd<>>(std::move(cmd));
  }
  template <class TInput>
  std::shared_ptr<core::INetworkCmd> CreateForGameInputCmd(
      std::shared_ptr<GameLogicCmdType<TInput, void>> cmd) const {
    return std::make_shared<GameInputCmd<TInput>>(std::move(cmd));
  }
  template <class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForGameOutputCmd(
      std::shared_ptr<GameLogicCmdType<void, TOutput>> cmd) const {
    return std::make_shared<GameOutputCmd<TOutput>>(std::move(cmd));
  }
  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForGameCmd(
      std::shared_ptr<GameLogicCmdType<TInput, TOutput>> cmd) const {
    return std::make_shared<GameCmd<TInput, TOutput>>(std::move(cmd));
  }

  std::shared_ptr<core::INetworkCmd> CreateForUserCmd(
      std::shared_ptr<UserLogicCmdType<>> cmd) const {
    return std::make_shared<UserCmd<>>(std::move(cmd));
  }
  template <class TInput>
  std::shared_ptr<core::INetworkCmd> CreateForUserInputCmd(
      std::shared_ptr<UserLogicCmdType<TInput, void>> cmd) const {
    return std::make_shared<UserInputCmd<TInput>>(std::move(cmd));
  }
  template <class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForUserOutputCmd(
      std::shared_ptr<UserLogicCmdType<void, TOutput>> cmd) const {
    return std::make_shared<UserOutputCmd<TOutput>>(std::move(cmd));
  }
  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForUserCmd(
      std::shared_ptr<UserLogicCmdType<TInput, TOutput>> cmd) const {
    return std::make_shared<UserCmd<TInput, TOutput>>(std::move(cmd));
  }

  std::shared_ptr<core::INetworkCmd> CreateForAllianceCmd(
      std::shared_ptr<AllianceLogicCmdType<>> cmd) const {
    return std::make_shared<AllianceCmd<>>(std::move(cmd));
  }
  template <class TInput>
  std::shared_ptr<core::INetworkCmd> CreateForAllianceInputCmd(
      std::shared_ptr<AllianceLogicCmdType<TInput, void>> cmd) const {
    return std::make_shared<AllianceInputCmd<TInput>>(std::move(cmd));
  }
  template <class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForAllianceOutputCmd(
      std::shared_ptr<AllianceLogicCmdType<void, TOutput>> cmd) const {
    return std::make_shared<AllianceOutputCmd<TOutput>>(std::move(cmd));
  }
  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForAllianceCmd(
      std::shared_ptr<AllianceLogicCmdType<TInput, TOutput>> cmd) const {
    return std::make_shared<AllianceCmd<TInput, TOutput>>(std::move(cmd));
  }

  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForBundleCmd(
      std::shared_ptr<GameLogicCmdType<TInput, TOutput>> cmd) const {
    return std::make_shared<core::VelmoraCmd<TInput, TOutput>>(std::move(cmd));
  }
};

class NetworkCmdFactory final : public core::Service, public INetworkCmdFactory {
 public:
  NetworkCmdFactory() = default;
};

}  // namespace game
