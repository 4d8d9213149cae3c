/*
 * Checks TooltipService, which shows one tooltip at a time and keeps an instance per template for
 * reuse. Open and Close only queue a step that runs in the next frame, so tests run a frame before
 * they look at Current, the instances or the recorded window calls. An error inside a step
 * therefore reaches the log and not the caller. The fixture finds instances under the root of the
 * Tooltips layer.
 */
#include "core/views/services/tooltip_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/view_config.h"
#include "platform/engine/game_object.h"
#include "support/views/recording_window.h"
#include "support/views/window_services_fixture.h"

namespace core {
namespace {

using test::RecordedWindowCalls;
using Calls = std::vector<std::string>;

// Carries nothing. Tests compare configs by pointer, so a distinct object is enough.
class PlacementConfig final : public IViewConfig {};

// Makes its own config and navigation, so pointer equality tells which request a window was last
// given. The label shows up in the recorded call, as in "ItemTooltip:Open A".
class LabelledTooltipRequest final : public ITooltipRequest {
 public:
  LabelledTooltipRequest(std::string templateName, std::string label)
      : _templateName(std::move(templateName)),
        _config(std::make_shared<PlacementConfig>()),
        _navigation(std::make_shared<test::LabelledNavigation>(std::move(label))) {}
  const std::string& TemplateName() const override { return _templateName; }
  const std::shared_ptr<IViewConfig>& ViewConfig() const override { return _config; }
  std::shared_ptr<INavigation> Navigation() const override { return _navigation; }

 private:
  std::string _templateName;
  std::shared_ptr<IViewConfig> _config;
  std::shared_ptr<INavigation> _navigation;
};

class TooltipServiceTest : public test::WindowServicesFixture {
 protected:
  void SetUp() override {
    WindowServicesFixture::SetUp();
    for (const char* name : {"ItemTooltip", "SkillTooltip"}) {
      RegisterWindowTemplate(std::string("Prefabs/Tooltips/") + name, {.tooltip = true});
    }
    // Registered without the tooltip option, for the test in which opening has to fail.
    RegisterWindowTemplate("Prefabs/Tooltips/PlainWindow");
    tooltips =
        std::make_shared<TooltipService>(std::make_shared<WindowsPathBuilder>("Prefabs/Tooltips/"));
    tooltips->Initialize();
  }
  // Passes over destroyed children, so null means that no live instance has this name.
  std::shared_ptr<platform::engine::GameObject> Instance(const std::string& name) {
    for (const auto& child : testLayers.roots.at(LayerId::Tooltips)->Children()) {
      if (child->Name() == name && !child->IsDestroyed()) return child;
    }
    return nullptr;
  }
  // Needs a live instance of that name, since the result of Instance is used directly.
  std::shared_ptr<test::RecordingTooltipWindow> Window(const std::string& name) {
    return Instance(name)->GetComponent<test::RecordingTooltipWindow>();
  }

  std::shared_ptr<TooltipService> tooltips;
};

TEST_F(TooltipServiceTest, OpeningBWhileAShowsHidesAAndShowsBWithItsConfig) {
  auto a = std::make_shared<LabelledTooltipRequest>("ItemTooltip", "A");
  auto b = std::make_shared<LabelledTooltipRequest>("SkillTooltip", "B");
  tooltips->Open(a);
  RunFrame();
  EXPECT_EQ(tooltips->Current(), a);
  tooltips->Open(b);
  RunFrame();
  // SkillTooltip is created before ItemTooltip is closed, and its config arrives before its Open.
  // A is only deactivated, so its instance stays for later use.
  EXPECT_EQ(RecordedWindowCalls(),
            (Calls{"ItemTooltip:Create", "ItemTooltip:Config", "ItemTooltip:Open A",
                   "SkillTooltip:Create", "ItemTooltip:Close", "SkillTooltip:Config",
                   "SkillTooltip:Open B"}));
  EXPECT_EQ(tooltips->Current(), b);
  EXPECT_FALSE(Instance("ItemTooltip")->ActiveSelf());
  EXPECT_TRUE(Instance("SkillTooltip")->ActiveSelf());
  EXPECT_EQ(Window("SkillTooltip")->config, b->ViewConfig());
}

// Both opens run in the same frame. The second finds the instance made by the first and replaces
// its config and navigation.
TEST_F(TooltipServiceTest, TheSameTemplateTwiceReusesOneInstanceWithTheSecondRequest) {
  auto first = std::make_shared<LabelledTooltipRequest>("ItemTooltip", "1");
  auto second = std::make_shared<LabelledTooltipRequest>("ItemTooltip", "2");
  tooltips->Open(first);
  tooltips->Open(second);
  RunFrame();
  EXPECT_EQ(testLayers.roots.at(LayerId::Tooltips)->ChildCount(), 1u);
  EXPECT_EQ(Window("ItemTooltip")->config, second->ViewConfig());
  EXPECT_EQ(Window("ItemTooltip")->navigation, second->Navigation());
  EXPECT_EQ(Instance("ItemTooltip")->Layer(), test::TestLayers::kUiLayer);
}

// The first Close hides A and logs no error. The second finds nothing current, and its exception
// is caught in the step and logged.
TEST_F(TooltipServiceTest, ClosingWithNothingShownLogsRequestNotFound) {
  tooltips->Open(std::make_shared<LabelledTooltipRequest>("ItemTooltip", "A"));
  RunFrame();
  tooltips->Close();
  RunFrame();
  EXPECT_EQ(tooltips->Current(), nullptr);
  EXPECT_FALSE(Logged(logging::LoggingLevel::Error, "Request not found"));
  tooltips->Close();
  RunFrame();
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error,
                     "Tooltip.Close: action thrown exception - Request not found"));
}

