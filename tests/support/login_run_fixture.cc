/*
 * Makes the services of the login road, publishes them through the service cache and starts and
 * stops them as a client run does. What outlives a restart (settings, restart service, platforms,
 * Facebook) is made once in the constructor, while Start makes the server settings, agreement
 * service, user thread and restarter anew. Start and Stop must come in pairs, as Restart and the
 * destructor call them. TearDown scans the logs and the data folder at the end of each test.
 */
#include "support/login_run_fixture.h"

#include "apps/local_server/world_store.h"
#include "game/models/login/sign_in_credentials.h"

namespace game::test {

// The two logging flags are read here, before the body raises them, so the destructor can put them
// back. The last two slots begin empty because Start stores their services at each run.
LoginRunFixture::LoginRunFixture()
    : _debugLogged(logging::LogManager::IsDebugEnabled.load()),
      _infoLogged(logging::LogManager::IsInfoEnabled.load()),
      settings(MakeSignInSettings(auth.Url())),
      backend(std::make_shared<core::test::RecordingAppBackend>()),
      restartService(std::make_shared<RestartService>(backend)),
      platforms(std::make_shared<RecordingSocialPlatformsService>()),
      facebookSdk(std::make_shared<platform::test::ScriptedFacebookSdk>()),
      facebook(std::make_shared<FacebookService>(std::make_shared<plugins::Facebook>(facebookSdk))),
      _settingsSlot(settings),
      _restartSlot(restartService),
      _platformsSlot(platforms),
      _facebookSlot(facebook),
      _autoRefresh(std::make_shared<FakeAutoRefresh>(calls)),
      _confirmer(std::make_shared<RecordingActivityConfirmer>(calls)),
      _dailyUpdates(std::make_shared<RecordingDailyUpdates>(calls)),
      _allianceLoader(std::make_shared<RecordingAllianceLoader>(calls)),
      _profiler(std::make_shared<RecordingProfiler>(calls)),
      _userAgreementSlot(nullptr),
      _userThreadSlot(nullptr) {
  logging::LogManager::IsDebugEnabled = true;
  logging::LogManager::IsInfoEnabled = true;
  // Set before the client starts, so the first request the handlers answer already writes the file
  // that TearDown expects.
  auth.KeepWorldIn(folder / "world.json");
  facebook->Initialize().Wait();
  Start();
}

// The run's services stop before the Facebook service they may use, and the logging flags come
// back last, so the shutdown is still logged in full.
LoginRunFixture::~LoginRunFixture() {
  Stop();
  facebook->Uninitialize().Wait();
  serverSettings->Clear();
  settings->Clear();
  logging::LogManager::IsDebugEnabled = _debugLogged;
  logging::LogManager::IsInfoEnabled = _infoLogged;
}

void LoginRunFixture::TearDown() {
  test_support::SecretScan scan;
  scan.Add(auth.World().Snapshot());
  for (const std::string& secret : ExtraSecrets()) scan.Add(secret);
  // With no secrets the scans below would pass without checking a thing, so an empty set ends the
  // test as failed.
  ASSERT_FALSE(scan.Secrets().empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "world.json"));  // a file that holds them
  EXPECT_EQ(scan.LeaksIn(logs), std::vector<std::string>());
  EXPECT_EQ(scan.ExposedFiles(folder.Path()), std::vector<std::string>());
}

// The cast picks the interface's Read. The model is looked at under the guard, and the shared
// pointer keeps the player alive after the guard is gone.
std::shared_ptr<Wrapper> LoginRunFixture::Player() {
  auto guard = static_cast<core::IGuardService<IGameplayModel>&>(*models).Read();
  if (!models->Model()->HasUser()) return nullptr;
  return guard.Model()->User().shared_from_this();
}

int64_t LoginRunFixture::AccountId() {
  const DeviceUser* user = Auth().GetCurrent();
  // Gives 0 both when no user is current and when the current one has no credentials.
  return user && user->Credentials ? user->Credentials->Id : 0;
}

std::string LoginRunFixture::Session() const {
  auto credentials = serverSettings->Get<SignInCredentials>();
  return credentials ? credentials->SessionId : std::string();
}

size_t LoginRunFixture::Ticks() const {
  // Counts the lite normalizations in the shared call record, which is never cleared here, so the
  // number runs on across restarts.
  return static_cast<size_t>(std::count(calls.begin(), calls.end(), "Normalize(lite)"));
}

void LoginRunFixture::Advance(int64_t ms) {
  // Whole ticks only, so the time is rounded up: with a tick of 1000, 2500 ms takes three steps
  // and passes 3000. Zero or less passes none.
  for (int64_t done = 0; done < ms; done += UserThread::TickMs) AdvanceBy(UserThread::TickMs);
}

std::shared_ptr<core::ClientSettingsService> LoginRunFixture::MakeSignInSettings(
    const std::string& url) {
  auto build = std::make_shared<core::BuildSettings>();
  build->AppId = core::AppId::Velmora;
  build->ClientType = core::ClientType::Mobile;
  build->ClientVersion = 1023;
  build->AuthUrl = url;
  auto seedSettings = test_support::LoopbackGameServer::ClientSeedSettings();
  auto connection = std::make_shared<GameServerConnectionSettings>();
  connection->AllowInsecureGameServers = true;  // the loopback servers speak plain http
  return core::ClientSettingsService::Create(std::shared_ptr<const core::BuildSettings>(build),
                                             seedSettings, connection);
}

void LoginRunFixture::Start() {
  // Ends a model that is still up, so Initialize below begins from the stores.
  if (models->Model()) models->Uninitialize();
  // New at each start, as the application's are: the old records must not come back.
  serverSettings->Clear();
  serverSettings = ServerSettingsService::Create();
  // The cache must be given the new instance, or lookups through it would still reach the last
  // run's settings.
  core::ServiceCache<ServerSettingsService>::Service.store(serverSettings);
  models->Initialize();
  userAgreement = std::make_shared<UserAgreementService>();
  userThread = std::make_shared<UserThread>();
  restarter = std::make_shared<SessionRestarter>();
  // Both services are in the cache before any of the three is initialized, so a lookup during
  // Initialize meets this run's instance and not the last one's.
  core::ServiceCache<IUserAgreementService>::Service.store(userAgreement);
  core::ServiceCache<IUserThread>::Service.store(userThread);
  userAgreement->Initialize().Wait();
  userThread->Initialize().Wait();
  restarter->Initialize().Wait();
}

// The reverse of Start: the restarter first and the model last, each wait ending before the next
// service stops.
void LoginRunFixture::Stop() {
  restarter->Uninitialize().Wait();
  userThread->Uninitialize().Wait();
  userAgreement->Uninitialize().Wait();
  if (models->Model()) models->Uninitialize();
}

}  // namespace game::test
