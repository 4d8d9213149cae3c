// The start-up loading screen after the sign-in: the bundles with their download question and
// errors, the sounds and the first scene, and the version alert.

#include <gtest/gtest.h>

#include "support/view_models/loading_scene_fixture.h"

namespace game::test {
namespace {

// The six are the enabled screen (1), the authentication (2) and the sign-in (3), the weights
// installed in the progress tests.
TEST_F(LoadingSceneTest, ASignedInReturningPlayerGoesOnToTheBundlesAtSixOfEighteen) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false);

  EXPECT_TRUE(ErrorSources().empty());
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 6.0 / 18);
  EXPECT_EQ(viewModel->LoadingStatus.Value(), "Signing in");
  EXPECT_EQ(bundles->Calls().back(), "LoadRequired");
  EXPECT_EQ(popups->Records().size(), 0u) << "no size alert, no video";
}

// Without the server's failover section the bundle downloads still get the settings its absent
// fields give (not the single attempt they have before any sign-in); with one, the server's.
TEST_F(LoadingSceneTest, ASignInWithoutAFailoverSectionGivesTheBundlesTheDefaultFailover) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false);
  // Stops here when no failover was handed over, before the optional is read below.
  ASSERT_TRUE(bundles->failover.has_value());
  EXPECT_FALSE(bundles->failover->BundleTimeouts.has_value());
  EXPECT_FALSE(bundles->failover->BundleRequestIntervals.has_value());
  EXPECT_EQ(bundles->failover->MaxParallelProcessingCount, 0);
}

// The "b" and "p" of the section "f" must arrive as the timeouts and the parallel limit with their
// values unchanged.
TEST_F(LoadingSceneTest, ASignInWithAFailoverSectionGivesTheBundlesTheServersFailover) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false, 0, R"({"n":{"x":60},"f":{"b":[30,60,90],"p":4}})");
  ASSERT_TRUE(bundles->failover.has_value());
  EXPECT_EQ(bundles->failover->BundleTimeouts, (std::vector<int32_t>{30, 60, 90}));
  EXPECT_EQ(bundles->failover->MaxParallelProcessingCount, 4);
}

// Follows the whole road of a returning player. Each stage begins only when the one before has
// ended, so the order of the calls to the fakes matters.
TEST_F(LoadingSceneTest, AReturningPlayerLoadsBundlesWarmsUpLoadsSoundsAndOpensTheLocation) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false);
  // A report of zero items is enough to show the bundle progress.
  Loading().Report(0, 10);
  EXPECT_TRUE(viewModel->BundlesLoading.Value());
  Loading().Report(3, 10);
  EXPECT_EQ(viewModel->ItemsToLoad.Value(), "3 / 10");
  EXPECT_DOUBLE_EQ(viewModel->LoadingProgress.Value(), 0.3);
  // The part gets the loaded share times its weight: 3 of 10 items at weight 4 is 1.2.
  EXPECT_DOUBLE_EQ(viewModel->GetReported(Part::LoadRequiredBundles), 4 * 0.3);
  Loading().Report(10, 10);
  Loading().Succeed();
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 10.0 / 18);
  auto calls = bundles->Calls();
  ASSERT_GE(calls.size(), 4u);
  // The three limits must be reset before the warm-up starts, so the order is compared as well as
  // the names.
  EXPECT_EQ(LoadingStrings(calls.end() - 4, calls.end()),
            (LoadingStrings{"ResetSetMaxInProcessing Cached", "ResetSetMaxInProcessing Network",
                            "ResetSetMaxInProcessing Memory", "Warmup"}));
  // From here on Loading() stands for the warm-up, no longer for the download.
  Loading().Report(0, 4);
  Loading().Report(4, 4);
  Loading().Succeed();
  EXPECT_FALSE(viewModel->BundlesLoading.Value());
  // 10 after the bundles and 4 for the warm-up.
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 14.0 / 18);
  ASSERT_EQ(sounds->handlers.size(), 1u);
  EXPECT_TRUE(scenes->Openings().empty());

  sounds->handlers[0]->OnStart();
  sounds->handlers[0]->OnProgressChanged(1, 1);
  sounds->handlers[0]->OnOk();
  Frame();
  // The sounds and the scene add 1 each to 14. The community part, with weight 2, is not reported
  // on this road, so 18 is not reached.
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 16.0 / 18) << "the bar never reaches the end";
  EXPECT_EQ(quality->applied, std::vector<QualityLevel>{QualityLevel::Low});
  EXPECT_EQ(screen->calls, (LoadingStrings{"NeverSleep", "SystemSetting", "NeverSleep"}))
      << "the screen may sleep once the scene is asked for; its download keeps it on again";
  ASSERT_EQ(SceneBundleLoads(), 1u);
  Loading().Succeed();  // the location's bundle
  Frame();
  ASSERT_EQ(scenes->Openings().size(), 1u);
  // Asking for the scene is not enough: the form stays until the scene reports that it has opened.
  EXPECT_FALSE(navigation->IsClosed());
  scenes->Openings()[0].request->Opened(1);
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(sound->ListenerLayers().back(), 0);
  // Goes past the moment at which the watchdog would report a scene that did not open.
  AdvanceTimers(LoadingSceneViewModel::SceneOpenTimeoutSeconds);
  EXPECT_TRUE(ErrorSources().empty()) << "the opened scene stopped its watchdog";
}

