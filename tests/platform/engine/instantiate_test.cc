/*
 * Copies object trees with Instantiate and checks what the copy takes over, where its references
 * point and when its hooks run. The copying rests on the ComponentRegistry: a component type lists
 * its fields through ENGINE_COMPONENT, the fixture registers the sample types, and Instantiate
 * refuses a type it can't find there. A tree made with GameObject::Create and no parent stays
 * outside the host, so its hooks wait until it is added or copied under a placed parent. The last
 * test covers templates that Resources builds or finds by path.
 */
#include "platform/engine/instantiate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "support/engine/engine_fixture.h"
#include "support/engine/template_builder.h"

namespace platform::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class CopyMode { Plain, Fancy };

// A text-form value, as binding paths are.
class PathText {
 public:
  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

 private:
  std::string _text;
};

// A record nested in a component. Its anchor checks that references are redirected inside records
// too, not just in a component's direct fields.
struct CopyPadding {
  int left = 0;
  ObjectRef<GameObject> anchor;
  ENGINE_RECORD(CopyPadding, EF(left), EF(anchor));
};

// One field of every kind, a field left unlisted, and its hooks noted.
class CopySample : public Component {
 public:
  bool Flag = false;
  int Count = 0;
  float Ratio = 0;
  std::string Label;
  CopyMode Mode = CopyMode::Plain;
  Color Tint;
  Vector3 Offset;
  std::vector<int> Numbers;
  CopyPadding Padding;
  PathText Path;
  ObjectRef<GameObject> Target;
  ObjectRef<CopySample> Peer;
  std::vector<ObjectRef<GameObject>> Targets;
  int runtimeState = 0;  // not listed: starts fresh in a copy
  // Not listed below, so a copy starts with null here and a test must set it again to hear from
  // that copy.
  std::vector<std::string>* journal = nullptr;

  ENGINE_COMPONENT(CopySample, Component, EF(Flag), EF(Count), EF(Ratio), EF(Label), EF(Mode),
                   EF(Tint), EF(Offset), EF(Numbers), EF(Padding), EF(Path), EF(Target), EF(Peer),
                   EF(Targets));

 protected:
  // Writes Count into the entry, which shows whether the fields were already filled in when the
  // hook ran.
  void OnCreate() override {
    if (journal) journal->push_back(Name() + ".create Count=" + std::to_string(Count));
  }
};

class DerivedSample final : public CopySample {
 public:
  int Extra = 0;
  // Lists just its own field; the registry puts those of CopySample in front of it.
  ENGINE_COMPONENT(DerivedSample, CopySample, EF(Extra));
};

class UnregisteredPart final : public Component {};

// The constructor runs anew for each test while the registry is shared, so this relies on
// registering the same type twice being accepted.
class InstantiateTest : public test::EngineFixture {
 protected:
  InstantiateTest() {
    ComponentRegistry::Shared().Register<CopySample>();
    ComponentRegistry::Shared().Register<DerivedSample>();
  }
};

// The kind is a readable name for how a field is treated: PathText counts as "text form", and a
// vector is named after its element, as in "list of integer". Looking up by name and by typeid
// must give the same entry.
TEST_F(InstantiateTest, TheRegistryListsFieldsWithTheirKindsBaseFieldsFirst) {
  const auto type = ComponentRegistry::Shared().Find("DerivedSample");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->baseName, "CopySample");
  std::vector<std::string> fields;
  for (const auto& field : type->fields) fields.push_back(field.name + ":" + field.kind);
  EXPECT_THAT(fields,
              ElementsAre("Flag:flag", "Count:integer", "Ratio:float", "Label:text", "Mode:enum",
                          "Tint:colour", "Offset:vector", "Numbers:list of integer",
                          "Padding:record", "Path:text form", "Target:reference", "Peer:reference",
                          "Targets:list of reference", "Extra:integer"));
  EXPECT_EQ(ComponentRegistry::Shared().Find(typeid(DerivedSample)), type);
  EXPECT_NE(ComponentRegistry::Shared().Find("RectTransform"), nullptr);
}

