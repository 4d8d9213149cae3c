// The host's component passes walk the live component and child lists; these cases change the
// lists from inside a hook and check what the pass visits, in which order, and that nothing it
// visits is gone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Journals its start and updates as "<name>.<hook>"; the next of each runs its action once.
class WalkProbe final : public Component {
 public:
  WalkProbe(std::vector<std::string>& journal, std::string name)
      : _journal(journal), _name(std::move(name)) {}
  std::function<void()> onStart;
  std::function<void()> onUpdate;

 protected:
  void OnStart() override { Note(".start", onStart); }
  void OnUpdate() override { Note(".update", onUpdate); }

 private:
  void Note(const char* hook, std::function<void()>& action) {
    _journal.push_back(_name + hook);
    // The action may destroy this probe: nothing of it is read afterwards.
    if (auto run = std::exchange(action, nullptr)) run();
  }

  std::vector<std::string>& _journal;
  std::string _name;
};

// Root / { A(a), B(b, b2, b3) / { B1(b1) }, C(c) }, a world root; raw pointers, so that only the
// tree holds what a case destroys.
struct WalkTree {
  GameObject* root = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  GameObject* b1 = nullptr;
  GameObject* c = nullptr;
  WalkProbe* probeB = nullptr;
  WalkProbe* probeB2 = nullptr;
  WalkProbe* probeB3 = nullptr;
};

class FrameWalkTest : public test::EngineFixture {
 protected:
  WalkProbe& Probe(GameObject& object, std::string name) {
    return *object.AddComponent<WalkProbe>(journal, std::move(name));
  }

  WalkTree BuildWalkTree() {
    WalkTree tree;
    auto root = host->CreateObject("Root");
    tree.root = root.get();
    tree.a = GameObject::Create("A", *root).get();
    Probe(*tree.a, "a");
    tree.b = GameObject::Create("B", *root).get();
    tree.probeB = &Probe(*tree.b, "b");
    tree.probeB2 = &Probe(*tree.b, "b2");
    tree.probeB3 = &Probe(*tree.b, "b3");
    tree.b1 = GameObject::Create("B1", *tree.b).get();
    Probe(*tree.b1, "b1");
    tree.c = GameObject::Create("C", *root).get();
    Probe(*tree.c, "c");
    return tree;
  }

  std::vector<std::string> journal;
};

TEST_F(FrameWalkTest, AComponentJoinsThePassUnlessItsListIsBeingWalked) {
  auto first = host->CreateObject("First");
  auto second = host->CreateObject("Second");
  Probe(*first, "a").onStart = [&] {
    Probe(*first, "a2");   // the list being walked: from the next pass
    Probe(*second, "b2");  // a list the pass has not reached: in this pass
  };
  Probe(*second, "b");
  RunFrame();
  EXPECT_THAT(journal,
              ElementsAre("a.start", "b.start", "b2.start", "a.update", "b.update", "b2.update"));
  journal.clear();
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("a2.start", "a.update", "a2.update", "b.update", "b2.update"));
}

TEST_F(FrameWalkTest, AChildOrRootJoinsThePassUnlessItsListIsBeingWalked) {
  auto root = host->CreateObject("Root");
  auto a = GameObject::Create("A", *root);
  Probe(*a, "a").onStart = [&] {
    Probe(*GameObject::Create("A1", *a), "a1");   // A's children come next: in this pass
    Probe(*GameObject::Create("D", *root), "d");  // Root's children are being walked
    Probe(*host->CreateObject("Late"), "late");   // as are the world's roots
  };
  Probe(*GameObject::Create("B", *root), "b");
  RunFrame();
  EXPECT_THAT(journal,
              ElementsAre("a.start", "a1.start", "b.start", "a.update", "a1.update", "b.update"));
  journal.clear();
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("d.start", "late.start", "a.update", "a1.update", "b.update",
                                   "d.update", "late.update"));
}

