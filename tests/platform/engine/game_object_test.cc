/*
 * Exercises the life of game objects and their components: creation, activation, start,
 * destruction, lookup, and what handles to them read afterwards. Many cases build a tree with no
 * host, where no hook runs, then hand it to the host, which sets the hooks going; RunFrame drives
 * start, update and deferred destruction. Probes append each hook to a journal owned by the test,
 * so the expected lists check order as well as occurrence, and a case clears the journal to look
 * at one step alone. Later cases cover layers, tags, transforms and console text.
 */
#include "platform/engine/game_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/console.h"
#include "platform/engine/graphic.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes each hook as "<name>.<hook>" in a shared journal.
class HierarchyProbe : public Component {
 public:
  // The journal is held by reference, so probes of different objects write into one list and their
  // relative order can be checked.
  HierarchyProbe(std::vector<std::string>& journal, std::string name)
      : _journal(journal), _name(std::move(name)) {}

 protected:
  // Updates are deliberately not among the noted hooks, so a RunFrame adds at most a start entry
  // to the journal.
  void OnCreate() override { _journal.push_back(_name + ".create"); }
  void OnEnable() override { _journal.push_back(_name + ".enable"); }
  void OnDisable() override { _journal.push_back(_name + ".disable"); }
  void OnStart() override { _journal.push_back(_name + ".start"); }
  void OnDestroy() override { _journal.push_back(_name + ".destroy"); }

 private:
  std::vector<std::string>& _journal;
  std::string _name;
};

// A base and a derived type, so that lookups by the base must also find the derived component.
class Marker : public Component {};
class SpecialMarker final : public Marker {};

class GameObjectTest : public test::EngineFixture {
 protected:
  // root(a) / { left(b) / { leaf(c) }, right(d) }, built as a template, then placed.
  std::shared_ptr<GameObject> BuildTree() {
    // Only the root is returned; the tree itself keeps the children. Creation order sets the child
    // indexes the cases rely on: Left is GetChild(0), Right is GetChild(1).
    auto root = GameObject::Create("Root");
    root->AddComponent<HierarchyProbe>(journal, "a");
    auto left = GameObject::Create("Left", *root);
    left->AddComponent<HierarchyProbe>(journal, "b");
    auto leaf = GameObject::Create("Leaf", *left);
    leaf->AddComponent<HierarchyProbe>(journal, "c");
    auto right = GameObject::Create("Right", *root);
    right->AddComponent<HierarchyProbe>(journal, "d");
    return root;
  }

  std::vector<std::string> journal;
};

TEST_F(GameObjectTest, NothingRunsOnATemplateAndPlacingItCreatesAndEnablesDepthFirst) {
  auto root = BuildTree();
  EXPECT_TRUE(root->IsPrefab());
  EXPECT_FALSE(root->ActiveInHierarchy());
  EXPECT_THAT(journal, IsEmpty());

  host->AddObject(root);
  EXPECT_FALSE(root->IsPrefab());
  // Each object is created and enabled before its children are touched, and Left's whole subtree
  // comes before Right.
  EXPECT_THAT(journal, ElementsAre("a.create", "a.enable", "b.create", "b.enable", "c.create",
                                   "c.enable", "d.create", "d.enable"));
}

TEST_F(GameObjectTest, DeactivationDisablesTheSubtreeAndCreationWaitsForTheFirstActivation) {
  auto root = BuildTree();
  auto left = root->GetChild(0);
  // Switched off while still a template, so placing the tree passes over b and also c, whose own
  // object is active but sits below Left.
  left->SetActive(false);
  host->AddObject(root);
  EXPECT_THAT(journal, ElementsAre("a.create", "a.enable", "d.create", "d.enable"));
  journal.clear();

  left->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("b.create", "b.enable", "c.create", "c.enable"));
  journal.clear();

  root->SetActive(false);
  EXPECT_THAT(journal, ElementsAre("a.disable", "b.disable", "c.disable", "d.disable"));
  // Deactivating the root leaves Left's own flag set; only the combined state changes, which is
  // why reactivating the root brings the whole subtree back.
  EXPECT_TRUE(left->ActiveSelf());
  EXPECT_FALSE(left->ActiveInHierarchy());
  journal.clear();

  root->SetActive(true);  // created already: enable only
  EXPECT_THAT(journal, ElementsAre("a.enable", "b.enable", "c.enable", "d.enable"));
}

