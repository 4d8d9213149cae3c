/*
 * Tests the comparison rules and the bindings that use view model members to show, enable or
 * colour their targets. The first tests call the comparison functions directly. The others add
 * bindings below an inactive screen, set their paths, targets and options, and then activate the
 * screen, whose view supplies the view model. After that a test sets a member and runs a frame,
 * because changes reach the bindings through a queue and not inside Set. An exception thrown while
 * the queue runs ends up in the error log, which is where the tests look for it.
 */
#include "game/views/common/bindings/activity_bindings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "logging/log.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderer.h"
#include "platform/engine/selectable.h"
#include "support/log_capture.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using platform::engine::GameObject;

// The exception a captured log entry carries, as the text of its type check.
template <class TException>
bool ActivityLogCarries(const test_support::CapturedLog* log, const std::string& text = "") {
  // A missing entry and an entry without an exception both count as no match, so a caller may pass
  // the result of a failed search as null.
  if (log == nullptr || !log->Exception) return false;
  try {
    // An exception pointer does not reveal its type; it has to be thrown again and caught. A class
    // derived from TException matches too.
    std::rethrow_exception(log->Exception);
  } catch (const TException& e) {
    return std::string(e.what()).find(text) != std::string::npos;
  } catch (...) {
    // Any other type is swallowed here, so that the caller's expectation fails instead of a stray
    // exception ending the test.
    return false;
  }
}

// Zero and negative values are here on purpose. In C++ -1 % 2 is -1, so a parity check that looked
// for a remainder of 1 would take -1 for even.
TEST(CompareTypesTest, EachKindGivesItsTruthValue) {
  const std::vector<int32_t> list{4, 9};
  const std::vector<int32_t> empty;
  struct Case {
    CompareTypes kind;
    int32_t value;
    // A pointer, so that a case can have no list at all as well as an empty one; both must give
    // false.
    const std::vector<int32_t>* referencesList;
    bool expected;
  };
  // Reference 2, SecondReference 5.
  const Case cases[] = {
      {CompareTypes::Boolean, 0, nullptr, false},
      {CompareTypes::Boolean, -3, nullptr, true},
      {CompareTypes::EqualToReference, 2, nullptr, true},
      {CompareTypes::EqualToReference, 3, nullptr, false},
      {CompareTypes::GreaterThanReference, 2, nullptr, false},
      {CompareTypes::GreaterThanReference, 3, nullptr, true},
      {CompareTypes::LessThanReference, 1, nullptr, true},
      {CompareTypes::LessThanReference, 2, nullptr, false},
      {CompareTypes::BetweenTwoValues, 2, nullptr, false},
      {CompareTypes::BetweenTwoValues, 3, nullptr, true},
      {CompareTypes::BetweenTwoValues, 4, nullptr, true},
      {CompareTypes::BetweenTwoValues, 5, nullptr, false},
      {CompareTypes::GreaterOrEquelReference, 2, nullptr, true},
      {CompareTypes::GreaterOrEquelReference, 1, nullptr, false},
      {CompareTypes::ContainsInList, 9, &list, true},
      {CompareTypes::ContainsInList, 5, &list, false},
      {CompareTypes::ContainsInList, 0, &empty, false},
      {CompareTypes::ContainsInList, 0, nullptr, false},
      {CompareTypes::IsEven, -2, nullptr, true},
      {CompareTypes::IsEven, 0, nullptr, true},
      {CompareTypes::IsEven, 4, nullptr, true},
      {CompareTypes::IsEven, -1, nullptr, false},
      {CompareTypes::IsEven, 3, nullptr, false},
  };
  for (const Case& c : cases) {
    // The references stay the same for all cases, so BetweenTwoValues is tried on the open range
    // from 2 to 5: 3 and 4 are inside, while 2 and 5 themselves are not.
    const CompareSettings settings{c.kind, 2, 5, c.referencesList};
    // The last argument is the highest kind the caller supports. IsEven lets every kind in the
    // table through.
    EXPECT_EQ(EvaluateCompareTypes(settings, c.value, CompareTypes::IsEven), c.expected)
        << "kind " << static_cast<int32_t>(c.kind) << " value " << c.value;
  }
}

