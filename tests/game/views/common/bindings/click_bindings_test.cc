/*
 * Drives the click, double click, long press, trigger volume and colour bindings against a small
 * view model and checks what reaches its commands. The fixture builds the screen inactive; each
 * test adds and configures its bindings, then activates the screen and runs a frame so the paths
 * are bound before input is sent. A command's effect is checked after a further frame, because a
 * press is queued and pushed at the next dispatch. Frames move the clock for the click limit,
 * while the long press runs on a timer schedule that the test advances by hand.
 */
#include "game/views/common/bindings/click_bindings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/timers/custom_timer_factory.h"
#include "core/view_models/command.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/physics.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/renderer.h"
#include "platform/engine/transform.h"
#include "support/engine/pointer_script.h"
#include "support/manual_timer_schedule.h"
#include "support/scoped_service.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::PointerEvents;

// Both commands capture this and write into the plain fields above them, so the tests can read the
// effect of a binding without another property or view.
class ClickScreenViewModel final : public core::RootSimpleViewModel {
 public:
  int taps = 0;
  std::vector<int32_t> given;
  core::Command<> Tap{[this] { ++taps; }};
  core::Command<int32_t> Give{[this](const int32_t& value) { given.push_back(value); }};
  core::IntProperty Amount;
  core::IntProperty Flags;
  VIEW_MODEL(ClickScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Tap), VM_FIELD(Give),
             VM_FIELD(Amount), VM_FIELD(Flags))
};

class ClickBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The hand-driven factory takes the timer service slot before any binding is created, so long
    // presses count the time a test advances.
    _timerSlot.emplace(timerFactory);
    screen = GameObject::Create("Screen", *uiRoot);
    // Bindings are added while the screen is inactive, which lets their paths and options be set
    // before they wake.
    screen->SetActive(false);
    screen->AddComponent<core::View<ClickScreenViewModel>>();
  }

  // Tests call this once the screen has been activated. The cast is to a reference, so a view
  // model of another type throws std::bad_cast instead of giving null.
  ClickScreenViewModel& ViewModel() {
    return dynamic_cast<ClickScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  // Gives the binding a child object of its own, so one test can hold several and switch them off
  // separately through Owner().
  template <class TBinding>
  std::shared_ptr<TBinding> AddBinding(const std::string& name, const std::string& path) {
    auto binding = GameObject::Create(name, *screen)->AddComponent<TBinding>();
    binding->Path.SetPath(path);
    return binding;
  }

  // Runs frames of `step` seconds until `seconds` have passed.
  void RunFor(float seconds, float step = 0.1f) {
    // The small slack absorbs float rounding in the summed steps. For 0.2 seconds, t takes 0 and
    // 0.1 and stops at 0.2, giving two frames; a sum landing just under the limit would otherwise
    // add a third.
    for (float t = 0; t < seconds - 1e-4f; t += step) RunFrame(step);
  }

  // Must stay declared before timerFactory, whose initializer calls Schedule() on it; members are
  // initialized in declaration order.
  core::test::ManualTimerSchedule timers;
  std::shared_ptr<core::CustomTimerFactory> timerFactory =
      std::make_shared<core::CustomTimerFactory>(timers.Schedule());
  std::shared_ptr<GameObject> screen;

 private:
  // Optional because it is filled in SetUp, after the base fixture is ready. As the last member it
  // is destroyed first, while the factory it was given still exists.
  std::optional<core::test::ScopedService<core::ITimerFactory>> _timerSlot;
};

TEST_F(ClickBindingsTest, ALimitedClickInvokesAtMostOncePerInterval) {
  for (bool limit : {true, false}) {
    auto binding = AddBinding<OnClickBinding>(limit ? "Limited" : "Free", "Tap");
    binding->LimitClickFrequency = limit;
    screen->SetActive(true);
    RunFrame();
    // Taps are compared as a difference, so the second pass does not depend on what the first one
    // left in the counter.
    const int before = ViewModel().taps;
    PointerEvents::Click(binding->Owner());  // at 0
    RunFor(0.2f);
    PointerEvents::Click(binding->Owner());  // at 0.2
    RunFor(0.4f);
    PointerEvents::Click(binding->Owner());  // at 0.6
    RunFrame();
    // With the limit on, the clicks at 0 and 0.6 count and the one at 0.2 is dropped, which gives
    // 2. Without it all 3 count.
    EXPECT_EQ(ViewModel().taps - before, limit ? 2 : 3) << limit;
    screen->SetActive(false);
    // Keeps this pass's binding out of the next one, which activates the same screen again.
    binding->Owner().SetActive(false);
  }
}

