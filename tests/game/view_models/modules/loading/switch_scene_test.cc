// The scene switch form: what it pauses and closes at enable, the scene it opens, and its close at
// the later of four seconds and the scene's opening, driven by the manual timer schedule and
// frames; the failures it reports; the timer firing on another thread.

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/commands/error_source.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/navigation/form_navigation.h"
#include "core/view_models/navigation/layer_id.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_template.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/ai_service.h"
#include "game/view_models/common/download_bundle_exception.h"
#include "game/view_models/common/native_popup_service.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "game/view_models/modules/loading/switch_scene_view_model.h"
#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"
#include "support/view_models/scene_switch_fixture.h"
#include "support/view_models/test_binder.h"

namespace game {
namespace {

using SwitchCalls = std::vector<std::string>;

// Records each SetIsPaused call, also one that sets the value already held, so a test comparing
// the whole list catches a second pause as well as a missing one.
class SwitchAiService final : public IAiService {
 public:
  bool IsPaused() const override { return _paused; }
  void SetIsPaused(bool value) override {
    _paused = value;
    changes.push_back(value ? "pause" : "run");
  }
  bool UseV2() const override { return false; }
  void SetUseV2(bool) override {}
  SwitchCalls changes;

 private:
  bool _paused = false;
};

// A form that is open when the switch begins.
class SwitchTestFormNavigation final : public core::FormNavigation<SwitchTestFormNavigation> {
 public:
  SwitchTestFormNavigation() : FormNavigation("InventoryForm") {}
};

// The AI service, the dialogs plugin and the form with its view model, over the shared scene
// switch fixture. A test signs in first, then calls Show, Switch and DownloadScene in that order,
// as each step works on what the one before it left.
class SwitchSceneTest : public test::SceneSwitchFixture {
 protected:
  // Members are initialised before this body runs, so dialogs already exists when the popup
  // service takes it, although it is declared further down.
  SwitchSceneTest() {
    Add<NativePopupService, INativePopupService>(std::make_shared<NativePopupService>(dialogs));
  }

  // The form opened and shown, its view model enabled as the window does.
  void Show() {
    navigation = std::make_shared<SwitchScenePopupNavigation>();
    // Opening only starts here; the frame after it carries it out. The view model gets its
    // navigation before Enable, since the form it later closes is the one set here.
    navigation->Open();
    Frame();
    viewModel = std::make_shared<SwitchSceneViewModel>();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
    Frame();
  }
  // The view's push of SwitchScene after its fade-in.
  void Switch() {
    // Pressed by command name, the way a view would call it, so the tests don't depend on the
    // method behind the command.
    core::test::Press(*viewModel, "SwitchScene");
    Frame();
  }
  // The current scene's bundle downloaded; the scene requested.
  core::test::RecordingSceneService::Opening DownloadScene() {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_FALSE(bundles->Loadings().empty());
    bundles->Loadings().back()->Succeed();
    Frame();
    // Exactly one opening is expected, so a test that switches more than once has to reset the
    // scene service in between.
    EXPECT_EQ(scenes->Openings().size(), 1u);
    return scenes->Openings().back();
  }
  // Reads the id through a read guard that lives until the return. The result is a string of its
  // own, so it can be used after the guard is released.
  std::string CurrentFileId() {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return guard.Model()->User().Scenes()->Current()->FileId();
  }
  bool Closed() const { return navigation->IsClosed(); }

