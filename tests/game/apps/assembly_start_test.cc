// The assembled application started headless: every landed row initialises and stops once per
// start, and no lifecycle step reports a failure, at start, restart, pause, resume and quit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/app/service_cache.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_wrapper.h"
#include "game/views/common/configs.h"
#include "logging/log.h"
#include "plugins/analytics/firebase_service.h"
#include "support/app_assembly.h"
#include "support/log_capture.h"
#include "support/recording_settings_storage.h"
#include "support/shipped_resources.h"
#include "support/temp_folder.h"

namespace game {
namespace {

using logging::LoggingLevel;

class AssemblyStartTest : public ::testing::Test {
 protected:
  // Builds the assembly with counting handlers attached through the setup callback, so that
  // registrations are counted from the first start on.
  void Start(std::shared_ptr<Configs> configs = nullptr,
             const std::filesystem::path& resources = {}) {
    assembly = std::make_unique<test::AppAssembly>(
        [this](GameApp& app) {
          app.OnServiceInitialized.Subscribe(
              [this](const std::shared_ptr<core::IService>& s) { ++initialized[s->Id()]; });
          app.OnServiceUninitialized.Subscribe(
              [this](const std::shared_ptr<core::IService>& s) { ++uninitialized[s->Id()]; });
          app.OnServiceRegistered.Subscribe(
              [this](const std::shared_ptr<core::IService>& s) { ++registered[s->Id()]; });
        },
        std::move(configs), EngineBackend::Refs{}, "1.89", resources);
  }

  // Counts by the start of the entry; errors logged with other words are caught by the loop over
  // the levels in the first test.
  size_t AppErrors() const { return logs.CountStartingWith("App error"); }

  test_support::LogCapture logs;
  std::map<int64_t, int> registered;  // id -> registrations
  std::map<int64_t, int> initialized;
  std::map<int64_t, int> uninitialized;
  // Declared last and so destroyed first, while the logs and counters its handlers write to still
  // exist.
  std::unique_ptr<test::AppAssembly> assembly;
};

TEST_F(AssemblyStartTest, StartRestartPauseResumeAndQuitReportNoAppError) {
  Start();
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Initializing."));

  assembly->backend->RequestRestart();
  // The request takes effect in a frame: after one the services are stopping, and the next wait
  // for Loop covers the whole second start.
  assembly->RunFrames(1);
  EXPECT_EQ(assembly->State(), core::AppUpdateState::Uninitializing);
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Uninitialized."));

  assembly->Host().Pause();
  assembly->Host().Resume();
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Pausing."));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Resuming."));
  assembly->RunFrames(3);
  assembly->Quit();
  EXPECT_EQ(assembly->State(), core::AppUpdateState::Uninitialized);
  EXPECT_TRUE(assembly->backend->AppClosing());

  EXPECT_EQ(AppErrors(), 0u);
  for (const auto& entry : logs.Logs()) {
    if (entry.Level == LoggingLevel::Error) ADD_FAILURE() << entry.Entry;
  }
  ASSERT_FALSE(registered.empty());
  // Once per start it was registered in: long-lived objects are registered at every start.
  for (const auto& [id, starts] : registered) {
    // The index operator gives 0 for an id that was not counted, so a service that was registered
    // but did not initialise fails here. One registered at both starts needs 2 initialisations and
    // 2 stops.
    EXPECT_EQ(initialized[id], starts) << id;
    EXPECT_EQ(uninitialized[id], starts) << id;
  }
}

