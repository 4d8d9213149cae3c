/*
 * Follows a sign-in from the caller through the service to a scripted platform and back. Login
 * passes the request on, the platform answers from a thread of its own, and the handler runs once
 * the main thread is pumped. Other tests cover the service without a platform, and before it is
 * initialised.
 */
#include "game/models/login/apple/apple_id_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/scripted_sign_in_with_apple.h"

namespace game {
namespace {

using platform::social_logins::AppleCredentialState;
using platform::social_logins::AppleSignInResult;
using platform::social_logins::AppleSignInUserInfo;

// The credential state is Authorized even for a failed answer, so the failure shows in the missing
// user information and the error text alone.
AppleSignInResult Answer(const std::optional<std::string>& token,
                         std::optional<std::string> error = {}) {
  AppleSignInResult result;
  result.CredentialState = AppleCredentialState::Authorized;
  // Filled by position, so a change to the order of the struct's fields has to be repeated here.
  if (token) result.UserInfo = AppleSignInUserInfo{"001.user", "e@x", "N", token, {}, 0};
  result.Error = std::move(error);
  return result;
}

class AppleIdServiceTest : public core::test::MainThreadFixture {
 protected:
  // The service is added before the app starts, because an uninitialised one refuses Login.
  void SetUp() override {
    Add<AppleIdService>(service);
    StartApp();
  }

  struct Delivery {
    std::optional<std::string> token;
    bool onMainThread = false;
  };

  AppleIdService::LoginHandler Record() {
    return [this](const std::optional<std::string>& token) {
      // The thread is noted inside the handler, at the moment of the call; checking it later from
      // the test would prove nothing.
      deliveries.push_back({token, mainThread->IsCurrent()});
    };
  }

  // The platform answers on a thread of its own.
  void AnswerOnPlatformThread(const AppleSignInResult& result) {
    bool answered = false;
    std::thread platformThread([&] { answered = platform->Answer(result); });
    // Joining makes it valid to read answered here, and it keeps several answers in the order in
    // which the test gives them.
    platformThread.join();
    ASSERT_TRUE(answered);
  }

  std::shared_ptr<platform::test::ScriptedSignInWithApple> platform =
      std::make_shared<platform::test::ScriptedSignInWithApple>();
  // Built from platform, so it must stay declared after it.
  std::shared_ptr<AppleIdService> service = std::make_shared<AppleIdService>(platform);
  std::vector<Delivery> deliveries;
};

TEST_F(AppleIdServiceTest, TheTokenReachesTheCallerOnTheMainThreadAtTheNextFrame) {
  service->Login(Record());
  EXPECT_EQ(platform->Logins(), 1);
  AnswerOnPlatformThread(Answer("id-token"));
  // The answer has arrived by now, so an empty list shows that it waits for the main thread. The
  // second pump below shows that it is delivered once.
  EXPECT_TRUE(deliveries.empty());
  PumpMainThread();
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].token, "id-token");
  EXPECT_TRUE(deliveries[0].onMainThread);
  PumpMainThread();
  EXPECT_EQ(deliveries.size(), 1u);
}

// Covers two ways to have no token: no user information at all, and user information whose token
// is unset. Each login still gets its one call, so a waiting screen can go on.
TEST_F(AppleIdServiceTest, AFailedOrCancelledLoginStillFinishesWithNoToken) {
  service->Login(Record());
  service->Login(Record());
  AnswerOnPlatformThread(Answer(std::nullopt, "The user canceled"));
  AppleSignInResult withoutToken = Answer("unused");
  withoutToken.UserInfo->IdToken.reset();
  AnswerOnPlatformThread(withoutToken);
  PumpMainThread();
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_EQ(deliveries[0].token, std::nullopt);
  EXPECT_EQ(deliveries[1].token, std::nullopt);
}

// The three logins are answered in order and delivered by one pump. The recording handler comes
// last, so receiving "c" proves that neither the null handler nor the exception stopped the
// deliveries after it.
TEST_F(AppleIdServiceTest, NoHandlerAndAThrowingHandlerStayOnTheMainThread) {
  test_support::LogCapture logs;
  service->Login(nullptr);
  service->Login(
      [](const std::optional<std::string>&) { throw std::runtime_error("screen gone"); });
  service->Login(Record());
  AnswerOnPlatformThread(Answer("a"));
  AnswerOnPlatformThread(Answer("b"));
  AnswerOnPlatformThread(Answer("c"));
  PumpMainThread();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "AppleIdService.Login: action thrown exception - screen gone"));
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].token, "c");
}

// No login is made here: the credentials appear as soon as the platform holds user information.
TEST_F(AppleIdServiceTest, CredentialsComeFromTheCachedUserInformationOnly) {
  EXPECT_EQ(service->UserInfo(), std::nullopt);
  EXPECT_EQ(service->CreateCredentials(), std::nullopt);
  platform->SetUserInfo(AppleSignInUserInfo{"001.user", "e@x", "N", "cached-token", {}, 0});
  auto credentials = service->CreateCredentials();
  ASSERT_TRUE(credentials.has_value());
  EXPECT_EQ(credentials->IdToken, "cached-token");
  EXPECT_EQ(credentials->PlayerId, "001.user");
}

class AppleIdServiceOnLinuxTest : public core::test::MainThreadFixture {
 protected:
  void SetUp() override {
    Add<AppleIdService>(service);
    StartApp();
  }

  std::shared_ptr<AppleIdService> service = AppleIdService::Create(nullptr);
};

TEST_F(AppleIdServiceOnLinuxTest, TheLoginFinishesWithNoTokenOnTheMainThread) {
  ASSERT_NE(service, nullptr);
  // Each call to Create here makes a new service; the instance is not shared.
  EXPECT_NE(AppleIdService::Create(nullptr), service);
  EXPECT_EQ(service->CreateCredentials(), std::nullopt);
  std::vector<std::optional<std::string>> tokens;
  service->Login([&](const std::optional<std::string>& token) { tokens.push_back(token); });
  // Without a platform the outcome is known at once, yet the handler still waits for the pump, so
  // callers see the same order as with one.
  EXPECT_TRUE(tokens.empty());
  PumpMainThread();
  EXPECT_EQ(tokens, (std::vector<std::optional<std::string>>{std::nullopt}));
}

// Uses no fixture, so nothing initialises the service. The refusal comes before the platform is
// asked, hence zero logins.
TEST(AppleIdServiceUninitializedTest, ALoginBeforeInitialisationIsRefused) {
  auto platform = std::make_shared<platform::test::ScriptedSignInWithApple>();
  auto service = std::make_shared<AppleIdService>(platform);
  EXPECT_THROW(service->Login(nullptr), base::InvalidOperationException);
  EXPECT_EQ(platform->Logins(), 0);
}

}  // namespace
}  // namespace game