  // Declared before aiSlot, which is initialised from it; members are initialised in the order of
  // their declaration.
  std::shared_ptr<SwitchAiService> ai = std::make_shared<SwitchAiService>();
  Slot<IAiService> aiSlot{ai};
  std::shared_ptr<plugins::ScriptedNativeDialogsPlugin> dialogs =
      std::make_shared<plugins::ScriptedNativeDialogsPlugin>();
  std::shared_ptr<SwitchScenePopupNavigation> navigation;
  std::shared_ptr<SwitchSceneViewModel> viewModel;
};

TEST_F(SwitchSceneTest, EnablePausesTheAiAndNotificationsClosesTheFormsAndFillsTheCard) {
  SignInWorld();
  auto inventory = std::make_shared<SwitchTestFormNavigation>();
  inventory->Open();
  Frame();
  Show();
  Frame();  // the forms' closing step

  // The whole list is compared, so this also shows that nothing has set the AI running again by
  // this point.
  EXPECT_EQ(ai->changes, SwitchCalls{"pause"});
  EXPECT_EQ(notifications->Calls(), SwitchCalls{"pause"});
  EXPECT_EQ(sound->ListenerLayers(), std::vector<int32_t>{5});
  EXPECT_TRUE(inventory->IsClosed());
  EXPECT_EQ(viewModel->Scene->SceneTypeId.Value(), 700);
  EXPECT_EQ(viewModel->Tip->TipId.Value(), "HomebaseGeneralIcon");
  EXPECT_TRUE(scenes->Openings().empty()) << "nothing loads before the view asks";
}

TEST_F(SwitchSceneTest, TheFormClosesAtTheLaterOfFourSecondsAndTheScenesOpening) {
  struct CloseCase {
    const char* name;
    double openAfter;  // seconds after enable
    double closedAt;   // seconds after enable
  };
  // The close comes at max(4, openAfter): a scene opened at 1 s waits until 4 s, and one opened at
  // 7 s is already past the four seconds and closes at 7 s.
  const CloseCase cases[] = {{"opened after 1 s", 1, 4}, {"opened after 7 s", 7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignInWorld();
    Show();
    Switch();
    // The bundle is asked for under the scene's file id, the same name the scene request carries
    // below.
    EXPECT_EQ(bundles->Calls().back(), "Load " + CurrentFileId() + " High");
    auto opening = DownloadScene();
    EXPECT_EQ(opening.request->Name(), CurrentFileId());

    AdvanceTimers(c.openAfter);
    opening.request->Opened(1);
    Frame();
    EXPECT_EQ(sound->ListenerLayers().back(), 0) << "the location's listener";
    // True for the 7 s case, where the opening itself closes the form, and false for the 1 s case,
    // where three seconds are still to run.
    EXPECT_EQ(Closed(), c.closedAt == c.openAfter);
    if (c.closedAt > c.openAfter) {
      // For the 1 s case this advances 4 - 1 - 0.01 = 2.99 s, to 3.99 s after enable, and the 0.01
      // s below then reaches the four seconds exactly.
      AdvanceTimers(c.closedAt - c.openAfter - 0.01);
      EXPECT_FALSE(Closed()) << "not before four seconds";
      AdvanceTimers(0.01);
    }
    Frame();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(notifications->Calls().back(), "resume");
    EXPECT_EQ(ai->changes.back(), "run");
    EXPECT_TRUE(errors->Reports().empty()) << "the visit is recorded without a failure";

    // The second case runs on the same fixture, so the form's view model is disabled and the
    // recorded openings and loadings are cleared. Without the reset DownloadScene would count two
    // openings and fail.
    viewModel->Disable();
    scenes->Reset();
    bundles->Reset();
  }
}

TEST_F(SwitchSceneTest, NotificationsHeldDuringTheSwitchAreResumedOnlyAtTheClose) {
  SignInWorld();
  Show();
  Switch();
  auto opening = DownloadScene();
  opening.request->Opened(1);
  // The scene is open at once, so the four seconds alone hold the form: 3.9 s leaves it waiting
  // and 0.1 s more completes them.
  AdvanceTimers(3.9);
  EXPECT_EQ(notifications->Calls(), SwitchCalls{"pause"});
  AdvanceTimers(0.1);
  EXPECT_EQ(notifications->Calls(), (SwitchCalls{"pause", "resume"}));
  // Time well past the close shows that the timer doesn't repeat and resume a second time.
  AdvanceTimers(10);
  EXPECT_EQ(notifications->Calls(), (SwitchCalls{"pause", "resume"})) << "once";
}

TEST_F(SwitchSceneTest, TheMapOpensWithTheMapsListenerAndNoBundle) {
  // With no scene state on the map data the player is on the map, so the switch has no scene file
  // to download.
  SignInWorld([](UserGameData& data) { data.MapData->InSceneState = nullptr; });
  Show();
  EXPECT_EQ(viewModel->Scene->Kind.Value(), 0);
  Switch();
  Frame();
  // ASSERT, since the lines below index the first opening.
  ASSERT_EQ(scenes->Openings().size(), 1u);
  EXPECT_EQ(scenes->Openings()[0].request->Name(), "MapScene");
  EXPECT_TRUE(bundles->Loadings().empty()) << "no bundle for the map";
  scenes->Openings()[0].request->Opened(1);
  AdvanceTimers(4);
  // The full history: 5 while the form covers the screen, then 1 for the map, where the location
  // in the test above ends on 0.
  EXPECT_EQ(sound->ListenerLayers(), (std::vector<int32_t>{5, 1}));
  EXPECT_TRUE(Closed());
}

TEST_F(SwitchSceneTest, ADisableBeforeTheTimerFiresLeavesNothingToRunLater) {
  SignInWorld();
  Show();
  Switch();
  auto opening = DownloadScene();
  opening.request->Opened(1);
  // The scene is already open here, so the timer is all the form still waits for when it is
  // disabled.
  viewModel->Disable();
  AdvanceTimers(10);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(notifications->Calls(), SwitchCalls{"pause"});
  // Disable itself doesn't undo the pause either: no "run" is recorded, at the disable or when the
  // time runs out.
  EXPECT_EQ(ai->changes, SwitchCalls{"pause"});
}

TEST_F(SwitchSceneTest, ASceneDroppedBeforeItOpenedIsReportedAndTheFormStays) {
  SignInWorld();
  Show();
  Switch();
  auto opening = DownloadScene();
  // Closed without a preceding Opened, which is how a dropped scene looks to the view model.
  opening.request->Closed();
  Frame();
  // 130 s lies beyond the 120 s watchdog, so a watchdog left running after the first failure would
  // add a second report.
  AdvanceTimers(130);  // the watchdog reports nothing more
  const auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source, core::ErrorSource::Game("SwitchScene"));
  // The dropped scene is reported with the same exception type as a timeout, although no time has
  // passed when it is closed.
  EXPECT_NE(base::ExceptionAs<base::TimeoutException>(reports[0].exception), nullptr);
  EXPECT_FALSE(Closed());
}

TEST_F(SwitchSceneTest, ASceneNameThatIsNoPlainBundleNameFailsAsADownloadAtOnce) {
  SignInWorld(
      [](UserGameData& data) { data.SceneData->SectorScene->Template->FileId = "../user_sector"; });
  // Checks that the edit reached the current scene, as otherwise the test would run with an
  // ordinary name and mean nothing.
  ASSERT_EQ(CurrentFileId(), "../user_sector");
  Show();
  Switch();
  // No time has been advanced, so the report comes from the switch itself and not from a later
  // check.
  const auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source, core::ErrorSource::Game("DownloadSceneBundle"));
  EXPECT_NE(base::ExceptionAs<DownloadBundleException>(reports[0].exception), nullptr);
  EXPECT_TRUE(bundles->Loadings().empty()) << "no navigation opened";
  EXPECT_TRUE(scenes->Openings().empty());
  // Goes past the watchdog's limit to show that the failed download didn't leave one armed for a
  // scene that was never requested.
  AdvanceTimers(SwitchSceneViewModel::SceneOpenTimeoutSeconds + 10);
  EXPECT_EQ(errors->Reports().size(), 1u) << "no watchdog";
}

TEST_F(SwitchSceneTest, ASceneThatNeverOpensIsReportedOnceAfterTheWatchdogsTime) {
  SignInWorld();
  Show();
  Switch();
  DownloadScene();
  // One second short of the limit: quiet at 119 s, reported at 120 s, and the further 600 s must
  // add nothing.
  AdvanceTimers(SwitchSceneViewModel::SceneOpenTimeoutSeconds - 1);
  EXPECT_TRUE(errors->Reports().empty());
  AdvanceTimers(1);
  AdvanceTimers(600);
  const auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source, core::ErrorSource::Game("SwitchScene"));
  // ExceptionAs gives a null pointer for another type, so the pointer is asserted before what() is
  // read from it.
  const auto* timeout = base::ExceptionAs<base::TimeoutException>(reports[0].exception);
  ASSERT_NE(timeout, nullptr);
  EXPECT_EQ(std::string(timeout->what()),
            "Scene '" + CurrentFileId() + "' did not open within 120 s");
  EXPECT_FALSE(Closed()) << "the form stays under the error popup";
  EXPECT_EQ(notifications->Calls(), SwitchCalls{"pause"});
}

