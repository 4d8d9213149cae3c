/*
 * Covers the path of a social login from the platform service's JSON to the state that callers
 * read. A result is parsed into a LoginResult, ApplyLoginResult turns it into a
 * SocialPlatformState, and GamesServiceSocialPlatform stores that state before it raises
 * StateChanged. The scripted games service lets a test deliver results by hand, from another
 * thread if needed. The stub used on Linux and the configuration asset are checked on their own.
 */
#include "plugins/social_platforms/social_platforms.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "json/json_main.h"
#include "platform/engine/resources.h"
#include "platform/social_logins/games_service.h"
#include "plugins/social_platforms/games_service_social_platform.h"
#include "plugins/social_platforms/social_platform_stub.h"
#include "plugins/social_platforms/social_platforms_config.h"
#include "support/log_capture.h"
#include "support/scripted_games_service.h"

namespace plugins {
namespace {

using logging::LoggingLevel;
using platform::test::ScriptedGamesService;

TEST(SocialPlatformStubTest, IsTheLinuxPlatformAndNeverLogsInNorRaises) {
  test_support::LogCapture logs;
  std::shared_ptr<ISocialPlatforms> platform = SocialPlatformsManager::Create();
  ASSERT_NE(std::dynamic_pointer_cast<SocialPlatformStub>(platform), nullptr);
  // The stub never raises StateChanged, not even to report a failed login, so code that waits for
  // that event gets no answer from it.
  int raised = 0;
  platform->StateChanged().Subscribe([&](const LoginResult&) { ++raised; });
  platform->Login(true);
  platform->Login(false);
  platform->Logout();
  platform->Dispose();
  EXPECT_EQ(platform->PlatformType(), SocialPlatformsType::Editor);
  EXPECT_FALSE(platform->IsSocialPlatformInstalled());
  EXPECT_FALSE(platform->IsLoggedIn());
  EXPECT_EQ(platform->Credentials(), std::nullopt);
  EXPECT_EQ(raised, 0);
  auto entries = logs.Logs();
  // One entry for each of the two logins and one for the logout; Dispose adds none.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Message, "Social platforms login");
  EXPECT_EQ(entries[0].Level, LoggingLevel::Info);
  EXPECT_EQ(entries[2].Message, "Social platforms logout");
}

TEST(SocialPlatformsRecordsTest, ReadTheJavaSidesJsonAndWriteTheirTexts) {
  // The keys are single letters whose meaning depends on the object they are in: "c" is the error
  // code inside "e" but the status code inside "g".
  auto result = json::FromJsonStr<LoginResult>(
      R"({"l":2,"e":{"c":12501,"m":"cancelled"},"g":{"p":"P","a":"C","c":3}})");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->LoginState, LoginStateType::Failed);
  EXPECT_EQ(result->Error->ToString(), "LoginResult.Error: Code [12501]. cancelled");
  EXPECT_EQ(result->GoogleLoginResult->AuthCode, "C");
  EXPECT_EQ(result->GoogleLoginResult->StatusCode, 3);

  // A failure made from plain text has no code of its own and gets 0.
  LoginResult failed = LoginResult::ErrorFromString("no network");
  EXPECT_EQ(failed.LoginState, LoginStateType::Failed);
  EXPECT_EQ(failed.Error->Code, 0);
  EXPECT_EQ(failed.Error->Message, "no network");

