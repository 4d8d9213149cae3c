// The local social-login layers of the desktop, read through the plugins the client wraps them
// in: each answers once, on its executor, with the data folder's local identities, which are
// kept owner-only across runs and never logged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json/json_main.h"
#include "json/record.h"
#include "platform/social_logins/local_facebook_sdk.h"
#include "platform/social_logins/local_games_service.h"
#include "platform/social_logins/local_sign_in_with_apple.h"
#include "platform/social_logins/local_social_identities.h"
#include "plugins/apple_authentication/apple_jwt.h"
#include "plugins/facebook/facebook.h"
#include "plugins/social_platforms/games_service_social_platform.h"
#include "support/log_capture.h"
#include "support/queued_executor.h"
#include "support/secret_scan.h"
#include "support/temp_folder.h"

namespace plugins {
namespace {

using platform::social_logins::FacebookResult;
using platform::social_logins::LocalFacebookSdk;
using platform::social_logins::LocalSocialIdentities;

struct GraphProfile {
  std::optional<std::string> Id;
  std::optional<std::string> Name;

  JSON_RECORD(GraphProfile, JF(Id, "id"), JF(Name, "name"));
};

class LocalSocialLoginsTest : public ::testing::Test {
 protected:
  // The secrets of the identities, for the scans.
  test_support::SecretScan Secrets() const {
    test_support::SecretScan scan;
    scan.Add(identities.FacebookToken);
    scan.Add(identities.GamesAuthSecret);
    return scan;
  }

  test_support::LogCapture logs;
  test_support::TempFolder folder;
  LocalSocialIdentities identities =
      platform::social_logins::LoadOrCreateLocalSocialIdentities(folder.Path());
  std::shared_ptr<core::test::QueuedExecutor> pool = std::make_shared<core::test::QueuedExecutor>();
};

TEST_F(LocalSocialLoginsTest, TheIdentitiesAreMadeOnceAndKeptOwnerOnly) {
  const std::filesystem::path file = folder.Path() / "local-social.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(identities.FacebookUserId.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_NE(identities.FacebookUserId.front(), '0');

  std::filesystem::permissions(file, std::filesystem::perms::group_read,
                               std::filesystem::perm_options::add);
  const LocalSocialIdentities again =
      platform::social_logins::LoadOrCreateLocalSocialIdentities(folder.Path());
  EXPECT_EQ(again.FacebookToken, identities.FacebookToken);
  EXPECT_EQ(again.AppleId, identities.AppleId);
  EXPECT_EQ(again.GamesPlayerId, identities.GamesPlayerId);
  EXPECT_EQ(Secrets().ExposedFiles(folder.Path()), std::vector<std::string>{});

  // A file that is not a complete set is moved aside, and a new person is made.
  { std::ofstream(file, std::ios::trunc) << R"({"facebookUserId":"12"})"; }
  const LocalSocialIdentities other =
      platform::social_logins::LoadOrCreateLocalSocialIdentities(folder.Path());
  EXPECT_NE(other.FacebookToken, identities.FacebookToken);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "local-social.json.unreadable"));
}