// Registers a type under a name another type holds.
class OtherCopySample final : public Component {
 public:
  ENGINE_COMPONENT(CopySample, Component);
};

// The name alone doesn't decide: CopySample may claim its name again, but OtherCopySample, which
// declares the same name, is turned away.
TEST_F(InstantiateTest, ANameTakenByAnotherTypeIsRefusedAndTheSameTypeTwiceIsFine) {
  EXPECT_NO_THROW(ComponentRegistry::Shared().Register<CopySample>());
  EXPECT_THROW(ComponentRegistry::Shared().Register<OtherCopySample>(),
               base::InvalidOperationException);
}

// References to objects or components inside the copied tree move to their counterparts in the
// copy, whether they sit in a plain field, a record or a list. A reference leading out of the tree
// keeps its target, so Targets goes from {child, outside} to {copied child, outside}.
TEST_F(InstantiateTest, ACopyTakesOnlyListedFieldsAndPointsReferencesIntoItself) {
  auto outside = host->CreateObject("Outside");
  auto original = GameObject::Create("Root");
  original->SetActive(false);
  original->SetLayer(5);
  original->SetTag("Window");
  auto child = GameObject::Create("Child", *original);
  child->GetTransform().SetLocalPosition({1, 2, 3});
  auto peer = child->AddComponent<CopySample>();
  auto sample = original->AddComponent<DerivedSample>();
  sample->Flag = true;
  sample->Count = 7;
  sample->Ratio = 0.5f;
  sample->Label = "label";
  sample->Mode = CopyMode::Fancy;
  sample->Tint = Color{0.1f, 0.2f, 0.3f, 0.4f};
  sample->Offset = {4, 5, 6};
  sample->Numbers = {1, 2};
  sample->Padding.left = 3;
  sample->Padding.anchor = child;
  sample->Path.SetText("#1.Items");
  sample->Target = child;
  sample->Peer = peer;
  sample->Targets = {child, outside};
  sample->Extra = 9;
  sample->runtimeState = 42;
  // The disabled component and the inactive root are states of their own, not listed fields, and
  // the copy must carry them over as well.
  sample->SetEnabled(false);

  auto copy = Instantiate(*original);
  ASSERT_NE(copy, original);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(copy->Layer(), 5);
  EXPECT_EQ(copy->Tag(), "Window");
  auto copiedChild = copy->GetChild(0);
  EXPECT_EQ(copiedChild->Name(), "Child");
  EXPECT_EQ(copiedChild->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
  auto copied = copy->GetComponent<DerivedSample>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->Enabled());
  EXPECT_TRUE(copied->Flag);
  EXPECT_EQ(copied->Count, 7);
  EXPECT_EQ(copied->Ratio, 0.5f);
  EXPECT_EQ(copied->Label, "label");
  EXPECT_EQ(copied->Mode, CopyMode::Fancy);
  EXPECT_EQ(copied->Tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(copied->Offset, (Vector3{4, 5, 6}));
  EXPECT_THAT(copied->Numbers, ElementsAre(1, 2));
  EXPECT_EQ(copied->Padding.left, 3);
  EXPECT_EQ(copied->Padding.anchor.Get(), copiedChild);
  EXPECT_EQ(copied->Path.Text(), "#1.Items");
  EXPECT_EQ(copied->Target.Get(), copiedChild);
  // Peer points at a component, so it must land on the matching component of the copied child.
  EXPECT_EQ(copied->Peer.Get(), copiedChild->GetComponent<CopySample>());
  ASSERT_EQ(copied->Targets.size(), 2u);
  EXPECT_EQ(copied->Targets[0].Get(), copiedChild);
  EXPECT_EQ(copied->Targets[1].Get(), outside);  // outside the tree: unchanged
  EXPECT_EQ(copied->Extra, 9);
  EXPECT_EQ(copied->runtimeState, 0);
  EXPECT_EQ(sample->Target.Get(), child);  // the original is untouched
}

// Without a parent the copy stays a prefab and silent until AddObject places it. By then Count is
// already 3, which the entry written by OnCreate confirms.
TEST_F(InstantiateTest, NoHookRunsBeforeTheCopyIsPlacedAndThenItsFieldsAreSet) {
  std::vector<std::string> journal;
  auto original = GameObject::Create("Item");
  auto sample = original->AddComponent<CopySample>();
  sample->Count = 3;
  sample->journal = &journal;
  auto parent = host->CreateObject("List");
  parent->GetTransform().SetLocalPosition({10, 0, 0});

  auto loose = Instantiate(*original);
  EXPECT_TRUE(loose->IsPrefab());
  // Set by hand between copying and placing; otherwise OnCreate would find null and write nothing.
  loose->GetComponent<CopySample>()->journal = &journal;
  EXPECT_THAT(journal, IsEmpty());
  host->AddObject(loose);
  EXPECT_THAT(journal, ElementsAre("Item.create Count=3"));

  // The journal pointer is run-time state: the placed copy has none, so it notes nothing.
  auto placed = Instantiate(*original, &parent->GetTransform());
  EXPECT_TRUE(placed->ActiveInHierarchy());
  // The copy's own local position is zero, so its world position is simply that of the parent.
  EXPECT_EQ(placed->GetTransform().Position(), (Vector3{10, 0, 0}));
  EXPECT_EQ(placed->Parent(), parent);
  EXPECT_EQ(journal.size(), 1u);
}

// The unregistered component sits on a child, so the root alone would have copied. The parent
// still has no children afterwards: a failed copy leaves no half-built tree behind.
TEST_F(InstantiateTest, AnUnregisteredComponentTypeFailsTheCopy) {
  auto original = GameObject::Create("Odd");
  GameObject::Create("Child", *original)->AddComponent<UnregisteredPart>();
  auto parent = host->CreateObject("Parent");
  EXPECT_THROW(Instantiate(*original, &parent->GetTransform()), base::InvalidOperationException);
  EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(InstantiateTest, ALayoutRectangleIsCopiedWithItsFields) {
  auto original = test::TemplateBuilder("Panel")
                      .With<RectTransform>([](RectTransform& rect) {
                        rect.SetAnchorMin({0, 0});
                        rect.SetSizeDelta({300, 200});
                      })
                      .Build();
  auto copy = Instantiate(*original);
  // The pointer form of dynamic_cast gives null if the copy got a plain Transform, which the next
  // check reports.
  auto* rect = dynamic_cast<RectTransform*>(&copy->GetTransform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->AnchorMin(), (Vector2{0, 0}));
  EXPECT_EQ(rect->SizeDelta(), (Vector2{300, 200}));
  // The rectangle takes the place of the plain transform; a second component here would mean the
  // copy had both.
  EXPECT_EQ(copy->Components().size(), 1u);
}

// The builder runs on the first load and its result is kept, so later loads return the same
// inactive prefab. A load must name the stored type: asking for CopySample gives null even though
// the template carries that component.
TEST_F(InstantiateTest, TemplatesByPathComeFromCodeBuildersOnceAndKeepTheExactTypeRule) {
  int builds = 0;
  Resources::AddTemplateBuilder("Prefabs/Popups/Test", [&] {
    ++builds;
    return test::TemplateBuilder("Test").With<CopySample>().Build();
  });
  auto first = Resources::Load<GameObject>("Prefabs/Popups/Test");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_TRUE(first->IsPrefab());
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Popups/Test"), first);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Resources::Load<CopySample>("Prefabs/Popups/Test"), nullptr);
  // Asked before the provider below exists, so this path doesn't appear in its list.
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Popups/Missing"), nullptr);

  std::vector<std::string> asked;
  // The result is an untyped pointer and the lambda ignores the requested type, so "Late" has to
  // be loaded as the std::string it holds.
  Resources::AddProvider([&](std::string_view path, std::type_index) -> std::shared_ptr<void> {
    asked.emplace_back(path);
    return path == "Late" ? std::make_shared<std::string>("late text") : nullptr;
  });
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Popups/Test"), first);  // kept: not asked
  auto late = Resources::Load<std::string>("Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(*late, "late text");
  EXPECT_THAT(asked, ElementsAre("Late"));
}

}  // namespace
}  // namespace platform::engine