TEST_F(ClickBindingsTest, AScriptedClickReachesTheCommandThroughTheHitTest) {
  screen->AddComponent<platform::engine::Canvas>();
  auto receiver = screen->AddComponent<platform::engine::UiInputReceiver>();
  auto binding = AddBinding<OnClickBinding>("Button", "Tap");
  // The rectangle reaches 20 to each side of its centre and 10 up and down, so the point (10, 5)
  // hits it and (30, 5) misses.
  binding->Owner().AddComponent<platform::engine::RectTransform>()->SetSizeDelta({40, 20});
  binding->Owner().AddComponent<platform::engine::Image>();
  screen->SetActive(true);
  RunFrame();
  platform::engine::test::PointerScript pointer;

  EXPECT_TRUE(pointer.Click({10, 5}));
  EXPECT_EQ(ViewModel().taps, 0);  // pushed at the next dispatch
  RunFrame();
  EXPECT_EQ(ViewModel().taps, 1);

  EXPECT_FALSE(pointer.Click({30, 5}));  // beside the button
  receiver->SetEnabled(false);           // the canvas takes no input
  EXPECT_FALSE(pointer.Click({10, 5}));
  receiver->SetEnabled(true);
  binding->Owner().AddComponent<platform::engine::CanvasGroup>()->BlocksRaycasts = false;
  EXPECT_FALSE(pointer.Click({10, 5}));
  // The extra frame would dispatch a queued press, so an unchanged count shows that the three
  // missed clicks left nothing behind.
  RunFrame();
  EXPECT_EQ(ViewModel().taps, 1);
}

TEST_F(ClickBindingsTest, ADoubleClickNeedsAPreviousClickWithinItsWindow) {
  struct Case {
    std::vector<float> clicks;
    int taps;
  };
  // A gap of 0.2 fires and one of 0.4 does not. Three clicks 0.2 apart give 2, because the middle
  // click both ends one pair and starts the next. A lone click at 0.1 gives 0, so the initial
  // state does not pass for an earlier click at time zero.
  for (const Case& c : {Case{{1.0f, 1.2f}, 1}, Case{{1.0f, 1.4f}, 0}, Case{{1.0f, 1.2f, 1.4f}, 2},
                        Case{{0.1f}, 0}}) {
    auto binding = AddBinding<OnDoubleClickBinding>("Double", "Tap");
    screen->SetActive(true);
    RunFrame();
    const int before = ViewModel().taps;
    for (float time : c.clicks) {
      // The handler is called directly with an event time, so the window is measured between these
      // times and not between frames.
      binding->OnPointerClick({time});
      RunFrame();  // a frame's presses of one command are one input
    }
    EXPECT_EQ(ViewModel().taps - before, c.taps)
        << c.clicks.size() << " clicks to " << c.clicks.back();
    binding->Owner().SetActive(false);
    screen->SetActive(false);
  }
}

TEST_F(ClickBindingsTest, ALongPressFiresOnceHeldAndNothingWhenReleasedEarly) {
  auto binding = AddBinding<OnLongTouchBinding>("Hold", "Tap");
  screen->SetActive(true);
  RunFrame();
  PointerEvents::Press(binding->Owner(), {});
  timers.Advance(std::chrono::milliseconds(500));
  PointerEvents::Release(binding->Owner(), {});
  timers.Advance(std::chrono::seconds(1));
  RunFrame();
  EXPECT_EQ(ViewModel().taps, 0);

  PointerEvents::Press(binding->Owner(), {});
  // The timer fires while the pointer is still down, so the tap arrives without a release. Neither
  // the release nor the two seconds after it add another.
  timers.Advance(std::chrono::milliseconds(1000));
  RunFrame();
  EXPECT_EQ(ViewModel().taps, 1);
  PointerEvents::Release(binding->Owner(), {});
  timers.Advance(std::chrono::seconds(2));
  RunFrame();
  EXPECT_EQ(ViewModel().taps, 1);

  // A second press replaces the first one's timer.
  PointerEvents::Press(binding->Owner(), {});
  timers.Advance(std::chrono::milliseconds(500));
  PointerEvents::Press(binding->Owner(), {});
  timers.Advance(std::chrono::milliseconds(500));  // the first press would have fired by now
  RunFrame();
  EXPECT_EQ(ViewModel().taps, 1);
  // With presses at 0 and 500 ms, the count is still 1 at 1000 ms and becomes 2 at 1500 ms, when
  // the second press has been held for its full 1000 ms.
  timers.Advance(std::chrono::milliseconds(500));
  RunFrame();
  EXPECT_EQ(ViewModel().taps, 2);
}