TEST_F(GameObjectTest, ADisabledComponentIsCreatedButNotEnabledAndStartsOnlyWhenEnabled) {
  auto object = GameObject::Create("Object");
  auto probe = object->AddComponent<HierarchyProbe>(journal, "a");
  probe->SetEnabled(false);
  host->AddObject(object);
  // The frame gives a disabled component its chance to start, and the journal must still hold
  // nothing but the create.
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("a.create"));
  probe->SetEnabled(true);
  RunFrame();
  EXPECT_THAT(journal, ElementsAre("a.create", "a.enable", "a.start"));
}

TEST_F(GameObjectTest, DestroyRunsChildrenFirstThenOwnComponentsInReverseAndEmptiesHandles) {
  auto root = BuildTree();
  host->AddObject(root);
  // Handles to a deep child and to a component of the root, to show that destroying the root
  // empties both.
  ObjectRef<GameObject> leafRef = root->GetChild(0)->GetChild(0);
  ObjectRef<HierarchyProbe> probeRef = root->GetComponent<HierarchyProbe>();
  journal.clear();

  DestroyImmediate(*root);
  // Siblings go last first as well: d precedes everything under Left, and there c goes before its
  // parent's b. Each component is disabled right before it is destroyed.
  EXPECT_THAT(journal, ElementsAre("d.disable", "d.destroy", "c.disable", "c.destroy", "b.disable",
                                   "b.destroy", "a.disable", "a.destroy"));
  EXPECT_FALSE(leafRef);
  EXPECT_FALSE(probeRef);
  // Using an emptied handle throws instead of reaching the destroyed component.
  EXPECT_THROW(probeRef->Enabled(), base::NullReferenceException);
  EXPECT_THAT(host->Objects(), IsEmpty());
}

TEST_F(GameObjectTest, DeferredDestroyWaitsForTheEndOfTheFrameAndRunsNoHookOnTemplates) {
  auto object = host->CreateObject("Kept");
  object->AddComponent<HierarchyProbe>(journal, "a");
  auto child = GameObject::Create("Child", *object);
  Destroy(child);
  // Destroy only schedules: the child stays alive until the frame ends. The local pointer keeps
  // the memory, so the state can still be asked afterwards.
  EXPECT_TRUE(child->IsAlive());
  RunFrame();
  EXPECT_FALSE(child->IsAlive());
  EXPECT_EQ(object->ChildCount(), 0u);

  // A journal of its own, as the shared one already has entries from the placed object.
  std::vector<std::string> templateJournal;
  auto prefab = GameObject::Create("Template");
  prefab->AddComponent<HierarchyProbe>(templateJournal, "t");
  DestroyImmediate(*prefab);
  EXPECT_THAT(templateJournal, IsEmpty());
}

// Destroys its own object from inside its update.
class SelfDestroyer final : public Component {
 public:
  int updates = 0;

 protected:
  void OnUpdate() override {
    ++updates;
    // The owner goes while this hook is still running, so the count is raised first and nothing
    // follows the call.
    DestroyImmediate(Owner());
  }
};

TEST_F(GameObjectTest, AComponentMayDestroyItsOwnObjectInsideItsHook) {
  auto object = GameObject::Create("Doomed");
  auto destroyer = object->AddComponent<SelfDestroyer>();
  host->AddObject(object);
  // Drops the test's own reference so that it does not keep the object alive through the hook. The
  // component is still held by destroyer, which allows its count to be read at the end.
  object.reset();
  RunFrame();
  // The second frame would raise the count to 2 if the destroyed component were still visited.
  RunFrame();
  EXPECT_EQ(destroyer->updates, 1);
  EXPECT_TRUE(destroyer->IsDestroyed());
}

