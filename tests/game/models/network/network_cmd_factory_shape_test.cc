// The one creation path of network commands, seen from the logic commands: every form of the
// game, user and alliance families orders its family's network command for its shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/models/commands/alliance_logic_cmds.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/commands/user_logic_cmds.h"
#include "network_cmd_factory_fixture.h"
#include "support/game_test_forms.h"

namespace game {
namespace {

using test::NetworkCmdFactoryTest;
using test::UserBoth;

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

class UserNone final : public UserLogicCmd<> {
 public:
  UserNone() { SetServerMethod("User.None"); }
};
class UserIn final : public UserLogicInputCmd<int32_t> {
 public:
  UserIn() { SetServerMethod("User.In"); }

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return 1; }
};
class UserOut final : public UserLogicOutputCmd<int32_t> {
 public:
  UserOut() { SetServerMethod("User.Out"); }
};
class AllianceNone final : public AllianceLogicCmd<> {
 public:
  AllianceNone() { SetServerMethod("Alliance.None"); }
};
class AllianceIn final : public AllianceLogicInputCmd<int32_t> {
 public:
  AllianceIn() { SetServerMethod("Alliance.In"); }

 protected:
  int32_t Start(const IGameplayModelReadonly& /*model*/) override { return 1; }
};
class AllianceOut final : public AllianceLogicOutputCmd<int32_t> {
 public:
  AllianceOut() { SetServerMethod("Alliance.Out"); }
};
class AllianceBoth final : public AllianceLogicCmd<int32_t, int32_t> {
 public:
  AllianceBoth() { SetServerMethod("Alliance.Both"); }

 protected:
  int32_t Start(const IGameplayModelReadonly& /*model*/) override { return 1; }
};

TEST_F(NetworkCmdFactoryTest, EveryFormOrdersItsFamilysNetworkCommandForItsShape) {
  struct Case {
    Order order;
    std::string family;
    bool hasInput;
    bool hasOutput;
    std::string tag;
  };
  const Case cases[] = {
      {OrderOf<GameNone>(), "Game", false, false, "Game.None"},
      {OrderOf<GameIn>(), "Game", true, false, "Game.In"},
      {OrderOf<GameOut>(), "Game", false, true, "Game.Out"},
      {OrderOf<GameBoth>(), "Game", true, true, "Game.Both"},
      {OrderOf<UserNone>(), "User", false, false, "User.None"},
      {OrderOf<UserIn>(), "User", true, false, "User.In"},
      {OrderOf<UserOut>(), "User", false, true, "User.Out"},
      {OrderOf<UserBoth>(), "User", true, true, "User.Both"},
      {OrderOf<AllianceNone>(), "Alliance", false, false, "Alliance.None"},
      {OrderOf<AllianceIn>(), "Alliance", true, false, "Alliance.In"},
      {OrderOf<AllianceOut>(), "Alliance", false, true, "Alliance.Out"},
      {OrderOf<AllianceBoth>(), "Alliance", true, true, "Alliance.Both"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(c.order.family, c.family);
    EXPECT_EQ(c.order.hasInput, c.hasInput);
    EXPECT_EQ(c.order.hasOutput, c.hasOutput);
    EXPECT_TRUE(c.order.coordinated);
    EXPECT_EQ(c.order.tag, c.tag);
  }
}

}  // namespace
}  // namespace game
