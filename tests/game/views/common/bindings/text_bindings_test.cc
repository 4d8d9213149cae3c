/*
 * Checks the bindings that turn view-model members into text, transparency, shortened titles and a
 * countdown, and those that turn screen touches and animation events into a command. Each binding
 * sits on its own child of a screen that stays inactive until the binding is configured. Values
 * travel during RunFrame, and an exception thrown by a binding there ends up in the log, not in
 * the test, so failures are read back from the captured log and rethrown. A fixed-advance measurer
 * makes text widths exact, and fake localization and input services stand in for the real ones.
 */
#include "game/views/common/bindings/text_bindings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "logging/log.h"
#include "platform/engine/animation_events.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/views/fake_input_service.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using platform::engine::GameObject;

class TextScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::BoolProperty Flag;
  core::IntProperty Count;
  core::StringProperty Title;
  // Distinguishes no value from a value of 0, which the nullable transparency binding treats
  // differently.
  core::Property<std::optional<int32_t>> Maybe;
  core::DoubleProperty Seconds;
  int touches = 0;
  // Counts how often a binding has run the command, whichever binding it was.
  core::Command<> Touch{[this] { ++touches; }};
  VIEW_MODEL(TextScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Flag), VM_FIELD(Count),
             VM_FIELD(Title), VM_FIELD(Maybe), VM_FIELD(Seconds), VM_FIELD(Touch))
};

class TextBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // Ten pixels per UTF-16 unit at font size 10.
    platform::engine::Text::SetMeasurer(
        std::make_shared<platform::engine::FixedAdvanceTextMeasurer>(1.0f));
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<TextScreenViewModel>>();
  }

  TextScreenViewModel& ViewModel() {
    return dynamic_cast<TextScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  // Puts the binding on a child object of its own. The path must be set before the screen is
  // activated, and the object's name matters where an error message quotes it, as with "Bare".
  template <class TBinding>
  std::shared_ptr<TBinding> AddTextScreenBinding(const std::string& name, const std::string& path) {
    auto binding = GameObject::Create(name, *screen)->AddComponent<TBinding>();
    binding->Path.SetPath(path);
    return binding;
  }

  // Finds the error logged when a binding throws while its value is delivered. The captured entry
  // keeps the exception, so a test can rethrow it and check its type; the result is empty when
  // nothing failed.
  std::optional<test_support::CapturedLog> QueueFailure() const {
    return logs.Find(LoggingLevel::Error, "Error in properties queue");
  }

  void TearDown() override {
    ViewFixture::TearDown();
    // The measurer is static state shared by all texts in the process, so it is removed here to
    // keep it from reaching tests of other fixtures.
    platform::engine::Text::SetMeasurer(nullptr);
  }

  // A text of font size 10 and a threshold rectangle of `width` x 20 on one object.
  template <class TBinding>
  std::shared_ptr<TBinding> AddEllipsisBinding(const std::string& name, float width) {
    // The binding's type depends on TBinding, which is why the calls on its owner below need the
    // template keyword. With font size 10 and the fixture's measurer, a width of 100 holds ten
    // UTF-16 units.
    auto binding = AddTextScreenBinding<TBinding>(name, "Title");
    auto text = binding->Owner().template AddComponent<platform::engine::Text>();
    text->FontSize = 10;
    binding->TextReceiver = text;
    auto area = GameObject::Create(name + "Area", *screen)
                    ->template AddComponent<platform::engine::RectTransform>();
    area->SetSizeDelta({width, 20.0f});
    binding->threshold = area;
    return binding;
  }

  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  std::shared_ptr<test::FakeInputService> input = std::make_shared<test::FakeInputService>();
  // The slots take the services declared above them. Members are initialised in declaration order
  // and destroyed in reverse, so the services must stay first to exist when the slots are built
  // and to outlive them.
  core::test::ScopedService<core::ILocalization> localizationSlot{localization};
  core::test::ScopedService<IInputService> inputSlot{input};
  std::shared_ptr<GameObject> screen;
};

