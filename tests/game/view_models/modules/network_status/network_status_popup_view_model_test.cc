/*
 * Checks how the network popup's retry button restarts the game or counts down, how exit and
 * closing end that countdown, and which text the bad-connection popup shows. The fixture fills the
 * service slots with a timer schedule moved by hand, a recorder of restarts and a counter of
 * quits, so no test waits for real time. Popup state is read after a frame that follows the press
 * or the tick. Reachability is set statically on the engine's Application, so it outlives a test:
 * tests set it before pressing Retry, and TearDown sets it to 2.
 */
#include "game/view_models/modules/network_status/network_status_popup_view_model.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/models/timers/custom_timer_factory.h"
#include "game/view_models/modules/network_status/bad_connection_popup_view_model.h"
#include "platform/engine/application.h"
#include "support/manual_timer_schedule.h"
#include "support/recording_restart_service.h"
#include "support/scoped_service.h"
#include "support/view_models/popup_view_model_fixture.h"
#include "support/view_models/test_binder.h"

namespace game {
namespace {

using Texts = std::vector<std::string>;

// Counts the calls instead of ending the process, so the test can go on after the Exit button.
class NetworkStatusQuitService final : public IApplicationQuitService {
 public:
  void Quit() override { ++quits; }
  int quits = 0;
};

class NetworkStatusPopupViewModelTest : public core::test::PopupViewModelFixture {
 protected:
  NetworkStatusPopupViewModelTest() {
    localization->texts = {{"l10n:internal/retry#button", "Retry"}};
  }
  void SetUp() override {
    PopupViewModelFixture::SetUp();
    navigation = std::make_shared<NetworkStatusPopupNavigation>();
    popup = std::make_shared<NetworkStatusPopupViewModel>();
    Show(*popup, navigation);
  }
  // The popup is released before the base fixture is torn down. Reachability goes back to 2, one
  // of the two values that let Retry restart.
  void TearDown() override {
    popup.reset();
    PopupViewModelFixture::TearDown();
    platform::engine::Application::SetInternetReachability(2);
  }

  void Retry() {
    core::test::Press(*popup, "Retry");
    Frame();
  }
  // One second of the countdown, then the frame that shows it.
  void Second() {
    manual.Advance(std::chrono::seconds(1));
    Frame();
  }
  // The placeholder keeps a missing text apart from an empty one in a failed comparison.
  std::string Button() const { return popup->ButtonTimer.Value().value_or("<null>"); }

  // Declared ahead of the slots because their initialisers use these members: members are built in
  // the order of declaration and destroyed in reverse.
  core::test::ManualTimerSchedule manual;
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();
  std::shared_ptr<NetworkStatusQuitService> quit = std::make_shared<NetworkStatusQuitService>();
  std::shared_ptr<NetworkStatusPopupNavigation> navigation;
  std::shared_ptr<NetworkStatusPopupViewModel> popup;

