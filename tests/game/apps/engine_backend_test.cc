// The backend's lifecycle over a service whose start and stop the test completes: restarts,
// restarts during the start chain, quitting during a stop, a failed registration.

#include "game/apps/engine_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/task.h"
#include "core/app/app.h"
#include "core/app/service.h"
#include "core/models/threads/main_thread.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/network/client_certificate.h"
#include "game/models/network/signature_seed_provider.h"
#include "platform/engine/application.h"
#include "platform/engine/main_thread_queue.h"
#include "support/app_assembly.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace game {
namespace {

using core::AppUpdateState;
using logging::LoggingLevel;

// What the gate services of all starts did, in order ("init 2", "stop 2", ...).
struct Journal {
  std::vector<std::string> entries;
  bool holdInit = false;
  bool holdStop = false;
  std::vector<base::TaskCompletionSource> pendingInits;
  std::vector<base::TaskCompletionSource> pendingStops;
  // Called as each gate's stop begins.
  std::function<void()> onStop;
};

// A service registered last at every start; numbered by start.
class GateService final : public core::Service {
 public:
  GateService(Journal& journal, int start) : _journal(journal), _start(start) {}

 protected:
  base::Task OnInitialize() override {
    _journal.entries.push_back("init " + std::to_string(_start));
    if (!_journal.holdInit) return base::Task::Completed();
    _journal.pendingInits.emplace_back();
    return _journal.pendingInits.back().GetTask();
  }
  base::Task OnUninitialize() override {
    _journal.entries.push_back("stop " + std::to_string(_start));
    if (_journal.onStop) _journal.onStop();
    if (!_journal.holdStop) return base::Task::Completed();
    _journal.pendingStops.emplace_back();
    return _journal.pendingStops.back().GetTask();
  }

 private:
  Journal& _journal;
  const int _start;
};

class EngineBackendTest : public ::testing::Test {
 protected:
  void Start() {
    assembly = std::make_unique<test::AppAssembly>([this](GameApp& app) {
      app.OnRegistered.Subscribe([this, &app] {
        if (failRegistration) throw std::runtime_error("constructor failed");
        app.Register(std::make_shared<GateService>(journal, ++starts));
      });
    });
  }

  // The payment service also logs "Initializing.", once, when the plugin component makes it.
  static constexpr size_t kPaymentServiceInitializing = 1;

  size_t Count(std::string_view message) const {
    size_t count = 0;
    for (const auto& entry : logs.Logs()) count += entry.Message == message ? 1 : 0;
    return count;
  }

  test_support::LogCapture logs;
  Journal journal;
  int starts = 0;
  bool failRegistration = false;
  std::unique_ptr<test::AppAssembly> assembly;
};

TEST_F(EngineBackendTest, TwoRestartRequestsBeforeAFrameStopOnceAndStartOnce) {
  Start();
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Loop));
  assembly->backend->RequestRestart();
  assembly->backend->RequestRestart();
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Uninitializing));
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Loop));
  assembly->RunFrames(3);
  EXPECT_THAT(journal.entries, ::testing::ElementsAre("init 1", "stop 1", "init 2"));
  EXPECT_EQ(Count("Uninitialized."), 1u);
  EXPECT_EQ(Count("Initializing."), 2u + kPaymentServiceInitializing);
}

// The services of a restart's stop see the application stopping (so that nothing opens a window
// on them) but not closing; the next start is no longer stopping, and a quit is both.
TEST_F(EngineBackendTest, ARestartsStopIsStoppingButNotClosingUntilTheNextStart) {
  Start();
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Loop));
  EXPECT_FALSE(assembly->backend->AppStopping());
  std::vector<std::pair<bool, bool>> atStops;  // (stopping, closing)
  journal.onStop = [this, &atStops] {
    atStops.emplace_back(assembly->backend->AppStopping(), assembly->backend->AppClosing());
  };
  assembly->backend->RequestRestart();
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Uninitializing));
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Loop));
  EXPECT_FALSE(assembly->backend->AppStopping());
  assembly->Quit();
  EXPECT_THAT(journal.entries, ::testing::ElementsAre("init 1", "stop 1", "init 2", "stop 2"));
  EXPECT_THAT(atStops, ::testing::ElementsAre(std::pair(true, false), std::pair(true, true)));
}

