// A binding whose path names no member of its view model fails its bind, which the binding base
// logs as "Binding error: Bind()" with the argument error naming "obj", and shows nothing.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/views/common/bindings/click_bindings.h"
#include "game/views/common/bindings/input_bindings.h"
#include "game/views/common/bindings/progress_bar_pro.h"
#include "game/views/common/bindings/slider_bindings.h"
#include "game/views/common/tweens/material_tween_bindings.h"
#include "game/views/common/tweens/tween_size_binding.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/selectable.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;

// Has no member called "Missing". Its real members start at non-zero values, so a binding that
// applied just its resolvable path would leave a visible trace, such as a slider maximum of 4.
class MissingMemberViewModel final : public core::RootSimpleViewModel {
 public:
  core::DoubleProperty Value{3.0};
  core::DoubleProperty Max{4.0};
  core::IntProperty Count{3};
  VIEW_MODEL(MissingMemberViewModel, core::RootSimpleViewModel, VM_FIELD(Value), VM_FIELD(Max),
             VM_FIELD(Count))
};

class MissingMemberBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    // Each case activates the screen itself, once its binding has been given its paths.
    screen->SetActive(false);
    screen->AddComponent<core::View<MissingMemberViewModel>>();
  }

  // The "Binding error: Bind()" entries whose exception is the missing twin's argument error.
  int BindErrorsNamingTheTwin() const {
    // Counts log entries that pass each test in turn: error level, the bind message, an attached
    // exception, the argument-null type and the parameter name "obj". Bind errors with another
    // cause are not counted, so they make the expected count of one fail.
    int count = 0;
    for (const auto& log : logs.Logs()) {
      if (log.Level != logging::LoggingLevel::Error ||
          log.Message.find("Binding error: Bind()") == std::string::npos || !log.Exception) {
        continue;
      }
      try {
        // An exception_ptr gives access to its exception by rethrowing it; the null check above is
        // needed because rethrowing an empty one is undefined.
        std::rethrow_exception(log.Exception);
      } catch (const base::ArgumentNullException& e) {
        // The comparison adds 1 for "obj" and 0 for another parameter name.
        count += e.ParamName() == "obj";
      } catch (...) {
      }
    }
    return count;
  }

  std::shared_ptr<GameObject> screen;
};

TEST_F(MissingMemberBindingsTest, EachBindingOfAMissingMemberLogsItsBindErrorAndShowsNothing) {
  struct Case {
    const char* what;
    // Adds the binding to `object`, its paths naming "Missing" (and members that exist).
    std::function<void(GameObject& object)> add;
    // What the binding would have shown; false while it shows nothing.
    std::function<bool(GameObject& object)> shown = [](GameObject&) { return false; };
  };
  const Case cases[] = {
      {"a colour from an integer",
       [](GameObject& object) {
         auto binding = object.AddComponent<IntToColorBinding>();
         // The receiver is filled in, which leaves the path as the reason for the failure.
         binding->ColorReciever = object.AddComponent<platform::engine::Image>();
         binding->Path.SetPath("Missing");
       }},
      {"a slider's value",
       [](GameObject& object) {
         auto binding = object.AddComponent<SliderBinding>();
         binding->Slider = object.AddComponent<platform::engine::Slider>();
         binding->ValuePath.SetPath("Missing");
         // "Max" resolves to 4, but one unresolved path must stop the whole binding: the probe
         // fails the test if the slider's maximum has become 4.
         binding->MaxValuePath.SetPath("Max");
       },
       [](GameObject& object) {
         return object.GetComponent<platform::engine::Slider>()->MaxValue() == 4.0f;
       }},
      {"a slider's maximum",
       [](GameObject& object) {
         auto binding = object.AddComponent<SliderBinding>();
         binding->Slider = object.AddComponent<platform::engine::Slider>();
         // The reverse of the case before: the value 3 resolves and the maximum does not, so the
         // slider must still stand at 0 instead of showing 3.
         binding->ValuePath.SetPath("Value");
         binding->MaxValuePath.SetPath("Missing");
       },
       [](GameObject& object) {
         return object.GetComponent<platform::engine::Slider>()->Value() != 0.0f;
       }},
      {"an integer slider",
       [](GameObject& object) {
         auto binding = object.AddComponent<IntSliderBinding>();
         binding->Slider = object.AddComponent<platform::engine::Slider>();
         // Same split as for the double slider, with the integer member Count, whose 3 must not
         // reach the slider.
         binding->ValuePath.SetPath("Count");
         binding->MaxValuePath.SetPath("Missing");
       },
       [](GameObject& object) {
         return object.GetComponent<platform::engine::Slider>()->Value() != 0.0f;
       }},
      {"a circle slider",
       [](GameObject& object) {
         auto binding = object.AddComponent<CircleSliderBinding>();
         binding->Image = object.AddComponent<platform::engine::Image>();
         binding->ValuePath.SetPath("Missing");
       }},
      {"a progress bar",
       [](GameObject& object) {
         auto binding = object.AddComponent<ProgressBarBinding>();
         binding->Slider = object.AddComponent<ProgressBarPro>();
         binding->ValuePath.SetPath("Missing");
         // The existing maximum does not rescue the bar: the missing value path alone must produce
         // the bind error.
         binding->MaxValuePath.SetPath("Max");
       }},
      {"a bar's maximum",
       [](GameObject& object) {
         auto binding = object.AddComponent<BarMaxValueBinding>();
         binding->Path.SetPath("Missing");
       }},
      {"bit flags of material tweens",
       [](GameObject& object) {
         auto binding = object.AddComponent<BitFlagPropertyMaterialTweenBinding>();
         binding->Path.SetPath("Missing");
       }},
      {"a text input",
       [](GameObject& object) {
         auto binding = object.AddComponent<StringInputBinding>();
         // No input field is assigned here; the expected error is still the one about the path.
         binding->Path.SetPath("Missing");
       }},
      {"a size tween's flag",
       [](GameObject& object) {
         auto binding = object.AddComponent<TweenSizeBinding>();
         binding->Path.SetPath("Missing");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the entries of the case before, so that the count below belongs to this binding alone.
    logs.Clear();
    auto object = GameObject::Create(c.what, *screen);
    c.add(*object);
    // Activation comes after add, when the paths are set, and is what makes the new binding try to
    // bind.
    screen->SetActive(true);
    RunFrame();
    // Exactly one: a binding with two paths must not report its failure twice.
    EXPECT_EQ(BindErrorsNamingTheTwin(), 1);
    EXPECT_FALSE(c.shown(*object));
    screen->SetActive(false);
    // The object goes before the next case activates the screen again; a binding left behind could
    // log its own error there and spoil the count of one.
    platform::engine::Destroy(object);
    RunFrame();
  }
}

}  // namespace
}  // namespace game
