// The Facebook service and its local commands over the scripted Facebook SDK, a fake login model
// and a recording network factory for the game-server commands they send.
#include "game/models/login/facebook/commands/facebook_cmds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/models/timers/custom_timer_factory.h"
#include "game/models/login/facebook/commands/facebook_server_cmds.h"
#include "game/models/login/facebook/service/facebook_service.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/manual_timer_schedule.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scripted_facebook_sdk.h"

namespace game {
namespace {

using platform::test::ScriptedFacebookSdk;
using SocialDataInput = FamilyCmdInput<GameCmdFamily, SetUserFullSocialDataCmdIn>;
using TextInput = FamilyCmdInput<GameCmdFamily, std::string>;
using NoOutput = FamilyCmdOutput<GameCmdFamily, void>;

constexpr const char* kProfile =
    R"({"id":"1001","name":"Ann Lee","email":"ann@example.com","link":"https://fb.example/ann",)"
    R"("gender":"female","timezone":2})";

struct Outcome {
  bool ok = false;
  bool error = false;
  int finished = 0;
};

// Whether any captured entry's message holds `text`.
bool Logged(const test_support::LogCapture& logs, std::string_view text) {
  for (const auto& log : logs.Logs()) {
    if (log.Message.find(text) != std::string::npos) return true;
  }
  return false;
}

template <class TCmd>
std::shared_ptr<Outcome> Watch(TCmd& cmd) {
  auto outcome = std::make_shared<Outcome>();
  cmd.IfOk([outcome] { outcome->ok = true; })
      .IfError([outcome] { outcome->error = true; })
      .IfFinished([outcome] { ++outcome->finished; });
  return outcome;
}

class FacebookCmdsTest : public test::GameCmdFixture {
 protected:
  FacebookCmdsTest() {
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (order.Cmd()->Tag() == "SetUserFullSocialData") {
        auto network = std::make_shared<core::test::FakeNetworkCmd<SocialDataInput, NoOutput>>(
            order.CmdAs<SocialDataInput, NoOutput>());
        network->startOnExecute = true;
        socialDataSent = network;
        return network;
      }
      auto network = std::make_shared<core::test::FakeNetworkCmd<TextInput, NoOutput>>(
          order.CmdAs<TextInput, NoOutput>());
      network->startOnExecute = true;
      businessIdsSent = network;
      return network;
    };
    service->Initialize().Wait();
  }
  ~FacebookCmdsTest() override { service->Uninitialize().Wait(); }

  // The device's current user, bound to Facebook user `facebookId` when given.
  void SetDeviceUser(const std::optional<std::string>& facebookId) {
    DeviceUser user;
    user.Credentials = PrimaryCredentials{42, "key"};
    if (facebookId) user.FacebookCredentials = FacebookCredentials{facebookId, "token"};
    ClusterBlock block;
    block.NonGuest = user;
    DeviceAuthState state;
    state.ClusterIdToBlock.Add(1, block);
    state.CurrentClusterId = 1;
    model->login.auth.SetState(state);
  }
  // Runs the main-thread actions until none is left (an action may queue the next one).
  void DrainAll() {
    while (events->Drain() > 0) {
    }
  }
  void LogIn() { sdk->accessToken = platform::social_logins::FacebookAccessToken{"1001", "t"}; }

  std::shared_ptr<ScriptedFacebookSdk> sdk = std::make_shared<ScriptedFacebookSdk>();
  std::shared_ptr<FacebookService> service =
      std::make_shared<FacebookService>(std::make_shared<plugins::Facebook>(sdk));
  core::test::ManualTimerSchedule timers;
  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  std::shared_ptr<core::test::FakeNetworkCmd<SocialDataInput, NoOutput>> socialDataSent;
  std::shared_ptr<core::test::FakeNetworkCmd<TextInput, NoOutput>> businessIdsSent;

