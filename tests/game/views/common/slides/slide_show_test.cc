/*
 * Drives a slide show through frames of fixed length and checks which picture is current, where
 * the holder stands and which events were raised. The first fixture wires the holder's tween,
 * three pictures, a swipe controller and pins below an inactive root, and Start fills the list
 * before activating it. The tests then click pins, raise swipes or set the index, and step frames
 * so that positions can be computed exactly. The second fixture adds a view model and a map from
 * ids to slide sets, whose binding feeds that same show.
 */
#include "game/views/common/slides/slide_show.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "game/views/common/tweens/swipe_controller.h"
#include "game/views/common/tweens/value_tweens.h"
#include "logging/log.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/game_object.h"
#include "platform/engine/selectable.h"
#include "platform/engine/transform.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using Directions = SwipeController::Directions;
using platform::engine::GameObject;

// The binding finds the property by the text "SetId", so the field name here and the path set in
// SlidesBindingTest must stay equal.
class SlidesScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::IntProperty SetId;
  VIEW_MODEL(SlidesScreenViewModel, core::RootSimpleViewModel, VM_FIELD(SetId))
};

// A slide show of 100-wide slides with a gap of 10, pins and a swipe controller; frames of 0.05 s,
// so a fast step (0.1 s) ends one frame after the frame it started in.
class SlideShowTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // A switch moves the holder within the very call that starts it, by the delta of the current
    // frame. This frame makes that delta 0.05 s, which the -55 expected right after a pin click
    // depends on.
    RunFrame(kSlideFrame);
    root = GameObject::Create("Slides", *uiRoot);
    // The root stays inactive until Start, so the show has its references, times and list before
    // it first becomes active.
    root->SetActive(false);
    root->AddComponent<platform::engine::UiInputReceiver>();
    auto holder = GameObject::Create("Holder", *root);
    tween = holder->AddComponent<TweenPosition>();
    show = root->AddComponent<SlideShow>();
    show->PrevSlide = Picture("Prev", *holder);
    show->CurSlide = Picture("Cur", *holder);
    show->NextSlide = Picture("Next", *holder);
    show->HolderTweener = tween;
    show->SwitchTime = 1.0f;
    show->SwitchFastTime = 0.1f;
    show->Space = 10.0f;
    swipes = root->AddComponent<SwipeController>();
    show->SwipeController = swipes;
    auto pinsObject = GameObject::Create("Pins", *root);
    pins = pinsObject->AddComponent<SlideShowPins>();
    // The template is created outside the pins object. Pin() looks pins up by child position, and
    // a template among the children would shift those positions and the child count.
    auto pinTemplate = GameObject::Create("Pin");
    pinTemplate->SetActive(false);
    pinTemplate->AddComponent<platform::engine::Button>();
    pins->PinTemplate = pinTemplate->GetComponent<platform::engine::Button>();
    pinTemplateObject = pinTemplate;
    show->Pins = pins;
    show->CannotSwitchNextEvent.Subscribe([this] { events.push_back("cannot-next"); });
    show->CanSwitchNextEvent.Subscribe([this] { events.push_back("can-next"); });
    show->CannotSwitchPreviousEvent.Subscribe([this] { events.push_back("cannot-prev"); });
    show->CanSwitchPreviousEvent.Subscribe([this] { events.push_back("can-prev"); });
  }

  // The width of 100 set here plus the Space of 10 gives the 110 by which neighbours are offset
  // and the holder travels.
  std::shared_ptr<SpriteBundleLoader> Picture(const std::string& name, GameObject& parent) {
    auto object = GameObject::Create(name, parent);
    object->AddComponent<platform::engine::RectTransform>()->SetSizeDelta({100, 60});
    return object->AddComponent<SpriteBundleLoader>();
  }

  // Fills the show with "s0", "s1" and so on, then activates it. Activation raises the pair of
  // events again, and that pair is what a test finds in the journal afterwards.
  void Start(int32_t count) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) names.push_back("s" + std::to_string(i));
    show->SetSlideSpriteNames(names);
    events.clear();  // the set-up of the new list raised its two already
    root->SetActive(true);
  }

  // Reads the sprite of the middle picture rather than the index, so a test notices when the two
  // disagree.
  std::string Current() const { return show->CurSlide.Get()->_spriteUrl; }
  // Zero at rest, negative on the way to the next slide and positive on the way to the previous
  // one.
  float HolderX() const { return tween->GetTransform().LocalPosition().x; }
  platform::engine::Button& Pin(int32_t index) const {
    return *pins->Owner()
                .GetTransform()
                .GetChild(static_cast<std::size_t>(index))
                .Owner()
                .GetComponent<platform::engine::Button>();
  }

  // At this length a fast step takes 0.1 / 0.05 = 2 advances and a slow one 1.0 / 0.05 = 20.
  // Changing it changes the frame counts in the tests below.
  static constexpr float kSlideFrame = 0.05f;
  std::shared_ptr<GameObject> root;
  std::shared_ptr<GameObject> pinTemplateObject;
  std::shared_ptr<TweenPosition> tween;
  std::shared_ptr<SlideShow> show;
  std::shared_ptr<SwipeController> swipes;
  std::shared_ptr<SlideShowPins> pins;
  std::vector<std::string> events;
};

