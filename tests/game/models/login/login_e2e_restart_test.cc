// The login road end to end across restarts: the real composite model, stores, transport, user
// thread and restart service against the loopback authentication and game servers over the local
// server's handlers. Every test also checks (LoginRunFixture's TearDown) that no secret reached the
// log and that the files holding one are owner-only.
#include <gtest/gtest.h>

#include "game/models/login/login_e2e_fixture.h"
#include "support/loopback_world.h"

namespace game {
namespace {

using test::kAuthenticate;
using test::LoginE2eTest;
using test::World;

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
         auto ping = std::make_shared<CallGameServerCmd>(1, test::kProbeGameMethod, "x");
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
    ASSERT_EQ(Run(std::make_shared<CallGameServerCmd>(1, test::kProbeGameMethod, "y")).ok, 1);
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

}  // namespace
}  // namespace game
