// The Facebook commands that connect, read the profile, log out and refresh at sign-in, over the
// scripted Facebook SDK, a fake login model and a recording network factory for the game-server
// commands they send.
#include "game/models/login/facebook/commands/facebook_cmds.h"

#include <gtest/gtest.h>

#include "game/models/gameplay/static_data.h"
#include "support/facebook_cmds_fixture.h"

namespace game {
namespace {

using test::FacebookCmdsTest;
using test::kProfile;
using test::Logged;
using test::NoOutput;
using test::ScriptedFacebookSdk;
using test::Watch;

// Every case ends at the login step or at the comparison of ids that follows it, so no game-server
// command may be ordered; the check after the loop covers all the cases together.
TEST_F(FacebookCmdsTest, LoginAndConnectEndsWithoutTheServerWhenTheLoginDecides) {
  struct Case {
    const char* name;
    std::optional<std::string> boundId;
    std::optional<FacebookResult> login;  // none: never answered
    LoginAndConnectFacebookResultType result;
    bool ok;
  };
  // The logged-in id is 1001. A device user bound to 1001 gives AlreadyBoundToThisId, the one case
  // that ends ok; one bound to 2002 gives AlreadyBoundToAnotherId and fails, although the login
  // itself succeeded in both.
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
    // The SDK object is shared by all the cases, so without this reset the last case would be
    // served the failure scripted for the one before it.
    sdk->loginAnswer.reset();
    // Assigned only when the case has an answer: an empty optional would count as an answer
    // without a result and end the login with no time-out.
    if (c.login) sdk->loginAnswer = c.login;
    auto cmd = std::make_shared<LoginAndConnectFacebookCmd>();
    auto outcome = Watch(*cmd);
    cmd->Execute();
    events->Drain();
    // An unanswered login ends only when the fake clock reaches the default time-out. The second
    // drain is needed because the end of the command is delivered through the main-thread queue.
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
  // The readable profile comes last, so the failing cases run on a service that has not stored a
  // profile yet, and the checks after the loop read the one stored here.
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
  // The first call belongs to the first case; the request is the same whatever the answer, so one
  // look at it is enough.
  ASSERT_FALSE(calls.empty());
  ASSERT_TRUE(calls[0].formData);
  // The whole list is compared, order included, so a field added to the profile request has to be
  // added here too.
  EXPECT_EQ((*calls[0].formData)["fields"],
            "id,name,email,first_name,last_name,locale,link,timezone,gender,apprequests,"
            "permissions");
}

// An empty text ends this command with ok and no output, whereas the profile load in the test
// above counts the same answer as a failure. A caller must therefore check Output and not rely on
// ok alone.
TEST_F(FacebookCmdsTest, ApiResponseWithAnEmptyTextSucceedsWithoutOutput) {
  auto cmd = std::make_shared<ProcessFacebookApiResponseCmd<FacebookAccountInfo>>(
      ScriptedFacebookSdk::Raw(""), "LoadAccountInfo");
  auto outcome = Watch(*cmd);
  cmd->Execute();
  EXPECT_TRUE(outcome->ok);
  EXPECT_FALSE(cmd->Output());
  // The name in the brackets is the second constructor argument, which has no effect on the result
  // checked here.
  EXPECT_TRUE(Logged(logs, "Action [LoadAccountInfo] finished with empty response"));
}

TEST_F(FacebookCmdsTest, NoProfileTextReachesTheLog) {
  LogIn();
  sdk->graphAnswers["/me"] = ScriptedFacebookSdk::Raw(kProfile);
  std::make_shared<LoadFacebookAccountInfoCmd>()->Execute();
  events->Drain();
  EXPECT_FALSE(Logged(logs, "ann@example.com"));
  // The success line must be present, otherwise the missing e-mail would prove nothing: the load
  // might not have logged at all.
  EXPECT_TRUE(Logged(logs, "Action [LoadAccountInfo] successful: ["));
}

TEST_F(FacebookCmdsTest, LogoutClearsTheProfileOnlyWhenLoggedIn) {
  // A profile is stored without a login, so that the refused logout can be seen to leave it in
  // place.
  service->UpdateAccount(FacebookAccountInfo{});
  auto notLoggedIn = std::make_shared<FacebookLogoutCmd>();
  auto first = Watch(*notLoggedIn);
  notLoggedIn->Execute();
  EXPECT_TRUE(first->error);
  EXPECT_TRUE(service->AccountInfo());

  // From here the plugin is logged in, and the same command both clears the stored profile and
  // logs the SDK out.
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
  // The bound id equals the id of the logged-in account; the refresh of an unbound account ends
  // with an error instead.
  SetDeviceUser("1001");
  LogIn();
  sdk->graphAnswers["/me"] = ScriptedFacebookSdk::Raw(kProfile);
  auto data = std::make_shared<UserSocialData>();
  data->SocialId = "um42";
  data->PhotoUrl = "https://photo.example/old";
  service->UpdateFacebookSocialData(data);
  // The call only queues the refresh. Nothing has been loaded or sent until the queue is drained.
  EXPECT_EQ(events->PendingTags(), (std::vector<std::string>{"FBUpdate"}));
  DrainAll();

  // A fatal check, because the next line dereferences the recorded command.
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

  // The test plays the game server: it completes the recorded command by hand, and the request for
  // the business ids is queued only after that.
  socialDataSent->Ok(std::make_shared<NoOutput>());
  socialDataSent->Finished();
  EXPECT_EQ(events->PendingTags(), (std::vector<std::string>{"FBLoadBusinessIds"}));
  // Both Graph requests use the path /me, so the profile answer has to be replaced before the
  // queue is drained again.
  sdk->graphAnswers["/me"] = ScriptedFacebookSdk::Raw(R"({"ids_for_business":{"data":[]}})");
  DrainAll();
  ASSERT_NE(businessIdsSent, nullptr);
  // The Graph text is passed on exactly as received, without being parsed and written anew.
  EXPECT_EQ(businessIdsSent->input->Value, R"({"ids_for_business":{"data":[]}})");
  EXPECT_EQ(businessIdsSent->input->ServerMethod, "Facebook.SetBusinessIds");
  // The latest call is the one for the business ids; it asks for that single field and not for the
  // profile again.
  auto fields = sdk->ApiCalls().back().formData;
  ASSERT_TRUE(fields);
  EXPECT_EQ((*fields)["fields"], "ids_for_business");
}

TEST_F(FacebookCmdsTest, SignInRefreshOfAnUnboundAccountSendsNothing) {
  SetDeviceUser(std::nullopt);
  LogIn();
  sdk->graphAnswers["/me"] = ScriptedFacebookSdk::Raw(kProfile);
  auto cmd = std::make_shared<UpdateFacebookAccountCmd>(nullptr);
  // Given no social data, the command supplies a record of its own that already has its SocialId,
  // so the caller may pass null.
  EXPECT_EQ(cmd->SocialData().SocialId, "um42");
  auto outcome = Watch(*cmd);
  cmd->Execute();
  events->Drain();
  // The profile load succeeds and the command fails after it, so an error here does not mean that
  // the stored profile is unchanged.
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
  // The exception must not leave Execute. The outcome is checked without a drain, so the command
  // ends within this call.
  cmd->Execute();
  EXPECT_TRUE(outcome->error);
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->finished, 1);
  // A fatal check, so that the message is read only from an exception that is there.
  ASSERT_TRUE(cmd->Exception());
  EXPECT_EQ(base::ExceptionMessage(cmd->Exception()), "graph down");
  EXPECT_TRUE(Logged(logs, "Failed to load FB account info"));
  EXPECT_FALSE(Logged(logs, "error on Execute"));
  EXPECT_TRUE(errorService->Reports().empty());
}

}  // namespace
}  // namespace game