TEST_F(EngineBackendTest, ARestartDuringTheStartChainStopsEverythingRegisteredThenStartsAgain) {
  journal.holdInit = true;
  Start();
  assembly->RunFrames(2);
  EXPECT_EQ(assembly->State(), AppUpdateState::Initializing);
  journal.holdInit = false;
  assembly->backend->RequestRestart();
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Loop));
  // The gate of the first start never finished starting and is stopped all the same.
  EXPECT_THAT(journal.entries, ::testing::ElementsAre("init 1", "stop 1", "init 2"));
  journal.pendingInits.front().TrySetResult();  // a late completion changes nothing
  assembly->RunFrames(1);
  EXPECT_EQ(assembly->State(), AppUpdateState::Loop);
}

TEST_F(EngineBackendTest, QuittingDuringARestartsStopChainStopsEachServiceOnceAndStartsNoMore) {
  Start();
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Loop));
  journal.holdStop = true;
  assembly->backend->RequestRestart();
  assembly->RunFrames(2);
  ASSERT_EQ(assembly->State(), AppUpdateState::Uninitializing);
  ASSERT_EQ(journal.pendingStops.size(), 1u);
  // The quit wait drains the engine's queue: the stop completes from there.
  platform::engine::MainThreadQueue::Shared().Post(
      [this] { journal.pendingStops.front().TrySetResult(); });
  assembly->Quit();
  EXPECT_EQ(assembly->State(), AppUpdateState::Uninitialized);
  EXPECT_THAT(journal.entries, ::testing::ElementsAre("init 1", "stop 1"));
  EXPECT_TRUE(assembly->Host().Finished());
}

TEST_F(EngineBackendTest, AStopThatNeverCompletesEndsTheQuitWaitAtItsDeadline) {
  // A backend of its own, with a short bound.
  bool timedOut = false;
  journal.holdStop = true;
  // The services' stored settings go to a data folder of the test's own, not the working one.
  const test_support::TempFolder data;
  platform::engine::HostOptions options;
  options.timing = platform::engine::HostOptions::Timing::FixedStep;
  options.persistentDataPath = data.Path();
  {
    platform::engine::Host host(options);
    auto object = host.CreateObject("App");
    auto plugins = object->AddComponent<PluginServices>();
    EngineBackend::Refs refs;
    refs.pluginServices = plugins;
    refs.quitTimeout = std::chrono::milliseconds(20);
    refs.onQuitTimeout = [&timedOut] { timedOut = true; };
    refs.onAppCreated = [this](GameApp& app) {
      app.OnRegistered.Subscribe(
          [this, &app] { app.Register(std::make_shared<GateService>(journal, ++starts)); });
    };
    auto backend = object->AddComponent<EngineBackend>(std::move(refs));
    for (int i = 0; i < 10 && backend->App()->State() != AppUpdateState::Loop; ++i) host.RunFrame();
    ASSERT_EQ(backend->App()->State(), AppUpdateState::Loop);
    host.RequestQuit();
    host.RunFrame();
    EXPECT_THAT(journal.entries, ::testing::ElementsAre("init 1", "stop 1"));
    EXPECT_TRUE(timedOut);
    EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Services did not stop in time"));
    ASSERT_EQ(journal.pendingStops.size(), 1u);
    journal.pendingStops.front().TrySetResult();  // completes the stop before the app goes
    // The rest of the stop completes on the process executor's threads: a bounded wait.
    EXPECT_TRUE(core::WaitUntil(*backend->App(), AppUpdateState::Uninitialized, nullptr,
                                std::chrono::steady_clock::now() + std::chrono::seconds(10)));
  }
  platform::engine::Application::ResetForTesting();
}

TEST_F(EngineBackendTest, AThrowingRegistrationIsLoggedAndQuitsInsteadOfWedging) {
  failRegistration = true;
  Start();
  EXPECT_TRUE(assembly->backend->StartFailed());
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "App error"));
  EXPECT_TRUE(assembly->Host().QuitRequested());
  assembly->RunFrames(1);
  EXPECT_TRUE(assembly->Host().Finished());
  EXPECT_EQ(assembly->State(), AppUpdateState::Uninitialized);
  // Whatever was registered is gone: nothing stays to fail a later start.
  EXPECT_EQ(core::App::Get<core::MainThread>(), nullptr);
  EXPECT_EQ(logs.Find(LoggingLevel::Error, "already registered"), std::nullopt);
}

TEST_F(EngineBackendTest, RestartsRequestedFromAWorkerWhileFramesRun) {
  Start();
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Loop));
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 20; ++i) assembly->backend->RequestRestart();
    done = true;
  });
  while (!done) assembly->RunFrame();
  worker.join();
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Uninitializing, 3) ||
              assembly->State() == AppUpdateState::Loop);
  ASSERT_TRUE(assembly->RunUntil(AppUpdateState::Loop));
  EXPECT_EQ(Count("Initializing."), Count("Uninitialized.") + 1 + kPaymentServiceInitializing);
  EXPECT_EQ(logs.Find(LoggingLevel::Error, "App error"), std::nullopt);
}