TEST_F(TextBindingsTest, TextBindingsFormatTheValueAndAMalformedFormatLeavesTheText) {
  auto count = AddTextScreenBinding<IntToTextBinding>("Count", "Count");
  auto countText = count->Owner().AddComponent<platform::engine::Text>();
  count->TextReceiver = countText;
  count->Format = "x{0}";
  auto title = AddTextScreenBinding<StringToTextBinding>("Title", "Title");
  auto titleText = title->Owner().AddComponent<platform::engine::Text>();
  title->TextReceiver = titleText;
  screen->SetActive(true);
  ViewModel().Count.Set(12);
  ViewModel().Title.Set(std::string("Hi"));
  RunFrame();
  EXPECT_EQ(countText->GetText(), "x12");
  EXPECT_EQ(titleText->GetText(), "Hi");

  // The lost brace makes formatting throw once 13 arrives. It throws before the text is written,
  // so the label keeps "x12" instead of going blank.
  count->Format = "{0";
  ViewModel().Count.Set(13);
  RunFrame();
  EXPECT_EQ(countText->GetText(), "x12");
  auto failure = QueueFailure();
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure->Exception), base::FormatException);
}

TEST_F(TextBindingsTest, TransparencyFollowsTheTruthValue) {
  auto flag = AddTextScreenBinding<BoolTransparencyBinding>("Flag", "Flag");
  auto flagGroup = flag->Owner().AddComponent<platform::engine::CanvasGroup>();
  flag->ActivityTarget = flagGroup;
  flag->Transparency = 0.4f;
  // Inverted, a true flag gives the transparent state: alpha 0.4 with interaction and raycasts
  // off. False brings back alpha 1 and both switches.
  flag->Invert = true;
  auto maybe = AddTextScreenBinding<NullableTransparencyBinding>("Maybe", "Maybe");
  auto maybeGroup = maybe->Owner().AddComponent<platform::engine::CanvasGroup>();
  maybe->ActivityTarget = maybeGroup;
  maybe->Transparency = 0.2f;
  // With this off only the alpha changes, so the group stays interactable even while it is
  // transparent.
  maybe->DisableInteractions = false;
  screen->SetActive(true);
  ViewModel().Flag.Set(true);
  RunFrame();
  EXPECT_FLOAT_EQ(flagGroup->Alpha, 0.4f);
  EXPECT_FALSE(flagGroup->Interactable);
  EXPECT_FALSE(flagGroup->BlocksRaycasts);
  EXPECT_FLOAT_EQ(maybeGroup->Alpha, 0.2f);
  EXPECT_TRUE(maybeGroup->Interactable);

  ViewModel().Flag.Set(false);
  // 0 is a value all the same: the binding asks whether the optional holds something, not whether
  // the number is non-zero, so the group turns opaque.
  ViewModel().Maybe.Set(0);
  RunFrame();
  EXPECT_FLOAT_EQ(flagGroup->Alpha, 1.0f);
  EXPECT_TRUE(flagGroup->Interactable);
  EXPECT_TRUE(flagGroup->BlocksRaycasts);
  EXPECT_FLOAT_EQ(maybeGroup->Alpha, 1.0f);
}

TEST_F(TextBindingsTest, AnIntegerTransparencyFailsOnAMissingGroupOrAnUnsupportedKind) {
  // No CanvasGroup is on the object and no target is set, so the first delivery fails.
  auto bare = AddTextScreenBinding<IntTransparencyBinding>("Bare", "Count");
  screen->SetActive(true);
  RunFrame();
  auto failure = QueueFailure();
  ASSERT_TRUE(failure);
  // Caught by hand because the message matters too: it names the binding and ends with the
  // object's name.
  try {
    std::rethrow_exception(failure->Exception);
  } catch (const base::NullReferenceException& e) {
    EXPECT_STREQ(e.what(), "IntTransparencyBinding: CanvasGroup is empty! Bare");
  } catch (...) {
    ADD_FAILURE() << "not a null reference";
  }

  auto group = bare->Owner().AddComponent<platform::engine::CanvasGroup>();
  bare->ActivityTarget = group;
  // The comparison is strict. With a reference of 2, a count of 2 does not pass and gets alpha
  // 0.5, while 3 passes and gets 1.
  bare->CompareTypes = CompareTypes::GreaterThanReference;
  bare->Reference = 2;
  bare->Transparency = 0.5f;
  ViewModel().Count.Set(2);
  RunFrame();
  EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
  ViewModel().Count.Set(3);
  RunFrame();
  EXPECT_FLOAT_EQ(group->Alpha, 1.0f);

  // This binding does not support the two-value comparison and throws before touching the group,
  // so the alpha of 1 left by the count of 3 remains.
  bare->CompareTypes = CompareTypes::BetweenTwoValues;
  // Removes the failure logged earlier in this test; otherwise QueueFailure could return that one
  // and hide a delivery that did not fail.
  logs.Clear();
  ViewModel().Count.Set(1);
  RunFrame();
  failure = QueueFailure();
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure->Exception), base::ArgumentOutOfRangeException);
  EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
}