// b2's update changes the tree; the update pass of that frame, then of the next.
struct WalkMutationCase {
  const char* name;
  std::function<void(WalkTree&)> change;
  std::vector<std::string> during;
  std::vector<std::string> next;
};

TEST_F(FrameWalkTest, ARemovalOrMoveDuringAPassNeitherSkipsNorRepeatsNorVisitsTheRemoved) {
  const std::vector<WalkMutationCase> cases = {
      {"destroy a later component of the object",
       [](WalkTree& tree) { DestroyImmediate(*tree.probeB3); },
       {"a", "b", "b2", "b1", "c"},
       {"a", "b", "b2", "b1", "c"}},
      {"destroy an earlier component of the object",
       [](WalkTree& tree) { DestroyImmediate(*tree.probeB); },
       {"a", "b", "b2", "b3", "b1", "c"},
       {"a", "b2", "b3", "b1", "c"}},
      {"destroy the object being visited",
       [](WalkTree& tree) { DestroyImmediate(*tree.b); },
       {"a", "b", "b2", "c"},
       {"a", "c"}},
      {"destroy its child before the walk reaches it",
       [](WalkTree& tree) { DestroyImmediate(*tree.b1); },
       {"a", "b", "b2", "b3", "c"},
       {"a", "b", "b2", "b3", "c"}},
      {"destroy a later sibling",
       [](WalkTree& tree) { DestroyImmediate(*tree.c); },
       {"a", "b", "b2", "b3", "b1"},
       {"a", "b", "b2", "b3", "b1"}},
      {"destroy an earlier sibling",
       [](WalkTree& tree) { DestroyImmediate(*tree.a); },
       {"a", "b", "b2", "b3", "b1", "c"},
       {"b", "b2", "b3", "b1", "c"}},
      {"destroy the root",
       [](WalkTree& tree) { DestroyImmediate(*tree.root); },
       {"a", "b", "b2"},
       {}},
      {"take a later sibling out of the tree",
       // Nothing else holds it: it goes at the end of the pass.
       [](WalkTree& tree) { tree.c->GetTransform().SetParent(nullptr); },
       {"a", "b", "b2", "b3", "b1"},
       {"a", "b", "b2", "b3", "b1"}},
      {"move the last sibling first",
       [](WalkTree& tree) { tree.c->GetTransform().SetAsFirstSibling(); },
       {"a", "b", "b2", "b3", "b1", "c"},
       {"c", "a", "b", "b2", "b3", "b1"}},
      {"move the first sibling last",
       [](WalkTree& tree) { tree.a->GetTransform().SetAsLastSibling(); },
       {"a", "b", "b2", "b3", "b1", "c"},
       {"b", "b2", "b3", "b1", "c", "a"}},
      {"move its own object under a later sibling",
       [](WalkTree& tree) { tree.b->GetTransform().SetParent(&tree.c->GetTransform()); },
       {"a", "b", "b2", "b3", "b1", "c"},
       {"a", "c", "b", "b2", "b3", "b1"}},
  };
  const auto updates = [this] {
    std::vector<std::string> names;
    for (const auto& entry : journal) names.push_back(entry.substr(0, entry.find('.')));
    journal.clear();
    return names;
  };
  for (const auto& walkCase : cases) {
    SCOPED_TRACE(walkCase.name);
    WalkTree tree = BuildWalkTree();
    ObjectRef<GameObject> root = tree.root->shared_from_this();
    RunFrame();
    journal.clear();
    tree.probeB2->onUpdate = [&tree, &walkCase] { walkCase.change(tree); };
    RunFrame();
    EXPECT_THAT(updates(), ElementsAreArray(walkCase.during));
    RunFrame();
    EXPECT_THAT(updates(), ElementsAreArray(walkCase.next));
    if (root) DestroyImmediate(*root);
  }
}

}  // namespace
}  // namespace platform::engine
