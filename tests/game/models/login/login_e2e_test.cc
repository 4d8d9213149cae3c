// The login road end to end across restarts and account changes: the real composite model,
// stores, transport, user thread and restart service against the loopback authentication and
// game servers over the local server's handlers. Every test also checks (LoginRunFixture's
// TearDown) that no secret reached the log and that the files holding one are owner-only.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/login/apple/connect_to_apple_cmd.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/call_game_server_cmd.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "game/models/login/commands/connect_to_store_cmd.h"
#include "game/models/login/commands/connect_velmora_id_cmd.h"
#include "game/models/login/commands/logoff_cmd.h"
#include "game/models/login/commands/set_device_token_cmd.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/login/velmora_id_password.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"
#include "support/login_run_fixture.h"

namespace game {
namespace {

using local_server::World;
using test_support::LoopbackGameServer;

constexpr const char* kAuthenticate = AuthenticateCmd::kServerMethod;
constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "correct horse battery";
constexpr const char* kAppleToken = "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiIwMDEifQ.c2ln";  // sub "001"
constexpr const char* kFacebookToken = "fb-token-1001";
constexpr const char* kStoreCode = "store-code-7";

class LoginE2eTest : public test::LoginRunFixture {
 protected:
  std::vector<std::string> ExtraSecrets() const override {
    return {kPassword, VelmoraIdPasswordDigest(kPassword), kAppleToken, kFacebookToken, kStoreCode};
  }

