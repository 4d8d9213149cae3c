/*
 * Pushes commands and a trigger from the view side and checks when, how often and on what terms
 * their handlers run. A push only queues work, and Frame() runs the input step that calls the
 * handlers, so the tests push first, run a frame and then count. They cover repeated pushes, a
 * handler that throws, pushes from a worker thread and a command destroyed before its press is
 * handled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/view_models/command.h"
#include "core/view_models/trigger.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

using logging::LoggingLevel;

class CommandTest : public test::ViewModelTestApp {};

TEST_F(CommandTest, PressesCollapseToOneCallPerDistinctInput) {
  int presses = 0;
  Command<> close{[&] { ++presses; }};
  std::vector<int32_t> tabs;
  Command<int32_t> select{[&](const int32_t& tab) { tabs.push_back(tab); }};
  for (int i = 0; i < 3; ++i) close.GetViewCommand()->Push();
  // A repeated argument keeps the place of its last push: 1, 2, 1, 5, 5 becomes 2, 1, 5, because
  // the first 1 gives way to the later one.
  for (int32_t tab : {1, 2, 1, 5, 5}) select.GetViewCommand()->Push(tab);
  EXPECT_EQ(presses, 0);  // until the input step
  Frame();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(tabs, (std::vector<int32_t>{2, 1, 5}));
}

TEST_F(CommandTest, AThrowingHandlerIsLoggedAndTheNextCommandStillRuns) {
  Command<> failing{[] { throw std::runtime_error("handler failed"); }};
  int presses = 0;
  Command<> other{[&] { ++presses; }};
  failing.GetViewCommand()->Push();
  other.GetViewCommand()->Push();
  Frame();
  EXPECT_EQ(presses, 1);
  // The queue logs under its own text; the handler's message is found only in the attached
  // exception.
  auto logged = logs.Find(LoggingLevel::Error, "Error in propeties queue");
  ASSERT_TRUE(logged);
  EXPECT_EQ(base::ExceptionMessage(logged->Exception), "handler failed");
}

TEST_F(CommandTest, APressFromAWorkerThreadRunsAtTheNextInputStep) {
  int presses = 0;
  Command<> command{[&] { ++presses; }};
  std::thread worker([twin = command.GetViewCommand()] { twin->Push(); });
  worker.join();
  EXPECT_EQ(presses, 0);
  Frame();
  EXPECT_EQ(presses, 1);
}

TEST_F(CommandTest, APressQueuedForADestroyedCommandIsDropped) {
  int presses = 0;
  auto command = std::make_unique<Command<>>([&] { ++presses; });
  command->GetViewCommand()->Push();
  command.reset();
  Frame();
  EXPECT_EQ(presses, 0);
  // A dropped press is an ordinary outcome, so it must not be logged as an error either.
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0U);
}

TEST_F(CommandTest, TriggerPushesWithinAFrameRaiseOneNotice) {
  Trigger trigger;
  int notices = 0;
  trigger.GetViewTrigger()->OnChange().Subscribe([&] { ++notices; });
  std::thread worker([&trigger] { trigger.Push(); });
  worker.join();
  trigger.Push();
  trigger.Push();
  Frame();
  EXPECT_EQ(notices, 1);
  Frame();
  EXPECT_EQ(notices, 1);
}

}  // namespace
}  // namespace core
