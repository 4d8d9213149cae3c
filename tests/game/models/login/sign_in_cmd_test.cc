// Sign-in and the user agreement end to end: the real composite model, stores and transport,
// the loopback authentication and game servers over the local server's handlers, and the
// loading sequence's road (authenticate, sign in, on -16 accept and sign in again).
#include "game/models/login/commands/sign_in_cmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/commands/accept_user_agreement_cmd.h"
#include "game/models/login/commands/call_game_server_cmd.h"
#include "game/models/login/commands/user_agreement_service.h"
#include "game/models/network/game_server_url.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_device_service.h"
#include "support/fake_gameplay_model.h"
#include "support/log_capture.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/recording_event_queue.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_settings_storage.h"
#include "support/recording_user_id_services.h"
#include "support/recording_user_thread.h"
#include "support/sign_in_driver.h"
#include "support/temp_folder.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using core::test::RecordingSettingsStorage;
using core::test::ScopedService;
using test_support::LoopbackGameServer;
using test_support::SignInDriver;

// Saved records stay in the services' shared slots: empty them for this test.
void ForgetSavedRecords() {
  DynamicLocalSettingsService local(std::make_shared<RecordingSettingsStorage>());
  DynamicCloudSettingsService cloud(std::make_shared<RecordingSettingsStorage>());
  local.Save(std::shared_ptr<const DeviceAuthState>());
  local.Save(std::shared_ptr<const ClientData>());
  local.Save(std::shared_ptr<const UserAgreementInfo>());
  local.Save(std::shared_ptr<const PreliminaryActionsSettings>());
  cloud.Save(std::shared_ptr<const DeviceAuthState>());
  cloud.Save(std::shared_ptr<const ClientData>());
}

int32_t CodeOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const core::LogicException& logic) {
    return logic.Code();
  } catch (...) {
    return -1;
  }
}

class SignInCmdTest : public core::test::TransportFixture {
 protected:
  SignInCmdTest() {
    ForgetSavedRecords();
    auth.SetSegmentAddress(game.SegmentAddress());
    game.Route("Ping");
    coordinator->Initialize().Wait();
    seeds->Initialize().Wait();
    cache->Initialize().Wait();
    StartModel();
  }
  ~SignInCmdTest() override {
    models->Uninitialize();
    userAgreement->Uninitialize().Wait();
    cache->Uninitialize().Wait();
    seeds->Uninitialize().Wait();
    serverSettings->Clear();
    clientSettings->Clear();
    ForgetSavedRecords();
  }

  static std::shared_ptr<core::ClientSettingsService> MakeSettings(const std::string& url) {
    auto build = std::make_shared<core::BuildSettings>();
    build->AppId = core::AppId::Velmora;
    build->ClientType = core::ClientType::Mobile;
    build->ClientVersion = 1023;
    build->AuthUrl = url;
    auto seedSettings = std::make_shared<SignatureSeedSettings>();
    seedSettings->RequestPreSeed = LoopbackGameServer::kRequestPreSeed;
    seedSettings->ResponsePreSeed = LoopbackGameServer::kResponsePreSeed;
    auto connection = std::make_shared<GameServerConnectionSettings>();
    connection->AllowInsecureGameServers = true;  // the loopback servers speak plain http
    return core::ClientSettingsService::Create(std::shared_ptr<const core::BuildSettings>(build),
                                               seedSettings, connection);
  }

  // A start of the client: a new model loads the state from the stores, the agreement service
  // its record, and the server settings of the last run are gone.
  void StartModel() {
    if (models->Model()) models->Uninitialize();
    serverSettings->Clear();
    models->Initialize();
    userAgreement->Uninitialize().Wait();
    userAgreement->Initialize().Wait();
  }

  std::shared_ptr<SignInDriver> Run() {
    auto driver = std::make_shared<SignInDriver>();
    driver->Start();
    EXPECT_TRUE(RunToEnd([&] { return driver->Done(); }));
    DrainMainThread();
    return driver;
  }

  // The bounded wait for I/O, with the main thread run whenever the executor is idle.
  bool RunToEnd(const std::function<bool()>& done) {
    return RunUntil([&] {
      while (DrainMainThread() > 0) {
      }
      return done();
    });
  }