TEST_F(TextBindingsTest, TheEllipsisCutsAtTheThresholdAndNeverInsideASurrogatePair) {
  struct EllipsisCase {
    std::string format;
    std::string value;
    std::string shown;
  };
  // The area is 100 wide, which is ten units. A text that reaches it is cut to seven units plus
  // three dots: "0123456789" becomes "0123456...". In the emoji case the pair takes units 6 and 7,
  // counted from 0, so a cut after seven units would split it; it moves back to six.
  const EllipsisCase cases[] = {
      {"{0}", "ab\ncd", "ab cd"},                         // fits: line breaks become blanks
      {"{0}", "0123456789", "0123456..."},                // exactly as wide counts as too wide
      {"{0}", "Hello\nWorld!!", "Hello W..."},            // ten units shown, three for the dots
      {"[{0}]", "abcdefghijkl", "[abcdef..."},            // the format is applied first
      {"{0}", "abcdef\xF0\x9F\x98\x80xyz", "abcdef..."},  // the cut moves off the pair's half
      {"{0}", "", ""},
  };
  auto binding = AddEllipsisBinding<StringToTextEllipsisBinding>("Cut", 100.0f);
  auto text = binding->TextReceiver.Get();
  screen->SetActive(true);
  // The format is set before the title because the new title is what makes the binding format
  // again. The closing empty value must also clear the text left by the case before it.
  for (const auto& c : cases) {
    binding->Format = c.format;
    ViewModel().Title.Set(c.value);
    RunFrame();
    EXPECT_EQ(text->GetText(), c.shown) << c.value;
  }
  EXPECT_FALSE(QueueFailure());
}

// Unlike the cutting binding, this one keeps the whole text and only switches a separate object on
// or off. The limits differ as well: ten units in a width of 100 leave the mark hidden here, while
// the other binding already cuts them.
TEST_F(TextBindingsTest, TheEllipsisMarkShowsOnlyForATextWiderThanTheThreshold) {
  auto binding = AddEllipsisBinding<TextEllipsisBinding>("Flagged", 100.0f);
  auto mark = GameObject::Create("Dots", *screen);
  binding->ellipsis = mark;
  binding->Format = "[{0}]";  // not used
  auto text = binding->TextReceiver.Get();
  screen->SetActive(true);
  ViewModel().Title.Set(std::string("0123456789"));
  RunFrame();
  EXPECT_EQ(text->GetText(), "0123456789");
  EXPECT_FALSE(mark->ActiveSelf());
  // Twelve units once the line break has become a blank, so 120 against 100 shows the mark.
  ViewModel().Title.Set(std::string("01234\n567890"));
  RunFrame();
  EXPECT_EQ(text->GetText(), "01234 567890");
  EXPECT_TRUE(mark->ActiveSelf());

  // Without a threshold the delivery throws before the text is replaced, so the previous title
  // stays and "x" never appears.
  binding->threshold = nullptr;
  ViewModel().Title.Set(std::string("x"));
  RunFrame();
  auto failure = QueueFailure();
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure->Exception), base::NullReferenceException);
  EXPECT_EQ(text->GetText(), "01234 567890");
}

