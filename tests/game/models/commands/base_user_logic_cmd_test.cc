// How a user command's failure hands the queue on when a cancelled command's handler starts
// another command, and what a failed request build leaves of light mode.
#include "game/models/commands/base_user_logic_cmd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <ostream>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/static_data.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"

namespace game {
namespace {

using UserInput = UserCmdInput<UserRequestDto<>>;
using UserOutput = UserCmdOutput<UserResponseDto<>>;
using Network = core::test::FakeNetworkCmd<UserInput, UserOutput>;

// Logs its hooks as "<name>.<hook>"; its network command builds the request inside Execute.
class StepCmd final : public UserLogicCmd<> {
 public:
  StepCmd(test::CallLog& log, std::string name) : _log(log), _name(std::move(name)) {
    SetServerMethod("Test." + _name);
  }

  std::shared_ptr<Network> network;  // the last one made
  bool failValidate = false;

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override {
    _log.push_back(_name + ".Start");
    return {};
  }
  void Validate(const IGameplayModelReadonly& /*model*/) override {
    if (failValidate) throw core::LogicException(12, "Not enough gold");
  }
  void PreEdit(IGameplayModel& /*model*/) override { _log.push_back(_name + ".PreEdit"); }
  void Undo(IGameplayModel& /*model*/) override { _log.push_back(_name + ".Undo"); }

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory&) override {
    network = std::make_shared<Network>(shared_from_this());
    network->startOnExecute = true;
    return network;
  }

 private:
  test::CallLog& _log;
  std::string _name;
};

class BaseUserLogicCmdTest : public test::GameCmdFixture {
 protected:
  std::shared_ptr<StepCmd> MakeCmd(const std::string& name) {
    auto cmd = std::make_shared<StepCmd>(log, name);
    cmd->IfOk([this, name] { log.push_back(name + ":ok"); }).IfError([this, name] {
      log.push_back(name + ":error");
    });
    return cmd;
  }

  static void Reply(StepCmd& cmd) {
    cmd.network->Ok(std::make_shared<UserOutput>(UserResponseDto<>()));
    cmd.network->Finished();
  }

  size_t Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
  // "running" or "idle", the number of waiting items, and whether the long poll may run.
  std::string QueueState() {
    auto guard = models->Gameplay().Edit();
    return std::string(queue->IsCommandRunning(guard) ? "running" : "idle") +
           ",pending=" + std::to_string(queue->GetPendingCount(guard)) +
           (autoRefresh->Allowed() ? ",allowed" : "");
  }
};

struct HandOverCase {
  const char* name;
  bool buildFails;  // else the server rejects the request
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class CancelledHandlerTest : public BaseUserLogicCmdTest,
                             public ::testing::WithParamInterface<HandOverCase> {};

// X runs, A and B wait; X's reply starts A, which fails. Cancelling B delivers B's handler inline
// (the test thread is the main thread), inside the guard, and the handler executes C: C runs at
// once, and A's failure must neither undo it nor take its slot.
TEST_P(CancelledHandlerTest, ACommandStartedByACancelledHandlerRunsOnce) {
  auto x = MakeCmd("X");
  auto a = MakeCmd("A");
  auto b = MakeCmd("B");
  auto c = MakeCmd("C");
  a->failValidate = GetParam().buildFails;
  b->IfCancelled([this, c] {
    log.push_back("B:cancelled");
    c->Execute();
  });
  x->Execute();
  a->Execute();
  b->Execute();
  ASSERT_EQ(QueueState(), "running,pending=2");

  log.clear();
  Reply(*x);
  if (!GetParam().buildFails) {
    ASSERT_TRUE(a->network->input);
    a->network->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    a->network->Finished();
  }

  EXPECT_EQ(Count("B:cancelled"), 1u);
  EXPECT_EQ(Count("C.Start"), 1u);
  EXPECT_EQ(Count("C.Undo"), 0u);
  EXPECT_EQ(Count("A.Undo"), GetParam().buildFails ? 0u : 1u);
  EXPECT_EQ(Count("A:error"), 1u);
  ASSERT_EQ(errorService->Reports().size(), 1u);
  EXPECT_EQ(errorService->Reports()[0].source.Source(), "Test.A");
  ASSERT_TRUE(c->network && c->network->input);
  EXPECT_EQ(QueueState(), "running,pending=0");
  EXPECT_EQ(normalizer->mode, NormalizationMode::Light);  // C's request is out

  Reply(*c);
  EXPECT_EQ(Count("C:ok"), 1u);
  EXPECT_EQ(Count("C.Undo"), 0u);
  EXPECT_EQ(QueueState(), "idle,pending=0,allowed");
}

INSTANTIATE_TEST_SUITE_P(, CancelledHandlerTest,
                         ::testing::Values(HandOverCase{"BuildFails", true},
                                           HandOverCase{"Rejected", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseUserLogicCmdTest, ANormalizeFailureInLightModeLeavesFullModeBehind) {
  normalizer->failNormalizeInLight = true;
  auto a = MakeCmd("A");
  a->Execute();
  EXPECT_FALSE(a->network->input);  // nothing sent
  EXPECT_EQ(normalizer->mode, NormalizationMode::Full);
  auto light = std::find(log.begin(), log.end(), "SetMode(Light, restore)");
  ASSERT_NE(light, log.end());
  EXPECT_NE(std::find(light, log.end(), "SetMode(Full, restore)"), log.end());
  EXPECT_EQ(Count("A:error"), 1u);
  EXPECT_EQ(Count("ProcessError"), 1u);
  EXPECT_EQ(QueueState(), "idle,pending=0,allowed");
}

}  // namespace
}  // namespace game
