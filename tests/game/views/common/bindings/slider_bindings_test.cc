/*
 * Exercises the slider, ring and progress-bar bindings against live engine components under a
 * screen that owns a view model. A test builds the component and its binding while the screen is
 * inactive, names view-model members by path, then activates the screen and sets those members.
 * RunFrame carries values between the two sides, so nearly all expectations follow a frame. The
 * integer slider also pushes its moves back to the view model; the plain slider does not.
 */
#include "game/views/common/bindings/slider_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/view_models/common/slider_info.h"
#include "game/views/common/bindings/progress_bar_pro.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/selectable.h"
#include "platform/engine/text.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;

class SliderScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::DoubleProperty Value;
  core::DoubleProperty Max;
  int countPushes = 0;
  // The handler runs for a value that a binding pushes, not for a plain Set: after Set(2) and one
  // push of 3 the counter stands at 1. That makes countPushes a count of pushes alone.
  core::IntProperty Count{[this](const int32_t&, const int32_t&) { ++countPushes; }};
  core::IntProperty CountMax;
  core::Property<SliderInfo> Info;
  VIEW_MODEL(SliderScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Value), VM_FIELD(Max),
             VM_FIELD(Count), VM_FIELD(CountMax), VM_FIELD(Info))
};

class SliderBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    // Stays inactive until the test has filled in the bindings' targets and paths; SetActive(true)
    // then enables them fully configured.
    screen->SetActive(false);
    screen->AddComponent<core::View<SliderScreenViewModel>>();
  }

  // Called by the tests only after the screen is activated, since it dereferences the view's data
  // context and view model without a check. The reference cast throws std::bad_cast if the view
  // holds another type.
  SliderScreenViewModel& ViewModel() {
    return dynamic_cast<SliderScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  std::shared_ptr<GameObject> screen;
};

TEST_F(SliderBindingsTest, ASliderShowsTheValueAgainstItsMaximumAndPushesNothing) {
  auto object = GameObject::Create("Volume", *screen);
  auto slider = object->AddComponent<platform::engine::Slider>();
  auto binding = object->AddComponent<SliderBinding>();
  binding->Slider = slider;
  binding->ValuePath.SetPath("Value");
  binding->MaxValuePath.SetPath("Max");
  screen->SetActive(true);
  ViewModel().Max.Set(20);
  ViewModel().Value.Set(15);
  RunFrame();
  EXPECT_FLOAT_EQ(slider->MaxValue(), 20.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 15.0f);

  // The user's move to 4 stays in the slider: this binding goes one way, so the member keeps its
  // 15.
  slider->SetValue(4.0f);
  RunFrame();
  EXPECT_DOUBLE_EQ(ViewModel().Value.Value(), 15.0);
}

