#include "core/models/collections/distinct_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace core {
namespace {

template <class T, class H, class E>
std::vector<T> Drain(DistinctQueue<T, H, E>& queue) {
  std::vector<T> items;
  while (auto item = queue.TryDequeue()) items.push_back(std::move(*item));
  return items;
}

TEST(DistinctQueueTest, ReEnqueueMovesTheItemToTheBack) {
  DistinctQueue<std::string> queue;
  queue.Enqueue("A");
  queue.Enqueue("B");
  queue.Enqueue("A");
  EXPECT_EQ(queue.Count(), 2);
  EXPECT_EQ(queue.Peek(), "B");
  EXPECT_EQ(queue.Dequeue(), "B");
  queue.Enqueue("B");  // no longer queued: goes to the back
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"A", "B"}));
}

TEST(DistinctQueueTest, RemoveWhereverTheItemWaits) {
  DistinctQueue<int> queue;
  for (int i : {1, 2, 3}) queue.Enqueue(i);
  EXPECT_TRUE(queue.Remove(2));
  EXPECT_FALSE(queue.Remove(2));
  EXPECT_TRUE(queue.Remove(1));
  queue.Enqueue(1);
  EXPECT_EQ(Drain(queue), (std::vector<int>{3, 1}));
}

TEST(DistinctQueueTest, ClearThenEnqueueWorks) {
  DistinctQueue<int> queue;
  for (int i : {1, 2, 3}) queue.Enqueue(i);
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
  queue.Enqueue(2);
  queue.Enqueue(4);
  EXPECT_EQ(Drain(queue), (std::vector<int>{2, 4}));
}

TEST(DistinctQueueTest, EmptyQueueFailsDequeueAndPeek) {
  DistinctQueue<int> queue;
  EXPECT_EQ(queue.TryDequeue(), std::nullopt);
  EXPECT_THROW(queue.Dequeue(), base::InvalidOperationException);
  try {
    queue.Peek();
    FAIL() << "no exception";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Queue empty.");
  }
}

// Items equal by name but distinct objects.
struct Named {
  std::string name;
};
using NamedPtr = std::shared_ptr<Named>;
struct ByName {
  size_t operator()(const NamedPtr& p) const { return std::hash<std::string>()(p->name); }
  bool operator()(const NamedPtr& a, const NamedPtr& b) const { return a->name == b->name; }
};

TEST(DistinctQueueTest, EqualInstancesQueueTheNewerAndIndexTheOlder) {
  DistinctQueue<NamedPtr, ByName, ByName> queue;
  auto older = std::make_shared<Named>(Named{"x"});
  auto newer = std::make_shared<Named>(Named{"x"});
  std::weak_ptr<Named> olderAlive = older;
  queue.Enqueue(older);
  queue.Enqueue(newer);
  older.reset();
  EXPECT_FALSE(olderAlive.expired()) << "the index keeps the first instance";
  EXPECT_EQ(queue.Count(), 1);
  EXPECT_EQ(queue.Dequeue(), newer);
  EXPECT_TRUE(olderAlive.expired());
}

// An item whose destruction uses the queue it was in, as the last owner of a model event may.
struct UsesQueueWhenDestroyed;
using UsingPtr = std::shared_ptr<UsesQueueWhenDestroyed>;
struct ById {
  size_t operator()(const UsingPtr& p) const;
  bool operator()(const UsingPtr& a, const UsingPtr& b) const;
};
struct UsesQueueWhenDestroyed {
  int id;
  DistinctQueue<UsingPtr, ById, ById>* queue;
  ~UsesQueueWhenDestroyed() { (void)queue->Count(); }  // would deadlock under the queue's lock
};
size_t ById::operator()(const UsingPtr& p) const { return std::hash<int>()(p->id); }
bool ById::operator()(const UsingPtr& a, const UsingPtr& b) const { return a->id == b->id; }

TEST(DistinctQueueTest, ItemsLetGoOfAreDestroyedOutsideTheLock) {
  DistinctQueue<UsingPtr, ById, ById> queue;
  auto item = [&queue](int id) {
    return std::make_shared<UsesQueueWhenDestroyed>(UsesQueueWhenDestroyed{id, &queue});
  };
  // Dequeue: the index's older instance of an item dies with it.
  queue.Enqueue(item(1));
  queue.Enqueue(item(1));
  EXPECT_EQ(queue.Dequeue()->id, 1);
  // Remove: both the queued instance and the index's one.
  queue.Enqueue(item(2));
  queue.Enqueue(item(2));
  EXPECT_TRUE(queue.Remove(item(2)));
  // Clear: everything queued.
  queue.Enqueue(item(3));
  queue.Enqueue(item(4));
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
}

