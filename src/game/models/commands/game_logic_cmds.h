#pragma once

// The game commands: server calls that do not carry the player's state (sign-in, long poll,
// ratings, chat, notes, settings, ...). A concrete command derives from one of the four forms,
// sets its server method in its constructor and implements the hooks of its form (see
// velmora_form.h):
//
//   class UserHangCmd : public GameLogicCmd<> {
//    public:
//     UserHangCmd() { SetServerMethod("User.Hang"); }
//    protected:
//     OkStatus OnOk() override { return OkStatus::Default; }
//   };
//
// A failed game command reports to the command error service as the game's, under its server
// method.

#include <memory>

#include "core/models/commands/network_cmd.h"
#include "game/models/commands/base_game_logic_cmd.h"
#include "game/models/commands/velmora_form.h"
#include "game/models/network/network_cmd_order.h"
#include "game/models/protocol/cmd_family.h"

namespace game {

template <class TInput = void, class TOutput = void>
class GameLogicCmd
    : public detail::VelmoraForm<
          BaseGameLogicCmd<FamilyCmdInput<GameCmdFamily, TInput>,
                           FamilyCmdOutput<GameCmdFamily, TOutput>, GameLogicCmd<TInput, TOutput>>,
          TInput, TOutput> {
 protected:
  using GameLogicCmd::VelmoraForm::CreateNetworkCmd;

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory& factory) override {
    return CreateNetworkCmdFor(
        factory, NetworkCmdOrder::For<GameCmdFamily, TInput, TOutput>(this->shared_from_this()));
  }
};

template <class TInput>
using GameLogicInputCmd = GameLogicCmd<TInput, void>;

template <class TOutput>
using GameLogicOutputCmd = GameLogicCmd<void, TOutput>;

}  // namespace game
