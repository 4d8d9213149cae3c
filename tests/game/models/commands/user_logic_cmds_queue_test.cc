// User commands in the queue: a command that fails to validate or to start, or whose
// predecessor fails, and the pending commands it cancels; the cancelled handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"
#include "support/game_test_forms.h"
#include "user_logic_cmds_fixture.h"

namespace game {
namespace {

using test::PayCmd;
using test::UserLogicCmdsTest;
using ::testing::ElementsAre;

TEST_F(UserLogicCmdsTest, AValidateFailureSendsNothingChangesNothingAndCancelsThePending) {
  auto x = MakeCmd("X", 1);
  x->Execute();
  auto a = MakeCmd("A", 200);
  auto b = MakeCmd("B", 1);
  b->IfCancelled([this] { log.push_back("B:cancelled"); });
  a->Execute();
  b->Execute();
  EXPECT_EQ(Pending(), 2);
  log.clear();

  // A is built only now, from the state X's reply left, and before X's success callbacks.
  x->network->Reply(PartialReply("done"));
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full, restore)", "X.Edit(done)",
                               "UpdateLastActivityTime", "Normalize",           //
                               "Normalize", "A.Start(gold=109)", "A.Validate",  //
                               "B:cancelled", "A:error", "A:finished",          //
                               "X:ok", "X:finished"));
  EXPECT_EQ(model->gold, 109);
  EXPECT_FALSE(a->network->input);
  EXPECT_FALSE(Running());
  EXPECT_EQ(Pending(), 0);
  EXPECT_TRUE(autoRefresh->Allowed());
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source.Source(), "Test.A");
  EXPECT_NE(base::DescribeException(reports[0].exception).find("Not enough gold"),
            std::string::npos);
}

TEST_F(UserLogicCmdsTest, AFailureCancelsThePendingButThoseMarkedNotCancel) {
  auto a = MakeCmd("A", 3);
  a->Execute();
  auto b = MakeCmd("B", 1);
  b->NotCancel().IfCancelled([this] { log.push_back("B:cancelled"); });
  auto c = MakeCmd("C", 1);
  c->IfCancelled([this] { log.push_back("C:cancelled"); });
  b->Execute();
  c->Execute();
  log.clear();

  a->network->Fail(Fault());
  EXPECT_THAT(log, ElementsAre("SetMode(Full, restore)", "A.Undo(gold=7)", "C:cancelled",
                               "Normalize", "B.Start(gold=10)", "B.Validate", "B.PreEdit",
                               "SetRequest", "SetMode(Light, restore)", "Normalize", "ProcessError",
                               "A:error", "A:finished"));
  EXPECT_TRUE(Running());
  EXPECT_FALSE(autoRefresh->Allowed());
  EXPECT_EQ(model->gold, 9);
  b->network->Reply(PartialReply("b"));  // lets B's network command go
}

// A command whose network command cannot be made takes its own error path, which cancels the
// pending commands as any failure does; the command whose reply started it is not touched.
TEST_F(UserLogicCmdsTest, ACommandThatCannotStartFailsAloneWithoutTouchingThePrevious) {
  auto x = MakeCmd("X", 1);
  x->Execute();
  auto b = MakeCmd("B", 1);
  b->failToCreateNetworkCmd = true;
  auto c = MakeCmd("C", 1);
  c->IfCancelled([this] { log.push_back("C:cancelled"); });
  b->Execute();
  c->Execute();
  log.clear();

  x->network->Reply(PartialReply("done"));
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full, restore)", "X.Edit(done)",
                               "UpdateLastActivityTime", "Normalize",  //
                               "C:cancelled", "B:error", "B:finished", "X:ok", "X:finished"));
  EXPECT_EQ(model->gold, 109);
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source.Source(), "Test.B");
  EXPECT_FALSE(Running());
  EXPECT_TRUE(autoRefresh->Allowed());

  // On an idle queue the failure stays inside Execute's own road as well.
  auto d = MakeCmd("D", 1);
  d->failToCreateNetworkCmd = true;
  log.clear();
  EXPECT_NO_THROW(d->Execute());
  EXPECT_THAT(log, ElementsAre("D:error", "D:finished"));
  EXPECT_FALSE(Running());
  EXPECT_TRUE(autoRefresh->Allowed());
}

TEST_F(UserLogicCmdsTest, TheCancelledHandlerIsSetOnce) {
  auto a = MakeCmd("A", 1);
  a->IfCancelled([] {});
  try {
    a->IfCancelled([](UserLogicCmd<int32_t, std::string>&) {});
    FAIL();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "OnCancelled action is already set.");
  }
  EXPECT_THROW(a->IfCancelledOrError([] {}), base::InvalidOperationException);

  // One handler for both: here the cancellation.
  auto x = MakeCmd("X", 1);
  x->Execute();
  auto b = std::make_shared<PayCmd>(log, "B", 1);
  b->IfCancelledOrError(
      [this](UserLogicCmd<int32_t, std::string>&) { log.push_back("B:cancelled or error"); });
  b->Execute();
  log.clear();
  x->network->Fail(Fault());
  EXPECT_THAT(log, ::testing::Contains("B:cancelled or error"));
}

}  // namespace
}  // namespace game
