// User and alliance commands end to end, their replies merged: a command applied at once and
// merged from its reply, the queue's order, and an alliance command on its own segment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/models/network/http_cmd.h"
#include "game/models/commands/alliance_logic_cmds.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/game_network_cmds.h"
#include "support/game_test_forms.h"
#include "support/user_exchange_fixture.h"

namespace game {
namespace {

using test::RecordSteps;
using test::UserExchangeTest;
using test_support::ReceivedRequest;
using test_support::Reply;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The named requests and responses are those the commands send and read.
static_assert(std::is_base_of_v<core::HttpCmd<UserRequest<>, UserResponse<>>, UserCmd<>>);
static_assert(
    std::is_base_of_v<core::HttpCmd<AllianceGameRequest<int32_t>, AllianceInputResponse<int32_t>>,
                      AllianceInputCmd<int32_t>>);

// A command without input or output value.
class UserPingCmd final : public UserLogicCmd<> {
 public:
  explicit UserPingCmd(test::CallLog& log) : _log(log) { SetServerMethod("User.Ping"); }

 protected:
  void Edit(IGameplayModel& /*model*/) override { _log.push_back("Edit"); }
  void EditOnFullUserRefresh(IGameplayModel& /*model*/) override {
    _log.push_back("EditOnFullUserRefresh");
  }

 private:
  test::CallLog& _log;
};

TEST_F(UserExchangeTest, ACommandIsAppliedAtOnceSentSignedAndMergedFromItsReply) {
  auto cmd = Buy("A", 4);
  cmd->SetHttpMethod("GET");  // game requests are POST whatever the command names
  server.Script({.stall = true});
  cmd->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  // Applied before the reply; the server has checked the signature and answered.
  EXPECT_EQ(model->gold, 6);
  EXPECT_FALSE(autoRefresh->Allowed());
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].serverMethod, "Shop.Buy");
  EXPECT_EQ(requests[0].body, R"({"o":4,"r":4,"t":-62135596800000,"j":0})");

  server.Release();
  ASSERT_TRUE(RunUntilStep(steps, "A:finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"A:ok", "A:finished"}));
  EXPECT_THAT(log,
              ElementsAre("Normalize", "A.Start(gold=10)", "SetRequest", "SetMode(Light, restore)",
                          "Normalize", "ProcessResponse", "SetMode(Full, restore)", "A.Edit(sword)",
                          "UpdateLastActivityTime", "Normalize"));
  EXPECT_EQ(model->gold, 106);
  EXPECT_EQ(model->user.revision, 5);
  EXPECT_TRUE(Idle());
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(UserExchangeTest, ACommandWithoutValuesGetsTheWholeEnvelopeOfEitherUpdateKind) {
  struct Case {
    const char* reply;
    std::vector<std::string> merge;
  };
  const Case cases[] = {
      {R"({"v":9,"t":1700000000000})",
       {"ProcessResponse", "SetMode(Full, restore)", "Edit", "UpdateLastActivityTime",
        "Normalize"}},
      {R"({"v":9,"t":1700000000000,"g":{},"f":1})",
       {"ProcessResponse", "SetMode(Full)", "EditOnFullUserRefresh", "Normalize"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    model->user.revision = 4;
    server.On("User.Ping", [&c](const ReceivedRequest&) { return Reply::Json(c.reply); });
    core::test::StepLog runSteps;
    auto cmd = std::make_shared<UserPingCmd>(log);
    RecordSteps(*cmd, runSteps, "ping");
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(runSteps, "ping:finished"));
    EXPECT_EQ(runSteps.Steps(), (std::vector<std::string>{"ping:ok", "ping:finished"}));
    EXPECT_EQ(server.Requests().back().body, R"({"r":4,"t":-62135596800000,"j":0})");
    // What the merge saw: the reply's revision, and its state for the full update.
    EXPECT_EQ(model->user.revision, 9);
    ASSERT_GE(log.size(), c.merge.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(c.merge.size()),
                                       log.end()),
              c.merge);
    log.clear();
  }
}

TEST_F(UserExchangeTest, ASecondCommandIsBuiltAndSentOnlyAfterTheFirstReply) {
  auto a = Buy("A", 4);
  auto b = Buy("B", 3);
  server.Script({.stall = true});
  a->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  b->Execute();
  EXPECT_THAT(log, Not(Contains(HasSubstr("B."))));
  EXPECT_EQ(server.Requests().size(), 1u);

  server.Release();
  // B is sent from A's merge, so its reply may end B before A's own callbacks have run.
  ASSERT_TRUE(RunUntilStep(steps, "A:finished"));
  ASSERT_TRUE(RunUntilStep(steps, "B:finished"));
  // B started from A's reply handling and saw the model as A's merge left it.
  EXPECT_THAT(log, Contains("B.Start(gold=106)"));
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(model->gold, 203);
  EXPECT_TRUE(Idle());
}

}  // namespace
}  // namespace game