  // The game requests that arrived since the `from`-th.
  std::vector<test_support::ReceivedRequest> GameRequestsSince(size_t from) const {
    std::vector<test_support::ReceivedRequest> all = game.Requests();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  // The device state as the last authentication request carried it ("s").
  static std::string StateJson(const DeviceAuthState& state) {
    return R"("s":)" + json::ToJsonStr(state);
  }
  static std::shared_ptr<const SocialPlatformsCredentials> StoreCredentials(const char* player) {
    auto credentials = std::make_shared<SocialPlatformsCredentials>();
    credentials->GooglePlayGamesCredentials = GooglePlayGamesCredentials{player, kStoreCode};
    return credentials;
  }
};

// A restart as the relogin button asks for it (after a request the server refused for its
// session) and as the session restarter asks for it (back after a long pause): the device
// authenticates again from its stored state, signs in again and every later game request carries
// the new session; the replaced player's model is gone and one user thread ticks.
TEST_F(LoginE2eTest, ARestartAuthenticatesFromTheStoredStateAndSignsInWithANewSession) {
  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
  const int64_t account = AccountId();
  ASSERT_NE(account, 0);

  struct Case {
    const char* name;
    std::function<void()> requestRestart;
  };
  const Case cases[] = {
      {"relogin after an invalid session",
       [&] {
         // The account signed in elsewhere meanwhile: the server knows another session.
         auth.World().Change([&](World& world) { world.Find(account)->Session = "sess-other"; });
         auto ping = std::make_shared<CallGameServerCmd>(1, "Ping", "x");
         const size_t reportsBefore = errors->Reports().size();
         const Outcome refused = Run(ping);
         EXPECT_EQ(refused.error, 1);
         EXPECT_EQ(CodeOf(refused.exception), static_cast<int32_t>(ErrorCodes::InvalidSessionId));
         auto reports = errors->Reports();
         ASSERT_EQ(reports.size(), reportsBefore + 1);
         EXPECT_EQ(reports.back().source, core::ErrorSource::Game(ping->Tag()));
         EXPECT_EQ(CodeOf(reports.back().exception), -99);
         restartService->RequestRestart(RestartParameters::Default());  // the popup's Relogin
       }},
      {"session restarter after a long pause",
       [&] {
         restarter->Pause();
         time->SetUtcNow(time->UtcNow() + base::TimeSpan::FromSeconds(121));
         restarter->Resume();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string oldSession = Session();
    ASSERT_FALSE(oldSession.empty());
    const std::shared_ptr<Wrapper> oldPlayer = Player();
    ASSERT_TRUE(oldPlayer);
    const auto storedState = localStore->Read<DeviceAuthState>();
    ASSERT_TRUE(storedState);
    const std::string storedText = json::ToJsonStr(*storedState);
    const size_t authBefore = auth.Requests(kAuthenticate).size();
    const size_t acceptancesBefore = game.Requests("UserAgreement.Accept").size();

    c.requestRestart();
    EXPECT_FALSE(restartService->Parameters().ExplicitLogin);
    const size_t gameBefore = game.Requests().size();
    ASSERT_TRUE(Restart()) << base::ExceptionMessage(lastError);

    // Authenticated from the stored state, as the same account, without a chain.
    auto authentications = auth.Requests(kAuthenticate);
    ASSERT_EQ(authentications.size(), authBefore + 1);
    EXPECT_NE(authentications.back().body.find(StateJson(*storedState)), std::string::npos)
        << authentications.back().body;
    EXPECT_EQ(authentications.back().body.find(R"("ld":)"), std::string::npos);
    EXPECT_EQ(AccountId(), account);
    EXPECT_EQ(json::ToJsonStr(*localStore->Read<DeviceAuthState>()), storedText);
    // The stored agreement went along: nothing to accept again.
    EXPECT_EQ(game.Requests("UserAgreement.Accept").size(), acceptancesBefore);

    // A new session, carried by every game request after it; the old one by none.
    const std::string newSession = Session();
    EXPECT_FALSE(newSession.empty());
    EXPECT_NE(newSession, oldSession);
    ASSERT_EQ(Run(std::make_shared<CallGameServerCmd>(1, "Ping", "y")).ok, 1);
    const auto after = GameRequestsSince(gameBefore);
    ASSERT_GE(after.size(), 2u);  // the sign-in and the ping
    EXPECT_EQ(after.front().serverMethod, "SignIn");
    for (const auto& request : after) {
      SCOPED_TRACE(request.serverMethod);
      EXPECT_NE(request.Header("signin-session"), oldSession);
      if (request.serverMethod != "SignIn") {
        EXPECT_EQ(request.Header("signin-session"), newSession);
      }
    }

    // The replaced player's model is disposed; one user thread ticks, every 100 ms.
    EXPECT_TRUE(oldPlayer->IsDisposed());
    ASSERT_TRUE(Player());
    EXPECT_NE(Player(), oldPlayer);
    calls.clear();
    Advance(5 * UserThread::TickMs);
    EXPECT_EQ(Ticks(), 5u);
  }
  EXPECT_EQ(backend->restartRequests, 2);
}

// The switch of code -270: the platform's player is bound to another account. The device logs
// off, restarts with the platform's credentials as its explicit login, and the server's chain
// puts the other account into the block; both accounts are in the recent logins, newest first.
TEST_F(LoginE2eTest, AnExplicitLoginFromThePlatformSwitchesToTheAccountItIsBoundTo) {
  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
  const int64_t guest = AccountId();
  const std::string guestSession = Session();
  const int64_t bound = auth.World().Change([](World& world) {
    auto& other = world.AddGuest();
    other.Guest = false;
    other.StorePlayerId = "gp-bound";
    return other.Id;
  });
  // The other account has accepted the agreement on its own device; this one has no token for it.
  auth.World().Change([](World& world) { world.AgreementRequired = false; });
  platforms->credentials = StoreCredentials("gp-bound");

  // What the alert's Yes does: the platform's credentials, the logoff, then the restart.
  auto login = ExplicitLoginData::FromSocialPlatformsCredential(platforms->Credentials());
  auto logoff = std::make_shared<LogoffCmd>();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  logoff->IfOk([&] { restartService->RequestRestart(RestartParameters::WithExplicitLogin(login)); })
      .IfFinished([finished] { *finished = true; });
  logoff->Execute();
  ASSERT_TRUE(RunToEnd([&] { return finished->load(); }));
  ASSERT_EQ(auth.Requests("Logoff").size(), 1u);
  EXPECT_NE(auth.Requests("Logoff")[0].body.find(StateJson(*Auth().State())), std::string::npos);
  EXPECT_FALSE(auth.World().Read([&](const World& world) {
    return std::any_of(world.Accounts.begin(), world.Accounts.end(),
                       [&](const auto& a) { return a.Id == guest && a.Session.has_value(); });
  }));  // the logoff ended the guest's session
  EXPECT_EQ(restartService->Parameters().ExplicitLogin, login);

  ASSERT_TRUE(Restart()) << base::ExceptionMessage(lastError);
  const std::string body = auth.Requests(kAuthenticate).back().body;
  EXPECT_NE(body.find(R"("ld":{"n":0,"sp":{"gpgs":{"pid":"gp-bound","a":")" +
                      std::string(kStoreCode) + R"("}}})"),
            std::string::npos)
      << body;
  EXPECT_EQ(AccountId(), bound);
  ASSERT_NE(Auth().GetCurrent(), nullptr);
  EXPECT_FALSE(Auth().GetCurrent()->IsGuest());
  EXPECT_EQ(serverSettings->Get<AuthServerCredentials>()->UserSocialId,
            "um" + std::to_string(bound));
  const auto signIn = game.Requests("SignIn").back();
  EXPECT_EQ(signIn.Header("signin-userId"), "um" + std::to_string(bound));
  EXPECT_NE(Session(), guestSession);
  EXPECT_TRUE(Player());