TEST_F(SliderBindingsTest, AnIntegerSliderPushesTheTruncatedMoveOnlyWhenItDiffers) {
  auto object = GameObject::Create("Amount", *screen);
  auto slider = object->AddComponent<platform::engine::Slider>();
  auto binding = object->AddComponent<IntSliderBinding>();
  binding->Slider = slider;
  binding->ValuePath.SetPath("Count");
  binding->MaxValuePath.SetPath("CountMax");
  binding->ResetOnDisable = true;
  screen->SetActive(true);
  ViewModel().CountMax.Set(10);
  ViewModel().Count.Set(2);
  RunFrame();
  EXPECT_FLOAT_EQ(slider->MaxValue(), 10.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 2.0f);

  // 3.9 is cut to 3, not rounded to 4. Because 3 differs from the member's 2 it is pushed, once.
  slider->SetValue(3.9f);
  RunFrame();
  EXPECT_EQ(ViewModel().Count.Value(), 3);
  EXPECT_EQ(ViewModel().countPushes, 1);
  slider->SetValue(3.2f);  // still 3: nothing more goes to the view model
  RunFrame();
  EXPECT_EQ(ViewModel().countPushes, 1);

  // With ResetOnDisable the slider returns to 0 inside this call, so no frame is run before the
  // check.
  object->SetActive(false);
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(SliderBindingsTest, ACircleSliderFillsRadiallyAndBlendsItsColourByTheCurrentValue) {
  auto object = GameObject::Create("Ring", *screen);
  auto image = object->AddComponent<platform::engine::Image>();
  auto binding = object->AddComponent<CircleSliderBinding>();
  binding->Image = image;
  binding->ValuePath.SetPath("Info");
  screen->SetActive(true);
  // The fill is the ratio 0.5 / 2 = 0.25, while the colour takes the current value 0.5 itself,
  // hence equal halves of red and green. A blend by the ratio would not give equal parts.
  ViewModel().Info.Set(SliderInfo(0.5, 2));
  RunFrame();
  EXPECT_EQ(image->Type, platform::engine::ImageType::Filled);
  EXPECT_EQ(image->Method, platform::engine::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
  EXPECT_EQ(image->GraphicColor, (platform::engine::Color{0.5f, 0.5f, 0.0f, 1.0f}));

  ViewModel().Info.Set(SliderInfo(3, 0));  // no maximum: an empty ring, not a division by 0
  RunFrame();
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
  EXPECT_EQ(image->GraphicColor, (platform::engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(SliderBindingsTest, AProgressBarBindingSetsTheBarAndTheMaximumReachesItsText) {
  auto object = GameObject::Create("Progress", *screen);
  auto bar = object->AddComponent<ProgressBarPro>();
  // Without the bar's own animation the new value is in place after a single frame, which the
  // checks below rely on.
  bar->AnimateBar = false;
  auto text = GameObject::Create("Label", *object)->AddComponent<platform::engine::Text>();
  auto valueText = object->AddComponent<BarViewValueText>();
  valueText->Text = text;
  // The label gets the bar's value as one of its views; the maximum reaches it separately, through
  // BarMaxValueBinding.
  bar->_views.emplace_back(valueText);
  auto binding = object->AddComponent<ProgressBarBinding>();
  binding->Slider = bar;
  binding->ValuePath.SetPath("Value");
  binding->MaxValuePath.SetPath("Max");
  auto maxBinding = object->AddComponent<BarMaxValueBinding>();
  maxBinding->BarValueText = valueText;
  maxBinding->Path.SetPath("Max");
  screen->SetActive(true);
  // The fraction shows where truncation applies: the bar divides by the full 40.9 and gets about
  // 0.2445, while the label works with 40, so 0.2445 * 40 = 9.78 is shown as 10.
  ViewModel().Max.Set(40.9);
  ViewModel().Value.Set(10);
  RunFrame();
  EXPECT_NEAR(bar->Value(), 10 / 40.9, 1e-6);
  EXPECT_EQ(text->GetText(), "10");  // a quarter of the truncated maximum of 40
}

TEST_F(SliderBindingsTest, ASelfAnimatedBarFillsByTimeFromEachEnabling) {
  auto object = GameObject::Create("Timer", *screen);
  auto bar = object->AddComponent<ProgressBarPro>();
  auto binding = object->AddComponent<ProgressBarBinding>();
  binding->Slider = bar;
  binding->SelfAnimated = true;
  binding->ValuePath.SetPath("Value");
  binding->MaxValuePath.SetPath("Max");
  screen->SetActive(true);
  // For a self-animated bar the maximum is the duration in seconds. Had the value of 2 been used
  // as well, the bar would be full at once and the check for less than 1 would fail.
  ViewModel().Max.Set(2);
  ViewModel().Value.Set(2);  // ignored: the bar follows time
  RunFrame(0.5f);
  EXPECT_FALSE(bar->AnimateBar);
  RunFrame(0.5f);
  RunFrame(0.5f);
  // Three frames of half a second make 1.5 of the 2 seconds, so the bar is past its middle but not
  // full.
  EXPECT_GT(bar->Value(), 0.5f);
  EXPECT_LT(bar->Value(), 1.0f);
  // Four more frames bring the time to 3.5 seconds, beyond the maximum; the bar stops at exactly
  // 1.
  for (int frame = 0; frame < 4; ++frame) RunFrame(0.5f);
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);

  // Disabling and enabling starts the time again. One frame later 0.5 of 2 seconds gives at most a
  // quarter, where a time that carried on would leave the bar full.
  object->SetActive(false);
  object->SetActive(true);
  RunFrame(0.5f);
  EXPECT_LT(bar->Value(), 0.5f);
}

TEST_F(SliderBindingsTest, ASelfAnimatedBindingWithoutItsBarWarnsOnce) {
  auto object = GameObject::Create("Orphan", *screen);
  auto binding = object->AddComponent<ProgressBarBinding>();
  // The bar is left unset on purpose. Each of the three frames finds it absent, yet the console
  // holds a single warning.
  binding->SelfAnimated = true;
  binding->ValuePath.SetPath("Value");
  binding->MaxValuePath.SetPath("Max");
  screen->SetActive(true);
  RunFrame();
  RunFrame();
  RunFrame();
  EXPECT_EQ(ConsoleWith("ProgressBarBinding: Slider is missing").size(), 1u);
}

}  // namespace
}  // namespace game
