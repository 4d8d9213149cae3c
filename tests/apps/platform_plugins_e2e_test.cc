// The platform plugins through the assembled client signed in to the stand-in: the advertising
// marks it keeps in its data folder, and the crash report an error leaves there once the loading
// road has opened the player's first scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/console_views.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "core/app/app.h"
#include "game/models/commands/log_popup_cmd.h"
#include "game/view_models/common/ai_service.h"
#include "game/view_models/common/clipboard_service.h"
#include "game/view_models/common/native_popup_service.h"
#include "game/view_models/common/url_service.h"
#include "logging/log_manager.h"
#include "platform/crash_reports/local_crash_reporter.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/stored_settings.h"
#include "plugins/ads/ads_service.h"
#include "plugins/advertisement/advertisement_manager.h"
#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"
#include "support/app_assembly.h"
#include "support/crash_report_files.h"
#include "support/loading_road_servers.h"
#include "support/log_capture.h"
#include "support/loopback_game_server.h"
#include "support/recording_ai_service.h"
#include "support/scoped_service.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using ::testing::HasSubstr;

plugins::AdvertisementSettings AdvertisingMarks(const std::filesystem::path& dataFolder) {
  return plugins::AdvertisementSettingStorage(
             platform::engine::StoredSettings(dataFolder / "settings"))
      .Read();
}

TEST(PlatformPluginsE2eTest, ASignInMarksTheFirstLaunchTheSessionAndTheAccount) {
  test::SignedInAssembly run;
  ASSERT_TRUE(run.SignIn());
  const std::filesystem::path data = run.assembly->DataFolder();
  const std::string account = "FirstLoginFromAccount_um" + std::to_string(run.AccountId());
  plugins::AdvertisementSettings marks = AdvertisingMarks(data);
  EXPECT_TRUE(marks.ContainsKey("FirstLaunchDate"));
  EXPECT_EQ(marks["DaySessionCount"], "1");
  EXPECT_EQ(marks[account], "true");
  EXPECT_FALSE(marks.ContainsKey("TwoSessionsOnInstallDate"));

  ASSERT_TRUE(run.SignInAgain());
  marks = AdvertisingMarks(run.assembly->DataFolder());
  EXPECT_EQ(marks["DaySessionCount"], "2");
  EXPECT_EQ(marks["TwoSessionsOnInstallDate"], "true");
  EXPECT_EQ(marks[account], "true");
}

// The assembled client on a real start's loading road, as the headless client takes it: the
// stand-in's bundle set served on loopback, so the road opens the player's location scene after
// the sign-in; the console views answer the start's dialogs. Frames wait only on the loopback I/O.
class LoadingRoadRun {
 public:
  LoadingRoadRun() {
    EngineBackend::Refs refs;
    refs.allowInsecureGameServers = true;
    refs.signatureSeeds = test_support::LoopbackGameServer::ClientSeedSettings();
    assembly =
        std::make_unique<test::AppAssembly>(nullptr, servers.ClientConfigs(), std::move(refs));
    apps::ConsoleViews::Settings settings;
    settings.mode = apps::DialogMode::Fail;
    views.emplace(output, std::move(settings), assembly->Host());
  }

  ~LoadingRoadRun() {
    // The views see the stop chain's windows close; they go before the host.
    assembly->Quit();
    views.reset();
    assembly.reset();
  }

  LoadingRoadRun(const LoadingRoadRun&) = delete;
  LoadingRoadRun& operator=(const LoadingRoadRun&) = delete;

  // Frames until the road opened the first scene, at most a bounded wall time.
  bool RunToFirstScene() {
    return test_support::RunRoadFramesUntil(
        *assembly,
        [this] {
          return assembly->backend->App() && assembly->State() == core::AppUpdateState::Loop &&
                 views->FirstSceneOpened();
        },
        [this] { return !views->Problem().empty(); });
  }

  int64_t NewestAccountId() {
    return servers.auth.World().Read(
        [](const local_server::World& world) { return world.Accounts.back().Id; });
  }