  // The written keys differ from the ones read above: the player id comes in as "p" and goes out
  // as "pid". The credentials of the other platform are left out entirely, not written as null.
  EXPECT_EQ(json::ToJsonStr(Credentials::GoogleCredentials("P", "C")),
            R"({"gpgs":{"pid":"P","a":"C"}})");
  // The six strings are filled in by position, so reordering the struct's fields would put values
  // under the wrong keys without a compile error.
  GameCenterCredentials center{"G", "b", "u", "1", "s", "salt"};
  EXPECT_EQ(json::ToJsonStr(Credentials::AppleCredentials(center)),
            R"({"gc":{"pid":"G","bid":"b","pku":"u","time":"1","sign":"s","salt":"salt"}})");
}

TEST(SocialPlatformStateTest, EachResultSetsTheStateAndFailuresAreLoggedByTheirCode) {
  struct Case {
    const char* json;
    bool loggedIn;
    std::optional<std::string> playerId;
    std::optional<LoggingLevel> logged;
  };
  // Codes 12501, 12502 and 16 are logged as warnings and 7 as an error, yet all four leave the
  // same logged-out state. A success or a plain logged-out result logs nothing.
  const std::vector<Case> cases = {
      {R"({"l":2,"e":{"c":12501,"m":"m"}})", false, std::nullopt, LoggingLevel::Warn},
      {R"({"l":2,"e":{"c":12502,"m":"m"}})", false, std::nullopt, LoggingLevel::Warn},
      {R"({"l":2,"e":{"c":16,"m":"m"}})", false, std::nullopt, LoggingLevel::Warn},
      {R"({"l":2,"e":{"c":7,"m":"m"}})", false, std::nullopt, LoggingLevel::Error},
      {R"({"l":1,"g":{"p":"P","a":"C"}})", true, "P", std::nullopt},
      {R"({"l":0})", false, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    test_support::LogCapture logs;
    // The parsed result is dereferenced at once, so every JSON text in the table must be readable.
    SocialPlatformState state = ApplyLoginResult(*json::FromJsonStr<LoginResult>(c.json));
    EXPECT_EQ(state.IsLoggedIn, c.loggedIn);
    EXPECT_EQ(state.Credentials.has_value(), c.playerId.has_value());
    if (c.playerId) {
      EXPECT_EQ(state.Credentials->GooglePlayGamesCredentials->PlayerId, c.playerId);
      EXPECT_EQ(state.Credentials->GooglePlayGamesCredentials->AuthCode, "C");
      EXPECT_FALSE(state.Credentials->GameCenterCredentials.has_value());
    }
    if (c.logged) {
      auto entries = logs.Logs();
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0].Level, *c.logged);
      // rfind with position 0 can match only at the very start, which makes this a prefix test.
      EXPECT_EQ(entries[0].Message.rfind("Code = [", 0), 0u);
    } else {
      EXPECT_TRUE(logs.Logs().empty());
    }
  }
  LoginResult unknown;
  // The cast makes a state outside the known ones. ApplyLoginResult throws for it instead of
  // picking a default; the platform's result handler has to deal with that.
  unknown.LoginState = static_cast<LoginStateType>(5);
  EXPECT_THROW(ApplyLoginResult(unknown), std::out_of_range);
}

TEST(GamesServiceSocialPlatformTest, ResultsFromTheServicesThreadSetTheStateBeforeSubscribersHear) {
  auto service = std::make_shared<ScriptedGamesService>();
  auto platform = GamesServiceSocialPlatform::Create(service, "web-client");
  // Creating the platform already initialises the service, with the client id passed through.
  EXPECT_EQ(service->Calls(), (std::vector<std::string>{"Init web-client"}));
  EXPECT_EQ(platform->PlatformType(), SocialPlatformsType::GooglePlayGames);
  EXPECT_TRUE(platform->IsSocialPlatformInstalled());

  std::vector<bool> seen;
  platform->StateChanged().Subscribe([&](const LoginResult& result) {
    // Runs inside the notification, so it fails if subscribers are told before the new state is
    // stored.
    EXPECT_EQ(result.LoginState == LoginStateType::Success, platform->IsLoggedIn());
    seen.push_back(platform->Credentials().has_value());
  });
  platform->Login(true);
  std::thread serviceThread([&] { service->Deliver(R"({"l":1,"g":{"p":"P","a":"C"}})"); });
  // The join makes the service thread's writes, including those to the unguarded vector, visible
  // here before they are read.
  serviceThread.join();
  EXPECT_TRUE(platform->IsLoggedIn());
  EXPECT_EQ(platform->Credentials()->GooglePlayGamesCredentials->PlayerId, "P");

  platform->Logout();
  // The scripted service doesn't answer a logout by itself, so the result is handed in. The vector
  // ends with two entries for two delivered results, so Login and Logout raise nothing on their
  // own.
  service->Deliver(R"({"l":0})");
  EXPECT_FALSE(platform->IsLoggedIn());
  EXPECT_EQ(platform->Credentials(), std::nullopt);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(service->Calls(),
            (std::vector<std::string>{"Init web-client", "Login silent", "Logout"}));
}