TEST(CompareTypesTest, KindsOutsideTheSupportedRangeAreOutOfRange) {
  // This kind is valid in itself and 2 is even; it is refused because the caller's limit,
  // ContainsInList, lies below it.
  const CompareSettings isEven{CompareTypes::IsEven, 0, 0, nullptr};
  EXPECT_THROW(EvaluateCompareTypes(isEven, 2, CompareTypes::ContainsInList),
               base::ArgumentOutOfRangeException);
  // Values that name no kind, here one above the range and further down one below it, must be
  // refused even under the widest limit.
  const CompareSettings unknown{static_cast<CompareTypes>(8), 0, 0, nullptr};
  EXPECT_THROW(EvaluateCompareTypes(unknown, 2, CompareTypes::IsEven),
               base::ArgumentOutOfRangeException);
  const CompareSettings negative{static_cast<CompareTypes>(-1), 0, 0, nullptr};
  EXPECT_THROW(EvaluateCompareTypes(negative, 2, CompareTypes::IsEven),
               base::ArgumentOutOfRangeException);

  // The overload for doubles must not cut the value down to an integer first: 0.5 would become 0
  // and so false, and 2.5 would no longer be greater than 2.
  EXPECT_TRUE(EvaluateCompareTypes(CompareTypes::Boolean, 0.5, 0));
  EXPECT_FALSE(EvaluateCompareTypes(CompareTypes::Boolean, 0.0, 0));
  EXPECT_TRUE(EvaluateCompareTypes(CompareTypes::GreaterThanReference, 2.5, 2));
  // This overload takes a single reference, so a range has no second bound and the kind is
  // refused.
  EXPECT_THROW(EvaluateCompareTypes(CompareTypes::BetweenTwoValues, 1.0, 0),
               base::ArgumentOutOfRangeException);
}

// The path strings in the tests name these members, so a rename here has to be made there as well.
class ActivityScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::BoolProperty Flag;
  core::BoolProperty Other;
  core::IntProperty Count;
  core::IntProperty Second;
  core::DoubleProperty Ratio;
  core::StringProperty Title;
  // Optional, so that having no value can be told apart from 0.
  core::Property<std::optional<int32_t>> Maybe;
  VIEW_MODEL(ActivityScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Flag), VM_FIELD(Other),
             VM_FIELD(Count), VM_FIELD(Second), VM_FIELD(Ratio), VM_FIELD(Title), VM_FIELD(Maybe))
};

class ActivityBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    // Kept inactive while a test adds and fills its bindings, so that they wake with their paths
    // and targets already set.
    screen->SetActive(false);
    screen->AddComponent<core::View<ActivityScreenViewModel>>();
    // Placed beside the screen and active from the start, so a target that no binding has written
    // to still reads as active.
    target = GameObject::Create("Target", *uiRoot);
  }

  // To be called only after the screen has been activated. The cast to a reference throws if the
  // context holds a view model of another type.
  ActivityScreenViewModel& ViewModel() {
    return dynamic_cast<ActivityScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  template <class TBinding>
  std::shared_ptr<TBinding> AddActivityBinding(const std::string& path) {
    // Each binding gets an object of its own, so a test can put several of the same type on one
    // screen. The caller can still set further options on the result before activating the screen.
    auto binding = GameObject::Create("Binding", *screen)->AddComponent<TBinding>();
    binding->Path.SetPath(path);
    return binding;
  }

  // An exception in a binding does not reach the test by itself, so a test that expects none has
  // to ask here.
  bool QueueFailed() const { return Logged(LoggingLevel::Error, "Error in properties queue"); }
  template <class TException>
  bool QueueFailedWith() const {
    auto failure = logs.Find(LoggingLevel::Error, "Error in properties queue");
    // When nothing was logged this passes null, which counts as no match.
    return ActivityLogCarries<TException>(failure ? &*failure : nullptr);
  }

  std::shared_ptr<GameObject> screen;
  std::shared_ptr<GameObject> target;
};

TEST_F(ActivityBindingsTest, AnIntegerBetweenTwoValuesShowsTheTargetOnlyStrictlyInside) {
  auto binding = AddActivityBinding<IntActivityBinding>("Count");
  binding->ActivityTarget = target;
  binding->CompareTypes = CompareTypes::BetweenTwoValues;
  binding->Reference = 2;
  binding->SecondReference = 5;
  screen->SetActive(true);
  // Values inside and outside take turns, so every step has to change the target. 5 and 2 are the
  // bounds themselves and hide it.
  for (const auto& [value, shown] : {std::pair{3, true}, {5, false}, {4, true}, {2, false}}) {
    ViewModel().Count.Set(value);
    RunFrame();
    EXPECT_EQ(target->ActiveSelf(), shown) << value;
  }

  // Changed while the binding is live; it takes effect with the next change of Count, here from 2
  // to 3.
  binding->Invert = true;
  ViewModel().Count.Set(3);
  RunFrame();
  EXPECT_FALSE(target->ActiveSelf());
  EXPECT_FALSE(QueueFailed());
}

