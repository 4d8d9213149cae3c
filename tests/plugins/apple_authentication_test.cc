#include "plugins/apple_authentication/apple_authentication.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "json/json_main.h"
#include "platform/engine/data_asset.h"
#include "platform/social_logins/sign_in_with_apple.h"
#include "plugins/apple_authentication/editor_apple_authentication.h"

namespace plugins {
namespace {

// Callers must not wait for an answer from this object; Available() is the way to find out
// beforehand that none will come.
TEST(AppleAuthenticationTest, LinuxGetsTheNullObjectThatNeverAnswers) {
  std::shared_ptr<IAppleAuthentication> apple = AppleAuthenticationPlugin::Create();
  ASSERT_NE(std::dynamic_pointer_cast<NullObjectAppleAuthentication>(apple), nullptr);
  EXPECT_FALSE(apple->Available());
  int calls = 0;
  apple->Login([&](const AppleResponse&) { ++calls; });
  apple->RequestCredentials("001.x", [&](const AppleResponse&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

// The keys are a stored or exchanged format, so a renamed member must keep its key. NotFound is
// written as the number 2, and the user info's unset error is left out instead of being written as
// null.
TEST(AppleAuthenticationTest, ResponseRecordsKeepTheirKeys) {
  AppleResponse response;
  response.UserInfo = AppleUserInfo{"001.x", "tok", std::nullopt};
  response.State = UserCredentialState::NotFound;
  response.Error = "no";
  const std::string text = json::ToJsonStr(response);
  EXPECT_EQ(text, R"({"u":{"u":"001.x","t":"tok"},"s":2,"e":"no"})");
  auto back = json::FromJsonStr<AppleResponse>(text);
  // Stops the test before the optional is dereferenced if the text could not be read back.
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->State, UserCredentialState::NotFound);
  EXPECT_EQ(back->UserInfo->Token, "tok");
}

// In contrast to the null object, this one does call back, and does so before Login returns.
TEST(AppleAuthenticationTest, TheLinuxPlatformsLoginAnswersOnceAtOnceWithNoTokenAndAnError) {
  platform::social_logins::UnavailableSignInWithApple apple;
  std::vector<AppleResponse> responses;
  apple.Login([&](const platform::social_logins::AppleSignInResult& result) {
    responses.push_back(ToAppleResponse(result));
  });
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].Error, platform::social_logins::UnavailableSignInWithApple::kUnavailable);
  // The user info is present even on failure; only the token inside it is missing. Code that tests
  // just for user info would take this answer for a login.
  ASSERT_TRUE(responses[0].UserInfo.has_value());
  EXPECT_EQ(responses[0].UserInfo->Token, std::nullopt);
  EXPECT_EQ(apple.UserInfo(), std::nullopt);
}

TEST(AppleAuthenticationTest, ThePlatformsResultBecomesAResponse) {
  platform::social_logins::AppleSignInResult result;
  result.CredentialState = platform::social_logins::AppleCredentialState::Authorized;
  // The record has an error of its own: "half" belongs to the user info and "err" to the whole
  // result, and the conversion must not mix them.
  result.UserInfo =
      platform::social_logins::AppleSignInUserInfo{"001.u", "e@x", "N", "tok", "half", 1};
  result.Error = "err";
  AppleResponse response = ToAppleResponse(result);
  EXPECT_EQ(response.State, UserCredentialState::Authorized);
  EXPECT_EQ(response.Error, "err");
  EXPECT_EQ(response.UserInfo->UserId, "001.u");
  EXPECT_EQ(response.UserInfo->Token, "tok");
  EXPECT_EQ(response.UserInfo->Error, "half");
}

// The two requests read different parts of the asset. RequestCredentials reports its state and no
// user info, while Login reports its token and the state Revoked, although the asset says
// NotFound.
TEST(AppleAuthenticationTest, TheEditorVariantAnswersAtOnceFromItsAsset) {
  auto data = platform::engine::CreateInstance<EditorAppleData>();
  data->Enabled = true;
  data->UserCredentialState = UserCredentialState::NotFound;
  data->Token = "editor-token";
  EditorAppleAuthentication apple(data);
  EXPECT_TRUE(apple.Available());

  std::vector<AppleResponse> responses;
  apple.RequestCredentials("001.u", [&](const AppleResponse& r) { responses.push_back(r); });
  apple.Login([&](const AppleResponse& r) { responses.push_back(r); });
  // A null callback is accepted and ignored, so these two calls add nothing and the count stays at
  // two.
  apple.RequestCredentials("001.u", nullptr);
  apple.Login(nullptr);
  ASSERT_EQ(responses.size(), 2u);
  EXPECT_EQ(responses[0].State, UserCredentialState::NotFound);
  EXPECT_FALSE(responses[0].UserInfo.has_value());
  EXPECT_FALSE(responses[0].Error.has_value());
  EXPECT_EQ(responses[1].State, UserCredentialState::Revoked);
  EXPECT_EQ(responses[1].UserInfo->Token, "editor-token");
  EXPECT_FALSE(responses[1].UserInfo->UserId.has_value());

  // The variant shares the asset instead of copying it, so a change made after construction shows
  // at once.
  data->Enabled = false;
  EXPECT_FALSE(apple.Available());
}

// Instance() falls back to an object with default values and returns that same object on later
// calls. Callers therefore get no null pointer here, and sign-in stays off until an asset enables
// it.
TEST(AppleAuthenticationTest, WithoutItsAssetTheEditorVariantIsOffWithTheDefaults) {
  auto data = EditorAppleData::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(EditorAppleData::Instance(), data);
  EXPECT_FALSE(data->Enabled);
  EXPECT_EQ(data->UserCredentialState, UserCredentialState::Revoked);
  EXPECT_FALSE(data->Token.has_value());
  EXPECT_FALSE(EditorAppleAuthentication().Available());
}

}  // namespace
}  // namespace plugins
