// The games-service binding over a scripted platform, with the real login model, transport and
// the loopback authentication server for the store binding.
#include "game/models/login/social_platforms/social_platforms_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/login/commands/connect_to_store_cmd.h"
#include "game/models/login/social_platforms/social_platforms_skip_login.h"
#include "json/json_main.h"
#include "plugins/social_platforms/games_service_social_platform.h"
#include "support/auth_cmd_fixture.h"
#include "support/scripted_games_service.h"
#include "support/scripted_social_platforms.h"

namespace game {
namespace {

using plugins::LoginResult;
using plugins::LoginStateType;
using plugins::SocialPlatformsType;

constexpr const char* kStore = ConnectToStoreCmd::kServerMethod;

LoginResult Success() {
  LoginResult result;
  result.LoginState = LoginStateType::Success;
  return result;
}

plugins::GameCenterCredentials GameCenter() {
  return plugins::GameCenterCredentials{"G:1", "bundle", "https://k", "1700", "sig", "salt"};
}

class SocialPlatformsServiceTest : public test::AuthCmdFixture {
 protected:
  void SetUp() override { service->Initialize().Wait(); }
  void TearDown() override { service->Uninitialize().Wait(); }

  // The platform signs a player in; the service refreshes before its subscribers hear of it.
  void SignIn(const std::string& playerId, const std::string& authCode = "code") {
    platform->Raise(Success(), plugins::Credentials::GoogleCredentials(playerId, authCode));
  }

  // The binding goes out without callbacks: wait for the server's chain to reach the user.
  bool WaitForStoreBinding(const std::string& playerId) {
    return RunToEnd([&] {
      const DeviceUser* user = Auth().GetCurrent();
      return user && user->StoreCredentials && user->StoreCredentials->PlayerId == playerId;
    });
  }

  std::shared_ptr<plugins::test::ScriptedSocialPlatforms> platform =
      std::make_shared<plugins::test::ScriptedSocialPlatforms>();
  std::shared_ptr<SocialPlatformsService> service =
      std::make_shared<SocialPlatformsService>(platform);
};

TEST_F(SocialPlatformsServiceTest, StartingSignsInSilentlyAndLoginAndLogoutPassOn) {
  EXPECT_EQ(platform->Calls(), std::vector<std::string>{"login silent"});
  service->Login(false);
  service->Logout();
  EXPECT_EQ(platform->Calls(), (std::vector<std::string>{"login silent", "login", "logout"}));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "Login call"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "Logout call"));
  EXPECT_TRUE(service->IsInstalled());
  EXPECT_EQ(service->PlatformType(), SocialPlatformsType::GooglePlayGames);
  EXPECT_FALSE(service->Credentials());
  EXPECT_FALSE(service->PlayerId());
}

TEST_F(SocialPlatformsServiceTest, EachStateChangeRefreshesPlayerIdAndCredentialsFirst) {
  struct Case {
    const char* name;
    SocialPlatformsType type;
    std::optional<plugins::Credentials> credentials;
    std::optional<std::string> playerId;
    const char* stored;  // the credentials as JSON, "none" for none
  };
  const Case cases[] = {
      {"google", SocialPlatformsType::GooglePlayGames,
       plugins::Credentials::GoogleCredentials("P", "C"), "P", R"({"gpgs":{"pid":"P","a":"C"}})"},
      {"game center", SocialPlatformsType::GameCenter,
       plugins::Credentials::AppleCredentials(GameCenter()), "G:1",
       R"({"gc":{"pid":"G:1","bid":"bundle","pku":"https://k","time":"1700","sign":"sig",)"
       R"("salt":"salt"}})"},
      {"type without its part", SocialPlatformsType::GooglePlayGames,
       plugins::Credentials::AppleCredentials(GameCenter()), std::nullopt,
       R"({"gc":{"pid":"G:1","bid":"bundle","pku":"https://k","time":"1700","sign":"sig",)"
       R"("salt":"salt"}})"},
      {"neither part", SocialPlatformsType::GooglePlayGames, plugins::Credentials{}, std::nullopt,
       "none"},
      {"logged out", SocialPlatformsType::GooglePlayGames, std::nullopt, std::nullopt, "none"},
  };
  std::vector<std::optional<std::string>> seenBySubscriber;
  auto subscription = service->StateChanged().SubscribeScoped(
      [&](const LoginResult&) { seenBySubscriber.push_back(service->PlayerId()); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn("before");
    platform->type = c.type;
    platform->Raise(Success(), c.credentials);
    EXPECT_EQ(service->PlayerId(), c.playerId);
    auto credentials = service->Credentials();
    EXPECT_EQ(credentials ? json::ToJsonStr(*credentials) : std::string("none"), c.stored);
    ASSERT_FALSE(seenBySubscriber.empty());
    EXPECT_EQ(seenBySubscriber.back(), c.playerId);
  }
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "SocialPlatformOnStateChanged call"));
}

// The platform answers on its own thread; nothing thrown there may reach it.
TEST_F(SocialPlatformsServiceTest, AFailingSubscriberOnThePlatformThreadIsLogged) {
  auto subscription = service->StateChanged().SubscribeScoped(
      [](const LoginResult&) { throw std::runtime_error("subscriber broke"); });
  std::thread platformThread([&] { EXPECT_NO_THROW(SignIn("P")); });
  platformThread.join();
  EXPECT_EQ(service->PlayerId(), "P");
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Error, "A social platform state handler failed"));
}

TEST_F(SocialPlatformsServiceTest, AfterUninitialiseThePlatformsChangesAreNotTaken) {
  service->Uninitialize().Wait();
  SignIn("P");
  EXPECT_FALSE(service->PlayerId());
  service->Initialize().Wait();
}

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

TEST(SocialPlatformsSkipLoginTest, IsStoredUnderItsPinnedKey) {
  auto storage = std::make_shared<core::test::RecordingSettingsStorage>();
  DynamicLocalSettingsService local(storage);
  local.Save(std::make_shared<const SocialPlatformsSkipLogin>(SocialPlatformsSkipLogin{true}));
  ASSERT_EQ(storage->Saves().size(), 1u);
  EXPECT_EQ(storage->Saves()[0].TypeName,
            "Game.Models.Login.Modules.SocialPlatforms.SocialPlatformsSkipLogin");
  auto stored = storage->Read<SocialPlatformsSkipLogin>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(json::ToJsonStr(*stored), R"({"sl":1})");
  local.Save(std::shared_ptr<const SocialPlatformsSkipLogin>());
}

}  // namespace
}  // namespace game