TEST_F(TooltipServiceTest, StopOpeningFromAnotherThreadClosesTheShownTooltipAndPausesUntilResumed) {
  tooltips->Open(std::make_shared<LabelledTooltipRequest>("ItemTooltip", "A"));
  RunFrame();
  // Joined at once, so the pause is already visible in the next check, while the closing itself
  // waits for the frame.
  std::thread([&] { tooltips->StopOpening(); }).join();
  EXPECT_TRUE(tooltips->IsPausedOpening());
  RunFrame();
  EXPECT_EQ(tooltips->Current(), nullptr);
  EXPECT_FALSE(Instance("ItemTooltip")->ActiveSelf());
  // Nothing shows now: a second stop closes nothing and logs nothing.
  tooltips->StopOpening();
  RunFrame();
  EXPECT_FALSE(Logged(logging::LoggingLevel::Error, "Request not found"));
  // Open still works while paused.
  auto b = std::make_shared<LabelledTooltipRequest>("SkillTooltip", "B");
  tooltips->Open(b);
  RunFrame();
  EXPECT_EQ(tooltips->Current(), b);
  tooltips->ResumeOpening();
  EXPECT_FALSE(tooltips->IsPausedOpening());
}

// Opening P fails before A is touched, so A stays current and active, and no live PlainWindow
// instance remains.
TEST_F(TooltipServiceTest, ATemplateWithoutATooltipWindowFailsAndLeavesTheShownOne) {
  auto a = std::make_shared<LabelledTooltipRequest>("ItemTooltip", "A");
  tooltips->Open(a);
  RunFrame();
  tooltips->Open(std::make_shared<LabelledTooltipRequest>("PlainWindow", "P"));
  RunFrame();
  RunFrame();
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error,
                     "Tooltip.Open: action thrown exception - Cannot find IWindow component for "
                     "PlainWindow"));
  EXPECT_EQ(tooltips->Current(), a);
  EXPECT_TRUE(Instance("ItemTooltip")->ActiveSelf());
  EXPECT_EQ(Instance("PlainWindow"), nullptr);
}

TEST_F(TooltipServiceTest, UninitializingForgetsTheShownOneAndDestroysEveryInstance) {
  tooltips->Open(std::make_shared<LabelledTooltipRequest>("ItemTooltip", "A"));
  tooltips->Open(std::make_shared<LabelledTooltipRequest>("SkillTooltip", "B"));
  RunFrame();
  // From here the list holds only the calls made by Uninitialize. Both instances are destroyed,
  // the hidden one too, in the order they were created and with no Close before.
  RecordedWindowCalls().clear();
  EXPECT_TRUE(tooltips->Uninitialize().IsCompleted());
  EXPECT_EQ(tooltips->Current(), nullptr);
  EXPECT_EQ(RecordedWindowCalls(), (Calls{"ItemTooltip:Destroy", "SkillTooltip:Destroy"}));
  RunFrame();
  EXPECT_EQ(testLayers.roots.at(LayerId::Tooltips)->ChildCount(), 0u);
  // Open does not throw after shutdown: a warning is logged and nothing is created.
  tooltips->Open(std::make_shared<LabelledTooltipRequest>("ItemTooltip", "Later"));
  RunFrame();
  EXPECT_TRUE(
      Logged(logging::LoggingLevel::Warn, "Tooltip cannot be opened service is uninitialized"));
  EXPECT_EQ(testLayers.roots.at(LayerId::Tooltips)->ChildCount(), 0u);
}

}  // namespace
}  // namespace core