 private:
  Slot<IFacebookService> _serviceSlot{service};
  Slot<core::ITimerFactory> _timersSlot{
      std::make_shared<core::CustomTimerFactory>(timers.Schedule())};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
  Slot<INetworkCmdFactory> _factorySlot{factory};
};

TEST_F(FacebookCmdsTest, ServiceStartsThePluginAndActivatesTheAppOnceInitialised) {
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
  std::thread other([this] {
    EXPECT_THROW(service->AccountInfo(), base::InvalidOperationException);
    EXPECT_THROW(service->UpdateAccount({}), base::InvalidOperationException);
  });
  other.join();
  service->UpdateAccount(FacebookAccountInfo{});
  EXPECT_TRUE(service->AccountInfo());
}

// Each login answer: the output is the error text, and only a raw result succeeds.
TEST_F(FacebookCmdsTest, LoginAnswersEndTheCommandOnceWithTheErrorText) {
  struct Case {
    const char* name;
    std::optional<FacebookResult> answer;
    bool ok;
    std::string output;
  };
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
  EXPECT_EQ(outcome->finished, 0);
  events->Drain();
  EXPECT_TRUE(outcome->ok);
  EXPECT_EQ(outcome->finished, 1);
}

TEST_F(FacebookCmdsTest, LoginWithoutAnAnswerTimesOutAndTheLateAnswerIsIgnored) {
  auto cmd = std::make_shared<FacebookLoginCmd>(false);
  auto outcome = Watch(*cmd);
  cmd->Execute();
  timers.Advance(std::chrono::milliseconds(FacebookSettings::kDefaultCallbackTimeoutMs - 1));
  events->Drain();
  EXPECT_EQ(outcome->finished, 0);
  timers.Advance(std::chrono::milliseconds(1));
  events->Drain();
  EXPECT_TRUE(outcome->error);
  EXPECT_EQ(outcome->finished, 1);
  EXPECT_FALSE(cmd->Output().empty());

  sdk->AnswerLogin(ScriptedFacebookSdk::Raw("{}"));
  events->Drain();
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->finished, 1);
}

TEST_F(FacebookCmdsTest, LoginBeforeThePluginIsInitialisedFailsAtOnce) {
  auto lateSdk = std::make_shared<ScriptedFacebookSdk>();
  lateSdk->initCompletes = false;
  auto lateService =
      std::make_shared<FacebookService>(std::make_shared<plugins::Facebook>(lateSdk));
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
  EXPECT_EQ(connect->Output().ResultType, LoginAndConnectFacebookResultType::CanceledRequest);
  lateService->Uninitialize().Wait();
}

TEST_F(FacebookCmdsTest, LoginAndConnectEndsWithoutTheServerWhenTheLoginDecides) {
  struct Case {
    const char* name;
    std::optional<std::string> boundId;
    std::optional<FacebookResult> login;  // none: never answered
    LoginAndConnectFacebookResultType result;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"same id", "1001", ScriptedFacebookSdk::Raw("{}"),
       LoginAndConnectFacebookResultType::AlreadyBoundToThisId, true},
      {"other id", "2002", ScriptedFacebookSdk::Raw("{}"),
       LoginAndConnectFacebookResultType::AlreadyBoundToAnotherId, false},
      {"cancelled", std::nullopt, ScriptedFacebookSdk::Cancelled(),
       LoginAndConnectFacebookResultType::CanceledRequest, false},
      {"login error", std::nullopt, ScriptedFacebookSdk::Failure("network"),
       LoginAndConnectFacebookResultType::ConnectionError, false},
      {"no answer", std::nullopt, std::nullopt, LoginAndConnectFacebookResultType::ConnectionError,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetDeviceUser(c.boundId);
    sdk->loginAnswer.reset();
    if (c.login) sdk->loginAnswer = c.login;
    auto cmd = std::make_shared<LoginAndConnectFacebookCmd>();
    auto outcome = Watch(*cmd);
    cmd->Execute();
    events->Drain();
    if (!c.login) {
      timers.Advance(std::chrono::milliseconds(FacebookSettings::kDefaultCallbackTimeoutMs));
      events->Drain();
    }
    EXPECT_EQ(cmd->Output().ResultType, c.result);
    EXPECT_EQ(outcome->ok, c.ok);
    EXPECT_EQ(outcome->finished, 1);
  }
  EXPECT_TRUE(factory->Orders().empty());
}