TEST_F(TextBindingsTest, TheTimerCountsDownByFrameTimeAndRestartsAtEachNewValue) {
  auto timer = AddTextScreenBinding<TimerBinding>("Timer", "Seconds");
  auto text = timer->Owner().AddComponent<platform::engine::Text>();
  timer->TextReceiver = text;
  screen->SetActive(true);
  ViewModel().Seconds.Set(2.5);
  std::vector<std::string> shown;
  // From 2.5, each frame takes one second off and the rest is truncated: 1.5 shows as "1s" and 0.5
  // as "0s". The third frame passes zero but shows "0s", not a negative number, and the fourth
  // clears the text.
  for (int i = 0; i < 4; ++i) {
    RunFrame(1.0f);
    shown.push_back(text->GetText());
  }
  // The last frame's rest shows as 0, then the text empties.
  EXPECT_EQ(shown, (std::vector<std::string>{"1s", "0s", "0s", ""}));
  ViewModel().Seconds.Set(10.0);
  RunFrame(1.0f);
  EXPECT_EQ(text->GetText(), "9s");

  // Enabling again delivers the member once more, which restarts the count.
  screen->SetActive(false);
  screen->SetActive(true);
  // A count carried on from before would read "8s" here; "9s" means it began again from 10.
  RunFrame(1.0f);
  EXPECT_EQ(text->GetText(), "9s");

  // Unbinding ends the countdown, and the next frame empties the text instead of leaving the last
  // number standing.
  timer->Unbind();
  RunFrame(1.0f);
  EXPECT_EQ(text->GetText(), "");

  // The binding still runs in each frame without a receiver; two frames produce one warning.
  timer->TextReceiver = nullptr;
  RunFrame();
  RunFrame();
  EXPECT_EQ(ConsoleWith("TextReceiver is missing").size(), 1u);
}

TEST_F(TextBindingsTest, ScreenInteractionPushesOnAPressAndEveryTenPixelsOfDrag) {
  AddTextScreenBinding<OnScreenInteractionBinding>("Touch", "Touch");
  screen->SetActive(true);
  RunFrame();
  // Sets the fake input for one frame. Acquired is true only in the frame of the press, while
  // holding stays true for the whole drag.
  const auto frameWith = [this](bool acquired, bool holding, float x) {
    input->acquired = acquired;
    input->holding = holding;
    input->position = {x, 0.0f, 0.0f};
    RunFrame();
  };
  frameWith(true, true, 0.0f);  // the press
  frameWith(false, true, 9.0f);
  frameWith(false, true, 10.0f);  // ten from the start
  frameWith(false, true, 15.0f);  // the new start
  frameWith(false, true, 24.0f);
  frameWith(false, true, 25.0f);  // ten again
  frameWith(false, false, 0.0f);
  RunFrame();
  // One for the press at 0, one at 10 and one at 25. The moves to 9 and 24 are each nine pixels
  // from their start and push nothing, nor does the release.
  EXPECT_EQ(ViewModel().touches, 3);
}

TEST_F(TextBindingsTest, ScreenInteractionWithoutAnInputServiceWarnsOnce) {
  // Covers the fixture's input slot with an empty one for the length of this test.
  core::test::ScopedService<IInputService> none{nullptr};
  AddTextScreenBinding<OnScreenInteractionBinding>("Touch", "Touch");
  auto event = AddTextScreenBinding<AnimationEventBinding>("Event", "Touch");
  screen->SetActive(true);
  RunFrame();
  RunFrame();
  EXPECT_EQ(ConsoleWith("no input service").size(), 1u);
  // An animation event on the object calls the listed method by its name.
  platform::engine::ComponentRegistry::Shared().Register<AnimationEventBinding>();
  // The type is registered first so that the method can be found by its string name. The single
  // touch counted below also shows that the screen binding pushed nothing without its service.
  EXPECT_EQ(platform::engine::AnimationEvents::Fire(event->Owner(), "OnEvent"), 1);
  RunFrame();
  EXPECT_EQ(ViewModel().touches, 1);
}

}  // namespace
}  // namespace game