TEST_F(SlideShowTest, SettingUpShowsTheNeighboursBesideTheCurrentSlide) {
  Start(5);
  EXPECT_EQ(Current(), "s0");
  EXPECT_EQ(show->NextSlide.Get()->_spriteUrl, "s1");
  EXPECT_EQ(show->PrevSlide.Get()->_spriteUrl, "");
  // The offset is 100 + 10 on either side. The previous picture is placed too, although no slide
  // comes before the first.
  EXPECT_FLOAT_EQ(show->NextSlide.Get()->GetTransform().LocalPosition().x, 110.0f);
  EXPECT_FLOAT_EQ(show->PrevSlide.Get()->GetTransform().LocalPosition().x, -110.0f);
  EXPECT_EQ(pins->PinsCount(), 5);
  EXPECT_EQ(events, (std::vector<std::string>{"can-next", "cannot-prev"}));
}

TEST_F(SlideShowTest, APinFarAwayIsReachedByFastStepsAndANeighbourByOneSlowStep) {
  Start(5);
  ASSERT_TRUE(Pin(3).Click());
  EXPECT_TRUE(show->IsSwitching());
  EXPECT_FLOAT_EQ(HolderX(), -55.0f);  // half of the 0.1 s step towards -(100 + 10)
  std::vector<std::string> shown;
  // The click made the first half of step one. Each frame then completes a step and makes the
  // first half of the following one, so three frames are enough for the three steps from slide 0
  // to slide 3.
  for (int frame = 0; frame < 3; ++frame) {
    RunFrame(kSlideFrame);
    shown.push_back(Current());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"s1", "s2", "s3"}));
  EXPECT_FALSE(show->IsSwitching());
  EXPECT_EQ(show->CurrentSlideIndex(), 3);
  EXPECT_FLOAT_EQ(HolderX(), 0.0f);
  // Slide 4 exists, so the next picture is hidden because the show is at rest and not because the
  // list has ended.
  EXPECT_FALSE(show->NextSlide.Get()->Owner().ActiveSelf());
  EXPECT_FALSE(Pin(3).Interactable);
  EXPECT_TRUE(Pin(0).Interactable);

  ASSERT_TRUE(Pin(2).Click());  // the neighbour: one step of SwitchTime
  // The result says that the button took the click, which is true even though the show drops the
  // request. The final index of 2 proves that it was not queued either.
  EXPECT_TRUE(Pin(4).Click());  // ignored while switching
  // The click made one advance and these frames make 18 more, so 19 * 0.05 = 0.95 of the second
  // has passed. The holder stands at 0.95 * 110 = 104.5, positive because the show pages
  // backwards, and one more frame ends the step.
  for (int frame = 0; frame < 18; ++frame) RunFrame(kSlideFrame);
  EXPECT_TRUE(show->IsSwitching());
  EXPECT_FLOAT_EQ(HolderX(), 0.95f * 110.0f);
  RunFrame(kSlideFrame);
  EXPECT_FALSE(show->IsSwitching());
  EXPECT_EQ(Current(), "s2");
  EXPECT_EQ(show->CurrentSlideIndex(), 2);
}