  // Runs one game command to its end; whether it succeeded.
  template <class TCmd>
  bool Execute(const std::shared_ptr<TCmd>& cmd) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto ok = std::make_shared<std::atomic<bool>>(false);
    cmd->IfOk([ok] { *ok = true; }).IfFinished([finished] { *finished = true; });
    cmd->Execute();
    EXPECT_TRUE(RunToEnd([&] { return finished->load(); }));
    return ok->load();
  }

  bool HasUser() { return models->Model()->HasUser(); }
  std::string SocialId() {
    auto credentials = serverSettings->Get<AuthServerCredentials>();
    return credentials ? credentials->UserSocialId : std::string();
  }

  test_support::LogCapture logs;
  test_support::TempFolder folder;
  test_support::LoopbackAuthServer auth;
  LoopbackGameServer game{auth.World()};
  std::shared_ptr<core::ClientSettingsService> clientSettings = MakeSettings(auth.Url());
  std::shared_ptr<core::NetworkCmdCoordinator> coordinator =
      std::make_shared<core::NetworkCmdCoordinator>();
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  std::shared_ptr<ServerSettingsService> serverSettings = ServerSettingsService::Create();
  std::shared_ptr<RecordingSettingsStorage> localStore =
      std::make_shared<RecordingSettingsStorage>();
  std::shared_ptr<RecordingSettingsStorage> cloudStore =
      std::make_shared<RecordingSettingsStorage>();
  std::shared_ptr<CompositeModelService> models = std::make_shared<CompositeModelService>();
  std::shared_ptr<ServerTimeService> time = std::make_shared<ServerTimeService>();
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();
  std::shared_ptr<test::RecordingUserThread> userThread =
      std::make_shared<test::RecordingUserThread>();
  std::shared_ptr<test_support::RecordingAdvertisementService> advertisement =
      std::make_shared<test_support::RecordingAdvertisementService>();
  test::CallLog calls;

 private:
  ScopedService<core::IEventQueue<ILoginModelReadonly>> _loginEvents{
      std::make_shared<core::test::RecordingEventQueue<ILoginModelReadonly>>()};
  ScopedService<core::IEventQueue<IGameplayModelReadonly>> _gameplayReadonlyEvents{
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>()};
  ScopedService<core::IEventQueue<IGameplayModel>> _gameplayEvents{
      std::make_shared<core::test::RecordingEventQueue<IGameplayModel>>()};
  ScopedService<core::ClientSettingsService> _settingsService{clientSettings};
  ScopedService<core::NetworkCmdCoordinator> _coordinatorService{coordinator};
  ScopedService<core::ILogicCmdErrorService> _errorService{errors};
  ScopedService<ServerSettingsService> _serverSettingsService{serverSettings};
  ScopedService<INetworkCmdFactory> _factory{std::make_shared<NetworkCmdFactory>()};
  ScopedService<IDynamicLocalSettingsService> _local{
      std::make_shared<DynamicLocalSettingsService>(localStore)};
  ScopedService<IDynamicCloudSettingsService> _cloud{
      std::make_shared<DynamicCloudSettingsService>(cloudStore)};
  ScopedService<core::IGuardService<CompositeModel>> _composite{models};
  ScopedService<core::IGuardService<IGameplayModel>> _gameplay{models};
  ScopedService<core::IGuardService<IGameplayModelReadonly>> _gameplayReadonly{models};
  ScopedService<core::IGuardService<ILoginModel>> _login{models};
  ScopedService<core::IGuardService<ILoginModelReadonly>> _loginReadonly{models};
  ScopedService<ITimeService> _timeService{time};
  ScopedService<ICorrectableTimeService> _correctableTime{time};
  ScopedService<IStaticDataService> _staticData{staticData};
  ScopedService<plugins::IDeviceService> _device{
      std::make_shared<test_support::FakeDeviceService>("", folder.Path().string())};
  ScopedService<IAutoRefresh> _autoRefresh{std::make_shared<test::FakeAutoRefresh>()};
  ScopedService<INormalizer> _normalizer{std::make_shared<test::RecordingNormalizer>(calls)};
  ScopedService<IUserThread> _userThread{userThread};
  ScopedService<plugins::IAdvertisementService> _advertisement{advertisement};

 protected:
  std::shared_ptr<SignatureSeedProvider> seeds = std::make_shared<SignatureSeedProvider>();
  std::shared_ptr<StaticDataCache> cache = std::make_shared<StaticDataCache>();
  std::shared_ptr<UserAgreementService> userAgreement = std::make_shared<UserAgreementService>();

 private:
  ScopedService<ISignatureSeedProvider> _seeds{seeds};
  ScopedService<IStaticDataCache> _cache{cache};
  ScopedService<IUserAgreementService> _userAgreement{userAgreement};
};

