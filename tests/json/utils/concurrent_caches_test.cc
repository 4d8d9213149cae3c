/*
 * Checks what callers may rely on in the two containers: which value a key keeps, the order in
 * which a queue gives its items back, and what an output argument holds after a miss. The race
 * test shares one dictionary among eight threads; the other tests run on one thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "json/utils/concurrent_dictionary_custom.h"
#include "json/utils/concurrent_queue_custom.h"

namespace json {
namespace {

TEST(ConcurrentDictionaryCustomTest, FirstAdditionWinsUntilSetValueReplacesIt) {
  ConcurrentDictionaryCustom<std::string, int> d;
  int value = -1;
  EXPECT_FALSE(d.TryGetValue("a", value));
  // A miss overwrites the output with the type's default, here -1 with 0, so the earlier value
  // does not survive a failed lookup.
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(d.TryAdd("a", 1));
  EXPECT_FALSE(d.TryAdd("a", 2));
  ASSERT_TRUE(d.TryGetValue("a", value));
  EXPECT_EQ(value, 1);
  d.SetValue("a", 3);
  d.SetValue("b", 4);
  ASSERT_TRUE(d.TryGetValue("a", value));
  EXPECT_EQ(value, 3);
  d.Clear();
  EXPECT_FALSE(d.TryGetValue("b", value));
}

TEST(ConcurrentDictionaryCustomTest, ExactlyOneRacingTryAddWins) {
  ConcurrentDictionaryCustom<int, int> d;
  std::atomic<int> winners{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 1; i <= 8; ++i) {
    // The number is captured by value because the loop changes it while threads already run. Each
    // thread waits for the flag, so that early starters do not finish before the others exist.
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      if (d.TryAdd(7, i)) winners.fetch_add(1);
    });
  }
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(winners.load(), 1);
  int value = 0;
  ASSERT_TRUE(d.TryGetValue(7, value));
  // Which thread wins is open, so any number from 1 to 8 is right.
  EXPECT_GE(value, 1);
  EXPECT_LE(value, 8);
}

TEST(ConcurrentQueueCustomTest, DequeuesInFifoOrderAndReportsEmpty) {
  ConcurrentQueueCustom<std::string> q;
  std::string value = "x";
  EXPECT_FALSE(q.TryDequeue(value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(q.Enqueue("1"));
  EXPECT_TRUE(q.Enqueue("2"));
  ASSERT_TRUE(q.TryDequeue(value));
  EXPECT_EQ(value, "1");
  ASSERT_TRUE(q.TryDequeue(value));
  EXPECT_EQ(value, "2");
  EXPECT_FALSE(q.TryDequeue(value));
}

}  // namespace
}  // namespace json