// With two slides a single page goes from one end of the list to the other, so both directions
// change at once and both events must come, the one for next first.
TEST_F(SlideShowTest, SwipesPageWithinTheListAndTheEventsComeTwoAtATime) {
  Start(2);
  events.clear();
  swipes->RaiseSwiped(Directions::Right);  // the first slide: nothing
  swipes->RaiseSwiped(Directions::Up);
  EXPECT_FALSE(show->IsSwitching());
  swipes->RaiseSwiped(Directions::Left);
  // The swipe itself makes the first of 20 advances, so the switch ends at the nineteenth frame
  // and one is spare.
  for (int frame = 0; frame < 20; ++frame) RunFrame(kSlideFrame);
  EXPECT_EQ(Current(), "s1");
  EXPECT_EQ(events, (std::vector<std::string>{"cannot-next", "can-prev"}));
  swipes->RaiseSwiped(Directions::Left);  // the last slide: nothing
  EXPECT_FALSE(show->IsSwitching());
  EXPECT_EQ(show->CurrentSlideIndex(), 1);
}

TEST_F(SlideShowTest, ANewListOrIndexStopsASwitchAndKeepsTheIndexInside) {
  Start(5);
  show->SetCurrentSlideIndex(4);
  EXPECT_EQ(Current(), "s4");
  EXPECT_EQ(show->PrevSlide.Get()->_spriteUrl, "s3");
  // With five slides the last index is 4, so 5 is the first value past the end. Both calls must
  // leave the index alone instead of clamping it.
  show->SetCurrentSlideIndex(5);  // outside: ignored
  show->SetCurrentSlideIndex(-1);
  EXPECT_EQ(show->CurrentSlideIndex(), 4);

  swipes->RaiseSwiped(Directions::Right);
  ASSERT_TRUE(show->IsSwitching());
  // The list is replaced halfway through a slow step from slide 4. Index 4 does not fit two names
  // and becomes the last one, 1, and the holder jumps back to zero.
  show->SetSlideSpriteNames({"a", "b"});
  EXPECT_FALSE(show->IsSwitching());
  EXPECT_EQ(show->CurrentSlideIndex(), 1);
  EXPECT_EQ(Current(), "b");
  EXPECT_FLOAT_EQ(HolderX(), 0.0f);
  EXPECT_EQ(pins->PinsCount(), 2);
  // These frames last 25 * 0.05 = 1.25 s, longer than the SwitchTime of 1 s, so a completion left
  // over from the stopped switch would show up here.
  for (int frame = 0; frame < 25; ++frame) RunFrame(kSlideFrame);  // the stopped run calls nothing
  EXPECT_EQ(show->CurrentSlideIndex(), 1);
  EXPECT_EQ(Current(), "b");

  show->SetSlideSpriteNames({});
  // An empty list gives index 0, not -1, so the list set after it begins at its first slide.
  EXPECT_EQ(show->CurrentSlideIndex(), 0);
  show->SetSlideSpriteNames({"x", "y", "z"});
  EXPECT_EQ(Current(), "x");
}

// Repeats enabling and list set-up so that a subscription made twice but removed once would
// survive the last disabling and react to the swipe or the pin.
TEST_F(SlideShowTest, ADisabledShowListensToNoSwipeHoweverOftenItWasSetUp) {
  Start(4);
  for (int cycle = 0; cycle < 3; ++cycle) {
    show->SetEnabled(false);
    show->SetEnabled(true);
    show->SetSlideSpriteNames({"s0", "s1", "s2", "s3"});
  }
  show->SetEnabled(false);
  swipes->RaiseSwiped(Directions::Left);
  // Just the show is disabled. The pin's button still takes the click, and the show must not react
  // to it.
  ASSERT_TRUE(Pin(2).Click());
  EXPECT_FALSE(show->IsSwitching());
  EXPECT_EQ(show->CurrentSlideIndex(), 0);
}

