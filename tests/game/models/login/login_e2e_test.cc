// The login road end to end where it meets the game servers' addresses: a cluster move and the
// chain's game call before the credentials, against the loopback authentication and game servers.
// Every test also checks (LoginRunFixture's TearDown) that no secret reached the log and that the
// files holding one are owner-only.
#include <gtest/gtest.h>

#include "game/models/login/login_e2e_fixture.h"
#include "support/loopback_world.h"

namespace game {
namespace {

using test::kAuthenticate;
using test::LoginE2eTest;
using test::LoopbackGameServer;
using test::World;

// The server moved the account to another cluster: the next start's chain makes that cluster
// current, and sign-in and the game requests go to its first segment.
TEST_F(LoginE2eTest, AChainThatSetsAnotherClusterMovesSignInToItsFirstSegment) {
  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
  LoopbackGameServer second{auth.World()};
  second.Route(test::kProbeGameMethod);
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
  ASSERT_EQ(Run(std::make_shared<CallGameServerCmd>(2, test::kProbeGameMethod, "x")).ok, 1);
  ASSERT_EQ(second.Requests(test::kProbeGameMethod).size(), 1u);
  EXPECT_EQ(second.Requests(test::kProbeGameMethod)[0].Header("signin-session"), Session());
  // The old cluster's block stays beside the new one.
  EXPECT_TRUE(Auth().GetClusterBlock(1));
  EXPECT_EQ(localStore->Read<DeviceAuthState>()->CurrentClusterId, 2);
}

// The authentication chain calls the game server before any reply has given the credentials:
// its address takes the client's own rule, so the call reaches the plain http loopback segment
// the client allows. The device then signs in as usual.
TEST_F(LoginE2eTest, TheChainsGameCallBeforeTheCredentialsReachesAPlainHttpLoopbackSegment) {
  ASSERT_EQ(serverSettings->Get<AuthServerCredentials>(), nullptr);
  auth.ScriptReply(kAuthenticate, R"({"a":[{"t":2,"n":{"d":{"i":7,"s":[")" + game.SegmentAddress() +
                                      R"("]}}},{"t":10,"c":{"c":7}},)"
                                      R"({"t":10000,"l":{"m":"LogOpenBank","d":"x"}}],)"
                                      R"("o":{"h":{"e":"a@b.c"}}})");
  const Outcome outcome = Run(std::make_shared<AuthenticateCmd>());
  EXPECT_EQ(outcome.ok, 1);
  EXPECT_EQ(game.Requests(test::kProbeGameMethod).size(), 1u);
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "CallGameServer"));

  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
}

}  // namespace
}  // namespace game