// An error service that fails itself.
class FailingSwitchErrorService final : public core::ILogicCmdErrorService {
 public:
  void Handle(const core::ErrorSource&, const std::exception_ptr&,
              const core::ErrorHandlePolicy&) override {
    // Thrown out of Handle, so the failure reaches the code that was reporting the first error.
    throw std::runtime_error("error service down");
  }
};

TEST_F(SwitchSceneTest, AFailingErrorServiceFallsBackToTheCriticalErrorDialog) {
  SignInWorld();
  // Takes the place of the fixture's error service for the rest of this test. It is set after the
  // sign-in and before the view model exists, so only the switch meets it.
  Slot<core::ILogicCmdErrorService> failing{std::make_shared<FailingSwitchErrorService>()};
  Show();
  Switch();
  auto opening = DownloadScene();
  opening.request->Closed();
  Frame();
  const auto shown = dialogs->Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Caption, "Login");
  // The dialog carries both failures, the scene's first and the error service's own after it, so
  // the original cause isn't lost behind the second one.
  EXPECT_EQ(shown[0].Message, "Critical error on loading:\r\nScene '" + CurrentFileId() +
                                  "' was closed before it opened\r\nerror service down");
  EXPECT_TRUE(shown[0].Cancelable);
  // The log names the scene's failure too, not just that of the error service.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "Critical error on error handling: Scene '" + CurrentFileId() +
                                "' was closed before it opened"));
}