 private:
  core::test::ScopedService<core::ITimerFactory> _timerSlot{
      std::make_shared<core::CustomTimerFactory>(manual.Schedule())};
  core::test::ScopedService<IRestartService> _restartSlot{restarts};
  core::test::ScopedService<IApplicationQuitService> _quitSlot{quit};
};

TEST_F(NetworkStatusPopupViewModelTest, RetryRestartsOnlyWhenTheEngineReportsANetwork) {
  struct Case {
    int reachability;
    size_t restarts;
  };
  // Only 1 and 2 count as a network; 0 and the values outside that pair, 3 and -1, must not
  // restart.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reachability);
    // Every case gets a new popup, since the button of the last one is paused after its press.
    popup->Disable();
    popup = std::make_shared<NetworkStatusPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    // The recorder keeps requests across the cases, so each case compares the growth and not the
    // total.
    const size_t before = restarts->Requests().size();
    platform::engine::Application::SetInternetReachability(c.reachability);
    Retry();
    Retry();  // paused: the second press does nothing
    const auto requests = restarts->Requests();
    ASSERT_EQ(requests.size() - before, c.restarts);
    if (c.restarts) {
      EXPECT_EQ(requests.back().ExplicitLogin, nullptr);  // default parameters
    }
  }
}

TEST_F(NetworkStatusPopupViewModelTest, OfflineTheButtonCountsDownAndWorksAgain) {
  platform::engine::Application::SetInternetReachability(0);
  EXPECT_EQ(Button(), "Retry");
  EXPECT_TRUE(popup->RetryAvailable.Value());

  Retry();
  manual.Advance(base::Ticks(0));  // the first tick comes at once
  Frame();
  Texts shown{Button()};
  EXPECT_FALSE(popup->RetryAvailable.Value());
  // With the tick at once this makes ten texts: "Retry (9)" first, then eight more down to "Retry
  // (1)", and the ninth second brings back the plain "Retry".
  for (int i = 0; i < 9; ++i) {
    Second();
    shown.push_back(Button());
  }
  EXPECT_EQ(shown, (Texts{"Retry (9)", "Retry (8)", "Retry (7)", "Retry (6)", "Retry (5)",
                          "Retry (4)", "Retry (3)", "Retry (2)", "Retry (1)", "Retry"}));
  EXPECT_TRUE(popup->RetryAvailable.Value());
  Second();
  EXPECT_EQ(Button(), "Retry");  // the timer is gone

  Retry();  // usable again
  manual.Advance(base::Ticks(0));
  Frame();
  EXPECT_EQ(Button(), "Retry (9)");
  EXPECT_TRUE(restarts->Requests().empty());
}

TEST_F(NetworkStatusPopupViewModelTest, ExitOrAClosedPopupStopsTheCountdown) {
  platform::engine::Application::SetInternetReachability(0);
  Retry();
  Second();  // the ticks at once and after a second
  Second();
  // Two seconds give three ticks: 9 at once, then 8, then 7.
  EXPECT_EQ(Button(), "Retry (7)");
  core::test::Press(*popup, "Exit");
  Frame();
  EXPECT_EQ(quit->quits, 1);
  // Twelve seconds are longer than the whole countdown, so a timer still running would have
  // changed the text and freed the button.
  for (int i = 0; i < 12; ++i) Second();
  EXPECT_EQ(Button(), "Retry (7)");
  EXPECT_FALSE(popup->RetryAvailable.Value());

  popup->Disable();
  popup = std::make_shared<NetworkStatusPopupViewModel>();
  popup->SetNavigation(navigation);
  popup->Enable();
  Retry();
  Second();
  const std::string seen = Button();
  // A tick that fires on another thread waits for the main thread; the popup goes before it runs.
  std::thread([&] { manual.Advance(std::chrono::seconds(1)); }).join();
  // The join above guarantees that the tick has fired before the popup is disabled, and the next
  // frame is where its waiting work would run. The popup object is still held, so its text can be
  // compared with `seen`.
  popup->Disable();
  Frame();
  for (int i = 0; i < 3; ++i) Second();
  EXPECT_EQ(Button(), seen);
  EXPECT_EQ(quit->quits, 1);
}

// Needs none of the service slots above, as this popup is only shown and read.
class BadConnectionPopupViewModelTest : public core::test::PopupViewModelFixture {};

TEST_F(BadConnectionPopupViewModelTest, ShowsItsLocalisedText) {
  localization->texts = {{"l10n:bad-connection-popup/bad-connection#description", "Slow"}};
  auto navigation = std::make_shared<BadConnectionPopupNavigation>();
  auto popup = std::make_shared<BadConnectionPopupViewModel>();
  Show(*popup, navigation);
  EXPECT_EQ(popup->BadConnectionText.Value(), "Slow");
  EXPECT_EQ(notifications->Records().front().name, "BadConnectionPopup");
}

}  // namespace
}  // namespace game
