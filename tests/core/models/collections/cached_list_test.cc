#include "core/models/collections/cached_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace core {
namespace {

struct Scene : ICacheEntity<int> {
  Scene(int id, std::string name) : id(id), name(std::move(name)) {}
  int Key() const override { return id; }
  int id;
  std::string name;
};
using ScenePtr = std::shared_ptr<Scene>;
using Scenes = CachedList<Scene, int>;

ScenePtr MakeScene(int id, std::string name = "") {
  return std::make_shared<Scene>(id, std::move(name));
}

std::vector<int> IdsOf(const Scenes& scenes) {
  std::vector<int> ids;
  for (const ScenePtr& scene : scenes) ids.push_back(scene->id);
  return ids;
}

// Checks the invariant: every listed value is indexed under its own key and nothing else is.
void ExpectConsistent(const Scenes& scenes) {
  EXPECT_EQ(scenes.Count(), static_cast<int32_t>(scenes.AsReadOnly().size()));
  for (const ScenePtr& scene : scenes) EXPECT_EQ(scenes.Get(scene->id), scene);
}

TEST(CachedListTest, AddOfPresentKeyFailsAndLeavesBothParts) {
  Scenes scenes(std::vector<ScenePtr>{MakeScene(1, "a"), MakeScene(2, "b")});
  auto original = scenes.Get(1);
  EXPECT_THROW(scenes.Add(MakeScene(1, "other")), base::ArgumentException);
  EXPECT_EQ(IdsOf(scenes), (std::vector<int>{1, 2}));
  EXPECT_EQ(scenes.Get(1), original);
  EXPECT_EQ(scenes.Get(3), nullptr);
  ExpectConsistent(scenes);
}

TEST(CachedListTest, InsertAndIndexOf) {
  Scenes scenes;
  scenes.Add(MakeScene(1));
  scenes.Add(MakeScene(3));
  scenes.Insert(1, MakeScene(2));
  EXPECT_THROW(scenes.Insert(4, MakeScene(9)), base::ArgumentOutOfRangeException);
  EXPECT_EQ(scenes.Get(9), nullptr) << "a failed insert indexes nothing";
  EXPECT_EQ(IdsOf(scenes), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(scenes.IndexOf(3), 2);
  EXPECT_EQ(scenes.IndexOf(7), -1);
  EXPECT_EQ(scenes.IndexOf(scenes[1]), 1);
  EXPECT_EQ(scenes.IndexOf(MakeScene(2)), -1) << "another object with the key is not listed";
  EXPECT_TRUE(scenes.Contains(MakeScene(2))) << "contains goes by key";
  ExpectConsistent(scenes);
}

TEST(CachedListTest, RemoveGoesByKeyAndAnswersFalseWhenAbsent) {
  Scenes scenes(std::vector<ScenePtr>{MakeScene(1), MakeScene(2), MakeScene(3)});
  EXPECT_TRUE(scenes.Remove(MakeScene(2)));  // another object, same key: the stored one goes
  EXPECT_FALSE(scenes.Remove(MakeScene(2)));
  EXPECT_FALSE(scenes.Remove(MakeScene(8)));
  scenes.RemoveAt(0);
  EXPECT_THROW(scenes.RemoveAt(1), base::ArgumentOutOfRangeException);
  EXPECT_EQ(IdsOf(scenes), std::vector<int>{3});
  ExpectConsistent(scenes);
}

TEST(CachedListTest, RemoveAllCountsTheMatches) {
  Scenes scenes;
  EXPECT_EQ(scenes.RemoveAll([](const ScenePtr&) { return true; }), 0);
  for (int id = 1; id <= 6; ++id) scenes.Add(MakeScene(id));
  std::vector<int> visited;
  int removed = scenes.RemoveAll([&](const ScenePtr& scene) {
    visited.push_back(scene->id);
    return scene->id % 2 == 0;
  });
  EXPECT_EQ(removed, 3);
  EXPECT_EQ(visited, (std::vector<int>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(IdsOf(scenes), (std::vector<int>{1, 3, 5}));
  ExpectConsistent(scenes);
  scenes.Clear();
  EXPECT_EQ(scenes.Count(), 0);
  EXPECT_EQ(scenes.Get(1), nullptr);
}

TEST(CachedListTest, IndexerWriteKeepsTheKey) {
  Scenes scenes(std::vector<ScenePtr>{MakeScene(1, "old"), MakeScene(2)});
  auto replacement = MakeScene(1, "new");
  scenes.Set(0, replacement);
  EXPECT_EQ(scenes[0], replacement);
  EXPECT_EQ(scenes.Get(1), replacement);
  try {
    scenes.Set(0, MakeScene(5));
    FAIL() << "no exception";
  } catch (const base::ArgumentException& e) {
    EXPECT_EQ(e.ParamName(), "value");
  }
  EXPECT_EQ(scenes[0], replacement);
  EXPECT_EQ(scenes.Get(5), nullptr);
  EXPECT_THROW(scenes.Set(2, MakeScene(2)), base::ArgumentOutOfRangeException);
  ExpectConsistent(scenes);
}

}  // namespace
}  // namespace core
