/*
 * Activates a panel holding an aspect fitter and its controller at several screen sizes and checks
 * whether the fitter gets switched on.
 */
#include "core/views/wide_screen_fit.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "support/engine/engine_fixture.h"

namespace core {
namespace {

using platform::engine::AspectMode;
using platform::engine::AspectRatioFitter;
using platform::engine::Screen;

class ScreenAspectControllerTest : public platform::engine::test::EngineFixture {};

TEST_F(ScreenAspectControllerTest, TheFitterLimitsWideScreensOnly) {
  struct Case {
    int width;
    int height;
    bool fitted;
  };
  // 1920 by 1080 is about 1.778, just under the 1.78 expected below, and stays unfitted; 2000 by
  // 1080 is about 1.852 and is fitted.
  const Case cases[] = {
      {2400, 1080, true}, {1920, 1080, false}, {2000, 1080, true}, {1080, 1920, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    auto panel = host->CreateObject("Panel");
    // Kept inactive until RatioFitter is set, because the controller decides on activation.
    panel->SetActive(false);
    auto fitter = panel->AddComponent<AspectRatioFitter>();
    auto controller = panel->AddComponent<ScreenAspectController>();
    controller->RatioFitter = fitter;
    panel->SetActive(true);
    EXPECT_EQ(fitter->Enabled(), c.fitted);
    EXPECT_EQ(fitter->Mode, c.fitted ? AspectMode::FitInParent : AspectMode::None);
    if (c.fitted) {
      EXPECT_FLOAT_EQ(fitter->AspectRatio, 1.78f);
    }
    // About 0.93 is not wide, so a decision repeated on the size change would switch a fitted
    // panel off.
    Screen::SetSize(1000, 1080);  // decided once
    EXPECT_EQ(fitter->Enabled(), c.fitted);
  }
}

TEST_F(ScreenAspectControllerTest, WithoutAFitterNothingHappens) {
  auto panel = host->CreateObject("Panel");
  EXPECT_NO_THROW(panel->AddComponent<ScreenAspectController>());
  EXPECT_TRUE(console.empty());
}

}  // namespace
}  // namespace core