// The question needs all three: a new player, the setting and a known size. Each refusing case but
// the last takes away one of them; the last sends no settings at all.
TEST_F(LoadingSceneTest, OnlyANewPlayerWithTheSettingAndABundleSizeIsAskedBeforeTheDownload) {
  struct SizeCase {
    const char* name;
    bool isNewUser;
    const char* settings;
    std::optional<int64_t> size;
    bool asked;
  };
  const SizeCase cases[] = {
      {"a new player, 10 MiB", true, R"({"k":{"a":true}})", 10'485'760, true},
      {"a returning player", false, R"({"k":{"a":true}})", 10'485'760, false},
      {"nothing to download", true, R"({"k":{"a":true}})", std::nullopt, false},
      {"the setting off", true, R"({"k":{"a":false}})", 10'485'760, false},
      {"no sign-in settings", true, R"({})", 10'485'760, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings of the previous case would otherwise still be there when a case sends none.
    serverSettings->Clear();
    // Set before the sign-in, because the size is looked at when the player is about to download.
    bundles->requiredBundlesSize = c.size;
    Show();
    Authenticated(std::nullopt);
    SignedIn(c.isNewUser, 0, c.settings);
    auto alert = TopAlert();
    ASSERT_EQ(alert != nullptr, c.asked);
    if (c.asked) {
      EXPECT_EQ(alert->Title, "Download");
      EXPECT_EQ(alert->Description, "The game will download 10.00 MB");
      EXPECT_EQ(alert->Buttons, DialogButton::Ok);
      EXPECT_TRUE(bundles->Loadings().empty()) << "the download waits for the answer";
      // The alert is closed first and its answer given afterwards; the download starts only after
      // the answer.
      alert->Close();
      alert->Click(DialogButton::Ok);
      Frame();
    }
    EXPECT_EQ(bundles->Calls().back(), "LoadRequired");
    EXPECT_EQ(Video() != nullptr, c.isNewUser) << "a new player watches the video";
    // Takes the screen down and empties the fakes, so that the next pass counts and answers only
    // its own commands.
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
    bundles->Reset();
    CloseVideo();
  }
}

// Two things must both end before the scene is asked for, in either order, and the request must
// not be repeated.
TEST_F(LoadingSceneTest, TheFirstSceneOpensOnceWhicheverOfTheVideoAndTheSoundsEndsLast) {
  for (const bool videoFirst : {true, false}) {
    SCOPED_TRACE(videoFirst ? "the video ends first" : "the sounds end first");
    Show();
    Authenticated(std::nullopt);
    SignedIn(true);
    // The loads are compared with this count, so anything loaded earlier does not matter.
    const size_t loadsBefore = SceneBundleLoads();
    auto video = Video();
    ASSERT_TRUE(video);
    // In this pass the finish comes before the bundles are loaded and has to be remembered until
    // the sounds are done.
    if (videoFirst) video->RaiseFinished();
    LoadThroughTheSounds();
    if (!videoFirst) {
      EXPECT_EQ(SceneBundleLoads(), loadsBefore) << "the scene waits for the video";
      video->RaiseFinished();
    }
    video->RaiseFinished();  // a second finish opens nothing more
    EXPECT_EQ(SceneBundleLoads(), loadsBefore + 1);
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
    sounds->handlers.clear();
    bundles->Reset();
    CloseVideo();
  }
}

TEST_F(LoadingSceneTest, AFirstSceneThatNeverOpensIsReportedOnceAfterItsTimeout) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false);
  LoadThroughTheSounds();
  Loading().Succeed();  // the location's bundle
  Frame();
  ASSERT_EQ(scenes->Openings().size(), 1u);

  // One second short of the timeout nothing is reported, and the next second brings the error. A
  // further full timeout then shows that the watchdog does not repeat itself.
  AdvanceTimers(LoadingSceneViewModel::SceneOpenTimeoutSeconds - 1);
  EXPECT_TRUE(ErrorSources().empty());
  AdvanceTimers(1);
  EXPECT_EQ(ErrorSources(), LoadingStrings{"Login"});
  AdvanceTimers(LoadingSceneViewModel::SceneOpenTimeoutSeconds);
  EXPECT_EQ(ErrorSources(), LoadingStrings{"Login"}) << "once";
  EXPECT_FALSE(navigation->IsClosed()) << "the form stays under the error popup";
}