TEST_F(SlideShowTest, PinsArePooledAndTheSelectedOneIsTheOnlyOneNotInteractable) {
  Start(5);
  // Selects the last pin on purpose: it is the one not interactable when the smaller count hides
  // it, so the test can see that hiding resets it.
  show->SetCurrentSlideIndex(4);
  // Addresses are compared later, which tells reused buttons from fresh copies that merely look
  // alike.
  std::set<const platform::engine::Button*> firstPins;
  for (int32_t i = 0; i < 5; ++i) firstPins.insert(&Pin(i));

  pins->SetPinsCount(3);
  pins->SetPinsCount(-1);  // nothing
  EXPECT_EQ(pins->PinsCount(), 3);
  EXPECT_TRUE(Pin(4).Interactable);  // hidden, interactable again
  EXPECT_FALSE(Pin(4).Owner().ActiveSelf());
  pins->SetSelectedIndex(4);  // not shown: ignored
  pins->SetSelectedIndex(1);

  pins->SetPinsCount(5);
  // Surplus pins were deactivated and stayed children, so going from 3 back to 5 finds all five
  // already there.
  EXPECT_EQ(pins->Owner().GetTransform().ChildCount(), 5u);  // no new copies
  std::set<const platform::engine::Button*> again;
  int notInteractable = 0;
  for (int32_t i = 0; i < 5; ++i) {
    again.insert(&Pin(i));
    EXPECT_TRUE(Pin(i).Owner().ActiveSelf()) << i;
    if (!Pin(i).Interactable) ++notInteractable;
  }
  EXPECT_EQ(again, firstPins);
  // Pin 1 alone may be blocked: the old selection of pin 4 must not return with the pin, nor may
  // the ignored call have been remembered.
  EXPECT_EQ(notInteractable, 1);
  EXPECT_FALSE(Pin(1).Interactable);

  std::vector<int32_t> clicked;
  pins->OnPinClick.Subscribe([&clicked](int32_t index) { clicked.push_back(index); });
  Pin(3).Click();
  EXPECT_EQ(clicked, (std::vector<int32_t>{3}));
}

// Puts a binding below a screen whose view supplies the data context. The screen is separate from
// the slide show's root and stays inactive until the binding has its path, show and map.
class SlidesBindingTest : public SlideShowTest {
 protected:
  void SetUp() override {
    SlideShowTest::SetUp();
    map = platform::engine::CreateInstance<SlidesMap>();
    map->SlideHolderSpritesMap = {{1, {"a0", "a1"}}, {2, {"b0", "b1", "b2"}}};
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<SlidesScreenViewModel>>();
    binding = GameObject::Create("Binding", *screen)->AddComponent<SlidesBinding>();
    binding->Path.SetPath("SetId");
    binding->SlideShow = show;
    binding->SlidesMap = map;
  }

  SlidesScreenViewModel& Model() const {
    // The cast to a reference throws std::bad_cast if the view holds another model, so a wrong
    // set-up fails here instead of yielding a null pointer.
    return dynamic_cast<SlidesScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  std::shared_ptr<SlidesMap> map;
  std::shared_ptr<GameObject> screen;
  std::shared_ptr<SlidesBinding> binding;
};

TEST_F(SlidesBindingTest, TheIdSelectsTheSetFromItsFirstSlideAndAnUnknownIdFails) {
  Start(5);
  // The new set has three slides, so merely clamping index 3 would give 2. The expected 0 shows
  // that the binding goes back to the first slide.
  show->SetCurrentSlideIndex(3);
  screen->SetActive(true);
  Model().SetId.Set(2);
  RunFrame(kSlideFrame);
  EXPECT_EQ(show->SlideSpriteNames(), (std::vector<std::string>{"b0", "b1", "b2"}));
  EXPECT_EQ(show->CurrentSlideIndex(), 0);
  EXPECT_EQ(Current(), "b0");

  // Id 7 is not in the map. The binding's exception does not leave RunFrame but ends up in the
  // log, and the show keeps the list of id 2.
  Model().SetId.Set(7);
  RunFrame(kSlideFrame);
  auto failure = logs.Find(logging::LoggingLevel::Error, "Error in properties queue");
  // Rethrowing a null exception pointer is undefined, so the test must stop here if no entry or no
  // exception was found.
  ASSERT_TRUE(failure && failure->Exception);
  // The text of a stored exception can be read only by rethrowing and catching it.
  try {
    std::rethrow_exception(failure->Exception);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "No slide by id7");
  }
  EXPECT_EQ(show->SlideSpriteNames(), (std::vector<std::string>{"b0", "b1", "b2"}));
}

}  // namespace
}  // namespace game
