#pragma once

// Makes the network command of each kind of server logic command, a new one for every run. The
// logic layer asks the registered INetworkCmdFactory, so it names no transport type, and a test
// can put a factory of its own in its place.
//
// Every family and form goes through one path: CreateFor<TFamily, TInput, TOutput> describes the
// order (NetworkCmdOrder) and hands it to the one virtual operation, Create; NetworkCmdFactory,
// the stateless service registered under this interface, answers it with the family's network
// command. The named CreateFor... operations, one per family and shape, are one-line forwards
// to that path. The command forms take it through CreateNetworkCmdFor (network_cmd_order.h),
// which needs the factory's declaration only.
//
//   Game       GameCmd<>, GameInputCmd<TInput>, GameOutputCmd<TOutput>, GameCmd<TInput, TOutput>
//   User       UserCmd<>, UserInputCmd<TInput>, ...: in the user envelope
//   Alliance   AllianceCmd<>, AllianceInputCmd<TInput>, ...: in the alliance envelope
//   Bundle     core::VelmoraCmd<TInput, TOutput>: the plain server command
//   Auth       AuthCmd<TInput, TOutput> and its forms: the plain authentication command
//   AuthExt    AuthExtCmd<TInput, TOutput> and its forms: in the device-state envelope
//   Billing    BillingNetworkCmd<TInput, TOutput>, and <void, TOutput> without a request body:
//              the billing server's calls
//
// The authentication and billing families never register with the coordinator
// (auth_network_cmds.h).
//
// The game-server families are signed and retried by the game server's failover
// (game_network_cmds.h). A new family adds its traits (cmd_family.h), its NetworkCmdOf line
// (network_cmd_forms.h) when its network command is not the game server's, its plain form's
// instantiation (network_cmd_factory.cc) and its named forwards.

#include <memory>
#include <utility>

#include "core/app/service.h"
#include "core/models/commands/network_cmd.h"
#include "game/models/login/auth_cmd_family.h"
#include "game/models/network/network_cmd_order.h"
#include "game/models/payments/network/billing_cmd_family.h"
#include "game/models/protocol/cmd_family.h"

namespace game {

// Any thread; an implementation keeps no state a run could see.
class INetworkCmdFactory {
 public:
  virtual ~INetworkCmdFactory() = default;

  template <class TInput = void, class TOutput = void>
  using GameLogicCmdType = FamilyLogicCmd<GameCmdFamily, TInput, TOutput>;
  template <class TInput = void, class TOutput = void>
  using UserLogicCmdType = FamilyLogicCmd<UserCmdFamily, TInput, TOutput>;
  template <class TInput = void, class TOutput = void>
  using AllianceLogicCmdType = FamilyLogicCmd<AllianceCmdFamily, TInput, TOutput>;
  template <class TInput = void, class TOutput = void>
  using AuthLogicCmdType = FamilyLogicCmd<AuthCmdFamily, TInput, TOutput>;
  template <class TInput = void, class TOutput = void>
  using AuthExtLogicCmdType = FamilyLogicCmd<AuthExtCmdFamily, TInput, TOutput>;
  template <class TInput, class TOutput>
  using BillingLogicCmdType = FamilyLogicCmd<BillingCmdFamily, TInput, TOutput>;

  // The one creation path: a new network command for `cmd`, a form of TFamily.
  template <CmdFamily TFamily, class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateFor(
      std::shared_ptr<FamilyLogicCmd<TFamily, TInput, TOutput>> cmd) const {
    return Create(NetworkCmdOrder::For<TFamily, TInput, TOutput>(std::move(cmd)));
  }

  // Answers an order; NetworkCmdFactory with the order's MakeNetworkCmd.
  virtual std::shared_ptr<core::INetworkCmd> Create(const NetworkCmdOrder& order) const = 0;

  std::shared_ptr<core::INetworkCmd> CreateForGameCmd(
      std::shared_ptr<GameLogicCmdType<>> cmd) const {
    return CreateFor<GameCmdFamily, void, void>(std::move(cmd));
  }
  template <class TInput>
  std::shared_ptr<core::INetworkCmd> CreateForGameInputCmd(
      std::shared_ptr<GameLogicCmdType<TInput, void>> cmd) const {
    return CreateFor<GameCmdFamily, TInput, void>(std::move(cmd));
  }
  template <class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForGameOutputCmd(
      std::shared_ptr<GameLogicCmdType<void, TOutput>> cmd) const {
    return CreateFor<GameCmdFamily, void, TOutput>(std::move(cmd));
  }
  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForGameCmd(
      std::shared_ptr<GameLogicCmdType<TInput, TOutput>> cmd) const {
    return CreateFor<GameCmdFamily, TInput, TOutput>(std::move(cmd));
  }