TEST_F(FacebookCmdsTest, ProfileRepliesThatDoNotReadLeaveNoProfile) {
  LogIn();
  struct Case {
    const char* name;
    FacebookResult answer;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"not json", ScriptedFacebookSdk::Raw("{not json"), false},
      {"graph error", ScriptedFacebookSdk::Failure("expired"), false},
      {"empty", ScriptedFacebookSdk::Raw(""), false},
      {"profile", ScriptedFacebookSdk::Raw(kProfile), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sdk->graphAnswers["/me"] = c.answer;
    auto cmd = std::make_shared<LoadFacebookAccountInfoCmd>();
    auto outcome = Watch(*cmd);
    cmd->Execute();
    events->Drain();
    EXPECT_EQ(outcome->ok, c.ok);
    EXPECT_EQ(outcome->finished, 1);
    EXPECT_EQ(service->AccountInfo().has_value(), c.ok);
  }
  EXPECT_EQ(service->AccountInfo()->Id, 1001);
  EXPECT_EQ(service->AccountInfo()->Name, "Ann Lee");
  auto calls = sdk->ApiCalls();
  ASSERT_FALSE(calls.empty());
  ASSERT_TRUE(calls[0].formData);
  EXPECT_EQ((*calls[0].formData)["fields"],
            "id,name,email,first_name,last_name,locale,link,timezone,gender,apprequests,"
            "permissions");
}

TEST_F(FacebookCmdsTest, ApiResponseWithAnEmptyTextSucceedsWithoutOutput) {
  auto cmd = std::make_shared<ProcessFacebookApiResponseCmd<FacebookAccountInfo>>(
      ScriptedFacebookSdk::Raw(""), "LoadAccountInfo");
  auto outcome = Watch(*cmd);
  cmd->Execute();
  EXPECT_TRUE(outcome->ok);
  EXPECT_FALSE(cmd->Output());
  EXPECT_TRUE(Logged(logs, "Action [LoadAccountInfo] finished with empty response"));
}

TEST_F(FacebookCmdsTest, NoProfileTextReachesTheLog) {
  LogIn();
  sdk->graphAnswers["/me"] = ScriptedFacebookSdk::Raw(kProfile);
  std::make_shared<LoadFacebookAccountInfoCmd>()->Execute();
  events->Drain();
  EXPECT_FALSE(Logged(logs, "ann@example.com"));
  EXPECT_TRUE(Logged(logs, "Action [LoadAccountInfo] successful: ["));
}

TEST_F(FacebookCmdsTest, LogoutClearsTheProfileOnlyWhenLoggedIn) {
  service->UpdateAccount(FacebookAccountInfo{});
  auto notLoggedIn = std::make_shared<FacebookLogoutCmd>();
  auto first = Watch(*notLoggedIn);
  notLoggedIn->Execute();
  EXPECT_TRUE(first->error);
  EXPECT_TRUE(service->AccountInfo());

  LogIn();
  auto cmd = std::make_shared<FacebookLogoutCmd>();
  auto second = Watch(*cmd);
  cmd->Execute();
  EXPECT_TRUE(second->ok);
  EXPECT_EQ(second->finished, 1);
  EXPECT_FALSE(service->AccountInfo());
  EXPECT_FALSE(sdk->IsLoggedIn());
}

