// The Facebook service and its login commands over the scripted Facebook SDK, a fake login model
// and a recording network factory for the game-server commands they send.
#include "game/models/login/facebook/commands/facebook_cmds.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "support/error_text.h"
#include "support/facebook_cmds_fixture.h"

namespace game {
namespace {

using test::FacebookCmdsTest;
using test::ScriptedFacebookSdk;
using test::Watch;

TEST_F(FacebookCmdsTest, ServiceStartsThePluginAndActivatesTheAppOnceInitialised) {
  // The fixture has already initialised the service, so the list holds the start-up calls alone,
  // in the order they were made.
  EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"Init", "ActivateApp"}));
}

TEST_F(FacebookCmdsTest, CredentialsComeFromTheLoggedInPluginOnly) {
  EXPECT_FALSE(service->CreateCredentials());
  LogIn();
  auto credentials = service->CreateCredentials();
  ASSERT_TRUE(credentials);
  EXPECT_EQ(credentials->UserId, "1001");
  EXPECT_EQ(credentials->AccessToken, "t");
}

TEST_F(FacebookCmdsTest, ProfileIsReadAndWrittenOnTheMainThreadOnly) {
  // Each throw is caught inside the thread by the check itself; an exception that left the thread
  // function would end the whole process.
  std::thread other([this] {
    EXPECT_THROW(service->AccountInfo(), base::InvalidOperationException);
    EXPECT_THROW(service->UpdateAccount({}), base::InvalidOperationException);
  });
  other.join();
  // The same call succeeds on the main thread, so the refusal above comes from the thread and not
  // from the argument.
  service->UpdateAccount(FacebookAccountInfo{});
  EXPECT_TRUE(service->AccountInfo());
}

// The answer's time-out is a client setting: without the client settings no command is made.
TEST_F(FacebookCmdsTest, WithoutTheClientSettingsNoCommandIsMade) {
  Slot<core::ClientSettingsService> none{nullptr};
  // The constructor itself throws, so the failure comes before there is a command to execute or
  // watch.
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [] { (void)std::make_shared<FacebookLoginCmd>(false); }),
            "Couldn't find ClientSettingsService service.");
}

// Each login answer: the output is the error text, and only a raw result succeeds.
TEST_F(FacebookCmdsTest, LoginAnswersEndTheCommandOnceWithTheErrorText) {
  struct Case {
    const char* name;
    std::optional<FacebookResult> answer;
    bool ok;
    std::string output;
  };
  // The first case finishes without a timer step: it is an answer that carries no result, not a
  // missing answer. An empty output does not mean success, since the raw case and three failing
  // ones share it; the ok flag decides.
  const std::vector<Case> cases = {
      {"none", std::nullopt, false, ""},
      {"error", ScriptedFacebookSdk::Failure("denied"), false, "denied"},
      {"cancelled", ScriptedFacebookSdk::Cancelled(), false, ""},
      {"raw", ScriptedFacebookSdk::Raw(R"({"access_token":"t"})"), true, ""},
      {"empty", FacebookResult{}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sdk->loginAnswer = c.answer;
    auto cmd = std::make_shared<FacebookLoginCmd>(false);
    auto outcome = Watch(*cmd);
    cmd->Execute();
    events->Drain();
    EXPECT_EQ(outcome->ok, c.ok);
    EXPECT_EQ(outcome->error, !c.ok);
    EXPECT_EQ(outcome->finished, 1);
    EXPECT_EQ(cmd->Output(), c.output);
  }
  // The false flag selects the read login, with its permissions joined by a comma and no space.
  EXPECT_EQ(sdk->Calls().back(), "LogInWithReadPermissions public_profile,email");
}

TEST_F(FacebookCmdsTest, PublishLoginAsksForThePublishPermissions) {
  sdk->loginAnswer = ScriptedFacebookSdk::Raw("{}");
  auto cmd = std::make_shared<FacebookLoginCmd>(true);
  cmd->Execute();
  events->Drain();
  EXPECT_EQ(sdk->Calls().back(), "LogInWithPublishPermissions publish_actions");
}

TEST_F(FacebookCmdsTest, LoginAnsweredOnAnotherThreadEndsOnTheMainThread) {
  auto cmd = std::make_shared<FacebookLoginCmd>(false);
  auto outcome = Watch(*cmd);
  cmd->Execute();
  std::thread sdkThread([this] { sdk->AnswerLogin(ScriptedFacebookSdk::Raw("{}")); });
  sdkThread.join();
  // The join guarantees that the answer has been given, so a count of 0 means it is waiting in the
  // main-thread queue and not that it is late.
  EXPECT_EQ(outcome->finished, 0);
  events->Drain();
  EXPECT_TRUE(outcome->ok);
  EXPECT_EQ(outcome->finished, 1);
}

TEST_F(FacebookCmdsTest, LoginWithoutAnAnswerTimesOutAndTheLateAnswerIsIgnored) {
  auto cmd = std::make_shared<FacebookLoginCmd>(false);
  auto outcome = Watch(*cmd);
  cmd->Execute();
  // One millisecond short of the limit the command must still be open; the single millisecond that
  // follows ends it.
  timers.Advance(std::chrono::milliseconds(FacebookSettings::kDefaultCallbackTimeoutMs - 1));
  events->Drain();
  EXPECT_EQ(outcome->finished, 0);
  timers.Advance(std::chrono::milliseconds(1));
  events->Drain();
  EXPECT_TRUE(outcome->error);
  EXPECT_EQ(outcome->finished, 1);
  EXPECT_FALSE(cmd->Output().empty());

  // This answer would be a success if it were accepted. The counts stay as they were, so an ended
  // command is not ended twice.
  sdk->AnswerLogin(ScriptedFacebookSdk::Raw("{}"));
  events->Drain();
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->finished, 1);
}

TEST_F(FacebookCmdsTest, LoginBeforeThePluginIsInitialisedFailsAtOnce) {
  auto lateSdk = std::make_shared<ScriptedFacebookSdk>();
  // Must be set before Initialize, which would otherwise complete the plugin's start.
  lateSdk->initCompletes = false;
  auto lateService =
      std::make_shared<FacebookService>(std::make_shared<plugins::Facebook>(lateSdk));
  // The commands find their service through this slot, so they use the late service and not the
  // fixture's.
  Slot<IFacebookService> slot{lateService};
  lateService->Initialize().Wait();

  auto login = std::make_shared<FacebookLoginCmd>(false);
  auto outcome = Watch(*login);
  login->Execute();
  EXPECT_TRUE(outcome->error);
  EXPECT_EQ(outcome->finished, 1);
  EXPECT_EQ(login->Output(), "");

  auto connect = std::make_shared<LoginAndConnectFacebookCmd>();
  connect->Execute();
  events->Drain();
  // The login ended without an error text, and the connecting command reports that like a
  // cancelled login, not as a ConnectionError.
  EXPECT_EQ(connect->Output().ResultType, LoginAndConnectFacebookResultType::CanceledRequest);
  // The fixture does not know this service, so the test has to shut it down itself.
  lateService->Uninitialize().Wait();
}

}  // namespace
}  // namespace game
