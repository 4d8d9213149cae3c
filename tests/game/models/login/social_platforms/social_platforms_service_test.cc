// The games-service binding over a scripted platform: sign-in, state changes, subscribers and
// uninitialising, and the skipped login's record.
#include "game/models/login/social_platforms/social_platforms_service.h"

#include <gtest/gtest.h>

#include "game/models/login/social_platforms/social_platforms_service_fixture.h"

namespace game {
namespace {

using test::GameCenter;
using test::LoginResult;
using test::SocialPlatformsServiceTest;
using test::SocialPlatformsType;
using test::Success;

// The fixture's SetUp has already run Initialize, so the silent login is in the recorded calls
// before the test makes one of its own. Nothing has been raised by the platform yet, which is why
// the service reports a platform type but neither credentials nor a player id.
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
  // The platform type chooses which part of the credentials gives the player id. Apple credentials
  // under the Google type therefore give no id, though they are still kept and readable as "gc".
  // Credentials with neither part read back as none, the same as after a logout.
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
  // The handler reads the id from the service during the notification. If subscribers were told
  // before the refresh, the value of the preceding sign-in would be recorded here instead of the
  // case's own.
  auto subscription = service->StateChanged().SubscribeScoped(
      [&](const LoginResult&) { seenBySubscriber.push_back(service->PlayerId()); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts other credentials in place, so a case that expects none can't pass on an empty state
    // left by the case before it. The type is changed only afterwards, so this sign-in still runs
    // under the previous case's type.
    SignIn("before");
    platform->type = c.type;
    platform->Raise(Success(), c.credentials);
    EXPECT_EQ(service->PlayerId(), c.playerId);
    auto credentials = service->Credentials();
    EXPECT_EQ(credentials ? json::ToJsonStr(*credentials) : std::string("none"), c.stored);
    // Fatal on purpose: back() on an empty vector is undefined.
    ASSERT_FALSE(seenBySubscriber.empty());
    EXPECT_EQ(seenBySubscriber.back(), c.playerId);
  }
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "SocialPlatformOnStateChanged call"));
}

// The platform answers on its own thread; nothing thrown there may reach it.
TEST_F(SocialPlatformsServiceTest, AFailingSubscriberOnThePlatformThreadIsLogged) {
  auto subscription = service->StateChanged().SubscribeScoped(
      [](const LoginResult&) { throw std::runtime_error("subscriber broke"); });
  // An exception leaving a thread's function would end the whole process, so the check has to sit
  // inside the thread.
  std::thread platformThread([&] { EXPECT_NO_THROW(SignIn("P")); });
  platformThread.join();
  // The id was refreshed although the subscriber threw.
  EXPECT_EQ(service->PlayerId(), "P");
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Error, "A social platform state handler failed"));
}

TEST_F(SocialPlatformsServiceTest, AfterUninitialiseThePlatformsChangesAreNotTaken) {
  service->Uninitialize().Wait();
  SignIn("P");
  EXPECT_FALSE(service->PlayerId());
  // TearDown uninitialises the service again, so it is started once more to keep the calls paired.
  service->Initialize().Wait();
}

TEST(SocialPlatformsSkipLoginTest, IsStoredUnderItsPinnedKey) {
  auto storage = std::make_shared<core::test::RecordingSettingsStorage>();
  DynamicLocalSettingsService local(storage);
  local.Save(std::make_shared<const SocialPlatformsSkipLogin>(SocialPlatformsSkipLogin{true}));
  ASSERT_EQ(storage->Saves().size(), 1u);
  // The key is spelled out here, so a change to the stored name fails the test.
  EXPECT_EQ(storage->Saves()[0].TypeName,
            "Game.Models.Login.Modules.SocialPlatforms.SocialPlatformsSkipLogin");
  auto stored = storage->Read<SocialPlatformsSkipLogin>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(json::ToJsonStr(*stored), R"({"sl":1})");
  local.Save(std::shared_ptr<const SocialPlatformsSkipLogin>());
}

}  // namespace
}  // namespace game