TEST_F(LocalSocialLoginsTest, FacebookLogsInTheLocalUserAndAnswersItsProfileOnThePool) {
  auto facebook = std::make_shared<Facebook>(std::make_shared<LocalFacebookSdk>(identities, pool));
  bool initialised = false;
  facebook->Init([&] { initialised = true; });
  EXPECT_TRUE(facebook->IsInitialized());
  EXPECT_FALSE(initialised) << "the answer waits for the pool";
  pool->RunUntilIdle();
  EXPECT_TRUE(initialised);

  std::vector<std::optional<FacebookResult>> answers;
  const auto record = [&](const std::optional<FacebookResult>& result) {
    answers.push_back(result);
  };
  facebook->GetAccountInfo(record, {});
  facebook->LogInWithReadPermissions({"public_profile"}, record);
  pool->RunUntilIdle();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]->Error, std::string(LocalFacebookSdk::kNotLoggedIn));
  ASSERT_TRUE(answers[1]->RawResult);
  EXPECT_FALSE(answers[1]->Error);
  EXPECT_TRUE(facebook->IsLoggedIn());
  EXPECT_EQ(facebook->UserId(), identities.FacebookUserId);
  EXPECT_EQ(facebook->Token(), identities.FacebookToken);

  answers.clear();
  facebook->GetAccountInfo(record, {});
  facebook->GetAccountInfo(record, {"ids_for_business"});
  facebook->GetFriends(record, {});
  pool->RunUntilIdle();
  ASSERT_EQ(answers.size(), 3u);
  const auto profile = json::FromJsonStr<GraphProfile>(*answers[0]->RawResult);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->Id, identities.FacebookUserId);
  EXPECT_EQ(profile->Name, identities.FacebookName);
  EXPECT_NE(answers[1]->RawResult->find(R"("ids_for_business":{"data":[]})"), std::string::npos)
      << *answers[1]->RawResult;
  EXPECT_EQ(answers[2]->Error, std::string(LocalFacebookSdk::kUnsupported));

  facebook->LogOut();
  EXPECT_FALSE(facebook->IsLoggedIn());
  EXPECT_EQ(facebook->Token(), std::nullopt);
  EXPECT_EQ(Secrets().LeaksIn(logs), std::vector<std::string>{});
}

TEST_F(LocalSocialLoginsTest, TheGamesServiceLogsInWithAFreshCodeEachTime) {
  auto platform = GamesServiceSocialPlatform::Create(
      std::make_shared<platform::social_logins::LocalGamesService>(identities, pool), "");
  std::vector<LoginResult> results;
  platform->StateChanged().Subscribe([&](const LoginResult& result) { results.push_back(result); });
  EXPECT_TRUE(platform->IsSocialPlatformInstalled());
  platform->Login(true);
  EXPECT_FALSE(platform->IsLoggedIn()) << "the answer waits for the pool";
  pool->RunUntilIdle();
  ASSERT_TRUE(platform->IsLoggedIn());
  const auto first = platform->Credentials();
  ASSERT_TRUE(first && first->GooglePlayGamesCredentials);
  EXPECT_EQ(first->GooglePlayGamesCredentials->PlayerId, identities.GamesPlayerId);

  platform->Login(false);
  pool->RunUntilIdle();
  const auto second = platform->Credentials();
  ASSERT_TRUE(second && second->GooglePlayGamesCredentials);
  EXPECT_NE(second->GooglePlayGamesCredentials->AuthCode,
            first->GooglePlayGamesCredentials->AuthCode);

  platform->Logout();
  pool->RunUntilIdle();
  EXPECT_FALSE(platform->IsLoggedIn());
  EXPECT_EQ(results.size(), 3u);
  EXPECT_EQ(Secrets().LeaksIn(logs), std::vector<std::string>{});
}

TEST_F(LocalSocialLoginsTest, SignInWithAppleAnswersAnUnsignedTokenOfTheLocalAppleId) {
  platform::social_logins::LocalSignInWithApple apple(identities, pool);
  EXPECT_EQ(apple.UserInfo(), std::nullopt);
  std::vector<platform::social_logins::AppleSignInResult> answers;
  apple.Login([&](const auto& result) { answers.push_back(result); });
  EXPECT_TRUE(answers.empty()) << "the answer waits for the pool";
  pool->RunUntilIdle();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].CredentialState, platform::social_logins::AppleCredentialState::Authorized);
  ASSERT_TRUE(answers[0].UserInfo && answers[0].UserInfo->IdToken);
  const AppleJwt token(*answers[0].UserInfo->IdToken);
  ASSERT_TRUE(token.Payload());
  EXPECT_EQ(token.Payload()->Subject, identities.AppleId);
  EXPECT_EQ(token.Signature(), "");
  EXPECT_GT(token.Payload()->ExpiredTime, token.Payload()->IssuedAt);
  ASSERT_TRUE(apple.UserInfo());
  EXPECT_EQ(apple.UserInfo()->UserId, identities.AppleId);
}

}  // namespace
}  // namespace plugins
