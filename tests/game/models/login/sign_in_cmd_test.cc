// Sign-in and the user agreement end to end: the real composite model, stores and transport,
// the loopback authentication and game servers over the local server's handlers, and the
// loading sequence's road (authenticate, sign in, on -16 accept and sign in again).
#include "game/models/login/commands/sign_in_cmd.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/notifications/local_notification.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/commands/accept_user_agreement_cmd.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/call_game_server_cmd.h"
#include "game/models/login/commands/user_agreement_service.h"
#include "json/json_main.h"
#include "support/auth_cmd_fixture.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_device_service.h"
#include "support/fake_gameplay_model.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_user_id_services.h"
#include "support/recording_user_thread.h"
#include "support/sign_in_driver.h"
#include "support/sign_in_fixture.h"

namespace game {
namespace {

using core::test::ScopedService;
using test_support::LoopbackGameServer;
using test_support::SignInDriver;

// Now on the records' grid: noon UTC, so an hour earlier is the same date.
const int64_t kNow =
    base::DateTime(2026, 12, 29, 12, 0, 0, base::DateTimeKind::Utc).ToUnixTimeMilliseconds();
constexpr int64_t kHourMs = 60 * 60 * 1000;
constexpr int32_t kUserId = 42;

// The player's data: the push setting, whether the ambushed caravan (901) was given, the
// previous sign-in (none: the first one), and whether the map part is there.
std::string Player(bool push, bool caravanGiven, std::optional<int64_t> previous,
                   bool withMap = true) {
  const std::string t = std::to_string(kNow);
  std::string common = R"({"r":0,"e":)" + t + R"(,"v":)" + t;
  if (previous) common += R"(,"v2":)" + std::to_string(*previous);
  std::string map;
  if (withMap) map = caravanGiven ? R"("md":{"e":50,"gt":{"901":1}},)" : R"("md":{"e":50},)";
  return R"({"r":1,"t":)" + t + R"(,"cd":)" + common + R"(,"ci":{}},)" +
         R"("ac":{"xp":0,"lv":1,"b":{"hp":5,"id":0},"th":10,"sa":0,"dy":1},)" + map +
         R"("gs":{"c":"en-US","i":1,"p":)" + (push ? "true" : "false") + "}}";
}

// A sign-in reply that names the cached tables "sd1"; `extra` goes into the result.
std::string Reply(const std::string& player, bool newDailyChallenges = true,
                  const std::string& extra = "") {
  return R"({"l":{"k":"sess-x","s":"sd1","t":)" + std::to_string(kNow) + R"(,"u":{"i":)" +
         std::to_string(kUserId) + R"(,"g":)" + player + "}," +
         R"("f":{"c":{"t":1,"a":"test-app"},"n":{"x":60},"l":{"s":["en-US"]},"k":{"a":0},)" +
         R"("h":{"e":true,"c":)" + (newDailyChallenges ? "true" : "false") + "}}" + extra + "}}";
}

class SignInCmdTest : public test::SignInFixture {
 protected:
  SignInCmdTest() { StartModel(); }
  ~SignInCmdTest() override {
    models->Uninitialize();
    userAgreement->Uninitialize().Wait();
    serverSettings->Clear();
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

  // The loading sequence's road, run to its end.
  std::shared_ptr<SignInDriver> RunLoading() {
    auto driver = std::make_shared<SignInDriver>();
    driver->Start();
    EXPECT_TRUE(RunToEnd([&] { return driver->Done(); }));
    DrainMainThread();
    return driver;
  }

  // Runs one command to its end; whether it succeeded.
  template <class TCmd>
  bool Execute(const std::shared_ptr<TCmd>& cmd) {
    return Run(cmd).ok == 1;
  }

  bool HasUser() { return models->Model()->HasUser(); }
  std::string SocialId() {
    auto credentials = serverSettings->Get<AuthServerCredentials>();
    return credentials ? credentials->UserSocialId : std::string();
  }

  std::shared_ptr<test::RecordingUserThread> userThread =
      std::make_shared<test::RecordingUserThread>();
  std::shared_ptr<test_support::RecordingAdvertisementService> advertisement =
      std::make_shared<test_support::RecordingAdvertisementService>();
  std::shared_ptr<test::RecordingLocalNotificationService> localNotifications =
      std::make_shared<test::RecordingLocalNotificationService>();

 private:
  ScopedService<IAutoRefresh> _autoRefresh{std::make_shared<test::FakeAutoRefresh>()};
  ScopedService<IUserThread> _userThread{userThread};
  ScopedService<plugins::IAdvertisementService> _advertisement{advertisement};
  ScopedService<ILocalNotificationService> _localNotifications{localNotifications};

 protected:
  std::shared_ptr<UserAgreementService> userAgreement = std::make_shared<UserAgreementService>();

 private:
  ScopedService<IUserAgreementService> _userAgreement{userAgreement};
};

TEST_F(SignInCmdTest, NewGuestAcceptsTheAgreementSignsInAndLaterRequestsCarryTheSession) {
  models->Model()->LocalGameSettings().SetLocaleWithoutSaving("de-DE");
  auto driver = RunLoading();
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
  ASSERT_TRUE(RunLoading()->SignedIn());
  StartModel();
  auto driver = RunLoading();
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
  auto driver = RunLoading();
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
    auto driver = RunLoading();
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
      {"no tables, even when asked for again",
       [&] {
         for (int i = 0; i < 2; ++i) {
           game.ScriptReply("SignIn", R"({"l":{"k":"s","s":"unknown","u":{"i":1,"g":{"r":1}}}})");
         }
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModel();
    const size_t reportsBefore = errors->Reports().size();
    c.script();
    auto driver = RunLoading();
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

TEST_F(SignInCmdTest, ACachedSetThatIsMissingOrUnreadableIsFetchedAgain) {
  auth.World().Change([](local_server::World& world) { world.AgreementRequired = false; });
  ASSERT_TRUE(RunLoading()->SignedIn());  // the tables "sd1" are cached
  const auto eachCachedFile = [&](const std::function<void(const std::filesystem::path&)>& act) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("static-") && name.ends_with(".dat")) act(entry.path());
    }
  };
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"a cut file",
       [&] {
         eachCachedFile([](const std::filesystem::path& path) {
           std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         });
       }},
      {"a removed file",
       [&] {
         eachCachedFile([](const std::filesystem::path& path) { std::filesystem::remove(path); });
       }},
      {"a set the cache never held",
       [&] {
         game.ScriptReply("SignIn", R"({"l":{"k":"s","s":"unknown","u":{"i":1,"g":{"r":1}}}})");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartModel();
    c.damage();
    const size_t before = game.Requests("SignIn").size();
    const int starts = userThread->Starts();

    auto driver = RunLoading();

    ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
    auto signIns = game.Requests("SignIn");
    ASSERT_EQ(signIns.size(), before + 2);
    EXPECT_NE(signIns[before].body.find(R"("h":["sd1"])"), std::string::npos);
    EXPECT_EQ(signIns[before + 1].body.find("sd1"), std::string::npos) << signIns[before + 1].body;
    ASSERT_TRUE(driver->Reply());
    EXPECT_TRUE(driver->Reply()->StaticData);  // the tables came again
    ASSERT_TRUE(staticData->Data());
    EXPECT_EQ(cache->GetKnownHashes(), std::vector<std::string>{"sd1"});
    EXPECT_TRUE(HasUser());
    EXPECT_EQ(userThread->Starts(), starts + 1) << "the refused reply started nothing";
  }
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

TEST_F(SignInCmdTest, TheReplysRatingsReachTheRatingWrapperAsTheyCame) {
  ASSERT_TRUE(RunLoading()->SignedIn());
  const std::string ratings = R"({"a":{"ap":12,"tp":"3","n":"Zo\u00eb"},"d":[1,2.5]})";
  const std::string records = R"({"d":{"1":{"1":{"i":7,"n":"top"}}}})";
  game.ScriptReply("SignIn", Reply(Player(false, false, std::nullopt), true,
                                   R"(,"z":)" + ratings + R"(,"rr":)" + records));
  ASSERT_TRUE(Execute(std::make_shared<SignInCmd>(UserSocialData())));
  const RatingWrapperReadonly& rating = std::as_const(*models->Model()).Rating();
  ASSERT_TRUE(rating.UserRatings(kUserId));
  EXPECT_EQ(json::ToJsonStr(*rating.UserRatings(kUserId)), ratings);
  ASSERT_TRUE(rating.Records());
  EXPECT_EQ(json::ToJsonStr(*rating.Records()), records);

  // Record holders that carry none keep the held ones; the player's ratings are replaced.
  game.ScriptReply(
      "SignIn", Reply(Player(false, false, std::nullopt), true, R"(,"z":{"a":{"ap":13}},"rr":{})"));
  ASSERT_TRUE(Execute(std::make_shared<SignInCmd>(UserSocialData())));
  EXPECT_EQ(json::ToJsonStr(*rating.UserRatings(kUserId)), R"({"a":{"ap":13}})");
  EXPECT_EQ(json::ToJsonStr(*rating.Records()), records);
}

TEST_F(SignInCmdTest,
       LocalPushesArePlannedOnlyWithPushesOnAndTheDailyOnesOnTheFirstSignInOfTheDay) {
  ASSERT_TRUE(RunLoading()->SignedIn());
  using Type = LocalNotificationTypeId;
  struct Case {
    const char* name;
    bool push;
    bool caravanGiven;
    std::optional<int64_t> previous;
    bool newDailyChallenges;
    std::vector<Type> planned;
    bool withMap = true;
  };
  const Case cases[] = {
      {"pushes off", false, false, std::nullopt, true, {}},
      {"first sign-in ever",
       true,
       false,
       std::nullopt,
       true,
       {Type::CaravanEventNotification, Type::LocationRefreshed, Type::DailyChallengesRefresh}},
      {"again on the same date",
       true,
       false,
       kNow - kHourMs,
       true,
       {Type::CaravanEventNotification}},
      {"first of another date, the caravan given",
       true,
       true,
       kNow - 24 * kHourMs,
       true,
       {Type::LocationRefreshed, Type::DailyChallengesRefresh}},
      {"new daily challenges off",
       true,
       false,
       kNow - 13 * kHourMs,
       false,
       {Type::CaravanEventNotification, Type::LocationRefreshed}},
      {"no map part", true, false, std::nullopt, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t callsBefore = localNotifications->Calls().size();
    const size_t plannedBefore = localNotifications->Notifications().size();
    game.ScriptReply("SignIn", Reply(Player(c.push, c.caravanGiven, c.previous, c.withMap),
                                     c.newDailyChallenges));
    ASSERT_TRUE(Execute(std::make_shared<SignInCmd>(UserSocialData())));
    const auto calls = localNotifications->Calls();
    std::vector<std::string> expectedCalls{"ScheduleRegular"};
    expectedCalls.insert(expectedCalls.end(), c.planned.size(), "Distribute");
    EXPECT_EQ(
        std::vector<std::string>(calls.begin() + static_cast<ptrdiff_t>(callsBefore), calls.end()),
        expectedCalls);
    std::vector<Type> planned;
    const auto notifications = localNotifications->Notifications();
    for (size_t i = plannedBefore; i < notifications.size(); ++i) {
      planned.push_back(notifications[i]->TypeId());
    }
    EXPECT_EQ(planned, c.planned);
  }
}

TEST_F(SignInCmdTest, AStoredQueueGoesOutWithSignInAsItWasStored) {
  ASSERT_TRUE(Execute(std::make_shared<AuthenticateCmd>()));
  DrainMainThread();
  // The kinds' members are not known to this client: they go back as they were read.
  const std::string actions =
      R"([{"i":5,"t":)" + std::to_string(kNow) +
      R"(,"z":{"o":12,"p":{"x":1.5,"y":-2},"h":true,"n":"Zo\u00eb","s":"12"},"dd":{"rd":-5}},)"
      R"({"i":6,"t":)" +
      std::to_string(kNow + 100) + R"(,"of":{"f":[3,"3"]},"dd":{"rd":0}}])";
  auto stored = json::FromJsonStr<PreliminaryActionsSettings>(R"({"v":1023,"a":)" + actions + "}");
  ASSERT_TRUE(stored);
  DynamicLocalSettingsService(localStore)
      .Save(std::make_shared<const PreliminaryActionsSettings>(*stored));
  game.ScriptFault("SignIn", -5, "enough");
  Execute(std::make_shared<SignInCmd>(UserSocialData()));
  const std::string body = game.Requests("SignIn").back().body;
  EXPECT_NE(body.find(R"("a":)" + actions), std::string::npos) << body;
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
  // What this client sends: the values without a source at their defaults, the texts without
  // one and the tracking state (none on Linux) left out.
  EXPECT_EQ(json::ToJsonStr(info),
            R"({"i":0,"v":"6.1","ct":0,"n":"Linux x86_64","cn":"","a":"","l":"de-DE",)"
            R"("nl":"de-DE","cc":8,"pn":"","gn":"","gm":0,"dm":0,"ab":0,"hde":0,"fps":0,)"
            R"("ui":[{"c":1,"u":"um7"},{"c":2,"u":"um9"}],"dui":"","os":"","c":"1023","r":0,)"
            R"("wsg":0,"nt":0,"o":0,"x":1920,"y":0,"dx":96,"dy":0,"ua":"","pa":"","fv":""})");
  // Every member, in wire order.
  ClientInfo full = info;
  full.IpAddress = "10.0.0.1";
  full.InputUrl = "u";
  full.ApplicationClientName = "b";
  full.AttStatus = AttStatus::Denied;
  EXPECT_EQ(json::ToJsonStr(full),
            R"({"i":0,"v":"6.1","ct":0,"n":"Linux x86_64","cn":"","a":"","l":"de-DE",)"
            R"("nl":"de-DE","p":"10.0.0.1","cc":8,"pn":"","gn":"","gm":0,"dm":0,"ab":0,)"
            R"("hde":0,"fps":0,"ui":[{"c":1,"u":"um7"},{"c":2,"u":"um9"}],"dui":"","os":"",)"
            R"("c":"1023","r":0,"wsg":0,"url":"u","nt":0,"b":"b","o":0,"x":1920,"y":0,)"
            R"("dx":96,"dy":0,"ua":"","pa":"","fv":"","att":2})");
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