TEST_F(SignInCmdTest, NewGuestAcceptsTheAgreementSignsInAndLaterRequestsCarryTheSession) {
  models->Model()->LocalGameSettings().SetLocaleWithoutSaving("de-DE");
  auto driver = Run();
  ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
  EXPECT_EQ(driver->Steps(),
            (std::vector<std::string>{"Authenticate", "SignIn", "UserAgreement.Accept", "SignIn",
                                      "Signed in"}));
  const std::string socialId = SocialId();
  ASSERT_FALSE(socialId.empty());

  // The first sign-in names the account; the second carries the accepted token.
  auto signIns = game.Requests("SignIn");
  ASSERT_EQ(signIns.size(), 2u);
  EXPECT_NE(signIns[0].body.find(R"("ui":[{"c":1,"u":")" + socialId + R"("}])"), std::string::npos)
      << signIns[0].body;
  EXPECT_NE(signIns[0].body.find(R"("r":0)"), std::string::npos);
  EXPECT_FALSE(signIns[0].Header("user-agreement-token"));
  EXPECT_EQ(signIns[1].Header("user-agreement-token"), "tok-1");
  auto accepts = game.Requests("UserAgreement.Accept");
  ASSERT_EQ(accepts.size(), 1u);
  EXPECT_EQ(accepts[0].body, R"({"a":[1]})");
  ASSERT_TRUE(userAgreement->GetInfo());
  EXPECT_EQ(userAgreement->GetInfo()->UserSocialId, socialId);
  EXPECT_EQ(userAgreement->GetInfo()->Token, "tok-1");
  auto stored = localStore->Read<UserAgreementInfo>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Token, "tok-1");

  // The session, the player's model, the static data and its cache, the user thread.
  auto credentials = serverSettings->Get<SignInCredentials>();
  ASSERT_TRUE(credentials);
  EXPECT_EQ(credentials->SessionId, "sess-1");
  EXPECT_EQ(credentials->StaticDataHash, "sd1");
  EXPECT_EQ(credentials->SettingsHash, "gs1");
  EXPECT_TRUE(serverSettings->Get<GameSettings>());
  EXPECT_TRUE(HasUser());
  // The player's game settings became the device's.
  EXPECT_EQ(models->Model()->LocalGameSettings().Locale(), "en-US");
  EXPECT_TRUE(time->IsCorrected());
  ASSERT_TRUE(staticData->Data());
  EXPECT_EQ(staticData->Data()->ClientLocalization->operator[]("loading.title"), "Loading");
  EXPECT_EQ(cache->GetKnownHashes(), std::vector<std::string>{"sd1"});
  EXPECT_EQ(userThread->Starts(), 1);
  EXPECT_EQ(advertisement->Events(),
            (std::vector<std::string>{"TryReportReachesLevel(1)", "TrackEvent(10,0)",
                                      "OnGameSessionStart(none)"}));
  EXPECT_TRUE(errors->Reports().size() == 1u &&
              errors->Reports()[0].source == core::ErrorSource::Auth("SignIn"));

  // The next game request carries the session and the token.
  ASSERT_TRUE(Execute(std::make_shared<CallGameServerCmd>(1, "Ping", "x")));
  auto pings = game.Requests("Ping");
  ASSERT_EQ(pings.size(), 1u);
  EXPECT_EQ(pings[0].Header("signin-session"), "sess-1");
  EXPECT_EQ(pings[0].Header("user-agreement-token"), "tok-1");
  EXPECT_EQ(userAgreement->GetInfo()->Token, "tok-1");  // echoed, so kept
}

