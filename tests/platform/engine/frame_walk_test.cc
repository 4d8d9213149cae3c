// The host's component passes walk the live component and child lists; these cases change the
// lists from inside a hook and check what the pass visits, in which order, and that nothing it
// visits is gone; then the counts of what waits for each frame pass, by which a pass skips the
// objects with nothing to run, through the same changes.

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

  // The counts of what waits for each frame pass agree with the components' states.
  void ExpectFramePassCountsHold() {
    for (const auto& object : host->WorldRoots()) {
      EXPECT_TRUE(object->FramePassCountsHoldForTesting()) << object->Name();
    }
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
    tree.probeB2->onUpdate = [this, &tree, &walkCase] {
      walkCase.change(tree);
      ExpectFramePassCountsHold();
    };
    RunFrame();
    EXPECT_THAT(updates(), ElementsAreArray(walkCase.during));
    RunFrame();
    EXPECT_THAT(updates(), ElementsAreArray(walkCase.next));
    ExpectFramePassCountsHold();
    if (root) DestroyImmediate(*root);
  }
}

// A type with only an update hook, and one with only a late-update hook, journaled as
// "<name>.update" and "<name>.late"; the next update of each runs its action once.
class UpdateProbe : public Component {
 public:
  UpdateProbe(std::vector<std::string>& journal, std::string name)
      : _journal(journal), _name(std::move(name)) {}
  std::function<void()> onUpdate;

 protected:
  void OnUpdate() override {
    _journal.push_back(_name + ".update");
    if (auto run = std::exchange(onUpdate, nullptr)) run();
  }

 private:
  std::vector<std::string>& _journal;
  std::string _name;
};

// Its update hook is its base's.
class InheritedUpdateProbe final : public UpdateProbe {
 public:
  using UpdateProbe::UpdateProbe;
};

class LateProbe final : public Component {
 public:
  LateProbe(std::vector<std::string>& journal, std::string name)
      : _journal(journal), _name(std::move(name)) {}

 protected:
  void OnLateUpdate() override { _journal.push_back(_name + ".late"); }

 private:
  std::vector<std::string>& _journal;
  std::string _name;
};

// A component with no frame hook.
class StillComponent final : public Component {};

// Root / { Early(early), Quiet(still) / { Deep(u, disabled; d) }, Sleeper(s, inactive),
// Last(last) }, every component started: the update pass has nothing to run under Quiet, the
// late-update pass only d.
struct PassTree {
  GameObject* root = nullptr;
  GameObject* quiet = nullptr;
  GameObject* deep = nullptr;
  GameObject* sleeper = nullptr;
  GameObject* last = nullptr;
  UpdateProbe* early = nullptr;
  UpdateProbe* u = nullptr;
  UpdateProbe* lastProbe = nullptr;
};

class FramePassIndexTest : public FrameWalkTest {
 protected:
  PassTree BuildPassTree() {
    PassTree tree;
    auto root = host->CreateObject("Root");
    tree.root = root.get();
    tree.early =
        GameObject::Create("Early", *root)->AddComponent<UpdateProbe>(journal, "early").get();
    tree.quiet = GameObject::Create("Quiet", *root).get();
    tree.quiet->AddComponent<StillComponent>();
    tree.deep = GameObject::Create("Deep", *tree.quiet).get();
    tree.u = tree.deep->AddComponent<InheritedUpdateProbe>(journal, "u").get();
    tree.deep->AddComponent<LateProbe>(journal, "d");
    tree.sleeper = GameObject::Create("Sleeper", *root).get();
    tree.sleeper->AddComponent<UpdateProbe>(journal, "s");
    tree.last = GameObject::Create("Last", *root).get();
    tree.lastProbe = tree.last->AddComponent<UpdateProbe>(journal, "last").get();
    RunFrame();
    tree.u->SetEnabled(false);
    tree.sleeper->SetActive(false);
    journal.clear();
    return tree;
  }

  std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};

// A change to the tree between frames, or from the update of early (before the pass reaches
// Quiet) or of last (after the pass passed over it); the updates of that frame and of the next.
struct PassIndexCase {
  const char* name;
  enum class From { BetweenFrames, Early, Last } from;
  std::function<void(PassTree&)> change;
  std::vector<std::string> during;
  std::vector<std::string> next;
};

