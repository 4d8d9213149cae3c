/*
 * Checks how a progress bar turns values into a fraction between 0 and 1 and moves its shown
 * fraction towards that target. The fixture puts the bar and a recording view on one object with
 * animation switched off, so a set value shows at once; animation tests switch it on and advance
 * time by running frames of a given length. Value() is the target and DisplayValue() what is shown
 * at the moment, and the two differ while a run is under way.
 */
#include "game/views/common/bindings/progress_bar_pro.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/text.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;

// Records what the bar tells it.
class RecordingBarView final : public ProgressBarProView {
 public:
  void NewChangeStarted(float currentValue, float targetValue) override {
    started.push_back({currentValue, targetValue});
  }
  // Lets a test refuse updates, to find out which changes reach the view regardless.
  bool CanUpdateView(float /*currentValue*/, float /*targetValue*/) override { return canUpdate; }
  void UpdateView(float currentValue, float /*targetValue*/) override {
    shown.push_back(currentValue);
  }

  struct Change {
    float current;
    float target;
  };
  std::vector<Change> started;
  std::vector<float> shown;
  bool canUpdate = true;
  ENGINE_COMPONENT(RecordingBarView, ProgressBarProView);
};

class ProgressBarProTest : public platform::engine::test::EngineFixture {
 protected:
  void SetUp() override {
    object = host->CreateObject("Bar");
    bar = object->AddComponent<ProgressBarPro>();
    view = object->AddComponent<RecordingBarView>();
    // The bar tells the views in this list; having the component on the same object is not relied
    // on.
    bar->_views.emplace_back(view);
    bar->AnimateBar = false;
  }

  std::shared_ptr<GameObject> object;
  std::shared_ptr<ProgressBarPro> bar;
  std::shared_ptr<RecordingBarView> view;
};

TEST_F(ProgressBarProTest, TheFractionOfAValueAndMaximumIsClampedAndZeroForNoMaximum) {
  struct Case {
    float value;
    float max;
    float shown;
  };
  // 3 of 4 gives 0.75, 12 of 10 is cut to 1 and -2 of 4 to 0. A maximum of 0.0005 counts as none:
  // 5 divided by it would be cut to 1, but 0 is expected.
  for (const Case& c : {Case{5, 0, 0.0f}, Case{12, 10, 1.0f}, Case{3, 4, 0.75f},
                        Case{5, 0.0005f, 0.0f}, Case{-2, 4, 0.0f}}) {
    bar->SetValue(0.5f);  // a different starting target each time
    bar->SetValue(c.value, c.max);
    EXPECT_FLOAT_EQ(bar->Value(), c.shown) << c.value << " of " << c.max;
    EXPECT_FLOAT_EQ(bar->DisplayValue(), c.shown) << c.value << " of " << c.max;
  }
}

TEST_F(ProgressBarProTest, AnOutOfRangeFractionSetAtOnceShowsTheClampedValue) {
  bar->SetValue(1.5f);
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
  // Asserted, since back() on an empty vector is undefined.
  ASSERT_FALSE(view->shown.empty());
  EXPECT_FLOAT_EQ(view->shown.back(), 1.0f);
  EXPECT_FLOAT_EQ(bar->DisplayValue(), 1.0f);
}

TEST_F(ProgressBarProTest, AnImmediateSetForcesTheViewsAndTellsThemOfTheChangeFirst) {
  // An immediate change must be shown even by a view that says it cannot update.
  view->canUpdate = false;
  bar->SetValue(0.25f);
  ASSERT_EQ(view->started.size(), 1u);
  EXPECT_FLOAT_EQ(view->started[0].current, 0.0f);
  EXPECT_FLOAT_EQ(view->started[0].target, 0.25f);
  EXPECT_EQ(view->shown, std::vector<float>{0.25f});
}

TEST_F(ProgressBarProTest, SettingTheSameFractionTwiceAnimatesOnce) {
  bar->AnimateBar = true;
  bar->_animTime = 1.0f;
  bar->SetValue(0.5f);
  EXPECT_TRUE(bar->IsAnimating());
  RunFrame(0.5f);
  // In this mode _animTime is the length of the whole run: after half of 1 second the bar is
  // halfway from 0 to 0.5.
  EXPECT_NEAR(bar->DisplayValue(), 0.25f, 1e-6);
  bar->SetValue(0.5004f);  // within 0.001: no new run
  EXPECT_EQ(view->started.size(), 1u);
  RunFrame(0.5f);
  // The run ends at 0.5 and not at 0.5004, so the ignored call did not move the target either.
  EXPECT_FLOAT_EQ(bar->DisplayValue(), 0.5f);
  EXPECT_FALSE(bar->IsAnimating());
  RunFrame(0.5f);
  EXPECT_FLOAT_EQ(bar->DisplayValue(), 0.5f);
}

TEST_F(ProgressBarProTest, ChangeSpeedMovesTheShownFractionByTheAnimTimePerSecond) {
  bar->AnimateBar = true;
  bar->_animationType = AnimationType::ChangeSpeed;
  bar->_animTime = 0.5f;  // half the bar per second
  // From 0 to 1 at 0.5 per second takes 2 seconds, which is why one second shows 0.5.
  bar->SetValue(1.0f);
  RunFrame(1.0f);
  EXPECT_NEAR(bar->DisplayValue(), 0.5f, 1e-6);
  RunFrame(1.0f);
  EXPECT_FLOAT_EQ(bar->DisplayValue(), 1.0f);
  EXPECT_FALSE(bar->IsAnimating());
}

TEST_F(ProgressBarProTest, ABarOnAnInactiveObjectOrHiddenMidRunShowsItsTargetAtOnce) {
  bar->AnimateBar = true;
  bar->_animTime = 1.0f;
  object->SetActive(false);
  bar->SetValue(0.8f);
  EXPECT_FLOAT_EQ(bar->DisplayValue(), 0.8f);

  object->SetActive(true);
  bar->SetValue(0.2f);
  RunFrame(0.5f);
  // Halfway through the one-second run from 0.8 down to 0.2: 0.8 - 0.3 = 0.5.
  EXPECT_NEAR(bar->DisplayValue(), 0.5f, 1e-6);
  // Hiding the object ends the run and jumps to the target without waiting for a frame.
  object->SetActive(false);
  EXPECT_FLOAT_EQ(bar->DisplayValue(), 0.2f);
  EXPECT_FALSE(bar->IsAnimating());
}

TEST_F(ProgressBarProTest, TheImageFillAndValueTextViewsFollowTheShownFraction) {
  auto image = object->AddComponent<platform::engine::Image>();
  auto fill = object->AddComponent<BarViewSizeImageFill>();
  fill->Image = image;
  auto label = GameObject::Create("Label", *object);
  auto text = label->AddComponent<platform::engine::Text>();
  auto valueText = object->AddComponent<BarViewValueText>();
  valueText->Text = text;
  // Replaces the list, so the recording view no longer takes part.
  bar->_views = {fill, valueText};

  bar->SetValue(0.3f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
  EXPECT_EQ(text->GetText(), "30");
  // The text is the fraction times the maximum: 0.3 gives "30" with the default, and 0.3 * 250 =
  // 75. The new maximum rewrites the text without another SetValue.
  valueText->SetMaxValue(250);
  EXPECT_EQ(text->GetText(), "75");
}

}  // namespace
}  // namespace game
