#include "plugins/apple_authentication/apple_authentication.h"

#include <gtest/gtest.h>

#include <memory>

#include "json/json_main.h"

namespace plugins {
namespace {

TEST(AppleAuthenticationTest, LinuxGetsTheNullObjectThatNeverAnswers) {
  std::shared_ptr<IAppleAuthentication> apple = AppleAuthenticationPlugin::Create();
  ASSERT_NE(std::dynamic_pointer_cast<NullObjectAppleAuthentication>(apple), nullptr);
  EXPECT_FALSE(apple->Available());
  int calls = 0;
  apple->Login([&](const AppleResponse&) { ++calls; });
  apple->RequestCredentials("001.x", [&](const AppleResponse&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(AppleAuthenticationTest, ResponseRecordsKeepTheirKeys) {
  AppleResponse response;
  response.UserInfo = AppleUserInfo{"001.x", "tok", std::nullopt};
  response.State = UserCredentialState::NotFound;
  response.Error = "no";
  const std::string text = json::ToJsonStr(response);
  EXPECT_EQ(text, R"({"u":{"u":"001.x","t":"tok"},"s":2,"e":"no"})");
  auto back = json::FromJsonStr<AppleResponse>(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->State, UserCredentialState::NotFound);
  EXPECT_EQ(back->UserInfo->Token, "tok");
}

}  // namespace
}  // namespace plugins
