/*
 * Covers the placement of a tooltip's body for each screen quarter and the way tooltip bindings
 * open and close windows. The first fixture configures a single body directly. The second runs a
 * real tooltip service over test layers: a value set on the screen's view model reaches a binding,
 * a pointer event or flag makes it open a window, and frames carry the opening, placing and
 * closing forward. Long touches use a hand-driven timer, while a tooltip's life time passes with
 * frames, so the two clocks are advanced separately.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "core/models/timers/custom_timer_factory.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/path_builder.h"
#include "core/views/services/tooltip_service.h"
#include "core/views/view.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/description_tooltip_view_model.h"
#include "game/view_models/common/reward_chest_tooltip_data.h"
#include "game/view_models/common/reward_chest_tooltip_navigation.h"
#include "game/views/common/colors/image_flip.h"
#include "game/views/common/tooltips/tooltip_bindings.h"
#include "game/views/common/tooltips/tooltip_window.h"
#include "game/views/common/view_components.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout_group.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/resource_folder.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"
#include "support/engine/template_builder.h"
#include "support/manual_timer_schedule.h"
#include "support/scoped_service.h"
#include "support/shipped_resources.h"
#include "support/view_models/item_cell_services.h"
#include "support/views/window_services_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::PointerEvents;
using platform::engine::RectOffset;
using platform::engine::RectTransform;
using platform::engine::Vector2;

class TooltipBodyTest : public platform::engine::test::EngineFixture {
 protected:
  void SetUp() override {
    auto object = host->CreateObject("Body");
    rect = object->AddComponent<RectTransform>();
    body = object->AddComponent<TooltipBody>();
    // The fractional width shows the rounding: room for the arrow adds 20, not 20.7 or 21, to one
    // side's padding.
    body->ArrowSize = {20.7f, 10};
    body->Background = object->AddComponent<ImageFlip>();
    body->LayoutGroup = object->AddComponent<platform::engine::VerticalLayoutGroup>();
    body->DefaultPadding = {5, 6, 7, 8};
    body->RectTransform = rect;
  }
  std::shared_ptr<RectTransform> rect;
  std::shared_ptr<TooltipBody> body;
};

TEST_F(TooltipBodyTest, EachQuarterHasItsFlipAnchorsAndArrowSide) {
  struct Case {
    TooltipScreenArea area;
    FlipType flip;
    // One corner serves as both anchors and the pivot, so the body hangs from the corner of its
    // own quarter.
    Vector2 anchor;
    float anchoredY;
    RectOffset padding;
  };
  // The arrow's room goes on the left in left quarters, 5 + 20 = 25, and on the right in right
  // quarters, 6 + 20 = 26. The upper right quarter is the unflipped picture.
  const Case cases[] = {
      {TooltipScreenArea::TopLeft, FlipType::Horizontal, {0, 1}, 5, {25, 6, 7, 8}},
      {TooltipScreenArea::TopRight, FlipType::None, {1, 1}, 5, {5, 26, 7, 8}},
      {TooltipScreenArea::BottomLeft, FlipType::Both, {0, 0}, -5, {25, 6, 7, 8}},
      {TooltipScreenArea::BottomRight, FlipType::Vertical, {1, 0}, -5, {5, 26, 7, 8}},
  };
  for (const Case& c : cases) {
    body->Configure(c.area);
    const auto quarter = static_cast<int>(c.area);
    EXPECT_EQ(body->Background.Get()->GetFlip(), c.flip) << quarter;
    EXPECT_EQ(rect->AnchorMin(), c.anchor) << quarter;
    EXPECT_EQ(rect->AnchorMax(), c.anchor) << quarter;
    EXPECT_EQ(rect->Pivot(), c.anchor) << quarter;
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{0, c.anchoredY})) << quarter;
    // Padding must start from the default on every call. After the first row the left side is 25,
    // yet the second row expects 5 again.
    EXPECT_EQ(body->LayoutGroup.Get()->Padding, c.padding) << quarter;
  }
  EXPECT_EQ(body->DefaultPadding, (RectOffset{5, 6, 7, 8}));
  // A single side or zero is not a quarter, so Configure throws instead of choosing a corner.
  for (auto other :
       {TooltipScreenArea::Top, TooltipScreenArea::Left, static_cast<TooltipScreenArea>(0)}) {
    EXPECT_THROW(body->Configure(other), base::ArgumentOutOfRangeException);
  }
}

class TooltipScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::Property<DescriptionTooltipData> Info;
  core::BoolProperty Flag;
  core::Property<RewardChestTooltipData> Chest;
  VIEW_MODEL(TooltipScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Info), VM_FIELD(Flag),
             VM_FIELD(Chest))
};

// The tooltip service over the test layers on an 800 × 600 screen with an orthographic UI camera
// that maps one unit to one pixel, the description tooltip's template registered by code, and an
// icon 40 × 40 whose binding reads Info.
class TooltipWindowsTest : public core::test::WindowServicesFixture {
 protected:
  void SetUp() override {
    WindowServicesFixture::SetUp();
    RegisterViewComponents(platform::engine::ComponentRegistry::Shared());
    platform::engine::Screen::SetSize(800, 600);
    auto camera = testLayers.uiCamera;
    camera->Orthographic = true;
    // Orthographic size is half the visible height, so 300 matches the 600 pixel screen. With the
    // camera at (400, 300), world (0, 0) falls on the lower left corner and positions read as
    // pixels.
    camera->OrthographicSize = 300;
    camera->GetTransform().SetPosition({400, 300, -10});
    RegisterDescriptionTooltip();
    // The builder's prefix and the window's name must add up to the path used by RegisterAt,
    // Prefabs/Tooltips/DescriptionTooltip.
    tooltips = std::make_shared<core::TooltipService>(
        std::make_shared<core::WindowsPathBuilder>("Prefabs/Tooltips/"));
    _tooltipsSlot.emplace(tooltips);
    tooltips->Initialize();
    _timerSlot.emplace(timerFactory);

    screen = GameObject::Create("Screen", *uiRoot);
    // Kept inactive until a test shows it, so the bindings have their paths and targets before the
    // screen comes alive.
    screen->SetActive(false);
    screen->AddComponent<core::View<TooltipScreenViewModel>>();
    icon = GameObject::Create("Icon", *screen);
    iconRect = icon->AddComponent<RectTransform>();
    iconRect->SetSizeDelta({40, 40});
    // Right of 400 and above 300, so the default icon lies in the upper right quarter.
    iconRect->SetPosition({600, 450, 0});
    binding = icon->AddComponent<DescriptionTooltipBinding>();
    binding->Path.SetPath("Info");
    binding->TooltipTarget = iconRect;
  }

  // The service's end, as the application's shutdown runs it: its windows hold it through their
  // pulled fields while it holds them.
  void TearDown() override {
    // Waits for the service to finish while the base fixture and both slots still stand; the slots
    // are emptied last.
    tooltips->Uninitialize().Wait();
    WindowServicesFixture::TearDown();
    _timerSlot.reset();
    _tooltipsSlot.reset();
  }

  static void RegisterDescriptionTooltip() {
    using platform::engine::test::TemplateBuilder;
    TemplateBuilder("DescriptionTooltip")
        .With<RectTransform>()
        .Child(TemplateBuilder("TargetPoint").Active(false).With<RectTransform>())
        .Child(TemplateBuilder("Body")
                   .With<RectTransform>()
                   .With<ImageFlip>()
                   .With<platform::engine::VerticalLayoutGroup>()
                   .With<TooltipBody>([](TooltipBody& body) {
                     body.ArrowSize = {12, 8};
                     body.DefaultPadding = {4, 4, 4, 4};
                   }))
        .Then([](GameObject& root) {
          // The window is wired after the children exist. Child 0 is TargetPoint and child 1 is
          // Body, so changing the order of the Child calls breaks these lookups.
          auto window = root.AddComponent<DescriptionTooltip>();
          window->TargetPoint = root.GetChild(0)->GetComponent<RectTransform>();
          auto body = root.GetChild(1)->GetComponent<TooltipBody>();
          body->Background = root.GetChild(1)->GetComponent<ImageFlip>();
          body->LayoutGroup = root.GetChild(1)->GetComponent<platform::engine::LayoutGroup>();
          body->RectTransform = root.GetChild(1)->GetComponent<RectTransform>();
          window->TooltipBody = body;
        })
        .RegisterAt("Prefabs/Tooltips/DescriptionTooltip");
  }

  TooltipScreenViewModel& Model() const {
    // The reference cast throws std::bad_cast on a different view model. Callers activate the
    // screen first and fetch the model afterwards.
    return dynamic_cast<TooltipScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  void Show() {
    screen->SetActive(true);
    Model().Info.Set(DescriptionTooltipData("Axe", "Cuts wood"));
    RunFrame();
  }

  std::shared_ptr<GameObject> Window() const {
    // Destroyed children are skipped, and null means that no such window exists. An inactive
    // window is still returned, which is why Shown also tests ActiveSelf.
    for (const auto& child : testLayers.roots.at(core::LayerId::Tooltips)->Children()) {
      if (child->Name() == "DescriptionTooltip" && !child->IsDestroyed()) return child;
    }
    return nullptr;
  }
  bool Shown() const {
    auto window = Window();
    return window && window->ActiveSelf() && tooltips->Current() != nullptr;
  }

  std::shared_ptr<core::TooltipService> tooltips;
  core::test::ManualTimerSchedule timers;
  std::shared_ptr<core::CustomTimerFactory> timerFactory =
      std::make_shared<core::CustomTimerFactory>(timers.Schedule());
  std::shared_ptr<GameObject> screen;
  std::shared_ptr<GameObject> icon;
  std::shared_ptr<RectTransform> iconRect;
  std::shared_ptr<DescriptionTooltipBinding> binding;

 private:
  // The tooltip's item icon and parameter list pull these.
  test::ItemCellServices _cellServices;
  // Optional so that SetUp can fill the slot after creating the service and TearDown can empty it
  // once the windows have ended.
  std::optional<core::test::ScopedService<core::ITooltipService>> _tooltipsSlot;
  std::optional<core::test::ScopedService<core::ITimerFactory>> _timerSlot;
};

TEST_F(TooltipWindowsTest, AClickOpensTheTooltipBesideTheIconAndItClosesAfterItsLifeTime) {
  Show();
  ASSERT_TRUE(PointerEvents::Click(*icon));
  RunFrame();
  ASSERT_TRUE(Shown());
  auto window = Window()->GetComponent<DescriptionTooltip>();
  auto* model = dynamic_cast<DescriptionTooltipViewModel*>(window->DataContext()->ViewModel());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Header.Value(), "Axe");

  auto body = window->TooltipBody.Get();
  EXPECT_EQ(body->RectTransform.Get()->Pivot(), (Vector2{1, 1}));  // the upper right quarter
  EXPECT_EQ(body->Background.Get()->GetFlip(), FlipType::None);
  // 4 + 12 = 16 on the right, the default padding plus the arrow's width.
  EXPECT_EQ(body->LayoutGroup.Get()->Padding, (RectOffset{4, 16, 4, 4}));
  EXPECT_TRUE(body->Owner().ActiveSelf());  // shown at the end of the opening frame
  // The offset of -20 expected below is half of the icon's width of 40, towards the middle of the
  // screen.
  const auto point = window->TargetPoint.Get();
  EXPECT_TRUE(point->Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(point->Position().x, 600.0f);
  EXPECT_FLOAT_EQ(point->Position().y, 450.0f);
  // Hung from the icon's left edge, which faces the middle; inside the view, so not vertically.
  EXPECT_EQ(point->AnchoredPosition(), (Vector2{-20, 0}));

  for (int frame = 0; frame < 9; ++frame) RunFrame(0.5f);
  EXPECT_TRUE(Shown());  // 4.5 s of frames while shown
  // These two bring the total to 5.5 s, by which the default life time must have run out and the
  // closing must have taken effect.
  RunFrame(0.5f);
  RunFrame(0.5f);
  EXPECT_FALSE(Shown());
}

TEST_F(TooltipWindowsTest, AnIconInTheLowerLeftFlipsBothWaysAndItsDisappearanceClosesTheTooltip) {
  iconRect->SetPosition({100, 100, 0});
  binding->TooltipLifeTime = 0;  // no closing by itself
  Show();
  PointerEvents::Click(*icon);
  RunFrame();
  ASSERT_TRUE(Shown());
  auto body = Window()->GetComponent<DescriptionTooltip>()->TooltipBody.Get();
  EXPECT_EQ(body->Background.Get()->GetFlip(), FlipType::Both);
  EXPECT_EQ(body->RectTransform.Get()->AnchorMin(), (Vector2{0, 0}));
  for (int frame = 0; frame < 20; ++frame) RunFrame(0.5f);
  EXPECT_TRUE(Shown());

  // The icon going away must close the tooltip even with no life time, here by deactivation and
  // later by destruction.
  icon->SetActive(false);
  RunFrame();
  RunFrame();
  EXPECT_FALSE(Shown());

  icon->SetActive(true);
  PointerEvents::Click(*icon);
  RunFrame();
  ASSERT_TRUE(Shown());
  // The pointer comes from the first showing, so the check relies on the closed window being kept
  // and used again.
  EXPECT_TRUE(body->Owner().ActiveSelf());  // later showings place the body at once
  platform::engine::DestroyImmediate(*icon);
  RunFrame();
  RunFrame();
  EXPECT_FALSE(Shown());
}

TEST_F(TooltipWindowsTest, AnIconAboveTheViewHangsTheTooltipFromItsBottomEdge) {
  // The centre lies above the 600 pixel view, so half the icon's height is taken off too: -20
  // across as before and -20 down to its lower edge.
  iconRect->SetPosition({700, 620, 0});
  Show();
  PointerEvents::Click(*icon);
  RunFrame();
  ASSERT_TRUE(Shown());
  const auto point = Window()->GetComponent<DescriptionTooltip>()->TargetPoint.Get();
  EXPECT_EQ(point->AnchoredPosition(), (Vector2{-20, -20}));
}

TEST_F(TooltipWindowsTest, TheShippedRewardChestTooltipOpensForItsBinding) {
  // The folder is shared state, so it is put back before the first ASSERT; a failed ASSERT leaves
  // the test at once and would skip a later restore.
  const auto folder = platform::engine::ResourceFolder::Get();
  platform::engine::ResourceFolder::Set(test_support::ShippedResourcesDir());
  auto chest = GameObject::Create("Chest", *screen);
  auto chestRect = chest->AddComponent<RectTransform>();
  chestRect->SetSizeDelta({40, 40});
  chestRect->SetPosition({100, 500, 0});
  auto chestBinding = chest->AddComponent<RewardChestTooltipBinding>();
  chestBinding->Path.SetPath("Chest");
  chestBinding->TooltipTarget = chestRect;
  screen->SetActive(true);
  Model().Chest.Set(RewardChestTooltipData(static_cast<RewardChestTypeId>(2)));
  RunFrame();
  PointerEvents::Click(*chest);
  RunFrame();
  std::shared_ptr<RewardChestTooltip> window;
  for (const auto& child : testLayers.roots.at(core::LayerId::Tooltips)->Children()) {
    if (child->Name() == "RewardChestTooltip") window = child->GetComponent<RewardChestTooltip>();
  }
  platform::engine::ResourceFolder::Set(folder);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Owner().ActiveSelf());
  auto current = tooltips->Current();
  ASSERT_NE(current, nullptr);
  auto navigation = std::dynamic_pointer_cast<RewardChestTooltipNavigation>(current->Navigation());
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->Data().RewardChestTypeId, static_cast<RewardChestTypeId>(2));
  auto body = window->TooltipBody.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Background.Get()->GetFlip(), FlipType::Horizontal);  // the upper left quarter
  // The left side holds the arrow's room. These numbers come from the shipped resource, not from
  // this test, so a change to that resource can change them.
  EXPECT_EQ(body->LayoutGroup.Get()->Padding, (RectOffset{36, 12, 10, 10}));
  // In the left half the point moves the other way, half the width to the right, again towards the
  // middle.
  EXPECT_EQ(window->TargetPoint.Get()->AnchoredPosition(), (Vector2{20, 0}));
}

TEST_F(TooltipWindowsTest, ALongTouchOpensOnlyWhenHeldPastItsDelay) {
  binding->Action = PointerAction::LongTouch;
  Show();
  PointerEvents::Click(*icon);  // a click does nothing for a long touch
  PointerEvents::Press(*icon, {});
  // 300 ms is short of the delay and 500 ms, used below, is enough. Release must cancel the wait,
  // so the extra second opens nothing.
  timers.Advance(std::chrono::milliseconds(300));
  PointerEvents::Release(*icon, {});
  timers.Advance(std::chrono::seconds(1));
  RunFrame();
  RunFrame();
  EXPECT_FALSE(Shown());

  PointerEvents::Press(*icon, {});
  timers.Advance(std::chrono::milliseconds(300));
  // A drag cancels the pending touch in the same way, although this press is not released.
  PointerEvents::BeginDrag(*icon, {});
  timers.Advance(std::chrono::seconds(1));
  RunFrame();
  EXPECT_FALSE(Shown());

  PointerEvents::Press(*icon, {});
  timers.Advance(std::chrono::milliseconds(500));
  RunFrame();
  RunFrame();
  ASSERT_TRUE(Shown());
  // The pointer stays pressed for two more seconds; the same current entry shows that the touch
  // opened one tooltip.
  const auto first = tooltips->Current();
  timers.Advance(std::chrono::seconds(2));
  RunFrame();
  EXPECT_EQ(tooltips->Current(), first);  // once
}

TEST_F(TooltipWindowsTest, ATouchWhoseBindingIsGoneOpensNothing) {
  binding->Action = PointerAction::LongTouch;
  Show();
  PointerEvents::Press(*icon, {});
  // Destroyed while the touch is still pending, so the delay ends with no binding left to act for.
  platform::engine::DestroyImmediate(*binding);
  timers.Advance(std::chrono::milliseconds(500));
  RunFrame();
  RunFrame();
  EXPECT_FALSE(Shown());
}

TEST_F(TooltipWindowsTest, ABooleanBindingOpensWhenTheFlagIsDeliveredAsNotInvert) {
  // Removed so that only the flag binding, which uses the same icon as target, can open a tooltip.
  platform::engine::DestroyImmediate(*binding);
  auto flagBinding = GameObject::Create("Flagged", *screen)
                         ->AddComponent<DescriptionTooltipBoolAcitivityBinding>();
  flagBinding->Path.SetPath("Info");
  flagBinding->ActivityPath.SetPath("Flag");
  flagBinding->TooltipTarget = iconRect;
  flagBinding->Invert = true;
  Show();  // the delivery after binding: false, so it opens
  RunFrame();
  ASSERT_TRUE(Shown());
  const auto first = tooltips->Current();
  // Under Invert, true is the value that does not open, yet it does not close the tooltip already
  // shown either.
  Model().Flag.Set(true);
  RunFrame();
  RunFrame();
  EXPECT_EQ(tooltips->Current(), first);

  tooltips->StopOpening();  // while paused nothing opens
  RunFrame();
  // False would open a tooltip as it did at first, so Shown being false here shows the effect of
  // the pause.
  Model().Flag.Set(false);
  RunFrame();
  RunFrame();
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace game