  // The recent logins: the switched-to account first, then the guest; so are they stored.
  const auto local = localStore->Read<ClientData>();
  const auto cloud = cloudStore->Read<ClientData>();
  for (const ClientData* data : {&Auth().ClientData(), local.get(), cloud.get()}) {
    ASSERT_NE(data, nullptr);
    std::vector<int64_t> ids;
    for (const DeviceUser& user : data->LastSuccessfulLogins) ids.push_back(user.Credentials->Id);
    EXPECT_EQ(ids, (std::vector<int64_t>{bound, guest}));
  }
}

// The server moved the account to another cluster: the next start's chain makes that cluster
// current, and sign-in and the game requests go to its first segment.
TEST_F(LoginE2eTest, AChainThatSetsAnotherClusterMovesSignInToItsFirstSegment) {
  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
  LoopbackGameServer second{auth.World()};
  second.Route("Ping");
  const int64_t account = AccountId();
  auth.World().Change([&](World& world) {
    GameCluster cluster;
    cluster.Id = 2;
    cluster.Locale = "en-US";
    cluster.SegmentAddresses = {second.SegmentAddress(), game.SegmentAddress()};
    world.OtherClusters.push_back(cluster);
    world.Find(account)->ClusterId = 2;
  });
  const size_t firstServerSignIns = game.Requests("SignIn").size();

  restartService->RequestRestart(RestartParameters::Default());
  ASSERT_TRUE(Restart()) << base::ExceptionMessage(lastError);
  EXPECT_EQ(Auth().GetCurrentClusterId(), 2);
  EXPECT_EQ(AccountId(), account);
  EXPECT_EQ(game.Requests("SignIn").size(), firstServerSignIns);
  ASSERT_EQ(second.Requests("SignIn").size(), 1u);
  ASSERT_EQ(Run(std::make_shared<CallGameServerCmd>(2, "Ping", "x")).ok, 1);
  ASSERT_EQ(second.Requests("Ping").size(), 1u);
  EXPECT_EQ(second.Requests("Ping")[0].Header("signin-session"), Session());
  // The old cluster's block stays beside the new one.
  EXPECT_TRUE(Auth().GetClusterBlock(1));
  EXPECT_EQ(localStore->Read<DeviceAuthState>()->CurrentClusterId, 2);
}

// Each link reaches the device user only through the server's chain (the block, then a save):
// a reply without one changes nothing, the bound credentials come in the block, and the next
// request carries them.
TEST_F(LoginE2eTest, ALinkChangesTheDeviceUserOnlyThroughTheServersChain) {
  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
  const int64_t account = AccountId();
  facebookSdk->accessToken = platform::social_logins::FacebookAccessToken{"1001", kFacebookToken};

  struct Case {
    const char* name;
    const char* method;
    const char* replyWithoutChain;
    std::function<Outcome()> link;
    std::function<bool(const DeviceUser&)> linked;
    std::string wire;  // the linked credentials in the next request's state
  };
  const Case cases[] = {
      {"maker's account", ConnectVelmoraIdCmd::kServerMethod, R"({"o":{"c":1}})",
       [&] { return Run(std::make_shared<RegisterVelmoraIdCmd>(kEmail, kPassword)); },
       [](const DeviceUser& user) {
         return user.GlobalCredentials && user.GlobalCredentials->Email == kEmail;
       },
       std::string(R"("g":{"e":")") + kEmail + R"("})"},
      {"Apple", ConnectToAppleCmd::kServerMethod, R"({"o":{"p":"001"}})",
       [&] { return Run(std::make_shared<ConnectToAppleCmd>(kAppleToken, std::nullopt)); },
       [](const DeviceUser& user) {
         return user.AppleCredentials && user.AppleCredentials->PlayerId == "001";
       },
       R"("a":{"p":"001"})"},
      {"Facebook", "ConnnectToFacebookEx", R"({"o":{}})",
       [&] { return Run(std::make_shared<ConnectFacebookCmd>(std::nullopt, false)); },
       [](const DeviceUser& user) {
         return user.FacebookCredentials && user.FacebookCredentials->UserId == "1001";
       },
       R"("f":{"i":"1001"})"},
      {"store", ConnectToStoreCmd::kServerMethod, R"({"o":{}})",
       [&] { return Run(std::make_shared<ConnectToStoreCmd>(*StoreCredentials("gp-7"))); },
       [](const DeviceUser& user) {
         return user.StoreCredentials && user.StoreCredentials->PlayerId == "gp-7";
       },
       R"("s":{"i":"gp-7"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server answers without a chain: nothing changes, nothing is saved.
    const size_t localSaves = SavesOf<DeviceAuthState>(*localStore);
    const size_t cloudSaves = SavesOf<DeviceAuthState>(*cloudStore);
    auth.ScriptReply(c.method, c.replyWithoutChain);
    ASSERT_EQ(c.link().ok, 1);
    ASSERT_NE(Auth().GetCurrent(), nullptr);
    EXPECT_FALSE(c.linked(*Auth().GetCurrent()));
    EXPECT_EQ(SavesOf<DeviceAuthState>(*localStore), localSaves);
    EXPECT_EQ(SavesOf<DeviceAuthState>(*cloudStore), cloudSaves);

    // The stand-in binds and sends the block: the device user changes, both stores keep it.
    const Outcome outcome = c.link();
    ASSERT_EQ(outcome.ok, 1) << base::ExceptionMessage(outcome.exception);
    ASSERT_NE(Auth().GetCurrent(), nullptr);
    EXPECT_TRUE(c.linked(*Auth().GetCurrent()));
    EXPECT_FALSE(Auth().GetCurrent()->IsGuest());
    EXPECT_EQ(AccountId(), account);
    for (auto* store : {localStore.get(), cloudStore.get()}) {
      auto stored = store->Read<DeviceAuthState>();
      ASSERT_TRUE(stored);
      EXPECT_TRUE(c.linked(*stored->ClusterIdToBlock[1].NonGuest));
    }
    EXPECT_GT(SavesOf<DeviceAuthState>(*localStore), localSaves);

    ASSERT_EQ(Run(std::make_shared<SetDeviceTokenCmd>("push-1")).ok, 1);
    const std::string next = auth.Requests("SetDeviceTokenExt").back().body;
    EXPECT_NE(next.find(c.wire), std::string::npos) << next;
  }
  // The Facebook link went with the logged-in Facebook user in the envelope.
  EXPECT_NE(auth.Requests("ConnnectToFacebookEx")
                .back()
                .body.find(std::string(R"("f":{"i":"1001","a":")") + kFacebookToken + R"("})"),
            std::string::npos);
}

// The server resets the device (action 201): the empty state goes to both stores, the
// authentication fails as a broken chain, one restart is requested, and that start is a new guest.
TEST_F(LoginE2eTest, AResetStoresTheEmptyStateRestartsOnceAndTheNextStartIsANewGuest) {
  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
  const int64_t first = AccountId();
  restartService->RequestRestart(RestartParameters::Default());
  auth.ScriptReply(kAuthenticate, R"({"a":[{"t":201}],"o":{}})");

  EXPECT_FALSE(Restart());
  DrainMainThread();
  EXPECT_EQ(base::ExceptionMessage(lastError), "Chain was broken");
  for (auto* store : {localStore.get(), cloudStore.get()}) {
    auto stored = store->Read<DeviceAuthState>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(json::ToJsonStr(*stored), R"({"u":{}})");
  }
  EXPECT_FALSE(Player());
  EXPECT_EQ(backend->restartRequests, 2);
  EXPECT_FALSE(restartService->Parameters().ExplicitLogin);

  ASSERT_TRUE(Restart()) << base::ExceptionMessage(lastError);
  EXPECT_NE(AccountId(), first);
  ASSERT_NE(Auth().GetCurrent(), nullptr);
  EXPECT_TRUE(Auth().GetCurrent()->IsGuest());
  EXPECT_NE(auth.Requests(kAuthenticate).back().body.find(R"("s":{"u":{}})"), std::string::npos);
  EXPECT_EQ(auth.World().Snapshot().Accounts.size(), 2u);
  EXPECT_EQ(backend->restartRequests, 2);
}

// The authentication chain calls the game server before any reply has given the credentials:
// its address takes the client's own rule, so the call reaches the plain http loopback segment
// the client allows. The device then signs in as usual.
TEST_F(LoginE2eTest, TheChainsGameCallBeforeTheCredentialsReachesAPlainHttpLoopbackSegment) {
  ASSERT_EQ(serverSettings->Get<AuthServerCredentials>(), nullptr);
  auth.ScriptReply(kAuthenticate, R"({"a":[{"t":2,"n":{"d":{"i":7,"s":[")" + game.SegmentAddress() +
                                      R"("]}}},{"t":10,"c":{"c":7}},)"
                                      R"({"t":10000,"l":{"m":"Ping","d":"x"}}],)"
                                      R"("o":{"h":{"e":"a@b.c"}}})");
  const Outcome outcome = Run(std::make_shared<AuthenticateCmd>());
  EXPECT_EQ(outcome.ok, 1);
  EXPECT_EQ(game.Requests("Ping").size(), 1u);
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "CallGameServer"));

  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
}

}  // namespace
}  // namespace game
