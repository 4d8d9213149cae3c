/*
 * Drives LogicCmdErrorStatistics with ready-made exceptions and checks the count of failures in a
 * row, the relogin flag and the calls that reach the bad connection service. The fixture puts a
 * fake classifier and a counting service in their slots, and gtest builds a fresh fixture for each
 * test. OnError() raises the count unless the classifier takes the exception for a logic error,
 * and OnOk() sets it back to zero.
 */
#include "game/view_models/common/errors/logic_cmd_error_statistics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/view_models/common/bad_connection_service.h"
#include "support/fake_error_classifier.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Counts the failures the statistics pass on; throws while `fail` is set.
class CountingBadConnection : public IBadConnectionService {
 public:
  void OnError() override {
    // Counted before the throw, so a call that fails still shows in the total.
    ++errors;
    if (fail) throw std::runtime_error("bad connection down");
  }
  // Atomic because the threaded test gets here from four threads at once.
  std::atomic<int> errors{0};
  bool fail = false;
};

class LogicCmdErrorStatisticsTest : public core::test::MainThreadFixture {
 protected:
  void SetUp() override {
    classifier->isLogicError = core::test::FakeErrorClassifier::Is<core::LogicException>();
    Add<LogicCmdErrorStatistics, core::ILogicCmdErrorStatistics>(statistics);
    StartApp();
  }

  static std::exception_ptr Timeout() {
    return std::make_exception_ptr(std::runtime_error("timeout"));
  }
  static std::exception_ptr RuleViolation() {
    return std::make_exception_ptr(core::LogicException(5, "not enough wood"));
  }

  std::shared_ptr<core::test::FakeErrorClassifier> classifier =
      std::make_shared<core::test::FakeErrorClassifier>();
  std::shared_ptr<CountingBadConnection> badConnection = std::make_shared<CountingBadConnection>();
  std::shared_ptr<LogicCmdErrorStatistics> statistics = std::make_shared<LogicCmdErrorStatistics>();

 private:
  // Members are built in declaration order and destroyed in reverse, so the slots must stay below
  // the pointers they are built from.
  core::test::ScopedService<core::IErrorClassifier> _classifierSlot{classifier};
  core::test::ScopedService<IBadConnectionService> _badConnectionSlot{badConnection};
};

TEST_F(LogicCmdErrorStatisticsTest, TheThirdFailureInARowAsksForReloginUntilTheNextSuccess) {
  statistics->OnError(Timeout());
  statistics->OnError(Timeout());
  EXPECT_EQ(statistics->ErrorsIsRow(), 2);
  EXPECT_FALSE(statistics->IsReloginRequired());
  statistics->OnError(Timeout());
  EXPECT_TRUE(statistics->IsReloginRequired());
  EXPECT_EQ(badConnection->errors, 3);

  statistics->OnOk();
  EXPECT_EQ(statistics->ErrorsIsRow(), 0);
  EXPECT_FALSE(statistics->IsReloginRequired());
}

TEST_F(LogicCmdErrorStatisticsTest, RuleViolationsNeitherCountNorReset) {
  statistics->OnError(Timeout());
  statistics->OnError(Timeout());
  // If this counted, the row would be 3 at once; if it reset the row, the last timeout would only
  // bring it to 1, too few for a relogin.
  statistics->OnError(RuleViolation());
  EXPECT_EQ(statistics->ErrorsIsRow(), 2);
  EXPECT_EQ(badConnection->errors, 2);
  statistics->OnError(Timeout());
  EXPECT_TRUE(statistics->IsReloginRequired());
}

TEST_F(LogicCmdErrorStatisticsTest, AFailingBadConnectionServiceIsLoggedAndTheFailureStillCounts) {
  test_support::LogCapture logs;
  badConnection->fail = true;
  EXPECT_NO_THROW(statistics->OnError(Timeout()));
  EXPECT_EQ(statistics->ErrorsIsRow(), 1);
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Error, "Statistics: error on Error()"));
}

TEST_F(LogicCmdErrorStatisticsTest, FailuresFromManyThreadsAreAllCounted) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 100; ++i) statistics->OnError(Timeout());
    });
  }
  // The totals are final only after the joins. With 4 threads of 100 calls each, a single lost
  // update would leave less than 400.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(statistics->ErrorsIsRow(), 400);
  EXPECT_EQ(badConnection->errors, 400);
}

}  // namespace
}  // namespace game
