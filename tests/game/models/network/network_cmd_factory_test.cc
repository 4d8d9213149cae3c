// The one creation path of network commands, seen from the logic commands: every form of the
// game, user and alliance families orders its family's network command for its shape, and a
// factory of the test's own can take the registered one's place.
#include "game/models/network/network_cmd_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/commands/alliance_logic_cmds.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/network/network_cmd_forms.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/recording_network_cmd_factory.h"

namespace game {
namespace {

using ::testing::Contains;

// The commands below cover 3 families by 4 shapes. Each names its server method in the
// constructor, and the table in the shape test expects that name as the order's tag, so the two
// must be changed together.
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
  // The shape test looks at whether there is an input, not at its value, so any number would do
  // here.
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

// Unlike the game commands, the user and alliance ones compile without an OnOk of their own, so an
// override appears just where an input has to be supplied or a merge is observed.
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
// Logs its input and the reply's output when the reply is merged.
class UserBoth final : public UserLogicCmd<int32_t, std::string> {
 public:
  // The default null log lets OrderOf create this command without arguments like the others, and
  // Edit then records nothing.
  explicit UserBoth(test::CallLog* log = nullptr) : _log(log) { SetServerMethod("User.Both"); }

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return 7; }
  void Edit(IGameplayModel& /*model*/, const int32_t& input, const std::string& output) override {
    // Input 7 and output "done" give "Edit(7, done)", the exact text the run test looks for.
    if (_log) _log->push_back("Edit(" + std::to_string(input) + ", " + output + ")");
  }

 private:
  // Not owned: the log has to outlive the command.
  test::CallLog* _log;
};

class AllianceNone final : public AllianceLogicCmd<> {
 public:
  AllianceNone() { SetServerMethod("Alliance.None"); }
};
class AllianceIn final : public AllianceLogicInputCmd<int32_t> {
 public:
  AllianceIn() { SetServerMethod("Alliance.In"); }

 protected:
  // An alliance command computes its input from a read-only model, while the user command's Start
  // above receives an editable one.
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

// Puts a recording factory into the registry slot, so that executing a logic command leaves an
// order to inspect instead of reaching a server.
class NetworkCmdFactoryTest : public test::GameCmdFixture {
 protected:
  using Order = test::RecordingNetworkCmdFactory::Order;

  // The same 77 is handed to the fake alliance and used as the key of the note, so change both
  // together.
  NetworkCmdFactoryTest() {
    model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(log, 77);
    model->notes.notes[77].SegmentId = 1;
  }

  // Executes a new TCmd and gives the one order it placed.
  template <class TCmd>
  Order OrderOf() {
    // Counting from the present size lets one test call this repeatedly: the twelfth call finds 11
    // orders and expects 12.
    const size_t before = factory->Orders().size();
    auto cmd = std::make_shared<TCmd>();
    cmd->Execute();
    // A user command holds the queue's running slot while its network command is silent.
    {
      // The queue is changed under the gameplay edit guard, and the braces release that guard
      // before the checks. The slot must be free again before the next command is executed.
      auto guard = models->Gameplay().Edit();
      queue->CancelCommands(guard);
    }
    const auto orders = factory->Orders();
    EXPECT_EQ(orders.size(), before + 1);
    // The order refers to its command weakly, and the local cmd keeps it alive for this
    // comparison. The cast brings both pointers to the same base type.
    EXPECT_EQ(orders.back().cmd.lock().get(), static_cast<core::ILogicCmd<>*>(cmd.get()));
    return orders.back();
  }

  bool IsCommandRunning() {
    auto guard = models->Gameplay().Edit();
    return queue->IsCommandRunning(guard);
  }

  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();

 private:
  // Declared after the factory because members are constructed in that order, and the slot needs a
  // finished factory. On destruction the slot is emptied first.
  core::test::ScopedService<INetworkCmdFactory> _factorySlot{factory};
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

// The test's factory answers with a network command it drives: the user command's request, reply
// and merge run through it as through the transport.
TEST_F(NetworkCmdFactoryTest, AFakeFactoryCarriesAUserCommandThroughItsRun) {
  using Input = FamilyCmdInput<UserCmdFamily, int32_t>;
  using Output = FamilyCmdOutput<UserCmdFamily, std::string>;
  // Stays null until Execute places its order and the callback below fills it. The callback holds
  // a reference to this local, so no command may be executed through the factory once the test
  // body has ended.
  std::shared_ptr<core::test::FakeNetworkCmd<Input, Output>> network;
  factory->answerWith = [&network](const NetworkCmdOrder& order) {
    network =
        std::make_shared<core::test::FakeNetworkCmd<Input, Output>>(order.CmdAs<Input, Output>());
    // Makes the fake start by itself, so the input can be checked as soon as Execute returns.
    network->startOnExecute = true;
    return network;
  };

  auto cmd = std::make_shared<UserBoth>(&log);
  cmd->Execute();
  // Fatal assertions, because the lines after them dereference both pointers.
  ASSERT_NE(network, nullptr);
  ASSERT_NE(network->input, nullptr);
  // The outer Value is the family's wrapped payload and the inner one is the command's own input,
  // the 7 that Start returned.
  EXPECT_EQ(network->input->Value.Value, 7);
  EXPECT_EQ(network->input->ServerMethod, "User.Both");
  EXPECT_TRUE(IsCommandRunning());

  auto reply = std::make_shared<Output>(UserResponseDto<std::string>());
  reply->Value.Value = "done";
  // Ok hands over the reply and Finished ends the run. The merge and the freed running slot are
  // checked after both.
  network->Ok(reply);
  network->Finished();
  EXPECT_THAT(log, Contains("Edit(7, done)"));
  EXPECT_FALSE(IsCommandRunning());
  // The whole run, from request to merge, needed a single network command.
  EXPECT_EQ(factory->Orders().size(), 1u);
}

}  // namespace
}  // namespace game
