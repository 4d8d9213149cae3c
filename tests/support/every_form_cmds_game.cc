// The game family's commands of every form (every_form_cmds.h).
#include <cstdint>
#include <memory>

#include "game/models/commands/game_logic_cmds.h"
#include "support/every_form_cmds.h"
#include "support/game_test_forms.h"

namespace game {
namespace {

class GameNone final : public GameLogicCmd<> {
 public:
  GameNone() { SetServerMethod("Game.None"); }

 protected:
  OkStatus OnOk() override { return OkStatus::Default; }
};
class GameIn final : public GameLogicInputCmd<int32_t> {
 public:
  GameIn() { SetServerMethod("Game.In"); }

 protected:
  int32_t OnStart() override { return 1; }
  OkStatus OnOk() override { return OkStatus::Default; }
};
class GameOut final : public GameLogicOutputCmd<int32_t> {
 public:
  GameOut() { SetServerMethod("Game.Out"); }

 protected:
  OkStatus OnOk(const int32_t& /*output*/) override { return OkStatus::Default; }
};
class GameBoth final : public GameLogicCmd<int32_t, int32_t> {
 public:
  GameBoth() { SetServerMethod("Game.Both"); }

 protected:
  int32_t OnStart() override { return 1; }
  OkStatus OnOk(const int32_t& /*output*/) override { return OkStatus::Default; }
};

}  // namespace

namespace test {

std::shared_ptr<core::ILogicCmd<>> MakeGameNone() { return std::make_shared<GameNone>(); }
std::shared_ptr<core::ILogicCmd<>> MakeGameIn() { return std::make_shared<GameIn>(); }
std::shared_ptr<core::ILogicCmd<>> MakeGameOut() { return std::make_shared<GameOut>(); }
std::shared_ptr<core::ILogicCmd<>> MakeGameBoth() { return std::make_shared<GameBoth>(); }

}  // namespace test
}  // namespace game