TEST_F(AssemblyStartTest, WithoutTheEnglishTextsTheLocalizationFailsItsStartAndTheOthersStart) {
  test_support::TempFolder resources;
  // The texts are removed from a copy, so the shipped resources stay as they are for other tests.
  std::filesystem::copy(test_support::ShippedResourcesDir(), resources.Path(),
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove(resources.Path() / "Strings" / "en.txt");
  Start(nullptr, resources.Path());
  // The application goes on to its loop; its error policy reports the one failed start.
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  std::vector<std::string> errors;
  for (const auto& entry : logs.Logs()) {
    if (entry.Level == LoggingLevel::Error) {
      errors.push_back(entry.Message + ": " + base::ExceptionMessage(entry.Exception));
    }
  }
  // ElementsAre with a single matcher demands exactly one error. Message and exception text were
  // joined above so that one matcher can check both.
  EXPECT_THAT(errors, ::testing::ElementsAre(::testing::AllOf(
                          ::testing::StartsWith("App error in service "),
                          ::testing::HasSubstr("Localization file Strings/en does not exist"))));
  // Every other service of the start initialised.
  size_t notInitialized = 0;
  for (const auto& [id, starts] : registered) {
    if (initialized[id] != starts) ++notInitialized;
  }
  // Just the localization may differ: registered once, initialised 0 times. The check on the size
  // below keeps this from holding with a single service.
  EXPECT_EQ(notInitialized, 1u);
  EXPECT_GT(registered.size(), 1u);
}

TEST_F(AssemblyStartTest, TheAnalyticsServiceIsMadeOnceWithItsSessionTimeoutAndKeptAcrossStarts) {
  Start();
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  // Holding this pointer keeps the first service alive, so an equal pointer after the restart
  // means the same object and not a new one at a reused address.
  const auto first = core::ServiceCache<core::IFirebaseService>::Service.load();
  ASSERT_TRUE(std::dynamic_pointer_cast<plugins::FirebaseService>(first));

  assembly->backend->RequestRestart();
  // Moves the state out of Loop; otherwise the wait below could be met by the first start.
  assembly->RunFrames(1);
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  EXPECT_EQ(core::ServiceCache<core::IFirebaseService>::Service.load(), first);
  size_t timeouts = 0;
  // Each comparison adds 0 or 1. Two starts with a sum of 1 show that the timeout was set once and
  // not again at the restart.
  for (const auto& entry : logs.Logs()) timeouts += entry.Message == "Set Session Timeout: 300000";
  EXPECT_EQ(timeouts, 1u);
  assembly->Quit();
}

TEST_F(AssemblyStartTest, TheBuildSettingsComeFromTheConfigurationAsset) {
  auto configs = platform::engine::CreateInstance<Configs>();
  configs->BuildConfig.AppId = core::AppId::Velmora;
  configs->BuildConfig.ClientType = core::ClientType::Mobile;
  configs->BuildConfig.UpdateUrlAndroid = "https://store.example/app";
  configs->LoginServers.AuthUrls[0] = "https://auth.example/auth";
  configs->LoginServers.BundleServiceUrls[0] = "https://bundles.example/";
  configs->LoginServers.ServerGroups[0] = "eu";
  Start(configs);
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  auto settings = core::App::Get<core::ClientSettingsService>()->Get<core::BuildSettings>();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->AppId, core::AppId::Velmora);
  EXPECT_EQ(settings->ClientType, core::ClientType::Mobile);
  // 1890 comes from the version text 1.89 that Start passes, not from the asset.
  EXPECT_EQ(settings->ClientVersion, 1890);
  EXPECT_EQ(settings->AuthUrl, "https://auth.example/auth");
  EXPECT_EQ(settings->BundlesUrl, "https://bundles.example/");
  EXPECT_EQ(settings->ServerGroup, "eu");
  EXPECT_EQ(settings->UpdateUrl, "https://store.example/app");
}

// The record stays in the local settings service's process-wide slot: emptied after the test.
void ForgetSavedAuthState() {
  DynamicLocalSettingsService local(std::make_shared<core::test::RecordingSettingsStorage>());
  // Saving a null record empties the slot. A separate service over a recording storage is enough,
  // since the slot belongs to the process.
  local.Save(std::shared_ptr<const DeviceAuthState>());
}

TEST_F(AssemblyStartTest, AForcedLoginIsTheCurrentDeviceUserOnceStartedAndItsKeyReachesNoLog) {
  auto configs = platform::engine::CreateInstance<Configs>();
  configs->ForceLogin = ForceLogin{3, 42, "forced-login-marker-7f3a"};
  Start(configs);
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  EXPECT_EQ(AppErrors(), 0u);
  {
    // The block ends the read guard before the restart is requested. The reference auth points
    // into the guarded model, so it is used inside the block only.
    auto guard = core::App::Get<core::IGuardService<ILoginModelReadonly>>()->Read();
    const AuthWrapperReadonly& auth = guard.Model()->Login().Auth();
    EXPECT_EQ(auth.GetCurrentClusterId(), 3);
    ASSERT_NE(auth.GetCurrent(), nullptr);
    EXPECT_EQ(auth.GetCurrent()->Credentials->Id, 42);
  }
  assembly->backend->RequestRestart();
  // Either state will do: stopping seen within the first wait, or, if that was missed, the loop of
  // the next start. Quit may therefore come while services are still being stopped.
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Uninitializing, 3) ||
              assembly->RunUntil(core::AppUpdateState::Loop));
  assembly->Quit();
  ASSERT_FALSE(logs.Logs().empty());
  for (const auto& entry : logs.Logs()) {
    // The text searched for is shorter than the key, so an entry with the key's end cut off fails
    // as well. The entries cover start, restart and quit.
    EXPECT_THAT(entry.Entry, ::testing::Not(::testing::HasSubstr("forced-login-marker")));
  }
  ForgetSavedAuthState();
}

}  // namespace
}  // namespace game
