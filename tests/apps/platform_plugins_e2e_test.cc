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
#include <utility>

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/console_views.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "core/app/app.h"
#include "logging/log_manager.h"
#include "platform/crash_reports/local_crash_reporter.h"
#include "platform/engine/stored_settings.h"
#include "plugins/advertisement/advertisement_manager.h"
#include "support/app_assembly.h"
#include "support/crash_report_files.h"
#include "support/loading_road_servers.h"
#include "support/log_capture.h"
#include "support/loopback_game_server.h"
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

}  // namespace
}  // namespace game