TEST_F(GameObjectTest, LookupsFindByDynamicTypeInParentsAndInTheSubtree) {
  auto root = GameObject::Create("Root");
  auto left = GameObject::Create("Left", *root);
  auto hidden = GameObject::Create("Hidden", *left);
  hidden->AddComponent<SpecialMarker>();
  hidden->SetActive(false);
  auto right = GameObject::Create("Right", *root);
  auto marker = right->AddComponent<Marker>();
  host->AddObject(root);

  // Hidden comes earlier in the tree but is inactive, so the default search passes over it and
  // reaches Right. Passing true includes inactive objects.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), marker);
  EXPECT_NE(root->GetComponentInChildren<Marker>(true), marker);  // depth first: Hidden first
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(), nullptr);
  std::vector<std::shared_ptr<Marker>> all;
  root->GetComponentsInChildren(all, true);
  EXPECT_EQ(all.size(), 2u);
  // The upward search begins at the object itself: neither Left nor Root has a marker, so the
  // answer can only be Hidden's own.
  EXPECT_NE(hidden->GetComponentInParent<SpecialMarker>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInParent<Marker>(), hidden->GetComponent<Marker>());
  EXPECT_EQ(ObjectPath(*hidden), "Root/Left/Hidden");
}

// An interface some components have, beside Component.
class ILookupMark {
 public:
  // Not derived from Component, so a lookup by it must find the interface beside the component
  // base, at what may be a different address.
  virtual ~ILookupMark() = default;
};
class MarkedPanel final : public Component, public ILookupMark {};
class MarkedSpecial final : public Marker, public ILookupMark {};

TEST_F(GameObjectTest, LookupsByClassOrInterfaceAnswerAlikeForEveryComponentTypeAndAgain) {
  // Objects of different component mixes, asked in turns, so that each answer is asked again of
  // a type seen before.
  auto root = host->CreateObject("Root");
  auto plain = GameObject::Create("Plain", *root);
  plain->AddComponent<Marker>();
  auto panel = GameObject::Create("Panel", *root);
  auto marked = panel->AddComponent<MarkedPanel>();
  auto special = GameObject::Create("Special", *root);
  // A plain Marker placed first, so the interface lookup must pass over a component that lacks it.
  special->AddComponent<Marker>();
  auto markedSpecial = special->AddComponent<MarkedSpecial>();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(plain->GetComponent<ILookupMark>(), nullptr);
    EXPECT_EQ(panel->GetComponent<ILookupMark>().get(), marked.get());
    EXPECT_EQ(panel->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(special->GetComponent<ILookupMark>().get(), markedSpecial.get());
    EXPECT_EQ(special->GetComponent<MarkedSpecial>(), markedSpecial);
    EXPECT_EQ(plain->GetComponent<MarkedSpecial>(), nullptr);
    std::vector<std::shared_ptr<Marker>> markers;
    root->GetComponentsInChildren(markers);
    // One on Plain and two on Special, where MarkedSpecial counts as a Marker by inheritance;
    // MarkedPanel does not.
    EXPECT_EQ(markers.size(), 3u);
    std::vector<std::shared_ptr<ILookupMark>> marks;
    root->GetComponentsInChildren(marks);
    EXPECT_EQ(marks.size(), 2u);
  }
}

TEST_F(GameObjectTest, AHandleToAnInterfaceReadsEmptyOnceItsComponentIsDestroyed) {
  auto object = host->CreateObject("Panel");
  const auto component = object->AddComponent<MarkedPanel>();  // held on past its destruction
  // Two ways to an interface handle: from a shared pointer to the interface, and by converting a
  // handle to the concrete type. Both must notice the destruction.
  const ObjectRef<ILookupMark> mark = std::shared_ptr<ILookupMark>(component);
  const ObjectRef<ILookupMark> copy = ObjectRef<MarkedPanel>(component);
  ASSERT_TRUE(mark);
  EXPECT_EQ(copy.Get(), mark.Get());
  DestroyImmediate(*component);
  EXPECT_FALSE(mark);
  EXPECT_FALSE(copy);
  // Target still gives the pointer after the handle reads empty. The cast adjusts the component's
  // address to its interface part, so that like is compared with like.
  EXPECT_EQ(mark.Target().get(), static_cast<ILookupMark*>(component.get()));
}