// Bound and logged in: the profile's fields go into the social data; a profile without a picture
// keeps the photo it had. Then the business ids are asked for and sent.
TEST_F(FacebookCmdsTest, SignInRefreshCopiesTheProfileAndSendsTheBusinessIds) {
  SetDeviceUser("1001");
  LogIn();
  sdk->graphAnswers["/me"] = ScriptedFacebookSdk::Raw(kProfile);
  auto data = std::make_shared<UserSocialData>();
  data->SocialId = "um42";
  data->PhotoUrl = "https://photo.example/old";
  service->UpdateFacebookSocialData(data);
  EXPECT_EQ(events->PendingTags(), (std::vector<std::string>{"FBUpdate"}));
  DrainAll();

  ASSERT_NE(socialDataSent, nullptr);
  const UserSocialData& sent = socialDataSent->input->Value.SocialData;
  EXPECT_EQ(sent.SocialId, "um42");
  EXPECT_EQ(sent.FacebookId, "1001");
  EXPECT_EQ(sent.FullName, "Ann Lee");
  EXPECT_EQ(sent.PhotoUrl, "https://photo.example/old");
  EXPECT_EQ(sent.Sex, "female");
  EXPECT_EQ(sent.ProfileUrl, "https://fb.example/ann");
  EXPECT_EQ(sent.FacebookEmail, "ann@example.com");
  EXPECT_EQ(socialDataSent->input->ServerMethod, "SetUserFullSocialData");
  // The caller's record itself was changed.
  EXPECT_EQ(data->FacebookId, "1001");
  EXPECT_EQ(data->FullName, "Ann Lee");
  EXPECT_EQ(data->FacebookEmail, "ann@example.com");

  socialDataSent->Ok(std::make_shared<NoOutput>());
  socialDataSent->Finished();
  EXPECT_EQ(events->PendingTags(), (std::vector<std::string>{"FBLoadBusinessIds"}));
  sdk->graphAnswers["/me"] = ScriptedFacebookSdk::Raw(R"({"ids_for_business":{"data":[]}})");
  DrainAll();
  ASSERT_NE(businessIdsSent, nullptr);
  EXPECT_EQ(businessIdsSent->input->Value, R"({"ids_for_business":{"data":[]}})");
  EXPECT_EQ(businessIdsSent->input->ServerMethod, "Facebook.SetBusinessIds");
  auto fields = sdk->ApiCalls().back().formData;
  ASSERT_TRUE(fields);
  EXPECT_EQ((*fields)["fields"], "ids_for_business");
}

TEST_F(FacebookCmdsTest, SignInRefreshOfAnUnboundAccountSendsNothing) {
  SetDeviceUser(std::nullopt);
  LogIn();
  sdk->graphAnswers["/me"] = ScriptedFacebookSdk::Raw(kProfile);
  auto cmd = std::make_shared<UpdateFacebookAccountCmd>(nullptr);
  EXPECT_EQ(cmd->SocialData().SocialId, "um42");
  auto outcome = Watch(*cmd);
  cmd->Execute();
  events->Drain();
  EXPECT_TRUE(outcome->error);
  EXPECT_EQ(outcome->finished, 1);
  EXPECT_TRUE(service->AccountInfo());  // the profile was loaded
  EXPECT_TRUE(factory->Orders().empty());
  EXPECT_TRUE(events->PendingTags().empty());  // no business ids
}

// A Graph call that throws: the failure is logged once as the load's, kept as the command's
// exception and ends the command; it is no error of Execute and no report.
TEST_F(FacebookCmdsTest, BusinessIdsRequestThatThrowsEndsTheCommandWithItsException) {
  LogIn();
  sdk->apiThrows = "graph down";
  auto cmd = std::make_shared<RequestFacebookBusinessIdsCmd>();
  auto outcome = Watch(*cmd);
  cmd->Execute();
  EXPECT_TRUE(outcome->error);
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->finished, 1);
  ASSERT_TRUE(cmd->Exception());
  EXPECT_EQ(base::ExceptionMessage(cmd->Exception()), "graph down");
  EXPECT_TRUE(Logged(logs, "Failed to load FB account info"));
  EXPECT_FALSE(Logged(logs, "error on Execute"));
  EXPECT_TRUE(errorService->Reports().empty());
}

}  // namespace
}  // namespace game
