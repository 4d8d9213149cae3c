/*
 * Checks that an event calls its subscribers in order, from a list fixed when Raise starts, and
 * that each subscription can be ended on its own. The MulticastEvent tests work with the ids that
 * Subscribe returns, the EventSubscription tests with handles that unsubscribe when they end. The
 * EventHandlerCollection tests store plain ints as handlers, change the list from several threads
 * and read it back through the snapshot that Get returns.
 */
#include "base/event_handlers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace base {
namespace {

TEST(MulticastEventTest, SameCallbackTwiceRunsTwiceAndOneUnsubscribeLeavesOne) {
  MulticastEvent<int> event;
  int sum = 0;
  auto add = [&sum](int v) { sum += v; };
  HandlerId first = event.Subscribe(add);
  event.Subscribe(add);
  event.Raise(2);
  EXPECT_EQ(sum, 4);
  // An id stands for one subscription, not for the callback, so one of the two stays and a second
  // try with the same id returns false. The next Raise adds 2 once, taking the sum from 4 to 6.
  EXPECT_TRUE(event.Unsubscribe(first));
  EXPECT_FALSE(event.Unsubscribe(first));
  event.Raise(2);
  EXPECT_EQ(sum, 6);
}

TEST(MulticastEventTest, DispatchUsesTheSnapshotTakenAtRaise) {
  MulticastEvent<> event;
  std::vector<std::string> calls;
  HandlerId second = 0;
  // second is captured by reference because its id is known only after this handler has been
  // subscribed.
  event.Subscribe([&] {
    calls.push_back("first");
    event.Subscribe([&] { calls.push_back("added"); });
    event.Unsubscribe(second);
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  // This round runs the "added" handler from the first Raise. The one subscribed during this Raise
  // would have its first turn in a third.
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(MulticastEventTest, ThrowingHandlerStopsTheRestAndReachesTheRaiser) {
  MulticastEvent<> event;
  bool secondRan = false;
  event.Subscribe([] { throw std::runtime_error("boom"); });
  event.Subscribe([&] { secondRan = true; });
  EXPECT_THROW(event.Raise(), std::runtime_error);
  EXPECT_FALSE(secondRan);
}

TEST(EventSubscriptionTest, EndsAtScopeEndResetOrAssignmentAndMovesWithoutEnding) {
  MulticastEvent<int> event;
  std::vector<std::string> calls;
  // The returned handler owns its name but only refers to calls, so calls must be alive whenever
  // the event is raised.
  const auto recorder = [&calls](std::string name) {
    return [&calls, name = std::move(name)](int v) { calls.push_back(name + std::to_string(v)); };
  };
  {
    auto scoped = event.SubscribeScoped(recorder("a"));
    EXPECT_TRUE(scoped);
    event.Raise(1);
  }
  event.Raise(2);  // ended with its scope
  EXPECT_TRUE(event.IsEmpty());

  EventSubscription<int> held;
  EXPECT_FALSE(held);
  {
    auto first = event.SubscribeScoped(recorder("b"));
    held = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moving hands it over
  }
  EventSubscription<int> moved(std::move(held));
  EXPECT_FALSE(held);  // NOLINT(bugprone-use-after-move): the moved-from state
  event.Raise(3);
  // The "c" subscription is created first and then replaces "b", so Raise(4) records c4 alone.
  moved = event.SubscribeScoped(recorder("c"));  // assigning over ends the old one
  event.Raise(4);
  moved.Reset();
  EXPECT_FALSE(moved);
  moved.Reset();  // a second reset does nothing
  event.Raise(5);
  EXPECT_TRUE(event.IsEmpty());
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b3", "c4"}));
}

TEST(EventSubscriptionTest, EndingOneLeavesTheOthersOfTheSameCallback) {
  MulticastEvent<> event;
  int count = 0;
  const auto handler = [&count] { ++count; };
  auto first = event.SubscribeScoped(handler);
  event.Subscribe(handler);  // a hand-kept one is untouched by the scoped one
  first.Reset();
  event.Raise();
  EXPECT_EQ(count, 1);
}

TEST(EventHandlerCollectionTest, ConcurrentAddsAndRemovesLoseNothing) {
  EventHandlerCollection<int> handlers;
  constexpr int kThreads = 8, kPerThread = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&handlers, t] {
      // Values are unique across threads: thread t adds t * 500 to t * 500 + 499. As 500 is even,
      // an even i gives an even value, so the removals leave the odd ones.
      for (int i = 0; i < kPerThread; ++i) handlers.Add(t * kPerThread + i);
      for (int i = 0; i < kPerThread; i += 2) {
        int v = t * kPerThread + i;
        handlers.Remove([v](int h) { return h == v; });
      }
    });
  }
  for (auto& th : threads) th.join();
  auto snapshot = handlers.Get();
  ASSERT_NE(snapshot, nullptr);
  // 8 * 500 = 4000 adds less 8 * 250 = 2000 removals leaves 2000.
  EXPECT_EQ(snapshot->size(), static_cast<size_t>(kThreads * kPerThread / 2));
  for (int h : *snapshot) EXPECT_EQ(h % 2, 1);
}

TEST(EventHandlerCollectionTest, RemovingTheLastHandlerLeavesNoList) {
  EventHandlerCollection<int> handlers;
  handlers.Add(1);
  EXPECT_FALSE(handlers.IsEmpty());
  EXPECT_TRUE(handlers.Remove([](int h) { return h == 1; }));
  EXPECT_TRUE(handlers.IsEmpty());
  // An empty collection gives null and not an empty list, so a caller has to check before
  // dereferencing.
  EXPECT_EQ(handlers.Get(), nullptr);
}

}  // namespace
}  // namespace base