  std::shared_ptr<core::INetworkCmd> CreateForUserCmd(
      std::shared_ptr<UserLogicCmdType<>> cmd) const {
    return CreateFor<UserCmdFamily, void, void>(std::move(cmd));
  }
  template <class TInput>
  std::shared_ptr<core::INetworkCmd> CreateForUserInputCmd(
      std::shared_ptr<UserLogicCmdType<TInput, void>> cmd) const {
    return CreateFor<UserCmdFamily, TInput, void>(std::move(cmd));
  }
  template <class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForUserOutputCmd(
      std::shared_ptr<UserLogicCmdType<void, TOutput>> cmd) const {
    return CreateFor<UserCmdFamily, void, TOutput>(std::move(cmd));
  }
  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForUserCmd(
      std::shared_ptr<UserLogicCmdType<TInput, TOutput>> cmd) const {
    return CreateFor<UserCmdFamily, TInput, TOutput>(std::move(cmd));
  }

  std::shared_ptr<core::INetworkCmd> CreateForAllianceCmd(
      std::shared_ptr<AllianceLogicCmdType<>> cmd) const {
    return CreateFor<AllianceCmdFamily, void, void>(std::move(cmd));
  }
  template <class TInput>
  std::shared_ptr<core::INetworkCmd> CreateForAllianceInputCmd(
      std::shared_ptr<AllianceLogicCmdType<TInput, void>> cmd) const {
    return CreateFor<AllianceCmdFamily, TInput, void>(std::move(cmd));
  }
  template <class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForAllianceOutputCmd(
      std::shared_ptr<AllianceLogicCmdType<void, TOutput>> cmd) const {
    return CreateFor<AllianceCmdFamily, void, TOutput>(std::move(cmd));
  }
  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForAllianceCmd(
      std::shared_ptr<AllianceLogicCmdType<TInput, TOutput>> cmd) const {
    return CreateFor<AllianceCmdFamily, TInput, TOutput>(std::move(cmd));
  }

  std::shared_ptr<core::INetworkCmd> CreateForAuthCmd(
      std::shared_ptr<AuthLogicCmdType<>> cmd) const {
    return CreateFor<AuthCmdFamily, void, void>(std::move(cmd));
  }
  template <class TInput>
  std::shared_ptr<core::INetworkCmd> CreateForAuthInputCmd(
      std::shared_ptr<AuthLogicCmdType<TInput, void>> cmd) const {
    return CreateFor<AuthCmdFamily, TInput, void>(std::move(cmd));
  }
  template <class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForAuthOutputCmd(
      std::shared_ptr<AuthLogicCmdType<void, TOutput>> cmd) const {
    return CreateFor<AuthCmdFamily, void, TOutput>(std::move(cmd));
  }
  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForAuthCmd(
      std::shared_ptr<AuthLogicCmdType<TInput, TOutput>> cmd) const {
    return CreateFor<AuthCmdFamily, TInput, TOutput>(std::move(cmd));
  }

  std::shared_ptr<core::INetworkCmd> CreateForAuthExtCmd(
      std::shared_ptr<AuthExtLogicCmdType<>> cmd) const {
    return CreateFor<AuthExtCmdFamily, void, void>(std::move(cmd));
  }
  template <class TInput>
  std::shared_ptr<core::INetworkCmd> CreateForAuthExtInputCmd(
      std::shared_ptr<AuthExtLogicCmdType<TInput, void>> cmd) const {
    return CreateFor<AuthExtCmdFamily, TInput, void>(std::move(cmd));
  }
  template <class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForAuthExtOutputCmd(
      std::shared_ptr<AuthExtLogicCmdType<void, TOutput>> cmd) const {
    return CreateFor<AuthExtCmdFamily, void, TOutput>(std::move(cmd));
  }
  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForAuthExtCmd(
      std::shared_ptr<AuthExtLogicCmdType<TInput, TOutput>> cmd) const {
    return CreateFor<AuthExtCmdFamily, TInput, TOutput>(std::move(cmd));
  }

  // A billing command's network command; TInput void for a call without a request body.
  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForBillingCmd(
      std::shared_ptr<BillingLogicCmdType<TInput, TOutput>> cmd) const {
    return CreateFor<BillingCmdFamily, TInput, TOutput>(std::move(cmd));
  }

  template <class TInput, class TOutput>
  std::shared_ptr<core::INetworkCmd> CreateForBundleCmd(
      std::shared_ptr<FamilyLogicCmd<BundleCmdFamily, TInput, TOutput>> cmd) const {
    return CreateFor<BundleCmdFamily, TInput, TOutput>(std::move(cmd));
  }
};

class NetworkCmdFactory final : public core::Service, public INetworkCmdFactory {
 public:
  NetworkCmdFactory() = default;

  std::shared_ptr<core::INetworkCmd> Create(const NetworkCmdOrder& order) const override {
    return order.MakeNetworkCmd();
  }
};

}  // namespace game