TEST_F(ActivityBindingsTest, AnUnsupportedKindFailsTheChangeAndLeavesTheTarget) {
  auto binding = AddActivityBinding<IntActivityBinding>("Count");
  binding->ActivityTarget = target;
  // This binding's limit lies below IsEven, unlike that of the component binding tested further
  // down.
  binding->CompareTypes = CompareTypes::IsEven;
  auto ratio = AddActivityBinding<DoubleActivityBinding>("Ratio");
  auto ratioTarget = GameObject::Create("RatioTarget", *uiRoot);
  ratio->ActivityTarget = ratioTarget;
  // Doubles are compared with one reference only, so a range is refused here too.
  ratio->CompareTypes = CompareTypes::BetweenTwoValues;
  screen->SetActive(true);
  ViewModel().Count.Set(4);
  ViewModel().Ratio.Set(0.5);
  RunFrame();
  EXPECT_TRUE(QueueFailedWith<base::ArgumentOutOfRangeException>());
  // The exception comes before anything is written, so both targets keep the active state they
  // were created with.
  EXPECT_TRUE(target->ActiveSelf());
  EXPECT_TRUE(ratioTarget->ActiveSelf());
}

TEST_F(ActivityBindingsTest, FlagDoubleAndTextBindingsDriveTheActiveFlag) {
  auto flag = AddActivityBinding<BoolActivityBinding>("Flag");
  auto flagTarget = GameObject::Create("FlagTarget", *uiRoot);
  flag->ActivityTarget = flagTarget;
  flag->Invert = true;
  auto ratio = AddActivityBinding<DoubleActivityBinding>("Ratio");
  auto ratioTarget = GameObject::Create("RatioTarget", *uiRoot);
  // The kind and the reference keep their defaults, under which 0 hides the target and 0.5 shows
  // it.
  ratio->ActivityTarget = ratioTarget;
  auto title = AddActivityBinding<StringActivityBinding>("Title");
  title->ActivityTarget = target;
  AddActivityBinding<BoolActivityBinding>("Flag");  // no target: nothing happens
  screen->SetActive(true);
  // This first frame applies the initial values: a false flag, which Invert turns into shown, a
  // ratio of 0 and no title.
  RunFrame();
  EXPECT_TRUE(flagTarget->ActiveSelf());
  EXPECT_FALSE(ratioTarget->ActiveSelf());
  EXPECT_FALSE(target->ActiveSelf());

  ViewModel().Flag.Set(true);
  ViewModel().Ratio.Set(0.5);
  ViewModel().Title.Set(std::string("Hello"));
  RunFrame();
  EXPECT_FALSE(flagTarget->ActiveSelf());
  EXPECT_TRUE(ratioTarget->ActiveSelf());
  EXPECT_TRUE(target->ActiveSelf());

  ViewModel().Title.Set(std::string());
  RunFrame();
  EXPECT_FALSE(target->ActiveSelf());
  // This also covers the binding without a target, which has to pass over each change without an
  // exception.
  EXPECT_FALSE(QueueFailed());
}

TEST_F(ActivityBindingsTest, TheComponentBindingWritesEachPresentTargetAndSupportsIsEven) {
  auto binding = AddActivityBinding<IntActivityComponentBinding>("Count");
  auto behaviour = target->AddComponent<platform::engine::CanvasGroup>();
  auto collider = target->AddComponent<platform::engine::Collider>();
  auto renderer = target->AddComponent<platform::engine::Renderer>();
  binding->ActivityTarget = behaviour;
  binding->ColliderActivityTarget = collider;
  binding->RendererActivityTarget = renderer;
  binding->CompareTypes = CompareTypes::IsEven;
  screen->SetActive(true);
  // -1 is odd, so all three targets go off: the first two through Enabled, the renderer through
  // its own flag.
  ViewModel().Count.Set(-1);
  RunFrame();
  EXPECT_FALSE(behaviour->Enabled());
  EXPECT_FALSE(collider->Enabled());
  EXPECT_FALSE(renderer->RendererEnabled);

  // With its reference cleared the collider is skipped and keeps the false from the last change,
  // while the even -2 turns the other two back on.
  binding->ColliderActivityTarget.Reset();
  ViewModel().Count.Set(-2);
  RunFrame();
  EXPECT_TRUE(behaviour->Enabled());
  EXPECT_FALSE(collider->Enabled());
  EXPECT_TRUE(renderer->RendererEnabled);
  EXPECT_FALSE(QueueFailed());
}

