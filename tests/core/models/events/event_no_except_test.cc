#include "core/models/events/event_no_except.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"

namespace core::test {
namespace {

using logging::LoggingLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(EventNoExceptDispatchTest, ThrowingHandlerIsLoggedOnceAndTheNextStillRuns) {
  EventNoExcept<int> e("Inventory.OnCount");
  std::vector<int> seen;
  e.Subscribe([](const int&) { throw std::runtime_error("broken view"); }, "InventoryView");
  e.Subscribe([&](const int& n) { seen.push_back(n); }, "Counter");
  test_support::LogCapture logs;

  e.Dispatch(3);
  EXPECT_THAT(seen, ElementsAre(3));
  ASSERT_EQ(logs.Logs().size(), 1u);
  auto error = logs.Logs()[0];
  EXPECT_EQ(error.Level, LoggingLevel::Error);
  EXPECT_EQ(error.Message,
            "Inventory.OnCount: handler InventoryView thrown exception - broken view");
  EXPECT_EQ(base::ExceptionMessage(error.Exception), "broken view");
}

TEST(EventNoExceptDispatchTest, SameCallbackTwiceRunsTwiceAndOneUnsubscribeLeavesOne) {
  EventNoExcept<> e("Chat.OnMessage");
  int calls = 0;
  auto count = [&] { ++calls; };
  base::HandlerId first = e.Subscribe(count);
  e.Subscribe(count);
  e.Dispatch();
  EXPECT_EQ(calls, 2);

  EXPECT_TRUE(e.Unsubscribe(first));
  EXPECT_FALSE(e.Unsubscribe(first));
  e.Dispatch();
  EXPECT_EQ(calls, 3);
}

TEST(EventNoExceptDispatchTest, HandlersAddedDuringADispatchWaitRemovedOnesStillRun) {
  EventNoExcept<> e("Map.OnChanged");
  std::vector<std::string> calls;
  base::HandlerId second = 0;
  e.Subscribe([&] {
    calls.push_back("first");
    e.Subscribe([&] { calls.push_back("added"); });
    e.Unsubscribe(second);
  });
  second = e.Subscribe([&] { calls.push_back("second"); });

  e.Dispatch();
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  calls.clear();
  e.Dispatch();
  EXPECT_THAT(calls, ElementsAre("first", "added"));
}

// No main-thread service is registered here: handing a dispatch over would fail.
TEST(EventNoExceptDispatchTest, EnqueueWithoutHandlersHandsNothingToTheMainThread) {
  EventNoExcept<int> e("Inventory.OnCount");
  e.Enqueue(1);
  base::HandlerId only = e.Subscribe([](const int&) {});
  EXPECT_THROW(e.Enqueue(1), base::InvalidOperationException);
  e.Unsubscribe(only);
  e.Enqueue(1);
}

class EventNoExceptTest : public MainThreadFixture {
 protected:
  void SetUp() override { StartApp(); }
};

TEST_F(EventNoExceptTest, WithoutArgumentsOnTheMainThreadHandlersRunBeforeEnqueueReturns) {
  EventNoExcept<> e("Login.OnSignedIn");
  int calls = 0;
  e.Subscribe([&] { ++calls; });
  e.Enqueue();
  EXPECT_EQ(calls, 1);
  PumpMainThread();
  EXPECT_EQ(calls, 1);
}

TEST_F(EventNoExceptTest, WithoutArgumentsOnAnotherThreadHandlersRunAtTheNextDrain) {
  EventNoExcept<> e("Login.OnSignedIn");
  std::atomic<int> calls{0};
  e.Subscribe([&] { ++calls; });
  std::thread([&] { e.Enqueue(); }).join();
  EXPECT_EQ(calls, 0);
  PumpMainThread();
  EXPECT_EQ(calls, 1);
}

TEST_F(EventNoExceptTest, WithArgumentsHandlersRunAtTheNextDrainWithTheValuesOfTheRaise) {
  EventNoExcept<std::string, int> e("Chat.OnMessage");
  std::vector<std::string> seen;
  e.Subscribe(
      [&](const std::string& text, const int& n) { seen.push_back(text + std::to_string(n)); });
  std::string text = "hello";
  e.Enqueue(text, 1);
  text = "changed";
  EXPECT_THAT(seen, IsEmpty());

  PumpMainThread();
  EXPECT_THAT(seen, ElementsAre("hello1"));
}

TEST_F(EventNoExceptTest, EventDestroyedBeforeTheDrainStillDeliversWhatItQueued) {
  auto e = std::make_unique<EventNoExcept<int>>("Inventory.OnCount");
  std::vector<int> seen;
  e->Subscribe([&](const int& n) { seen.push_back(n); });
  e->Enqueue(4);
  e.reset();

  PumpMainThread();
  EXPECT_THAT(seen, ElementsAre(4));
}

TEST_F(EventNoExceptTest, SubscriptionsChangeWhileOtherThreadsRaise) {
  constexpr int kRaises = 300;
  EventNoExcept<int> e("Inventory.OnCount");
  std::atomic<int> delivered{0};
  e.Subscribe([&](const int&) { ++delivered; }, "Counter");

  std::atomic<bool> done{false};
  std::thread churn([&] {
    while (!done) e.Unsubscribe(e.Subscribe([](const int&) {}));
  });
  std::thread raiser([&] {
    for (int i = 0; i < kRaises; ++i) e.Enqueue(i);
  });
  while (delivered < kRaises) PumpMainThread();  // each pump runs what has been queued so far
  raiser.join();
  done = true;
  churn.join();
  PumpMainThread();
  EXPECT_EQ(delivered, kRaises);
}

}  // namespace
}  // namespace core::test