TEST(GamesServiceSocialPlatformTest,
     NothingEscapesTheResultHandlerAndAnUnknownStateChangesNothing) {
  test_support::LogCapture logs;
  auto service = std::make_shared<ScriptedGamesService>();
  auto platform = GamesServiceSocialPlatform::Create(service, "");
  int raised = 0;
  platform->StateChanged().Subscribe([&](const LoginResult&) {
    ++raised;
    // The exception must stay inside the result handler and be logged; otherwise it would come out
    // of Deliver and end the test.
    throw std::runtime_error("subscriber broke");
  });
  service->Deliver(R"({"l":1,"g":{"p":"P","a":"C"}})");
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "A login state handler failed"));

  // Three kinds of bad result: readable with an unknown state, not JSON at all, and a JSON null.
  // Each gets its own log message, none reaches the subscriber, and the earlier login stays in
  // force.
  service->Deliver(R"({"l":5})");
  service->Deliver("not json");
  service->Deliver("null");
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(platform->IsLoggedIn());
  EXPECT_EQ(platform->Credentials()->GooglePlayGamesCredentials->PlayerId, "P");
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Unknown login state: 5"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Login result could not be read"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Login result is empty"));
  // The authorisation code must not end up in the log. The search includes the quotes, so it finds
  // the code as the JSON text holds it and not just any capital C.
  for (const auto& entry : logs.Logs()) EXPECT_EQ(entry.Message.find("\"C\""), std::string::npos);
}

TEST(GamesServiceSocialPlatformTest, OnLinuxTheServiceIsNotInstalledAndEachCallAnswersOnce) {
  test_support::LogCapture logs;
  auto platform = GamesServiceSocialPlatform::Create(
      std::make_shared<platform::social_logins::UnavailableGamesService>(), "");
  std::vector<LoginResult> results;
  // Results are copied, as they are examined after the callback has returned.
  platform->StateChanged().Subscribe([&](const LoginResult& result) { results.push_back(result); });
  EXPECT_FALSE(platform->IsSocialPlatformInstalled());
  platform->Login(true);
  // The answer arrives during the Login call itself, so no waiting is needed before this check.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].LoginState, LoginStateType::Failed);
  EXPECT_EQ(results[0].Error->Message, "The games service is not installed");
  EXPECT_FALSE(platform->IsLoggedIn());
  platform->Logout();
  ASSERT_EQ(results.size(), 2u);
  // Logout is answered even though nobody was logged in, and with a plain logged-out state instead
  // of a failure.
  EXPECT_EQ(results[1].LoginState, LoginStateType::NotAuthenticated);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Code = [1]. The games service is not installed"));
}

TEST(SocialPlatformsConfigTest, IsLoadedFromItsResourceOnFirstUseAndKept) {
  platform::engine::Resources::Remove(SocialPlatformsConfig::kResourcePath);
  // A null answer is not remembered: the same call finds the asset once it has been added. This
  // check needs a process in which the configuration has not been loaded before, because a loaded
  // one is kept.
  EXPECT_EQ(SocialPlatformsConfig::Instance(), nullptr);
  auto asset = platform::engine::CreateInstance<SocialPlatformsConfig>();
  asset->WebClientId = "web";
  platform::engine::Resources::Add(std::string(SocialPlatformsConfig::kResourcePath), asset);
  EXPECT_EQ(SocialPlatformsConfig::Instance(), asset);
  platform::engine::Resources::Remove(SocialPlatformsConfig::kResourcePath);
  // The resource is gone, but the instance is still the one loaded earlier, so a later change to
  // the resources has no effect on it.
  EXPECT_EQ(SocialPlatformsConfig::Instance(), asset);
}

}  // namespace
}  // namespace plugins
