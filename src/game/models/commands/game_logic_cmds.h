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
#include <type_traits>
#include <utility>

#include "core/models/commands/cmd_input_output.h"
#include "core/models/commands/network_cmd.h"
#include "game/models/commands/base_game_logic_cmd.h"
#include "game/models/commands/velmora_form.h"

namespace game {

template <class TInput = void, class TOutput = void>
class GameLogicCmd
    : public detail::VelmoraForm<
          BaseGameLogicCmd<core::VelmoraCmdInput<TInput>, core::VelmoraCmdOutput<TOutput>,
                           GameLogicCmd<TInput, TOutput>>,
          TInput, TOutput> {
 protected:
  using GameLogicCmd::VelmoraForm::CreateNetworkCmd;

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory& factory) override {
    std::shared_ptr<INetworkCmdFactory::GameLogicCmdType<TInput, TOutput>> self =
        this->shared_from_this();
    if constexpr (std::is_void_v<TInput> && std::is_void_v<TOutput>) {
      return factory.CreateForGameCmd(std::move(self));
    } else if constexpr (std::is_void_v<TOutput>) {
      return factory.template CreateForGameInputCmd<TInput>(std::move(self));
    } else if constexpr (std::is_void_v<TInput>) {
      return factory.template CreateForGameOutputCmd<TOutput>(std::move(self));
    } else {
      return factory.template CreateForGameCmd<TInput, TOutput>(std::move(self));
    }
  }
};

template <class TInput>
using GameLogicInputCmd = GameLogicCmd<TInput, void>;

template <class TOutput>
using GameLogicOutputCmd = GameLogicCmd<void, TOutput>;

}  // namespace game
