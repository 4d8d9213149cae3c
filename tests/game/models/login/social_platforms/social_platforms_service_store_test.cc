// The games-service binding to the store account, over a scripted platform, with the real login
// model, transport and the loopback authentication server.
#include "game/models/login/social_platforms/social_platforms_service.h"

#include <gtest/gtest.h>

#include "game/models/gameplay/static_data.h"
#include "game/models/login/social_platforms/social_platforms_service_fixture.h"

namespace game {
namespace {

using test::kStore;
using test::LoginResult;
using test::LoginStateType;
using test::SocialPlatformsServiceTest;
using test::Success;

TEST_F(SocialPlatformsServiceTest, ConnectUserToStoreBindsOnlyWhatIsNotBoundYet) {
  // No device user yet.
  SignIn("P");
  EXPECT_FALSE(service->ConnectUserToStore());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "Device user auth state null"));

  ASSERT_TRUE(Authenticate());
  // The guest has no store credentials: the binding is sent and the server's chain binds P.
  EXPECT_TRUE(service->ConnectUserToStore());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "Try connect to store"));
  ASSERT_TRUE(WaitForStoreBinding("P"));
  auto requests = auth.Requests(kStore);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].body.find(R"("o":{"f":{"gpgs":{"pid":"P","a":"code"}}})"),
            std::string::npos)
      << requests[0].body;

  // Bound to this player already: nothing is sent.
  EXPECT_TRUE(service->ConnectUserToStore());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "User already bounded."));
  EXPECT_EQ(auth.Requests(kStore).size(), 1u);

  // Another platform player: bound anew.
  SignIn("Q");
  EXPECT_TRUE(service->ConnectUserToStore());
  ASSERT_TRUE(WaitForStoreBinding("Q"));
  EXPECT_EQ(auth.Requests(kStore).size(), 2u);

  // Logged out of the platform: no credentials to send, so nothing goes out.
  platform->Raise(LoginResult{}, std::nullopt);
  EXPECT_FALSE(service->ConnectUserToStore());
  RunUntilIdle();
  EXPECT_EQ(auth.Requests(kStore).size(), 2u);
  EXPECT_TRUE(errors->Reports().empty());
}

// Over the games-service platform: its results, from the service's thread, reach the service's
// state and subscribers; a failed login leaves no credentials behind.
TEST_F(SocialPlatformsServiceTest, TheGamesServicesResultsReachTheServiceFromItsThread) {
  auto games = std::make_shared<platform::test::ScriptedGamesService>();
  auto overGames = std::make_shared<SocialPlatformsService>(
      plugins::GamesServiceSocialPlatform::Create(games, "web-client"));
  overGames->Initialize().Wait();
  std::vector<LoginStateType> heard;
  auto subscription = overGames->StateChanged().SubscribeScoped(
      [&](const LoginResult& result) { heard.push_back(result.LoginState); });
  std::thread serviceThread([&] {
    games->Deliver(R"({"l":1,"g":{"p":"P","a":"C"}})");
    games->Deliver(R"({"l":2,"e":{"c":12501,"m":"cancelled"}})");
  });
  serviceThread.join();
  EXPECT_EQ(heard, (std::vector<LoginStateType>{LoginStateType::Success, LoginStateType::Failed}));
  EXPECT_FALSE(overGames->PlayerId());
  EXPECT_FALSE(overGames->Credentials());
  EXPECT_FALSE(overGames->IsLoggedIn());
  EXPECT_EQ(games->Calls(), (std::vector<std::string>{"Init web-client", "Login silent"}));
  overGames->Uninitialize().Wait();
}

}  // namespace
}  // namespace game