TEST(DistinctQueueTest, RecycledNodesHoldNothingAlive) {
  DistinctQueue<std::shared_ptr<int>> queue;  // identity equality
  auto item = std::make_shared<int>(1);
  std::weak_ptr<int> alive = item;
  queue.Enqueue(item);
  queue.Enqueue(std::make_shared<int>(2));
  queue.Enqueue(item);  // its old node goes to the spare nodes
  EXPECT_TRUE(queue.Remove(item));
  item.reset();
  EXPECT_TRUE(alive.expired());
  EXPECT_EQ(queue.Count(), 1);
}

TEST(DistinctQueueTest, IndexNodesUsedAgainKeepTheRulesAndHoldNothingAlive) {
  DistinctQueue<NamedPtr, ByName, ByName> queue;
  const auto named = [](const char* name) { return std::make_shared<Named>(Named{name}); };
  // A first frame's items leave their index nodes spare.
  queue.Enqueue(named("a"));
  queue.Enqueue(named("b"));
  EXPECT_TRUE(queue.Remove(named("a")));
  EXPECT_EQ(queue.Dequeue()->name, "b");
  // The next frame's items are indexed in them: equal items still meet, the older instance
  // stays the key until the item leaves.
  auto older = named("c");
  std::weak_ptr<Named> olderAlive = older;
  queue.Enqueue(older);
  queue.Enqueue(named("d"));
  auto newer = named("c");
  queue.Enqueue(newer);
  older.reset();
  EXPECT_FALSE(olderAlive.expired());
  EXPECT_EQ(queue.Count(), 2);
  EXPECT_EQ(queue.Dequeue()->name, "d");
  EXPECT_EQ(queue.Dequeue(), newer);
  EXPECT_TRUE(olderAlive.expired()) << "a spare index node keeps its last key alive";
  EXPECT_FALSE(queue.TryDequeue());
}

// Hashes that meet often, so that the index's runs of colliding items grow, wrap around its end
// and close up again when items leave from their middle.
struct FewHashes {
  size_t operator()(int value) const { return static_cast<size_t>(value % 3) << 60U; }
};

TEST(DistinctQueueTest, CollidingHashesKeepTheOrderAndTheDistinctnessOfAPlainList) {
  struct Case {
    const char* name;
    int keys;     // items are 0 .. keys - 1
    int actions;  // random enqueues, dequeues and removes
  };
  const Case cases[] = {
      {"a few keys, the index never grows", 5, 400},
      {"keys enough to grow the index several times", 300, 6000},
      {"many keys, mostly queued at once", 2000, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DistinctQueue<int, FewHashes> queue;
    std::list<int> expected;
    std::mt19937 random(7);
    for (int n = 0; n < c.actions; ++n) {
      const int item = static_cast<int>(random() % static_cast<unsigned>(c.keys));
      switch (random() % 5) {
        case 0: {  // dequeue
          const auto taken = queue.TryDequeue();
          ASSERT_EQ(taken.has_value(), !expected.empty());
          if (taken) {
            ASSERT_EQ(*taken, expected.front());
            expected.pop_front();
          }
          break;
        }
        case 1: {  // remove
          const auto found = std::find(expected.begin(), expected.end(), item);
          ASSERT_EQ(queue.Remove(item), found != expected.end()) << item;
          if (found != expected.end()) expected.erase(found);
          break;
        }
        default:  // enqueue: a waiting item moves to the back
          expected.remove(item);
          expected.push_back(item);
          queue.Enqueue(item);
      }
      ASSERT_EQ(queue.Count(), static_cast<int32_t>(expected.size()));
    }
    EXPECT_EQ(Drain(queue), std::vector<int>(expected.begin(), expected.end()));
    // Emptied, every key is found absent and queues anew.
    EXPECT_FALSE(queue.Remove(0));
    queue.Enqueue(1);
    queue.Enqueue(0);
    EXPECT_EQ(Drain(queue), (std::vector<int>{1, 0}));
  }
}

TEST(DistinctQueueTest, ProducersAndAConsumerNeverSeeAnItemTwiceInOneWait) {
  constexpr int kKeys = 200;
  DistinctQueue<int> queue;
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p) {
    producers.emplace_back([&queue, p] {
      for (int round = 0; round < 20; ++round) {
        for (int key = 0; key < kKeys; ++key) queue.Enqueue((key + p * 7) % kKeys);
      }
    });
  }
  std::set<int> seen;
  std::thread consumer([&] {
    for (int i = 0; i < 5000; ++i) {
      if (auto item = queue.TryDequeue()) seen.insert(*item);
    }
  });
  for (auto& producer : producers) producer.join();
  consumer.join();
  std::vector<int> rest = Drain(queue);
  EXPECT_EQ(std::set<int>(rest.begin(), rest.end()).size(), rest.size()) << "duplicates queued";
  EXPECT_LE(rest.size(), static_cast<size_t>(kKeys));
  seen.insert(rest.begin(), rest.end());
  EXPECT_EQ(seen.size(), static_cast<size_t>(kKeys));
}

}  // namespace
}  // namespace core