TEST_F(ActivityBindingsTest, AnAbsentOptionalIntegerIsFalseBeforeInversion) {
  auto binding = AddActivityBinding<IntNullableActivityBinding>("Maybe");
  binding->ActivityTarget = target;
  binding->Reference = 3;
  binding->Invert = true;
  // Switched off first, so that an active target proves a write: no value gives false, and Invert
  // makes that true.
  target->SetActive(false);
  screen->SetActive(true);
  RunFrame();
  EXPECT_TRUE(target->ActiveSelf());

  // A present 3 gives true, which Invert turns into hidden.
  ViewModel().Maybe.Set(3);
  RunFrame();
  EXPECT_FALSE(target->ActiveSelf());
}

TEST_F(ActivityBindingsTest, AMultiActivityBindingShowsACountOfItems) {
  auto binding = AddActivityBinding<NullableIntMultiActivityBinding>("Maybe");
  std::vector<std::shared_ptr<GameObject>> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(GameObject::Create("Item" + std::to_string(i), *uiRoot));
    binding->_items.emplace_back(items.back());
  }
  binding->_zeroHolder = target;
  screen->SetActive(true);
  struct Case {
    std::optional<int32_t> value;
    bool zeroShown;
    int itemsShown;
  };
  // 7 is more than the three items and shows them all. -1 and a missing value show nothing, not
  // even the holder for zero, which is reserved for an actual 0.
  const Case cases[] = {
      {0, true, 0}, {2, false, 2}, {7, false, 3}, {-1, false, 0}, {std::nullopt, false, 0}};
  for (const Case& c : cases) {
    ViewModel().Maybe.Set(c.value);
    RunFrame();
    // -100 only labels the missing value in a failure message; no case uses it as a value.
    EXPECT_EQ(target->ActiveSelf(), c.zeroShown) << c.value.value_or(-100);
    // Items are shown from the front: a count of 2 turns on items 0 and 1 and leaves item 2 off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->ActiveSelf(), i < c.itemsShown) << i;
  }
  EXPECT_TRUE(Logged(LoggingLevel::Warn, "Property value -1, it shud be >= 0"));
  // Zero is a valid count and must not be reported along with the negative one.
  EXPECT_FALSE(Logged(LoggingLevel::Warn, "Property value 0"));
}

TEST_F(ActivityBindingsTest, AConditionBindingCombinesItsEntriesByItsOperator) {
  auto binding =
      GameObject::Create("Condition", *screen)->AddComponent<BoolActivityOnConditionBinding>();
  // This binding takes a list of entries, each with its own path and inversion, so it is built by
  // hand and not with AddActivityBinding.
  binding->Properties.resize(2);
  binding->Properties[0].Path.SetPath("Flag");
  binding->Properties[1].Path.SetPath("Other");
  binding->Properties[1].Invert = true;
  binding->ActivityTarget = target;
  screen->SetActive(true);
  ViewModel().Flag.Set(true);
  ViewModel().Other.Set(true);
  RunFrame();
  EXPECT_FALSE(target->ActiveSelf());  // true and (true XOR true)

  ViewModel().Other.Set(false);
  RunFrame();
  EXPECT_TRUE(target->ActiveSelf());

  // The new operator is used from the next change on. False or (true XOR true) is still false, so
  // the target stays hidden.
  binding->Operator = BooleanOperator::Or;
  ViewModel().Flag.Set(false);
  ViewModel().Other.Set(true);
  RunFrame();
  EXPECT_FALSE(target->ActiveSelf());
  // Now it is false or (false XOR true), which is true. With the earlier operator the target would
  // stay hidden, so this step proves the switch.
  ViewModel().Other.Set(false);
  RunFrame();
  EXPECT_TRUE(target->ActiveSelf());
}

TEST_F(ActivityBindingsTest, ComparingTwoMembersFollowsAChangeOfEither) {
  auto binding =
      GameObject::Create("Compare", *screen)->AddComponent<IntPropertyCompareActivityBinding>();
  binding->PathA.SetPath("Count");
  binding->PathB.SetPath("Second");
  binding->Comparation = Comparison::GreaterThan;
  // Inverted, greater-than means at most: 5 against 5 shows the target and 5 against 4 hides it.
  binding->Invert = true;
  binding->ActivityTarget = target;
  target->SetActive(false);
  screen->SetActive(true);
  ViewModel().Count.Set(5);
  ViewModel().Second.Set(5);
  RunFrame();
  EXPECT_TRUE(target->ActiveSelf());

  // Only the second member changes here, so the binding has to listen to both paths.
  ViewModel().Second.Set(4);
  RunFrame();
  EXPECT_FALSE(target->ActiveSelf());
}

