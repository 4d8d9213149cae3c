/*
 * Checks where safe-area indents come from and how they change layout. ScreenSafeAreas answers
 * from a replaceable source, a SafeAreaFitter shrinks its panel by those indents at the next
 * frame, and an IgnoreSafeAreaFitter on a child grows it back by the same amounts. The tests swap
 * the source with Exchange before the frame in which the panel fits, then compare size deltas and
 * anchored positions.
 */
#include "plugins/screen/safe_area.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/data_asset.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "plugins/screen/safe_area_fitter.h"
#include "support/engine/engine_fixture.h"

namespace plugins {
namespace {

using platform::engine::GameObject;
using platform::engine::RectTransform;
using platform::engine::Vector2;

// The editor's simulation switched on: the configuration asset, loaded once, with its flag set.
void EnableSafeAreaSimulation(bool enabled) {
  // Instance stays null until the asset is among the resources, so it is asked for again after
  // Add. Later calls get the same loaded object and merely change its flag, which is why each test
  // that needs the simulation sets it itself.
  std::shared_ptr<ScreenSafeAreasConfig> config = ScreenSafeAreasConfig::Instance();
  if (!config) {
    platform::engine::Resources::Add(std::string(ScreenSafeAreasConfig::kResourcePath),
                                     platform::engine::CreateInstance<ScreenSafeAreasConfig>());
    config = ScreenSafeAreasConfig::Instance();
  }
  config->EnableInEditor = enabled;
}

class SafeAreaTest : public platform::engine::test::EngineFixture {
 protected:
  // The source is shared by all tests in the process, so the one a test put in is dropped here and
  // can't leak into the next.
  ~SafeAreaTest() override { ScreenSafeAreas::Exchange(nullptr); }

  // A panel with a fitter under a canvas; it fits at the next frame.
  std::shared_ptr<GameObject> FittedPanel(FitIgnoreType ignore, Vector2 pivot) {
    auto canvas = host->CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    auto panel = GameObject::Create("SafePanel", *canvas);
    panel->AddComponent<RectTransform>()->SetPivot(pivot);
    fitter = panel->AddComponent<SafeAreaFitter>();
    fitter->IgnoreArea = ignore;
    // The handler captures the fixture and adds to one counter shared by every panel a test makes.
    // The fitter member likewise refers to the latest panel.
    fitter->FitStateChangedEvent.Subscribe([this] { ++fits; });
    return panel;
  }

  // A child stretched over the panel, its fields set before it is made as a template's are.
  std::shared_ptr<IgnoreSafeAreaFitter> EdgeChild(GameObject& panel) {
    auto child = GameObject::Create("EdgeToEdge", panel);
    // The component must not start before its fields are set; activating the child at the end
    // starts it with the axis and directions in place.
    child->SetActive(false);
    auto rect = child->AddComponent<RectTransform>();
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    auto ignore = child->AddComponent<IgnoreSafeAreaFitter>();
    ignore->Axis = ResizeAxis::Both;
    ignore->HorizontalDirection = HorizontalResizeDirection::FromCenter;
    ignore->VerticalDirection = VerticalResizeDirection::FromCenter;
    child->SetActive(true);
    return ignore;
  }

  // Dereferences without a check, so the object must already have a RectTransform.
  static RectTransform& RectOf(const GameObject& object) {
    return *object.GetComponent<RectTransform>();
  }