  test_support::LogCapture logs;
  test_support::LoadingRoadServers servers;
  std::ostringstream text;
  apps::ConsoleOutput output{text};
  std::unique_ptr<test::AppAssembly> assembly;
  std::optional<apps::ConsoleViews> views;
};

TEST(PlatformPluginsE2eTest, AnErrorInTheFirstSceneLeavesOneReportOfTheAccountSceneAndWindow) {
  LoadingRoadRun run;
  ASSERT_TRUE(run.RunToFirstScene()) << run.views->Problem() << run.text.str();
  ASSERT_FALSE(run.views->OpenedScene().empty());
  const std::filesystem::path folder =
      run.assembly->DataFolder() / platform::crash_reports::LocalCrashReporter::kFolderName;
  platform::crash_reports::LocalCrashReporter reports(folder);
  const auto before = reports.ReportFiles().size();

  logging::LogManager::GetLogger("PluginsE2e").Error("The e2e error");
  run.assembly->RunFrames(1);
  const auto files = reports.ReportFiles();
  ASSERT_EQ(files.size(), before + 1);
  const test_support::CrashReportFile report = test_support::ReadCrashReportFile(files.back());
  EXPECT_EQ(report.UserId, "um" + std::to_string(run.NewestAccountId()));
  EXPECT_EQ(report.Message, "UnitedException: The e2e error\n");
  // The scene the loading road opened, and the window its start reported last.
  ASSERT_TRUE(report.Keys.ContainsKey("CurrentScene"));
  EXPECT_EQ(report.Keys["CurrentScene"], run.views->OpenedScene());
  ASSERT_TRUE(report.Keys.ContainsKey("CurrentWindow"));
  EXPECT_FALSE(report.Keys["CurrentWindow"].empty());
  ASSERT_FALSE(report.Breadcrumbs.empty());
  EXPECT_THAT(report.Breadcrumbs.back(), HasSubstr("The e2e error"));
}

// The memory report is an analytics event of the services' start and of their stop.
TEST(PlatformPluginsE2eTest, EachStartAndStopOfTheServicesReportsTheMemory) {
  test::SignedInAssembly run;
  ASSERT_TRUE(run.SignIn());
  const std::string_view line = "Event logged: MemoryReport, (";
  const size_t started = run.logs.CountStartingWith(line);
  EXPECT_EQ(started, 1u);
  ASSERT_TRUE(run.SignInAgain());
  EXPECT_EQ(run.logs.CountStartingWith(line), started + 2) << "one at the stop, one at the start";
}

// A rewarded video through the client's ads service over the local ad network, with the AI and
// the sound held for its length.
TEST(PlatformPluginsE2eTest, ARewardedVideoPausesTheAiAndMutesTheSoundUntilItCloses) {
  auto ai = std::make_shared<test::RecordingAiService>();
  core::test::ScopedService<IAiService> aiSlot(ai);
  test::SignedInAssembly run;
  ASSERT_TRUE(run.SignIn());
  auto ads = core::App::Get<plugins::IAdsService>();
  ASSERT_TRUE(ads);
  int loaded = 0;
  int rewarded = 0;
  int closed = 0;
  bool pausedWhenRewarded = false;
  auto onLoaded = ads->OnVideoAdLoaded().SubscribeScoped([&] { ++loaded; });
  auto onRewarded = ads->OnAdRewarded().SubscribeScoped([&] {
    ++rewarded;
    pausedWhenRewarded = ai->IsPaused();
  });
  auto onClosed = ads->OnAdClosed().SubscribeScoped([&] { ++closed; });

  ads->RequestRewardVideo();
  ASSERT_TRUE(run.RunFramesUntil([&] { return loaded == 1; }));
  ads->ShowVideoAd();
  ASSERT_TRUE(run.RunFramesUntil([&] { return closed == 1; }));
  EXPECT_EQ(rewarded, 1);
  EXPECT_TRUE(pausedWhenRewarded);
  EXPECT_FALSE(ai->IsPaused());
  EXPECT_EQ(*ai->calls, (std::vector<std::string>{"Ai:Pause", "Ai:Resume"}));
  EXPECT_EQ(run.logs.CountStartingWith("ActivateAudio - initialized"), 2u) << "muted, then not";
}

