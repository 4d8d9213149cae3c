/*
 * Checks the Facebook wrapper between game code and an SDK: which requests it passes on, and how
 * answers return to callbacks. Most tests hand a ScriptedFacebookSdk to Facebook or FacebookIOS,
 * set the answers it will give, make a call, and then compare the SDK's recorded calls with the
 * results gathered in Answers. Answers have to be scripted before the call, since the callback may
 * run inside it; a graph request with no scripted answer waits until the test answers it by hand.
 * The first test takes what FacebookManager creates on Linux, where every operation is
 * unavailable.
 */
#include "plugins/facebook/facebook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/social_logins/unavailable_facebook_sdk.h"
#include "plugins/facebook/facebook_ios.h"
#include "support/log_capture.h"
#include "support/scripted_facebook_sdk.h"

namespace plugins {
namespace {

using platform::social_logins::FacebookHttpMethod;
using platform::social_logins::FacebookResult;
using platform::social_logins::UnavailableFacebookSdk;
using platform::test::ScriptedFacebookSdk;
using Result = std::optional<FacebookResult>;

// Every answer a callback received, in order.
struct Answers {
  std::vector<Result> results;
  IFacebook::ResultCallback Callback() {
    // The callback keeps a pointer to this object, so an Answers must stay in place and outlive
    // every request it was given to.
    return [this](const Result& result) { results.push_back(result); };
  }
};

// Gives nullopt both for a call without a form and for a form without the key. A caller that needs
// to tell the two apart has to check formData first.
std::optional<std::string> FormValue(const ScriptedFacebookSdk::ApiCall& call,
                                     const std::string& key) {
  if (!call.formData) return std::nullopt;
  std::string value;
  if (!call.formData->TryGetValue(key, value)) return std::nullopt;
  return value;
}

TEST(FacebookTest, OnLinuxNothingIsAvailableAndEveryCallbackComesOnceAtOnce) {
  std::shared_ptr<IFacebook> facebook = FacebookManager::Create();
  int inits = 0;
  // Init still runs its callback when there is no SDK, so start-up code waiting for it goes on;
  // IsInitialized stays false all the same.
  facebook->Init([&] { ++inits; });
  EXPECT_EQ(inits, 1);
  EXPECT_FALSE(facebook->IsInitialized());
  EXPECT_FALSE(facebook->IsLoggedIn());
  EXPECT_FALSE(facebook->IsLimitedLogin());
  EXPECT_EQ(facebook->UserId(), std::nullopt);
  EXPECT_EQ(facebook->Token(), std::nullopt);

  Answers login, graph, request;
  facebook->LogInWithReadPermissions({"public_profile"}, login.Callback());
  facebook->LogInWithPublishPermissions({"publish_actions"}, login.Callback());
  facebook->GetAccountInfo(graph.Callback(), {});
  facebook->GetPermissions(graph.Callback());
  facebook->SendInvite("t", "m", {"1"}, std::nullopt, request.Callback());
  facebook->LogOut();
  facebook->ActivateApp();

  // The sizes are asserted first, because the loop below would pass over empty lists without
  // checking anything. Two logins, two graph requests and one invite make 2, 2 and 1.
  ASSERT_EQ(login.results.size(), 2u);
  ASSERT_EQ(graph.results.size(), 2u);
  ASSERT_EQ(request.results.size(), 1u);
  for (const auto* answers : {&login, &graph, &request}) {
    for (const auto& result : answers->results) {
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(result->Error, std::string(UnavailableFacebookSdk::kUnavailable));
      EXPECT_FALSE(result->RawResult.has_value());
    }
  }
  EXPECT_FALSE(facebook->IsLoggedIn());
}

TEST(FacebookTest, GraphRequestsGoToTheirPathsWithTheirFieldLists) {
  // One graph call and the request it should become. An empty formKey means that no form may be
  // sent at all, not that a form is sent with an empty value.
  struct Case {
    const char* name;
    std::function<void(IFacebook&, IFacebook::ResultCallback)> call;
    std::string query;
    FacebookHttpMethod method;
    std::optional<std::string> formKey;
    std::optional<std::string> formValue;
  };
  const std::vector<Case> cases = {
      {"account info, default fields",
       [](IFacebook& f, IFacebook::ResultCallback c) { f.GetAccountInfo(std::move(c), {}); }, "/me",
       FacebookHttpMethod::Get, "fields",
       "id,name,email,first_name,last_name,locale,link,timezone,gender,apprequests,permissions"},
      {"account info, business ids",
       [](IFacebook& f, IFacebook::ResultCallback c) {
         f.GetAccountInfo(std::move(c), {"ids_for_business"});
       },
       "/me", FacebookHttpMethod::Get, "fields", "ids_for_business"},
      {"friends, default fields",
       [](IFacebook& f, IFacebook::ResultCallback c) { f.GetFriends(std::move(c), {}); },
       "/me/friends?limit=1000", FacebookHttpMethod::Get, "fields", "id,name"},
      {"close requests",
       [](IFacebook& f, IFacebook::ResultCallback c) {
         f.CloseRequests({"11", "12"}, std::move(c));
       },
       "/", FacebookHttpMethod::Delete, "ids", "11,12"},
      {"close no request",
       [](IFacebook& f, IFacebook::ResultCallback c) { f.CloseRequests({}, std::move(c)); }, "/",
       FacebookHttpMethod::Delete, std::nullopt, std::nullopt},
      {"permissions",
       [](IFacebook& f, IFacebook::ResultCallback c) { f.GetPermissions(std::move(c)); },
       "/me/permissions", FacebookHttpMethod::Get, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sdk = std::make_shared<ScriptedFacebookSdk>();
    // The answer is filed under the exact query, including any "?limit=1000". A request sent to
    // another path would find no answer here, and the result count below would fail too.
    sdk->graphAnswers[c.query] = ScriptedFacebookSdk::Raw(R"({"id":"1"})");
    Facebook facebook(sdk);
    Answers answers;
    c.call(facebook, answers.Callback());
    auto calls = sdk->ApiCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].query, c.query);
    EXPECT_EQ(calls[0].method, c.method);
    if (c.formKey) {
      ASSERT_TRUE(calls[0].formData.has_value());
      // Exactly one field is allowed, so an extra parameter fails the case even when the expected
      // one is right.
      EXPECT_EQ(calls[0].formData->size(), 1u);
      EXPECT_EQ(FormValue(calls[0], *c.formKey), c.formValue);
    } else {
      // Closing an empty list of requests lands here: the Delete to "/" is still sent, but without
      // a form instead of with an empty "ids".
      EXPECT_FALSE(calls[0].formData.has_value());
    }
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(answers.results[0]->RawResult, R"({"id":"1"})");
  }
}

TEST(FacebookTest, LoginGivesTheSdksTokenAndLogoutTakesItAway) {
  auto sdk = std::make_shared<ScriptedFacebookSdk>();
  Facebook facebook(sdk);
  // ActivateApp is called from inside the Init callback, and the call list at the end shows the
  // SDK receiving them in that order.
  facebook.Init([&] { facebook.ActivateApp(); });
  EXPECT_TRUE(facebook.IsInitialized());
  EXPECT_EQ(facebook.UserId(), std::nullopt);

  // The "x" in this raw answer is not what Token returns later: the wrapper reports "fb-token", so
  // the token isn't taken from the login result's text.
  sdk->loginAnswer = Result(ScriptedFacebookSdk::Raw(R"({"access_token":"x"})"));
  Answers login;
  // ReadPermission is copied into the list type that the login takes. Its content and order show
  // up in the recorded call as "public_profile,email".
  IFacebook::Strings read(Facebook::ReadPermission.begin(), Facebook::ReadPermission.end());
  facebook.LogInWithReadPermissions(read, login.Callback());
  ASSERT_EQ(login.results.size(), 1u);
  EXPECT_TRUE(facebook.IsLoggedIn());
  EXPECT_EQ(facebook.UserId(), "1001");
  EXPECT_EQ(facebook.Token(), "fb-token");

  facebook.LogOut();
  EXPECT_FALSE(facebook.IsLoggedIn());
  EXPECT_EQ(facebook.Token(), std::nullopt);
  EXPECT_EQ(sdk->Calls(),
            (std::vector<std::string>{"Init", "ActivateApp",
                                      "LogInWithReadPermissions public_profile,email", "LogOut"}));
}

TEST(FacebookTest, TheSdksErrorsCancelsAndMissingResultsReachTheCallbackUnchanged) {
  // Three ways for a login to fail: an error, a cancel, and no result object at all. The last is
  // an empty optional, which the callback must receive as such and not as an invented error.
  const std::vector<Result> results = {Result(ScriptedFacebookSdk::Failure("denied")),
                                       Result(ScriptedFacebookSdk::Cancelled()), std::nullopt};
  for (const auto& scripted : results) {
    auto sdk = std::make_shared<ScriptedFacebookSdk>();
    sdk->loginAnswer = scripted;
    Facebook facebook(sdk);
    Answers login;
    facebook.LogInWithPublishPermissions({"publish_actions"}, login.Callback());
    ASSERT_EQ(login.results.size(), 1u);
    // Presence is compared before the fields are read, as the third case has nothing to
    // dereference.
    ASSERT_EQ(login.results[0].has_value(), scripted.has_value());
    if (scripted) {
      EXPECT_EQ(login.results[0]->Error, scripted->Error);
      EXPECT_EQ(login.results[0]->Cancelled, scripted->Cancelled);
    }
    EXPECT_FALSE(facebook.IsLoggedIn());
  }
}

TEST(FacebookTest, ACallbackThatThrowsIsLoggedOnTheSdksThreadAndALateSecondAnswerIsDropped) {
  test_support::LogCapture logs;
  auto sdk = std::make_shared<ScriptedFacebookSdk>();
  Facebook facebook(sdk);
  int calls = 0;
  // No answer is scripted for "/me" here, so the request stays open until AnswerApi delivers it on
  // the other thread.
  facebook.GetAccountInfo(
      [&](const Result&) {
        ++calls;
        throw std::runtime_error("handler broke");
      },
      {});
  bool answered = false;
  std::thread platformThread([&] {
    // Nothing may escape into the platform's thread: an exception here would end the process.
    answered = sdk->AnswerApi("/me", Result(ScriptedFacebookSdk::Raw("{}")));
  });
  // The join has to come before answered and calls are read, since both are written on the
  // platform thread.
  platformThread.join();
  EXPECT_TRUE(answered);
  EXPECT_EQ(calls, 1);
  auto failed = logs.Find(logging::LoggingLevel::Error, "Facebook callback failed: GetAccountInfo");
  ASSERT_TRUE(failed.has_value());
  // The log entry carries the exception itself, so the cause of a broken handler isn't lost when
  // the wrapper swallows it.
  EXPECT_NE(failed->Exception, nullptr);

  // The SDK answering the same request again reaches nobody.
  facebook.SendInvite("t", "m", {"1"}, std::nullopt, [&](const Result&) { ++calls; });
  // This is the callback the wrapper handed to the SDK, not the test's own lambda. The first
  // answer raises calls from 1 to 2; the second is dropped with a warning and leaves it at 2.
  auto callback = sdk->LastAppRequestCallback();
  callback(Result(ScriptedFacebookSdk::Raw("{}")));
  callback(Result(ScriptedFacebookSdk::Raw("{}")));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Facebook answered again: SendInvite"));
}

TEST(FacebookTest, AppRequestsPassTheirFormsOnAsTheSdkExpectsThem) {
  auto sdk = std::make_shared<ScriptedFacebookSdk>();
  Facebook facebook(sdk);
  facebook.AppRequest("gift", IFacebook::ActionType::AskFor, "obj", IFacebook::Strings{"7"}, "5",
                      "Title", nullptr);
  facebook.SendGift("Title", "take it", "obj2", {"8", "9"}, "payload", nullptr);
  facebook.SendInvite("Come", "play", {"10"}, std::nullopt, nullptr);
  auto requests = sdk->AppRequests();
  ASSERT_EQ(requests.size(), 3u);
  // The action form carries the text named maxRecipients in the data position.
  EXPECT_EQ(requests[0].ActionType, IFacebook::ActionType::AskFor);
  EXPECT_EQ(requests[0].Data, "5");
  EXPECT_EQ(requests[0].MaxRecipients, std::nullopt);
  // SendGift takes no action type from its caller and sets Send itself.
  EXPECT_EQ(requests[1].ActionType, IFacebook::ActionType::Send);
  EXPECT_EQ(requests[1].ObjectId, "obj2");
  EXPECT_EQ(requests[1].To, (IFacebook::Strings{"8", "9"}));
  EXPECT_EQ(requests[1].Data, "payload");
  // An invite carries no action type, and the filters and excluded ids stay unset instead of
  // becoming empty lists.
  EXPECT_EQ(requests[2].ActionType, std::nullopt);
  EXPECT_EQ(requests[2].To, (IFacebook::Strings{"10"}));
  EXPECT_EQ(requests[2].Filters, std::nullopt);
  EXPECT_EQ(requests[2].ExcludeIds, std::nullopt);
  EXPECT_EQ(requests[2].Title, "Come");
}

TEST(FacebookTest, ALimitedLoginRefusesGraphRequestsWithAnErrorLineAndNoCallback) {
  test_support::LogCapture logs;
  auto sdk = std::make_shared<ScriptedFacebookSdk>();
  // An authentication token without an access token is what makes the login limited. The user id
  // then comes from the profile, as there is no access token to read it from.
  sdk->authenticationToken = "auth";
  sdk->profile = platform::social_logins::FacebookProfile{"2002", "N", std::nullopt};
  // An answer is ready for "/me", so an empty result list below means the request was refused and
  // not that it is still waiting.
  sdk->graphAnswers["/me"] = ScriptedFacebookSdk::Raw("{}");
  FacebookIOS facebook(sdk);
  EXPECT_TRUE(facebook.IsLimitedLogin());
  EXPECT_EQ(facebook.UserId(), "2002");
  EXPECT_EQ(facebook.CurrentAuthenticationToken(), "auth");

  Answers answers;
  facebook.GetAccountInfo(answers.Callback(), {});
  facebook.GetPermissions(answers.Callback());
  facebook.SendInvite("t", "m", {"1"}, std::nullopt, answers.Callback());
  EXPECT_TRUE(answers.results.empty());
  EXPECT_TRUE(sdk->ApiCalls().empty());
  EXPECT_TRUE(sdk->AppRequests().empty());
  // One error line for each of the three refused calls. The callback is not told, so a caller that
  // waits for it under a limited login gets no sign but the log.
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 3u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "Login FB with full mode before use Graph Api request"));

  // With an access token beside it the login is full again.
  sdk->accessToken = platform::social_logins::FacebookAccessToken{"2002", "full"};
  // The state is read from the SDK on each question: the same FacebookIOS object turns from
  // limited to full once the access token appears, and its next graph request is answered.
  EXPECT_FALSE(facebook.IsLimitedLogin());
  facebook.GetAccountInfo(answers.Callback(), {});
  EXPECT_EQ(answers.results.size(), 1u);
  EXPECT_EQ(Facebook(sdk).IsLimitedLogin(), false);
}

}  // namespace
}  // namespace plugins
