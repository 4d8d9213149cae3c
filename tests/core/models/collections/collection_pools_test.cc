#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "core/models/collections/hash_set_pool.h"
#include "core/models/collections/linked_list_node_pool.h"
#include "core/models/collections/list_pool.h"

namespace core {
namespace {

// Each test lends from the pools of its own element type, so tests do not share pools.
struct Cell21 {
  int x;
};

TEST(ListPoolTest, KeepsTwentyAndLendsThemOldestFirst) {
  std::vector<ListPool<Cell21>::Guard> loans;
  std::vector<const std::vector<Cell21>*> lists;
  for (int i = 0; i < 21; ++i) {
    loans.push_back(ListPool<Cell21>::Get());
    lists.push_back(&loans.back().List());
  }
  for (auto& loan : loans) loan.Dispose();  // in order; the 21st finds the pool full
  loans.clear();
  for (int i = 0; i < ListPool<Cell21>::PoolLimit; ++i) {
    auto guard = ListPool<Cell21>::Get();
    EXPECT_EQ(&guard.List(), lists[i]) << i;
    guard.List().push_back({i});
    loans.push_back(std::move(guard));
  }
}

struct Vertex {
  float x;
};

TEST(ListPoolTest, ReturnedListComesBackEmptyWithItsCapacity) {
  {
    auto guard = ListPool<Vertex>::Get();
    guard.List().reserve(100);
    guard.List().push_back({1});
  }
  auto guard = ListPool<Vertex>::Get();
  EXPECT_TRUE(guard.List().empty());
  EXPECT_GE(guard.List().capacity(), 100u);
}

struct Moved {};

TEST(ListPoolTest, MovedGuardReturnsItsListOnce) {
  const std::vector<Moved>* lent;
  {
    auto first = ListPool<Moved>::Get();
    lent = &first.List();
    auto second = std::move(first);
    first.Dispose();  // NOLINT(bugprone-use-after-move): moved from, nothing to return
    second.Dispose();
    second.Dispose();
  }
  auto a = ListPool<Moved>::Get();
  auto b = ListPool<Moved>::Get();
  EXPECT_EQ(&a.List(), lent);
  EXPECT_NE(&b.List(), lent) << "the list was pooled twice";
}

TEST(HashSetPoolTest, ReturnedSetComesBackEmpty) {
  const std::unordered_set<long>* lent;
  {
    auto guard = HashSetPool<long>::Get();
    guard.Instance().insert({1, 2, 3});
    lent = &guard.Instance();
  }
  auto guard = HashSetPool<long>::Get();
  EXPECT_EQ(&guard.Instance(), lent);
  EXPECT_TRUE(guard.Instance().empty());
}

TEST(LinkedListNodePoolTest, ReusesNodesUpToItsLimit) {
  LinkedListNodePool<std::shared_ptr<int>> pool(1);
  std::list<std::shared_ptr<int>> list;
  auto value = std::make_shared<int>(1);
  auto first = pool.GetOrCreate(list, list.end(), value);
  auto second = pool.GetOrCreate(list, list.end(), std::make_shared<int>(2));
  pool.Put(list, first);
  EXPECT_EQ(value.use_count(), 1) << "a kept node holds no value";
  pool.Put(list, second);  // the pool holds its limit: freed
  EXPECT_EQ(pool.IdleCount(), 1);
  EXPECT_TRUE(list.empty());
  auto reused = pool.GetOrCreate(list, list.end(), std::make_shared<int>(3));
  EXPECT_EQ(reused, first);
  EXPECT_EQ(**reused, 3);
  EXPECT_EQ(pool.IdleCount(), 0);
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace core