TEST_F(SignInCmdTest, ReturningDeviceSendsTheCachedHashTakesTheCachedTablesAndReplacesThePlayer) {
  ASSERT_TRUE(Run()->SignedIn());
  StartModel();
  auto driver = Run();
  ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
  // The stored token goes at once: no agreement step.
  EXPECT_EQ(driver->Steps(), (std::vector<std::string>{"Authenticate", "SignIn", "Signed in"}));
  auto signIns = game.Requests("SignIn");
  ASSERT_EQ(signIns.size(), 3u);
  EXPECT_NE(signIns[2].body.find(R"("h":["sd1"])"), std::string::npos) << signIns[2].body;
  ASSERT_TRUE(driver->Reply());
  EXPECT_FALSE(driver->Reply()->StaticData);  // the server left the tables out
  ASSERT_TRUE(staticData->Data());
  EXPECT_EQ(staticData->Data()->ClientLocalization->operator[]("loading.title"), "Loading");
  EXPECT_EQ(serverSettings->Get<SignInCredentials>()->SessionId, "sess-2");
  EXPECT_TRUE(HasUser());

  // A repeated sign-in in one run replaces the player's model, the old one disposed.
  std::shared_ptr<Wrapper> first;
  {
    auto guard = static_cast<core::IGuardService<IGameplayModel>&>(*models).Read();
    first = guard.Model()->User().shared_from_this();
  }
  ASSERT_TRUE(Execute(std::make_shared<SignInCmd>(UserSocialData())));
  EXPECT_TRUE(first->IsDisposed());
  {
    auto guard = static_cast<core::IGuardService<IGameplayModel>&>(*models).Read();
    EXPECT_NE(guard.Model()->User().shared_from_this(), first);
  }
  EXPECT_EQ(serverSettings->Get<SignInCredentials>()->SessionId, "sess-3");
}

TEST_F(SignInCmdTest, RedirectionRebuildsTheRequestForTheNamedSegmentAndSetsNothingElse) {
  auth.World().Change([](local_server::World& world) { world.AgreementRequired = false; });
  LoopbackGameServer second{auth.World()};
  game.ScriptReply("SignIn", R"({"l":{"r":")" + second.SegmentAddress() + R"("}})");
  auto driver = Run();
  ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
  // The redirected request went to the second server, built anew.
  EXPECT_EQ(game.Requests("SignIn").size(), 1u);
  ASSERT_EQ(second.Requests("SignIn").size(), 1u);
  EXPECT_EQ(second.Requests("SignIn")[0].body, game.Requests("SignIn")[0].body);
  EXPECT_TRUE(HasUser());
  EXPECT_EQ(userThread->Starts(), 1);
}

TEST_F(SignInCmdTest, TooManyRedirectionsOrAnUnsafeAddressFailWithoutChangingAnything) {
  for (const bool unsafe : {false, true}) {
    SCOPED_TRACE(unsafe);
    StartModel();
    auth.World().Change([](local_server::World& world) { world.AgreementRequired = false; });
    if (unsafe) {
      game.ScriptReply("SignIn", R"({"l":{"r":"evil.test/path?x"}})");
    } else {
      for (int i = 0; i <= SignInCmd::kMaxRedirects; ++i) {
        game.ScriptReply("SignIn", R"({"l":{"r":")" + game.SegmentAddress() + R"("}})");
      }
    }
    auto driver = Run();
    ASSERT_FALSE(driver->SignedIn());
    EXPECT_EQ(CodeOf(driver->Error()), 0);
    EXPECT_FALSE(HasUser());
    EXPECT_FALSE(serverSettings->Get<SignInCredentials>());
    EXPECT_FALSE(time->IsCorrected());
    EXPECT_EQ(userThread->Starts(), 0);
  }
}