TEST_F(FramePassIndexTest, TheCountsFollowEveryChangeAndTheFramesRunWhatTheFullWalkWould) {
  using From = PassIndexCase::From;
  const std::vector<std::string> unchanged = {"early.update", "last.update", "d.late"};
  const std::vector<PassIndexCase> cases = {
      {"nothing", From::BetweenFrames, [](PassTree&) {}, unchanged, unchanged},
      {"enable an updater below a quiet object",
       From::BetweenFrames,
       [](PassTree& tree) { tree.u->SetEnabled(true); },
       {"early.update", "u.update", "last.update", "d.late"},
       {"early.update", "u.update", "last.update", "d.late"}},
      {"enable it before the pass reaches it",
       From::Early,
       [](PassTree& tree) { tree.u->SetEnabled(true); },
       {"early.update", "u.update", "last.update", "d.late"},
       {"early.update", "u.update", "last.update", "d.late"}},
      {"enable it after the pass passed over it",
       From::Last,
       [](PassTree& tree) { tree.u->SetEnabled(true); },
       unchanged,
       {"early.update", "u.update", "last.update", "d.late"}},
      {"enable it after the pass passed over it, then move it where the pass goes next",
       From::Last,
       [](PassTree& tree) {
         tree.u->SetEnabled(true);
         tree.deep->GetTransform().SetParent(&tree.last->GetTransform());
       },
       unchanged,
       {"early.update", "last.update", "u.update", "d.late"}},
      {"activate an inactive object before the pass reaches it",
       From::Early,
       [](PassTree& tree) { tree.sleeper->SetActive(true); },
       {"early.update", "s.update", "last.update", "d.late"},
       {"early.update", "s.update", "last.update", "d.late"}},
      {"activate it after the pass went by",
       From::Last,
       [](PassTree& tree) { tree.sleeper->SetActive(true); },
       unchanged,
       {"early.update", "s.update", "last.update", "d.late"}},
      {"deactivate the quiet object: its late updater goes",
       From::Early,
       [](PassTree& tree) { tree.quiet->SetActive(false); },
       {"early.update", "last.update"},
       {"early.update", "last.update"}},
      {"disable the last updater before the pass reaches it",
       From::Early,
       [](PassTree& tree) { tree.lastProbe->SetEnabled(false); },
       {"early.update", "d.late"},
       {"early.update", "d.late"}},
      {"destroy it",
       From::Early,
       [](PassTree& tree) { DestroyImmediate(*tree.lastProbe); },
       {"early.update", "d.late"},
       {"early.update", "d.late"}},
      {"destroy the quiet object",
       From::Last,
       [](PassTree& tree) { DestroyImmediate(*tree.quiet); },
       {"early.update", "last.update"},
       {"early.update", "last.update"}},
      {"move the last object below the quiet one before the pass reaches it",
       From::Early,
       [](PassTree& tree) { tree.last->GetTransform().SetParent(&tree.deep->GetTransform()); },
       {"early.update", "last.update", "d.late"},
       {"early.update", "last.update", "d.late"}},
      {"move the quiet object out to a root of its own",
       From::Last,
       [this](PassTree& tree) {
         host->AddObject(tree.quiet->shared_from_this());
         tree.u->SetEnabled(true);
       },
       {"early.update", "last.update", "d.late"},
       {"early.update", "last.update", "u.update", "d.late"}},
      {"add an updater below the quiet object: it starts the next frame",
       From::Early,
       [this](PassTree& tree) { tree.deep->AddComponent<UpdateProbe>(journal, "n"); },
       unchanged,
       {"early.update", "n.update", "last.update", "d.late"}},
      {"replace the quiet object's transform with a layout rectangle", From::Early,
       [](PassTree& tree) { tree.quiet->AddComponent<RectTransform>(); }, unchanged, unchanged},
  };
  for (const auto& indexCase : cases) {
    SCOPED_TRACE(indexCase.name);
    PassTree tree = BuildPassTree();
    ExpectFramePassCountsHold();
    const auto change = [&] {
      indexCase.change(tree);
      ExpectFramePassCountsHold();
    };
    switch (indexCase.from) {
      case From::BetweenFrames:
        change();
        break;
      case From::Early:
        tree.early->onUpdate = change;
        break;
      case From::Last:
        tree.lastProbe->onUpdate = change;
        break;
    }
    RunFrame();
    ExpectFramePassCountsHold();
    EXPECT_THAT(TakeJournal(), ElementsAreArray(indexCase.during));
    RunFrame();
    ExpectFramePassCountsHold();
    EXPECT_THAT(TakeJournal(), ElementsAreArray(indexCase.next));
    for (const auto& object : host->WorldRoots()) DestroyImmediate(*object);
  }
}

// The start pass, and a type with no hook of its own: it is started all the same, and nothing
// under a started tree waits for the start pass any longer.
TEST_F(FramePassIndexTest, AComponentWithoutAStartHookIsStartedBeforeItsFirstUpdate) {
  auto root = host->CreateObject("Root");
  auto& probe = *GameObject::Create("A", *root)->AddComponent<UpdateProbe>(journal, "a");
  probe.onUpdate = [&] {
    // Not reached yet: added in this pass, it waits for the next start pass.
    GameObject::Create("B", *root)->AddComponent<UpdateProbe>(journal, "b");
    EXPECT_TRUE(root->FramePassCountsHoldForTesting());
  };
  RunFrame();
  EXPECT_THAT(TakeJournal(), ElementsAre("a.update"));
  RunFrame();
  EXPECT_THAT(TakeJournal(), ElementsAre("a.update", "b.update"));
  EXPECT_TRUE(root->FramePassCountsHoldForTesting());
}

}  // namespace
}  // namespace platform::engine