TEST_F(LoadingSceneTest, ADownloadErrorStopsTheRoadUnderTheErrorPopup) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false);
  Loading().Report(0, 2);
  // Fails in the middle of the download, after the first report, so the loading has really begun.
  Loading().Fail(bundles::LoadingFailedError{"ui_icons", 404, "Not Found"});
  Frame();

  EXPECT_EQ(ErrorSources(), LoadingStrings{"DownloadBundle"});
  // Had the road gone on, the resets of the limits and the warm-up would follow this call.
  EXPECT_EQ(bundles->Calls().back(), "LoadRequired") << "no warm-up";
  EXPECT_TRUE(sounds->handlers.empty());
  EXPECT_FALSE(navigation->IsClosed());
}

// Cancel and Download both lead on to the bundles; Download also opens the store page.
TEST_F(LoadingSceneTest, ANewerBuildShowsTheVersionAlertAndEitherAnswerGoesOn) {
  localization->texts.emplace(LoadingSceneViewModel::NewVersionAvailableTitleLKey, "New version");
  for (const auto button : {DialogButton::Cancel, DialogButton::Download}) {
    SCOPED_TRACE(static_cast<int32_t>(button));
    // Cleared so that the Cancel pass and the Download pass each see only the pages they opened.
    urls->opened.clear();
    Show();
    Authenticated(std::nullopt);
    // The 190 is what makes the alert appear; the returning players signed in without it, or with
    // 0, see none.
    SignedIn(false, 190);
    auto alert = TopAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->Title, "New version");
    EXPECT_EQ(alert->Buttons, DialogButton::Download | DialogButton::Cancel);
    EXPECT_TRUE(bundles->Loadings().empty());
    alert->Close();
    alert->Click(button);
    Frame();
    EXPECT_EQ(bundles->Calls().back(), "LoadRequired");
    EXPECT_EQ(urls->opened, button == DialogButton::Download
                                ? LoadingStrings{"https://store.test/app"}
                                : LoadingStrings{});
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
    bundles->Reset();
    CloseVideo();
  }
}

TEST_F(LoadingSceneTest, TheFormWarnsWhenTheRunIsAuthenticatedAlreadyAndGoesOn) {
  // Counts only errors with this exact text, so other log entries do not disturb the result.
  auto formErrors = [this] {
    size_t count = 0;
    for (const auto& entry : logs.Logs()) {
      count +=
          entry.Level == logging::LoggingLevel::Error && entry.Message == "Already authenticated!";
    }
    return count;
  };
  LoadingSceneFormNavigation::Create(nullptr);
  EXPECT_EQ(formErrors(), 0u);
  Edit([](CompositeModel& model) { model.Login().Auth().SetIsAuthenticated(true); });
  LoadingSceneFormNavigation::Create(nullptr);
  EXPECT_EQ(formErrors(), 1u);
  Show();
  // The warning is only logged: the screen still sends its authentication, exactly one.
  EXPECT_EQ(authentications.size(), 1u) << "the road goes on";
}

// A megabyte is 1024 * 1024 bytes here: 4,194,304 bytes give 4.00. A single byte rounds down to
// 0.00.
TEST_F(LoadingSceneTest, TheSizeArgumentIsSinglePrecisionMegabytes) {
  EXPECT_EQ(base::Format("{0:0.00}", LoadingSceneViewModel::MegabytesOf(10'485'760)), "10.00");
  EXPECT_EQ(base::Format("{0:0.00}", LoadingSceneViewModel::MegabytesOf(4'194'304)), "4.00");
  EXPECT_EQ(base::Format("{0:0.00}", LoadingSceneViewModel::MegabytesOf(1)), "0.00");
}

}  // namespace
}  // namespace game::test
