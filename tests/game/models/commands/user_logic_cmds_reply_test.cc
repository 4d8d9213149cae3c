// A user command's own run: applied at once, sent, and merged from its reply or undone, on the
// thread the reply comes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/game_test_forms.h"
#include "user_logic_cmds_fixture.h"

namespace game {
namespace {

using test::UserLogicCmdsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The trace in gold is 10 - 3 = 7 after Execute and 7 + 100 = 107 after the reply. A partial reply
// keeps the optimistic payment and puts Edit's reward on top of it, without calling Undo.
TEST_F(UserLogicCmdsTest, ACommandIsAppliedAtOnceSentAndMergedFromAPartialReply) {
  model->user.revision = 4;
  auto cmd = MakeCmd("A", 3);
  cmd->Execute();

  // The sequence is complete before any reply is delivered, so the payment is already visible to
  // the player while the request is on its way.
  EXPECT_THAT(log, ElementsAre("Normalize", "A.Start(gold=10)", "A.Validate", "A.PreEdit",
                               "SetRequest", "SetMode(Light, restore)", "Normalize"));
  EXPECT_EQ(model->gold, 7);
  ASSERT_TRUE(cmd->network && cmd->network->input);
  const Input& input = *cmd->network->input;
  EXPECT_EQ(input.Value.Value, 3);
  // The request carries the revision the model held when it was built, which is why the test sets
  // 4 before Execute.
  EXPECT_EQ(input.Value.KnownUserRevision, 4);
  EXPECT_FALSE(input.Value.UserChanges);
  EXPECT_EQ(input.ServerMethod, "Test.A");
  EXPECT_EQ(input.Url, "https://seg0.test/segment.ashx");
  EXPECT_THAT(cmd->network->calls,
              ElementsAre("SetTimeout", "SetFailover", "SetResponseCharSet", "Execute"));
  EXPECT_EQ(cmd->network->failover, true);
  EXPECT_TRUE(Running());
  EXPECT_FALSE(autoRefresh->Allowed());

  log.clear();
  cmd->network->Reply(PartialReply("done"));
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full, restore)", "A.Edit(done)",
                               "UpdateLastActivityTime", "Normalize", "A:ok", "A:finished"));
  EXPECT_EQ(model->gold, 107);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(autoRefresh->Allowed());
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

// Here EditOnFullUserRefresh runs in place of Edit, so the 100 reward is not added. SetMode comes
// without restore, and UpdateLastActivityTime must be missing from the log.
TEST_F(UserLogicCmdsTest, AFullReplyKeepsTheNewStateAndUpdatesNoActivityTime) {
  auto cmd = MakeCmd("A", 3);
  cmd->Execute();
  log.clear();
  cmd->network->Reply(FullReply("all"));
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full)", "A.EditOnFullUserRefresh(all)",
                               "Normalize", "A:ok", "A:finished"));
}

TEST_F(UserLogicCmdsTest, ARejectedCommandIsUndoneAndItsErrorRouted) {
  auto cmd = MakeCmd("A", 3);
  cmd->Execute();
  log.clear();
  cmd->network->Fail(Fault());

  // Undo still sees the paid state, 7, and gives the 3 back before the error callbacks run, so a
  // handler finds the gold at 10 again.
  EXPECT_THAT(log, ElementsAre("SetMode(Full, restore)", "A.Undo(gold=7)", "ProcessError",
                               "A:error", "A:finished"));
  EXPECT_EQ(model->gold, 10);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(autoRefresh->Allowed());
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source.Source(), "Test.A");
  EXPECT_EQ(reports[0].source.Type(), core::ErrorSourceType::Game);
  // Two exception_ptr values are equal only when they refer to the same exception object, so the
  // error must reach the report unwrapped.
  EXPECT_EQ(reports[0].exception, cmd->Exception());
}

TEST_F(UserLogicCmdsTest, UserChangesTravelWithTheRequestAndAreHandedBackOrReturned) {
  // The model's waiting change {1} and the command's own {2} must leave in one request, the
  // model's first.
  model->user.pendingChanges.emplace().ReadNewsIds = std::vector<int32_t>{1};
  auto a = MakeCmd("A", 3);
  a->readNews = std::vector<int32_t>{2};
  a->Execute();
  ASSERT_TRUE(a->network->input->Value.UserChanges);
  EXPECT_EQ(a->network->input->Value.UserChanges->ReadNewsIds, (std::vector<int32_t>{1, 2}));
  log.clear();
  a->network->Reply(PartialReply("done"));
  // The changes are marked as sent before the rest of the reply is processed, hence the check on
  // the first entry.
  EXPECT_EQ(log.front(), "ChangesSent");

  // Without changes, ProcessError still runs.
  model->user.pendingChanges.reset();
  auto b = MakeCmd("B", 3);
  b->Execute();
  EXPECT_FALSE(b->network->input->Value.UserChanges);
  log.clear();
  b->network->Fail(Fault());
  EXPECT_THAT(log, ::testing::Contains("ProcessError"));
}

// The undo works on the difference, not on a saved total: 50 + 3 = 53. Restoring the old 10 would
// throw away the state that came with the full reply.
TEST_F(UserLogicCmdsTest, AFailureAfterAFullMergeUndoesOnTheNewState) {
  auto a = MakeCmd("A", 3);
  a->failEditOnFull = true;
  a->Execute();
  log.clear();
  model->gold = 50;  // the state the full update brought
  a->network->Reply(FullReply("all"));
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full)", "A.EditOnFullUserRefresh(all)",
                               "SetMode(Full, restore)", "A.Undo(gold=50)", "ProcessError",
                               "A:error", "A:finished"));
  EXPECT_EQ(model->gold, 53);
  EXPECT_EQ(errorService->Reports().size(), 1u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Test.A: Ok() error"));
}

// The kind is outside the handled values, so the reply is refused before Edit: 10 - 3 = 7, then
// the undo returns it to 10. Had Edit's reward stayed, the result would be 110.
TEST_F(UserLogicCmdsTest, AReplyOfAnUnknownKindIsTheCommandsError) {
  model->user.kind = static_cast<ResponseKind>(7);
  auto a = MakeCmd("A", 3);
  a->Execute();
  a->network->Reply(PartialReply("done"));
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(base::DescribeException(reports[0].exception).find("Unknown response kind"),
            std::string::npos);
  EXPECT_EQ(model->gold, 10);
}

TEST_F(UserLogicCmdsTest, TheReplyIsMergedOnTheCompletionThread) {
  auto a = MakeCmd("A", 3);
  a->SwitchNotifierToSyncMode();
  a->Execute();
  auto b = MakeCmd("B", 1);
  b->SwitchNotifierToSyncMode();
  b->Execute();
  // Joining at once makes the worker's changes visible here and keeps the captured references
  // alive. A's reply gives 7 + 100 = 107, then B starts on that same thread and pays 1, leaving
  // 106.
  std::thread([&] { a->network->Reply(PartialReply("done")); }).join();
  EXPECT_EQ(model->gold, 106);
  EXPECT_TRUE(Running());
  std::thread([&] { b->network->Reply(PartialReply("more")); }).join();
  EXPECT_EQ(model->gold, 206);
  EXPECT_FALSE(Running());
}

}  // namespace
}  // namespace game