TEST_F(ClickBindingsTest, TriggerVolumesInvokeForTheNamedTypeOnTheirEnabledDirections) {
  auto binding = AddBinding<TriggerCommandBinding>("Gate", "Tap");
  // The name is matched against the components of the object that enters: hero carries an Image,
  // rock just a collider.
  binding->TriggeredType = "Image";
  binding->OnExit = false;
  screen->SetActive(true);
  RunFrame();
  auto hero = host->CreateObject("Hero")->AddComponent<platform::engine::Collider>();
  hero->Owner().AddComponent<platform::engine::Image>();
  auto rock = host->CreateObject("Rock")->AddComponent<platform::engine::Collider>();
  platform::engine::Physics::TriggerEnter(binding->Owner(), *rock);  // not the named type
  platform::engine::Physics::TriggerEnter(binding->Owner(), *hero);
  platform::engine::Physics::TriggerExit(binding->Owner(), *hero);
  RunFrame();
  EXPECT_EQ(ViewModel().taps, 1);
  binding->SetEnabled(false);  // no enabled check
  platform::engine::Physics::TriggerEnter(binding->Owner(), *hero);
  RunFrame();
  EXPECT_EQ(ViewModel().taps, 2);
}

TEST_F(ClickBindingsTest, AColourIsPackedAsArgbBytesAndUnpackedBack) {
  struct Case {
    float r, g, b, a;
    uint32_t packed;
  };
  // Components up to 1 are scaled by 255 and rounded: 0.5 gives 127.5, packed as 0x80, while
  // 0.0019 and 0.00196 stay under a half and give 0. Components above 1 are taken as byte values,
  // cut to an integer and then to the low eight bits: 1.5 gives 1, and 300, which is 0x12C, gives
  // 0x2C.
  for (const Case& c :
       {Case{1, 0, 0.5f, 1, 0xFFFF0080u}, Case{0, 0, 0, 0, 0u},
        Case{300, 2, 1.5f, 0.0019f, 0x002C0201u}, Case{0.00196f, 0, 0, 1, 0xFF000000u}}) {
    EXPECT_EQ(static_cast<uint32_t>(OnColorChangeCommandBinding::PackColor(c.r, c.g, c.b, c.a)),
              c.packed)
        << c.r << " " << c.g << " " << c.b << " " << c.a;
  }
  // A NaN component packs as 0 and leaves the other bytes alone.
  EXPECT_EQ(static_cast<uint32_t>(OnColorChangeCommandBinding::PackColor(std::nanf(""), 0, 0, 1)),
            0xFF000000u);
  // Packing loses precision, so the 0.5 from above comes back as 128 / 255.
  EXPECT_EQ(IntToColorBinding::UnpackColor(static_cast<int32_t>(0xFFFF0080u)),
            (platform::engine::Color{1, 0, 128 / 255.0f, 1}));

  auto pickerObject = GameObject::Create("Picker", *screen);
  auto picker = pickerObject->AddComponent<ColorPicker>();
  auto binding = AddBinding<OnColorChangeCommandBinding>("Colour", "Give");
  binding->Picker = picker;
  auto tint = AddBinding<IntToColorBinding>("Tint", "Amount");
  auto image = tint->Owner().AddComponent<platform::engine::Image>();
  tint->ColorReciever = image;
  screen->SetActive(true);
  RunFrame();
  picker->Pick(1, 0, 0.5f, 1);
  RunFrame();
  ASSERT_EQ(ViewModel().given.size(), 1u);
  // The packed value goes back in through the property that the tint binding reads, which closes
  // the round trip from picker to image.
  ViewModel().Amount.Set(ViewModel().given[0]);
  RunFrame();
  EXPECT_EQ(image->GraphicColor, (platform::engine::Color{1, 0, 128 / 255.0f, 1}));
  // A disabled colour binding ignores the picker, unlike the trigger binding, which still invokes
  // when disabled.
  binding->SetEnabled(false);
  picker->Pick(0, 0, 0, 0);
  RunFrame();
  EXPECT_EQ(ViewModel().given.size(), 1u);
}

TEST_F(ClickBindingsTest, AClickPushesTheCurrentPropertyValueAsTheCommandArgument) {
  auto object = GameObject::Create("Buy", *screen);
  auto binding = object->AddComponent<IntPropertyOnClickBinding>();
  binding->Path.SetPath("Give");
  binding->PropertyPath.SetPath("Amount");
  screen->SetActive(true);
  // The value is set after activation, so the 7 that arrives shows that the click reads the
  // property's current value.
  ViewModel().Amount.Set(7);
  RunFrame();
  PointerEvents::Click(*object);
  RunFrame();
  EXPECT_EQ(ViewModel().given, std::vector<int32_t>{7});
}

}  // namespace
}  // namespace game