// The answer to a native box comes through the platform's reply at the next frame, not inside
// the call that showed it.
TEST(PlatformPluginsE2eTest, ANativeBoxIsAnsweredAtTheNextFrame) {
  test::SignedInAssembly run;
  ASSERT_TRUE(run.SignIn());
  std::vector<std::string> shown;
  // The process's responder, set for this test alone.
  struct Responder {
    explicit Responder(plugins::ScriptedNativeDialogsPlugin::Responder answer) {
      plugins::ScriptedNativeDialogsPlugin::SetResponder(std::move(answer));
    }
    ~Responder() { plugins::ScriptedNativeDialogsPlugin::SetResponder(nullptr); }
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
  } responder([&shown](const plugins::ScriptedNativeDialogsPlugin::MessageBox& box) {
    shown.push_back(box.Caption);
    return std::optional<std::string>(box.Buttons.back());
  });
  struct Request final : INativePopupRequest {
    void Opened() override { ++opened; }
    void Clicked(const std::string& button) override { pressed.push_back(button); }
    std::string Caption() const override { return "Leave?"; }
    std::string Message() const override { return "The camp stays."; }
    const std::vector<std::string>& Buttons() const override { return buttons; }
    bool Cancelable() const override { return false; }
    std::vector<std::string> buttons{"Stay", "Leave"};
    int opened = 0;
    std::vector<std::string> pressed;
  };
  auto request = std::make_shared<Request>();
  auto popups = core::App::Get<INativePopupService>();
  ASSERT_TRUE(popups);
  popups->Open(request);
  EXPECT_EQ(request->opened, 1);
  EXPECT_TRUE(request->pressed.empty()) << "answered inside the call that showed it";
  EXPECT_TRUE(run.RunFramesUntil([&] { return !request->pressed.empty(); }));
  EXPECT_EQ(shown, (std::vector<std::string>{"Leave?"}));
  EXPECT_EQ(request->pressed, (std::vector<std::string>{"Leave"}));
}

// The clipboard and the browser are the phone's: here a copy says it is not there and a link is
// recorded, neither reaching the desktop.
TEST(PlatformPluginsE2eTest, AClipboardCopyAndALinkAreRecordedAndNothingIsLaunched) {
  test::SignedInAssembly run;
  ASSERT_TRUE(run.SignIn());
  auto clipboard = core::App::Get<IClipboardService>();
  auto urls = core::App::Get<IUrlService>();
  ASSERT_TRUE(clipboard && urls);
  const size_t before = platform::engine::Application::OpenedUrls().size();
  std::vector<std::string> console;
  auto onConsole = platform::engine::Console::MessageLogged.SubscribeScoped(
      [&console](platform::engine::ConsoleMessageType, const std::string& message) {
        console.push_back(message);
      });
  clipboard->Copy("um42", "Copied");
  EXPECT_EQ(console, (std::vector<std::string>{"You have used unrealized functionality"}));
  urls->OpenUrl("https://help.invalid/faq");
  const std::vector<std::string> opened = platform::engine::Application::OpenedUrls();
  ASSERT_EQ(opened.size(), before + 1);
  EXPECT_EQ(opened.back(), "https://help.invalid/faq");
}

// A popup's show goes to the server, which counts it by the popup's type.
TEST(PlatformPluginsE2eTest, APopupShownIsCountedByTheServer) {
  test::SignedInAssembly run;
  run.game.Route("Popups.LogOnShow");
  ASSERT_TRUE(run.SignIn());
  const PopupTypeId type = PopupTypeId::NotEnoughEnergy;
  EXPECT_EQ(run.Run(std::make_shared<LogPopupCmd>(type)).code, 0);
  EXPECT_EQ(run.Run(std::make_shared<LogPopupCmd>(type)).code, 0);
  const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
  ASSERT_TRUE(kept);
  ASSERT_TRUE(kept->Stats.PopupShows.ContainsKey(1));
  EXPECT_EQ(kept->Stats.PopupShows[1], 2);
}

}  // namespace
}  // namespace game