  std::shared_ptr<SafeAreaFitter> fitter;
  int fits = 0;
};

TEST_F(SafeAreaTest, EachSourceReportsItsRectangleAndIndents) {
  const SafeAreaAndroid android;
  EXPECT_EQ(android.GetRect(), platform::engine::Rect{});
  EXPECT_EQ(android.GetIndents(), std::nullopt);

  const SafeAreaEditor editor;
  EnableSafeAreaSimulation(false);
  EXPECT_EQ(editor.GetRect(), platform::engine::Rect{});
  EXPECT_EQ(editor.GetIndents(), std::nullopt);
  EnableSafeAreaSimulation(true);
  // Rectangle and indents fit together: 132 + 2172 + 132 makes a width of 2436, and 63 + 1062 + 0
  // a height of 1125. The last two indents are top, then bottom.
  EXPECT_EQ(editor.GetRect(), (platform::engine::Rect{0, 0, 2172, 1062}));
  EXPECT_EQ(editor.GetIndents(), (ScreenIndents{132, 132, 0, 63}));

  // The desktop's source is the engine screen's insets, none when all are 0.
  EXPECT_EQ(ScreenSafeAreas::GetIndents(), std::nullopt);
  platform::engine::Screen::SetSafeAreaInsets({80, 40, 10, 0});
  EXPECT_EQ(ScreenSafeAreas::GetIndents(), (ScreenIndents{80, 40, 10, 0}));
  EXPECT_EQ(ScreenSafeAreas::GetArea(), platform::engine::Screen::SafeArea());

  // The engine's insets set above are still in place, yet the answer is none, so it now comes from
  // the exchanged source.
  ScreenSafeAreas::Exchange(std::make_shared<SafeAreaAndroid>());
  EXPECT_EQ(ScreenSafeAreas::GetIndents(), std::nullopt);
}

TEST_F(SafeAreaTest, WithoutIndentsAFitterKeepsItsLayoutAndRaisesNothing) {
  ScreenSafeAreas::Exchange(std::make_shared<SafeAreaAndroid>());
  auto panel = FittedPanel(FitIgnoreType::None, {0.5f, 0.5f});
  // A size that no fit would produce, so a fitter that touched the layout would be noticed.
  RectOf(*panel).SetSizeDelta({10, 20});
  RunFrame();
  EXPECT_FALSE(fitter->HasIndents());
  EXPECT_EQ(RectOf(*panel).SizeDelta(), (Vector2{10, 20}));
  EXPECT_EQ(fits, 0);
}

TEST_F(SafeAreaTest, AFitterShrinksToTheSimulatedSafeArea) {
  struct Case {
    FitIgnoreType ignore;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 position;
  };
  // The size shrinks by the sum of the opposite indents: 132 + 132 = 264 and 0 + 63 = 63. The
  // position depends on the pivot: the left or bottom indent times (1 - pivot), minus the right or
  // top one times the pivot. A centred pivot gives 66 - 66 = 0 and 31.5 - 0 = 31.5, pivot 0 gives
  // 132 and 63, and pivot 1 gives -132 and 0.
  const Case cases[] = {
      {FitIgnoreType::None, {0.5f, 0.5f}, {-264, -63}, {0, 31.5f}},
      {FitIgnoreType::None, {0, 0}, {-264, -63}, {132, 63}},
      {FitIgnoreType::None, {1, 1}, {-264, -63}, {-132, 0}},
      // An ignored axis keeps no change and no offset.
      {FitIgnoreType::Horizontal, {0.5f, 0.5f}, {0, -63}, {0, 31.5f}},
      {FitIgnoreType::Vertical, {0.5f, 0.5f}, {-264, 0}, {0, 0}},
  };
  EnableSafeAreaSimulation(true);
  ScreenSafeAreas::Exchange(std::make_shared<SafeAreaEditor>());
  for (const Case& c : cases) {
    // Panels from earlier cases still exist and share the counter, so it starts again from 0. A
    // count of 1 also shows that those panels do not raise again.
    fits = 0;
    auto panel = FittedPanel(c.ignore, c.pivot);
    RunFrame();
    const RectTransform& rect = RectOf(*panel);
    EXPECT_EQ(rect.SizeDelta(), c.sizeDelta) << static_cast<int>(c.ignore) << " " << c.pivot.x;
    EXPECT_EQ(rect.AnchoredPosition(), c.position) << static_cast<int>(c.ignore) << c.pivot.x;
    EXPECT_EQ(rect.AnchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(rect.AnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(fitter->SafeRect(), &RectOf(*panel));
  }
}

TEST_F(SafeAreaTest, AnIgnoringChildUndoesItsFittersChangeOnceHoweverOftenItFits) {
  EnableSafeAreaSimulation(true);
  ScreenSafeAreas::Exchange(std::make_shared<SafeAreaEditor>());
  auto panel = FittedPanel(FitIgnoreType::None, {0.5f, 0.5f});
  RunFrame();
  auto ignore = EdgeChild(*panel);  // made after the fitter took its indents: fits at once
  const RectTransform& rect = RectOf(ignore->Owner());
  EXPECT_EQ(ignore->WorkSpaceFitter(), fitter);
  // The exact opposite of the panel's change: the panel lost 264 by 63 and moved up 31.5, so the
  // child gains 264 by 63 and moves down 31.5.
  EXPECT_EQ(rect.SizeDelta(), (Vector2{264, 63}));
  EXPECT_EQ(rect.AnchoredPosition(), (Vector2{0, -31.5f}));

  // Each reset works from the child's original size. Adding to the current one would give 528 by
  // 126 after the first call.
  ignore->ResetSize();
  ignore->ResetSize();
  EXPECT_EQ(rect.SizeDelta(), (Vector2{264, 63}));
  EXPECT_EQ(rect.AnchoredPosition(), (Vector2{0, -31.5f}));

  struct Case {
    HorizontalResizeDirection horizontal;
    VerticalResizeDirection vertical;
    Vector2 sizeDelta;
    Vector2 position;
  };
  // A direction takes in the indent of its own side only. ToLeft adds 132 and, with a centred
  // pivot, shifts by half of it, -66; ToRight shifts by +66. ToTop changes nothing because the top
  // indent is 0, while ToBottom adds 63 and shifts by -31.5.
  const Case cases[] = {
      {HorizontalResizeDirection::ToLeft, VerticalResizeDirection::ToTop, {132, 0}, {-66, 0}},
      {HorizontalResizeDirection::ToRight,
       VerticalResizeDirection::ToBottom,
       {132, 63},
       {66, -31.5f}},
  };
  for (const Case& c : cases) {
    ignore->HorizontalDirection = c.horizontal;
    ignore->VerticalDirection = c.vertical;
    ignore->ResetSize();
    EXPECT_EQ(rect.SizeDelta(), c.sizeDelta) << static_cast<int>(c.horizontal);
    EXPECT_EQ(rect.AnchoredPosition(), c.position) << static_cast<int>(c.horizontal);
  }
}

TEST_F(SafeAreaTest, AnIgnoringChildMadeBeforeItsFitterFitsFollowsTheLaterFit) {
  EnableSafeAreaSimulation(true);
  ScreenSafeAreas::Exchange(std::make_shared<SafeAreaEditor>());
  auto panel = FittedPanel(FitIgnoreType::None, {0.5f, 0.5f});
  auto ignore = EdgeChild(*panel);  // the same load: the fitter has no indents yet
  const RectTransform& rect = RectOf(ignore->Owner());
  // Nothing to undo yet, so the child keeps its zero size instead of failing.
  EXPECT_EQ(rect.SizeDelta(), (Vector2{0, 0}));
  // One frame is enough for both steps: the panel fits, and the child follows without a call to
  // ResetSize.
  RunFrame();
  EXPECT_EQ(rect.SizeDelta(), (Vector2{264, 63}));
  EXPECT_EQ(rect.AnchoredPosition(), (Vector2{0, -31.5f}));
}

TEST_F(SafeAreaTest, AnIgnoringChildWithoutAFitterAboveFails) {
  auto canvas = host->CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  // The engine reports the failure of the component's creation on its console.
  EXPECT_NO_THROW(canvas->AddComponent<IgnoreSafeAreaFitter>());
  // The canvas has no fitter on itself or above it. The failure is seen as exactly one console
  // entry, since adding the component doesn't throw.
  EXPECT_EQ(ConsoleWith(IgnoreSafeAreaFitter::kNoFitterMessage).size(), 1u);
}

}  // namespace
}  // namespace plugins
