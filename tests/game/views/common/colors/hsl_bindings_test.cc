/*
 * Binds view model properties to an HslController and checks the colour that reaches the image. A
 * value set on the view model travels through the properties queue when a frame runs, the binding
 * turns it into a preset or a state, and the controller applies it to the ImageWithHsl on the
 * marker. Binding failures don't reach the test as exceptions, so they are dug out of the captured
 * log.
 */
#include "game/views/common/colors/hsl_bindings.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/views/common/colors/hsl_controller.h"
#include "game/views/common/colors/image_flip.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector.h"
#include "support/log_capture.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using platform::engine::GameObject;
using platform::engine::Vector3;

class TintScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::IntProperty Preset;
  core::BoolProperty Usable;
  VIEW_MODEL(TintScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Preset), VM_FIELD(Usable))
};

// Rethrowing is the only way to read the message inside an exception_ptr. A missing log entry or
// one without an exception gives nullopt, which compares unequal to any expected text.
std::optional<std::string> TintFailureText(const std::optional<test_support::CapturedLog>& log) {
  if (!log || !log->Exception) return std::nullopt;
  try {
    std::rethrow_exception(log->Exception);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

class HslBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    // The screen stays inactive until a test has added its bindings and set their paths.
    screen->SetActive(false);
    screen->AddComponent<core::View<TintScreenViewModel>>();
    marker = GameObject::Create("Marker", *screen);
    image = marker->AddComponent<ImageWithHsl>();
    controller = marker->AddComponent<HslController>();
    // The hues differ per index, so the image's colour alone tells which preset was taken: 0 for
    // index 0, 90 for index 1, -90 for index 2.
    controller->Presets = {{0, 0, 0}, {90, 0, 0}, {-90, 0, 0}};
  }

  TintScreenViewModel& ViewModel() {
    // Casting to a reference throws on a wrong type instead of yielding null.
    return dynamic_cast<TintScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  std::optional<test_support::CapturedLog> QueueFailure() const {
    return logs.Find(LoggingLevel::Error, "Error in properties queue");
  }

  std::shared_ptr<GameObject> screen;
  std::shared_ptr<GameObject> marker;
  std::shared_ptr<ImageWithHsl> image;
  std::shared_ptr<HslController> controller;
};

TEST_F(HslBindingsTest, AnIndexSelectsThePresetWithTheFallbackAndFailsBeyondIt) {
  auto binding = marker->AddComponent<IntHslBinding>();  // takes the object's controller
  binding->Path.SetPath("Preset");
  binding->IndexOutOfRange = 2;
  screen->SetActive(true);
  struct PresetCase {
    int32_t index;
    float hue;
  };
  // With three presets, index 7 is out of range and falls back to preset 2, hue -90. Index 0 comes
  // last, leaving the preset that the failing case must not change.
  for (const auto& c : {PresetCase{1, 90}, PresetCase{7, -90}, PresetCase{0, 0}}) {
    ViewModel().Preset.Set(c.index);
    RunFrame();
    EXPECT_EQ(image->CurrentHsv(), (Vector3{c.hue, 0, 0})) << c.index;
  }
  EXPECT_FALSE(QueueFailure());

  // Now the fallback is out of range too: -1 is replaced by 5, and the error names 5 rather than
  // -1.
  binding->IndexOutOfRange = 5;
  ViewModel().Preset.Set(-1);
  RunFrame();
  EXPECT_EQ(TintFailureText(QueueFailure()), "IndexProperty is out of range! [value=5] [count=3]");
  EXPECT_EQ(controller->CurrentPresetIndex, 0);
}

TEST_F(HslBindingsTest, AFlagGreysOutOrPicksPresetsZeroAndOne) {
  auto state = GameObject::Create("State", *screen)->AddComponent<BoolActivityHslBinding>();
  state->Path.SetPath("Usable");
  // These bindings sit on objects of their own, so the marker's controller has to be handed to
  // them.
  state->Controller = controller;
  state->Invert = true;
  auto picker = GameObject::Create("Pick", *screen)->AddComponent<BoolHslBinding>();
  picker->Path.SetPath("Usable");
  picker->Controller = controller;
  screen->SetActive(true);
  ViewModel().Usable.Set(true);
  RunFrame();
  // Inverted: true greys out; preset 1 for true.
  EXPECT_EQ(controller->State, HsvControllerBase::ChangableState::Disabled);
  // Both bindings meet in one colour: 90 comes from preset 1, -100 from the disabled state.
  EXPECT_EQ(image->CurrentHsv(), (Vector3{90, -100, 0}));
  ViewModel().Usable.Set(false);
  RunFrame();
  EXPECT_EQ(image->CurrentHsv(), (Vector3{0, 0, 0}));
}

TEST_F(HslBindingsTest, AMultiBindingWithoutAControllerFailsWhenEnabled) {
  // The object has no controller and none is assigned, so the failure comes from enabling and not
  // from a property change.
  GameObject::Create("Bare", *screen)->AddComponent<IntHslBinding>()->Path.SetPath("Preset");
  screen->SetActive(true);
  EXPECT_EQ(TintFailureText(logs.Find(LoggingLevel::Error, "Binding error: OnEnabled()")),
            "HslController missing");
}

}  // namespace
}  // namespace game