TEST_F(SwitchSceneTest, TheTimerFiringOnAPoolThreadClosesTheFormOnTheMainThread) {
  SignInWorld();
  Show();
  Switch();
  auto opening = DownloadScene();
  opening.request->Opened(1);
  // The schedule's pass and its run on another thread, as the timer pool runs them, while the
  // main thread goes on.
  std::thread pool([this] { timers.Advance(std::chrono::seconds(4)); });
  // These frames overlap the pool thread's run, so the timer may fire before, between or after
  // them. The test must hold for each of these orders.
  for (int i = 0; i < 3; ++i) Frame();
  pool.join();
  // Run after the join, when the timer has surely fired, so work it handed over after the last of
  // the three frames still gets a frame.
  Frame();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(notifications->Calls(), (SwitchCalls{"pause", "resume"}));
}

TEST_F(SwitchSceneTest, ADisableRacingTheTimerOnAPoolThreadLeavesTheFormAlone) {
  SignInWorld();
  Show();
  Switch();
  auto opening = DownloadScene();
  opening.request->Opened(1);
  // Either side may win. If Disable is first, the timer must find nothing to do; if the timer is
  // first, its close still waits for a main-thread frame and Disable must cancel it.
  std::thread pool([this] { timers.Advance(std::chrono::seconds(4)); });
  // No frame may come between starting the thread and this call, or the form could close before it
  // is disabled and the expectations below would no longer hold.
  viewModel->Disable();
  pool.join();
  // Gives anything the timer handed over its chance to run, so the checks below don't pass just
  // because the work was still waiting.
  Frame();
  EXPECT_FALSE(Closed());
  EXPECT_EQ(notifications->Calls(), SwitchCalls{"pause"});
}

}  // namespace
}  // namespace game