TEST_F(ActivityBindingsTest, TheColourComparisonTakesItsOwnGraphicOrFailsWithoutOne) {
  auto object = GameObject::Create("Coloured", *screen);
  auto image = object->AddComponent<platform::engine::Image>();
  // No receiver is assigned, so the binding has to pick up the image on its own object.
  auto binding = object->AddComponent<IntPropertyCompareColorBinding>();
  binding->PathA.SetPath("Count");
  binding->PathB.SetPath("Second");
  binding->TrueColor = {0.0f, 1.0f, 0.0f, 1.0f};
  binding->FalseColor = {1.0f, 0.0f, 0.0f, 1.0f};
  // This object has no graphic, so its binding fails while waking. The one above must go on
  // working all the same.
  auto bare = GameObject::Create("Bare", *screen)->AddComponent<IntPropertyCompareColorBinding>();
  bare->PathA.SetPath("Count");
  bare->PathB.SetPath("Second");
  screen->SetActive(true);
  // Count is now 1 and Second still 0. Under the default comparison that gives false, and 1
  // against 1 further down gives true.
  ViewModel().Count.Set(1);
  RunFrame();
  EXPECT_EQ(binding->GraphicsReceiver.Get(), image);
  EXPECT_EQ(image->GraphicColor, binding->FalseColor);
  ViewModel().Second.Set(1);
  RunFrame();
  EXPECT_EQ(image->GraphicColor, binding->TrueColor);
  // This failure is logged while the binding wakes and not by the queue, so it is searched for
  // under its own message.
  auto failure = logs.Find(LoggingLevel::Error, "Binding error: OnAwake()");
  ASSERT_TRUE(failure);
  EXPECT_TRUE(
      ActivityLogCarries<base::NullReferenceException>(&*failure, "GraphicsReceiver == null"));
}

TEST_F(ActivityBindingsTest, FlagTargetBindingsWriteOnlyTheirFlags) {
  auto buttonObject = GameObject::Create("Button", *uiRoot);
  auto button = buttonObject->AddComponent<platform::engine::Button>();
  auto buttonImage = buttonObject->AddComponent<platform::engine::Image>();
  // The raycast flag belongs to the image, and the button leads to it through this reference.
  button->TargetGraphic = buttonImage;
  auto withRaycast = AddActivityBinding<ButtonActivityBinding>("Flag");
  withRaycast->ActivityTarget = button;

  auto lockedObject = GameObject::Create("Locked", *uiRoot);
  auto locked = lockedObject->AddComponent<platform::engine::Button>();
  auto lockedImage = lockedObject->AddComponent<platform::engine::Image>();
  locked->TargetGraphic = lockedImage;
  auto interactableOnly = AddActivityBinding<ButtonActivityBinding>("Flag");
  interactableOnly->ActivityTarget = locked;
  // With this off the binding may write only the button's own flag, so the image must keep taking
  // raycasts while the button is off.
  interactableOnly->CanChangeRaycastTarget = false;

  auto group = target->AddComponent<platform::engine::CanvasGroup>();
  // A value between hidden and fully visible, so any write to the alpha by the binding would show.
  group->Alpha = 0.5f;
  auto groupBinding = AddActivityBinding<BoolActivityCanvasGroupBinding>("Flag");
  groupBinding->ActivityTarget = group;
  // Inverted, so this group is on while Flag is false, the opposite of the other targets.
  groupBinding->Invert = true;

  auto image = GameObject::Create("Image", *uiRoot)->AddComponent<platform::engine::Image>();
  auto imageBinding = AddActivityBinding<ButtonImageActivityBinding>("Flag");
  imageBinding->ActivityTarget = image;

  screen->SetActive(true);
  RunFrame();
  EXPECT_FALSE(button->Interactable);
  EXPECT_FALSE(buttonImage->RaycastTarget);
  EXPECT_FALSE(locked->Interactable);
  EXPECT_TRUE(lockedImage->RaycastTarget);
  EXPECT_TRUE(group->BlocksRaycasts);
  EXPECT_TRUE(group->Interactable);
  EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
  EXPECT_FALSE(image->RaycastTarget);

  // Turning the flag over checks the other direction: the button and the images it may write come
  // back on, and the inverted group stops blocking raycasts.
  ViewModel().Flag.Set(true);
  RunFrame();
  EXPECT_TRUE(button->Interactable);
  EXPECT_TRUE(buttonImage->RaycastTarget);
  EXPECT_FALSE(group->BlocksRaycasts);
  EXPECT_TRUE(image->RaycastTarget);
}

}  // namespace
}  // namespace game
