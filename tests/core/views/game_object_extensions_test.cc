/*
 * Checks the helpers over the game object tree: finding or adding a component, visiting components
 * recursively, testing for an ancestor and telling a prefab from a placed object. Each test builds
 * a small tree with GameObject::Create, below an object of the fixture's host or, for a template,
 * below nothing. The labels on LookupMark tell which component was found and in what order. The
 * pointer lookups tried with a null object give null back instead of throwing.
 */
#include "core/views/game_object_extensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"

namespace core {
namespace {

using platform::engine::Component;
using platform::engine::GameObject;

class LookupMark : public Component {
 public:
  // Empty unless a test sets it, so "" in a list of visited labels stands for a mark that was
  // added without one.
  std::string label;
};

class GameObjectExtensionsTest : public platform::engine::test::EngineFixture {};

TEST_F(GameObjectExtensionsTest, ChildComponentIsOnTheFirstDirectChildThatHasOne) {
  auto root = host->CreateObject("Root");
  auto plain = GameObject::Create("Plain", *root);
  auto grandChild = GameObject::Create("Deep", *plain);
  // The tree is Root > Plain > Deep, so the one mark so far sits two levels below the root.
  grandChild->AddComponent<LookupMark>()->label = "deep";
  EXPECT_EQ(GetChildComponent<LookupMark>(root.get()), nullptr);  // grandchildren not searched
  auto second = GameObject::Create("Second", *root);
  second->AddComponent<LookupMark>()->label = "second";
  // A second match among the children, so that taking the first in child order differs from taking
  // the last.
  auto third = GameObject::Create("Third", *root);
  third->AddComponent<LookupMark>()->label = "third";
  ASSERT_TRUE(GetChildComponent<LookupMark>(root.get()));
  EXPECT_EQ(GetChildComponent<LookupMark>(root.get())->label, "second");
  EXPECT_EQ(GetChildComponent(*root, typeid(LookupMark)), second->GetComponent<LookupMark>());
  EXPECT_EQ(GetChildComponent<LookupMark>(static_cast<GameObject*>(nullptr)), nullptr);
  EXPECT_EQ(GetComponentCached<LookupMark>(second.get())->label, "second");
  EXPECT_EQ(GetOrAddComponent<LookupMark>(second.get())->label, "second");
  // Plain has no mark of its own, only its child Deep has, so a result here means one was added to
  // Plain.
  EXPECT_TRUE(GetOrAddComponent<LookupMark>(plain.get()));
  EXPECT_EQ(GetOrAddComponent<LookupMark>(static_cast<GameObject*>(nullptr)), nullptr);
}

TEST_F(GameObjectExtensionsTest, ForEachComponentRecursiveGoesDepthFirstAndMayChangeTheTree) {
  auto root = host->CreateObject("Root");
  root->AddComponent<LookupMark>()->label = "root";
  auto a = GameObject::Create("A", *root);
  a->AddComponent<LookupMark>()->label = "a";
  GameObject::Create("A1", *a)->AddComponent<LookupMark>()->label = "a1";
  auto hidden = GameObject::Create("B", *root);
  hidden->AddComponent<LookupMark>()->label = "b";
  // Left out of the walk when the last argument is false and visited when it is true.
  hidden->SetActive(false);
  std::vector<std::string> seen;
  ForEachComponentRecursive<LookupMark>(
      root.get(),
      [&](LookupMark& mark) {
        seen.push_back(mark.label);
        // Adds a child to root while root's own mark is being visited. The walk in progress does
        // not reach it: seen ends as root, a, a1.
        if (mark.label == "root") GameObject::Create("Late", *root)->AddComponent<LookupMark>();
      },
      false);
  EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1"}));
  seen.clear();
  ForEachComponentRecursive<LookupMark>(
      root.get(), [&](LookupMark& mark) { seen.push_back(mark.label); }, true);
  // The inactive b is now included, and the unlabelled mark on Late comes last because Late was
  // added to root after B.
  EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1", "b", ""}));
  seen.clear();
  EXPECT_THROW(ForEachComponentRecursive<LookupMark>(
                   root.get(),
                   [&](LookupMark& mark) {
                     seen.push_back(mark.label);
                     throw std::runtime_error("stop");
                   },
                   true),
               std::runtime_error);
  // The exception leaves the walk at once: root's label was recorded before the throw and no other
  // mark was visited.
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(GameObjectExtensionsTest, HasInParentNeverComparesTheTopmostTransform) {
  auto top = host->CreateObject("Top");
  auto middle = GameObject::Create("Middle", *top);
  auto leaf = GameObject::Create("Leaf", *middle);
  EXPECT_TRUE(HasInParent(&leaf->GetTransform(), &middle->GetTransform()));
  // The starting transform itself counts as a match, provided it has a parent.
  EXPECT_TRUE(HasInParent(&leaf->GetTransform(), &leaf->GetTransform()));
  EXPECT_FALSE(HasInParent(&middle->GetTransform(), &top->GetTransform()));  // top is topmost
  EXPECT_FALSE(HasInParent(&leaf->GetTransform(), &top->GetTransform()));
  // Top has no parent, so it is not compared even with itself. A caller that needs the root to
  // count must test for it separately.
  EXPECT_FALSE(HasInParent(&top->GetTransform(), &top->GetTransform()));
}

TEST_F(GameObjectExtensionsTest, ATemplateIsAPrefabAndAPlacedObjectIsNot) {
  // Created without a parent and not through the host, so it belongs to no scene. Its child counts
  // as a prefab too.
  auto asset = GameObject::Create("Asset");
  auto child = GameObject::Create("Child", *asset);
  EXPECT_TRUE(IsPrefab(*asset));
  EXPECT_TRUE(IsPrefab(*child));
  EXPECT_FALSE(IsPrefab(*host->CreateObject("Placed")));
}

}  // namespace
}  // namespace core
