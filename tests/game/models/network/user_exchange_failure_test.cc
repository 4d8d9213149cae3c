// User commands end to end when they fail: a fault undoes the command and routes its logic
// exception, a failing validation sends nothing, and the failover decides the attempts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/static_data.h"
#include "platform/http/web_exception.h"
#include "support/game_test_forms.h"
#include "support/user_exchange_fixture.h"

namespace game {
namespace {

using test::BuyCmd;
using test::RecordSteps;
using test::UserExchangeTest;
using test_support::Drop;
using test_support::ReceivedRequest;
using test_support::Reply;
using ::testing::ElementsAre;

// Drives a purchase into three kinds of failure and checks the steps, the gold, the requests and
// the error report after each. The fixture starts with 10 gold, and a purchase takes its cost
// before the server answers, so a failure after that point has to give the gold back. Each test
// waits for the finished step before it looks at the results, and expects an idle queue at the
// end.
TEST_F(UserExchangeTest, AFaultUndoesTheCommandAndRoutesItsLogicException) {
  server.On("Shop.Buy", [](const ReceivedRequest&) { return Reply::Fault(40, "Sold out"); });
  auto cmd = Buy("A", 4);
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "A:finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"A:error", "A:finished"}));
  EXPECT_EQ(model->gold, 10);
  // The cost of 4 is applied before the fault arrives. A.Undo then brings 6 gold back to 10, and
  // does so ahead of ProcessError.
  EXPECT_THAT(log,
              ElementsAre("Normalize", "A.Start(gold=10)", "SetRequest", "SetMode(Light, restore)",
                          "Normalize", "SetMode(Full, restore)", "A.Undo", "ProcessError"));
  EXPECT_EQ(server.Requests().size(), 1u);  // a fault is not retried
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source, core::ErrorSource::Game("Shop.Buy"));
  const auto* fault = base::ExceptionAs<core::LogicException>(reports[0].exception);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->Code(), 40);
  EXPECT_EQ(fault->Message(), "Sold out");
  EXPECT_TRUE(Idle());
}

TEST_F(UserExchangeTest, AFailingValidateSendsNothing) {
  // One more than the 10 gold the player has, so the command's own check throws code 12.
  auto cmd = Buy("A", 11);
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "A:finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"A:error", "A:finished"}));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(model->gold, 10);
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  const auto* rule = base::ExceptionAs<core::LogicException>(reports[0].exception);
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->Code(), 12);
  EXPECT_TRUE(Idle());
}

TEST_F(UserExchangeTest, FailoverOffMeansOneAttemptAndTheFailureUndoes) {
  _services.StartFailover(autoRefresh, {10000, 10000, 10000}, {0, 0});  // retries at once
  struct Case {
    bool failover;
    size_t attempts;
    const char* end;
    int32_t gold;
  };
  // With failover off, the dropped request is final and the gold returns to 10. With it on, the
  // second attempt succeeds: 10 - 4 + 100 = 106.
  for (const Case& c : {Case{false, 1, "A:error", 10}, Case{true, 2, "A:ok", 106}}) {
    SCOPED_TRACE(c.failover);
    model->gold = 10;
    // The server keeps the requests of earlier rounds, so attempts are counted from here.
    const size_t before = server.Requests().size();
    core::test::StepLog runSteps;
    auto cmd = std::make_shared<BuyCmd>(log, "A", 4);
    RecordSteps(*cmd, runSteps, "A");
    cmd->SetFailover(c.failover);
    // Affects one request, which leaves a second attempt to get the usual reply.
    server.Script({.drop = Drop::Close});
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(runSteps, "A:finished"));
    EXPECT_EQ(runSteps.Steps(), (std::vector<std::string>{c.end, "A:finished"}));
    auto requests = server.Requests();
    EXPECT_EQ(requests.size() - before, c.attempts);
    EXPECT_EQ(requests.back().Header("request-id").has_value(), c.failover);
    EXPECT_EQ(model->gold, c.gold);
    EXPECT_TRUE(Idle());
  }
  // Two rounds but one report: a drop that a retry makes good is not reported.
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(base::ExceptionAs<platform::http::WebException>(reports[0].exception));
}

}  // namespace
}  // namespace game