TEST_F(GameObjectTest, LayersAreZeroToThirtyOneWithANameTableAndTagsFindActiveObjects) {
  auto object = host->CreateObject("Tagged");
  object->SetTag("Player");
  auto inactive = GameObject::Create("Off", *object);
  inactive->SetTag("Player");
  inactive->SetActive(false);
  EXPECT_THAT(host->FindObjectsWithTag("Player"), ElementsAre(object));

  // The nearest values outside the range on either side; 31 below is the highest accepted.
  for (int bad : {-1, 32}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(object->SetLayer(bad), base::ArgumentOutOfRangeException);
    EXPECT_THROW(LayerNames::LayerToName(bad), base::ArgumentOutOfRangeException);
  }
  object->SetLayer(31);
  EXPECT_EQ(object->Layer(), 31);
  EXPECT_EQ(LayerNames::LayerToName(5), "UI");
  LayerNames::SetLayerName(8, "Ground");
  EXPECT_EQ(LayerNames::NameToLayer("Ground"), 8);
  // An unknown name answers -1 and does not throw, unlike an out-of-range number.
  EXPECT_EQ(LayerNames::NameToLayer("Nothing"), -1);
}

TEST_F(GameObjectTest, ARectTransformTakesThePlainTransformsPlaceOnlyOnce) {
  auto object = GameObject::Create("Panel");
  // Set before the swap, to show that the new transform takes over the old one's values.
  object->GetTransform().SetLocalPosition({1, 2, 3});
  auto rect = object->AddComponent<RectTransform>();
  EXPECT_EQ(&object->GetTransform(), rect.get());
  EXPECT_EQ(rect->LocalPosition(), (Vector3{1, 2, 3}));
  // The plain transform was replaced, not joined: the count stays at one.
  EXPECT_EQ(object->Components().size(), 1u);
  EXPECT_THROW(object->AddComponent<RectTransform>(), base::InvalidOperationException);
  // A plain transform cannot take the place back either.
  EXPECT_THROW(object->AddComponent<Transform>(), base::InvalidOperationException);
}

}  // namespace
}  // namespace platform::engine

namespace platform::engine {
namespace {

TEST_F(GameObjectTest, AConsoleEntryNamesItsContextObjectsPath) {
  auto root = host->CreateObject("Layers");
  auto body = GameObject::Create("Body", *GameObject::Create("AlertPopup", *root));
  auto marker = body->AddComponent<Marker>();
  // The context here is a component, and the entry names the path of the object it sits on. The
  // texture below has no place in a tree, so its own name is used.
  Console::Warning("no sprite", *marker);
  Console::Error("bad layout", *body);
  Texture texture("atlas", 4, 4);
  Console::Log("loaded", texture);
  EXPECT_THAT(console, ElementsAre("[Layers/AlertPopup/Body] no sprite",
                                   "[Layers/AlertPopup/Body] bad layout", "[atlas] loaded"));
}

TEST_F(GameObjectTest, AHandleKeepsAnAssetButNotASceneObjectAlive) {
  // The temporary shared pointer ends with this statement, so from here the handle alone keeps the
  // texture.
  ObjectRef<Texture> texture = std::make_shared<Texture>("atlas", 4, 4);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Name(), "atlas");
  // Explicit destruction empties the handle even though it was what kept the asset alive.
  DestroyImmediate(*texture);
  EXPECT_FALSE(texture);

  ObjectRef<GameObject> object = GameObject::Create("Loose");
  EXPECT_FALSE(object);  // nothing else held it
}

}  // namespace
}  // namespace platform::engine