TEST_F(SignInCmdTest, FailuresAreReportedWithTheSourceAuthAndAReplyWithoutThePlayerChangesNothing) {
  auth.World().Change([](local_server::World& world) { world.AgreementRequired = false; });
  struct Case {
    const char* name;
    std::function<void()> script;
    int32_t code;
  };
  const Case cases[] = {
      {"fault", [&] { game.ScriptFault("SignIn", -5, "Server fault"); }, -5},
      {"no player", [&] { game.ScriptReply("SignIn", R"({"l":{"k":"s","t":0}})"); }, 0},
      {"no result", [&] { game.ScriptReply("SignIn", R"({})"); }, 0},
      {"no cached tables",
       [&] {
         game.ScriptReply("SignIn", R"({"l":{"k":"s","s":"unknown","u":{"i":1,"g":{"r":1}}}})");
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModel();
    const size_t reportsBefore = errors->Reports().size();
    c.script();
    auto driver = Run();
    ASSERT_FALSE(driver->SignedIn());
    EXPECT_EQ(CodeOf(driver->Error()), c.code);
    EXPECT_FALSE(HasUser());
    auto reports = errors->Reports();
    ASSERT_EQ(reports.size(), reportsBefore + 1);
    EXPECT_EQ(reports.back().source, core::ErrorSource::Auth("SignIn"));
    EXPECT_EQ(userThread->Starts(), 0);
  }
  EXPECT_FALSE(serverSettings->Get<SignInCredentials>());
}

// The acceptance's reply applied directly, as the transport would apply it.
class ExposedAcceptUserAgreementCmd final : public AcceptUserAgreementCmd {
 public:
  using AcceptUserAgreementCmd::AcceptUserAgreementCmd;
  using AcceptUserAgreementCmd::OnOk;
};

TEST_F(SignInCmdTest, AcceptanceWithoutAuthenticationFailsAndStoresNoToken) {
  // The device knows its cluster, but the authentication's credentials are gone.
  ASSERT_TRUE(Execute(std::make_shared<AuthenticateCmd>()));
  DrainMainThread();
  serverSettings->Clear();
  auto fresh = ServerSettingsService::Create();
  ScopedService<ServerSettingsService> freshSlot{fresh};
  auto cmd = std::make_shared<ExposedAcceptUserAgreementCmd>(std::vector<int32_t>{1});
  AcceptUserAgreementCmdOut out;
  out.Token = "tok-x";
  try {
    cmd->OnOk(out);
    ADD_FAILURE() << "no failure";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
  }
  EXPECT_FALSE(userAgreement->GetInfo());
  fresh->Clear();
}

TEST_F(SignInCmdTest, SavedActionsGoOnlyForTheSameClientVersion) {
  ASSERT_TRUE(Execute(std::make_shared<AuthenticateCmd>()));
  DrainMainThread();
  for (const int32_t version : {1022, 1023}) {
    SCOPED_TRACE(version);
    auto saved = std::make_shared<PreliminaryActionsSettings>();
    saved->ClientVersion = version;
    saved->NotSentActions.emplace_back();
    saved->NotSentActions.back().Id = 77;
    DynamicLocalSettingsService(localStore)
        .Save(std::shared_ptr<const PreliminaryActionsSettings>(saved));
    game.ScriptFault("SignIn", -5, "enough");
    Execute(std::make_shared<SignInCmd>(UserSocialData()));
    const std::string body = game.Requests("SignIn").back().body;
    EXPECT_NE(body.find(R"("ui":[{"c":1,"u":")" + SocialId() + R"("}])"), std::string::npos)
        << body;
    EXPECT_EQ(body.find(R"("a":[{"i":77)") != std::string::npos, version == 1023) << body;
  }
}

TEST(ClientInfoTest, KeepsTheWireOrderOfItsKeysAndHashesInItsOwnOrder) {
  test_support::FakeDeviceService device("30");
  device.facts.osVersion = "6.1";
  device.facts.device = "Linux x86_64";
  device.facts.locale = "de-DE";
  device.facts.coresCount = 8;
  device.facts.screenPixelsX = 1920;
  device.facts.dpiX = 96;
  ClientInfo info(&device, {{1, "um7"}, {2, "um9"}}, "1023");
  EXPECT_EQ(json::ToJsonStr(info),
            R"({"i":0,"v":"6.1","ct":0,"n":"Linux x86_64","cn":"","a":"","l":"de-DE",)"
            R"("nl":"de-DE","cc":8,"pn":"","gn":"","gm":0,"dm":0,)"
            R"("ui":[{"c":1,"u":"um7"},{"c":2,"u":"um9"}],"dui":"","os":"","c":"1023","r":0,)"
            R"("x":1920,"y":0,"dx":96,"dy":0,"ua":"","pa":"","fv":""})");
  // The hash order differs from the wire order: swapping the values of two members that change
  // places between the orders changes the hash.
  ClientInfo swapped = info;
  swapped.ClientType = core::ClientType::Web;
  EXPECT_NE(swapped.CalcHash(), info.CalcHash());
  const ClientInfo same(&device, {{1, "um7"}, {2, "um9"}}, "1023");
  EXPECT_EQ(same.CalcHash(), info.CalcHash());
  ClientInfo otherAccounts = info;
  otherAccounts.UserInfos[1].UserSocialId = "um8";
  EXPECT_NE(otherAccounts.CalcHash(), info.CalcHash());
}

}  // namespace
}  // namespace game