TEST(EngineBackendSettingsTest, TheRecordsOfItsRefsAreTheClientSettingsOfEveryStart) {
  EngineBackend::Refs refs;
  auto seeds = std::make_shared<SignatureSeedSettings>();
  seeds->RequestPreSeed = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
  seeds->ResponsePreSeed = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
  refs.signatureSeeds = seeds;
  auto trusted = std::make_shared<TrustedCertificatesSettings>();
  trusted->Certificates.emplace_back("CN=Root", "CN=game.example", base::DateTime(2027, 6, 30),
                                     std::vector<std::uint8_t>(20, 7));
  refs.trustedCertificates = trusted;
  {
    test::AppAssembly assembly(nullptr, nullptr, std::move(refs));
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start);
      ASSERT_TRUE(assembly.RunUntil(AppUpdateState::Loop));
      const auto provider = core::App::Get<ISignatureSeedProvider>();
      ASSERT_TRUE(provider);
      EXPECT_EQ(provider->RequestPreSeed(), seeds->RequestPreSeed);
      EXPECT_EQ(provider->ResponsePreSeed(), seeds->ResponsePreSeed);
      // The HTTPS handler's list is the record's.
      const auto list = ClientCertificate::BuiltIn();
      ASSERT_EQ(list->size(), 1u);
      EXPECT_EQ(list->front().Subject(), "CN=game.example");
      assembly.backend->RequestRestart();
      ASSERT_TRUE(assembly.RunUntil(AppUpdateState::Uninitializing));
    }
  }
  ClientCertificate::SetBuiltIn({});

  // Without them: the built-in pre-seeds and no pinned certificate.
  test::AppAssembly assembly;
  ASSERT_TRUE(assembly.RunUntil(AppUpdateState::Loop));
  EXPECT_EQ(core::App::Get<ISignatureSeedProvider>()->RequestPreSeed(),
            SignatureSeedSettings::kDefaultRequestPreSeed);
  EXPECT_TRUE(ClientCertificate::BuiltIn()->empty());
}

// The initialised handler: the loading form for a readable version, with the restart's forced
// login taken out of the backend's parameters; the version alert otherwise.
size_t ScreenEvents(const test_support::LogCapture& logs, std::string_view screen) {
  size_t count = 0;
  for (const auto& entry : logs.Logs()) {
    count += entry.Message == "Screen event: " + std::string(screen) ? 1 : 0;
  }
  return count;
}

TEST(EngineBackendInitializedTest, AValidVersionOpensTheLoadingFormWithTheRestartsLogin) {
  test_support::LogCapture logs;
  test::AppAssembly assembly;
  ASSERT_TRUE(assembly.RunUntil(AppUpdateState::Loop));
  assembly.RunFrames(2);
  EXPECT_EQ(ScreenEvents(logs, "LoadingSceneForm"), 1u);

  auto login = std::make_shared<ExplicitLoginData>();
  login->FacebookCredentials = FacebookCredentials{"fb-user", "fb-token"};
  assembly.backend->App()->RestartService()->RequestRestart(
      RestartParameters::WithExplicitLogin(login));
  ASSERT_TRUE(assembly.RunUntil(AppUpdateState::Uninitializing));
  EXPECT_EQ(assembly.backend->CurrentRestartParameters().ExplicitLogin, login);
  ASSERT_TRUE(assembly.RunUntil(AppUpdateState::Loop));
  assembly.RunFrames(2);
  EXPECT_EQ(ScreenEvents(logs, "LoadingSceneForm"), 2u);
  EXPECT_FALSE(assembly.backend->CurrentRestartParameters().ExplicitLogin)
      << "the navigation holds the credentials, the backend no longer";
  EXPECT_EQ(ScreenEvents(logs, "AlertPopup"), 0u);
}

TEST(EngineBackendInitializedTest, AnUnreadableVersionShowsTheVersionAlertInstead) {
  test_support::LogCapture logs;
  test::AppAssembly assembly(nullptr, nullptr, {}, "1.9");
  ASSERT_TRUE(assembly.RunUntil(AppUpdateState::Loop));
  assembly.RunFrames(2);
  EXPECT_EQ(ScreenEvents(logs, "AlertPopup"), 1u);
  EXPECT_EQ(ScreenEvents(logs, "LoadingSceneForm"), 0u);
}

}  // namespace
}  // namespace game
