// The help-desk SDK over HTTP against a loopback help desk: the token asked once and again on a
// 401 with one repeat, the answers unwrapped and sent to the receiver object, every failure
// answered exactly once (HTTP error, transport failure, refused or missing address, empty id),
// ids encoded into paths, the install id kept owner-only, and no credential in any log line.

#include "platform/helpdesk/http_help_desk_sdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "logging/log.h"
#include "platform/helpdesk/install_id.h"
#include "platform/helpdesk/raw_json.h"
#include "platform/http/http_client.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace platform::helpdesk {
namespace {

using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

constexpr const char* kToken = "access-token-5f1e";

// A help desk of the test's own: the token endpoint, a 401 for a stale token, and one reply per
// path the test sets.
class TestHelpDesk {
 public:
  // The lambda holds this, so the object must stay where it was built while its server runs. The
  // fixture meets that by holding it as a plain member.
  TestHelpDesk() {
    server.OnPath("/helpdesk/", [this](const ReceivedRequest& r) { return Handle(r); });
  }

  std::string Url() const { return server.BaseUrl() + "/helpdesk"; }

  // Answers in three steps: a token request gets a numbered token, a request without the newest
  // token gets 401, and the rest get the reply in next. The lock covers the counters and lists,
  // which the server's handler and the test both use.
  Reply Handle(const ReceivedRequest& r) {
    std::lock_guard lock(mutex);
    if (r.path == "/helpdesk/api/access/anonymous") {
      // The count becomes the token's ending, so the first token is kToken followed by 1. Issuing
      // a second one makes the first stale, because the check below accepts only the newest
      // number.
      ++tokensIssued;
      tokenBodies.push_back(r.body);
      Reply reply = Reply::Json(R"({"accessToken":")" + std::string(kToken) +
                                std::to_string(tokensIssued) + "\"}");
      return reply;
    }
    // Recorded before the authorization check, so a refused request counts too, while token
    // requests do not: one 401 and its repeat leave two entries here.
    seen.push_back(r);
    const std::string expected = "Bearer " + std::string(kToken) + std::to_string(tokensIssued);
    // A positive refuseTokens refuses even a correct token and is used up by one per request. A
    // wrong or stale token is refused without touching the count.
    if (refuseTokens > 0 || r.Header("Authorization") != expected) {
      if (refuseTokens > 0) --refuseTokens;
      Reply reply = Reply::Json(R"({"description":"unauthorized"})");
      reply.status = 401;
      return reply;
    }
    // The reply is not used up: every accepted request gets the same text and status until the
    // test changes next.
    Reply reply = Reply::Json(next.text);
    reply.status = next.status;
    return reply;
  }

  LoopbackServer server{{}};
  std::mutex mutex;
  int tokensIssued = 0;
  int refuseTokens = 0;  // the next requests answered 401
  std::vector<std::string> tokenBodies;
  std::vector<ReceivedRequest> seen;
  Reply next = Reply::Json(R"({"requests":[]})");
};

// Wires one SDK to the desk and collects the answer texts it sends to its receiver. The tests read
// those texts through Answers rather than through the callbacks they pass.
class HttpHelpDeskSdkTest : public ::testing::Test {
 protected:
  HttpHelpDeskSdkTest() {
    http::HttpClientOptions options;
    // Keeps loopback requests from going out through a proxy set up on the machine.
    options.noProxy = true;
    client = std::make_unique<http::HttpClient>(options);
    // With no address of its own, this SDK uses the one handed to Initialize on the next line.
    sdk = MakeSdk(std::nullopt);
    sdk->Initialize("ZendeskPlugin", desk.Url(), "app-1", "client-secret-9");
    sdk->SetAnonymousIdentity("um7", "device@players.helpdesk.invalid");
    sdk->SetUserLocale("de-DE");
  }

  // An address given here wins over the one later passed to Initialize. All SDKs made here share
  // the same receivers and texts, so a test that makes several must count their answers together.
  std::shared_ptr<HttpHelpDeskSdk> MakeSdk(std::optional<std::string> address) {
    return std::make_shared<HttpHelpDeskSdk>(
        *client, folder.Path(), std::move(address),
        [this](const std::string& receiver, const std::string& text) {
          // Both lists grow under one lock, so receivers[i] and texts[i] belong to the same
          // answer.
          std::lock_guard lock(mutex);
          receivers.push_back(receiver);
          texts.push_back(text);
          changed.notify_all();
        });
  }

  // The answers once `count` have come (one bounded wait: real I/O), in order.
  std::vector<HelpDeskAnswer> Answers(size_t count) {
    std::unique_lock lock(mutex);
    // The result of the wait is not checked: after ten seconds the answers so far are returned,
    // which is why callers assert the size. The list holds every answer since the test began, not
    // just the newest ones.
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return texts.size() >= count; });
    std::vector<HelpDeskAnswer> answers;
    for (const auto& text : texts) answers.push_back(ParseAnswer(text));
    return answers;
  }

  // A callback runs only when an answer text is handed back through OnResponse. Tests that just
  // read the texts pass this one.
  IHelpDeskSdk::Callback Ignore() {
    return [](const RawValue&, const std::optional<HelpDeskError>&) {};
  }

  // Declared first, so it is capturing before the client and the SDK are built and is destroyed
  // after them.
  test_support::LogCapture logs;
  test_support::TempFolder folder;
  TestHelpDesk desk;
  std::unique_ptr<http::HttpClient> client;
  std::shared_ptr<HttpHelpDeskSdk> sdk;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> receivers;
  std::vector<std::string> texts;
};

TEST_F(HttpHelpDeskSdkTest, TheTokenIsAskedOnceAndEachAnswerReachesTheReceiverUnwrapped) {
  desk.next = Reply::Json(R"({"requests":[{"id":5,"status":"open"}]})");
  sdk->GetRequests(Ignore());
  // Waiting here fixes the order: the second call starts when a token is already held, and
  // desk.seen[0] is surely the unfiltered request.
  ASSERT_EQ(Answers(1).size(), 1u);
  sdk->GetRequestsWithStatus("closed", Ignore());
  const auto answers = Answers(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(receivers[0], "ZendeskPlugin");
  EXPECT_FALSE(answers[0].Error);
  // The value is the list itself, without the record with the key requests that the desk wrapped
  // around it.
  EXPECT_EQ(ToRawJson(answers[0].Value), R"([{"id":5,"status":"open"}])");
  EXPECT_EQ(desk.tokensIssued, 1);
  ASSERT_EQ(desk.seen.size(), 2u);
  EXPECT_EQ(desk.seen[0].path, "/helpdesk/api/requests");
  EXPECT_EQ(desk.seen[1].query, "status=closed");
  EXPECT_EQ(desk.seen[0].Header(HttpHelpDeskSdk::kLocaleHeader), "de-DE");
  const RawValue token = ParseRawJson(desk.tokenBodies[0]);
  EXPECT_EQ(token["appId"].AsText(), "app-1");
  EXPECT_EQ(token["clientId"].AsText(), "client-secret-9");
  EXPECT_EQ(token["name"].AsText(), "um7");
  EXPECT_EQ(token["email"].AsText(), "device@players.helpdesk.invalid");
  // The SDK has already written its id into the folder, so this call reads it back. An id made
  // here for the first time could not match the one in the token body.
  EXPECT_EQ(token["installId"].AsText(), LoadOrCreateInstallId(folder.Path()));
  // The install id is the folder's, owner-only.
  const auto perms = std::filesystem::status(folder / kInstallIdFileName).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  // An identity change asks for a new token.
  sdk->SetAnonymousIdentity("um8", "other@players.helpdesk.invalid");
  // The desk counts only token requests, so a count of 2 shows that the SDK dropped its token by
  // itself and did not wait for a 401.
  sdk->GetRequests(Ignore());
  Answers(3);
  EXPECT_EQ(desk.tokensIssued, 2);
}

TEST_F(HttpHelpDeskSdkTest, A401AsksForANewTokenOnceAndRepeatsTheCallOnce) {
  desk.next = Reply::Json(R"({"request":{"id":5}})");
  // One refusal: token 1 is refused, token 2 is asked for, and the repeat succeeds. That makes two
  // tokens and two recorded requests, but a single answer.
  desk.refuseTokens = 1;
  sdk->GetRequest("5", Ignore());
  auto answers = Answers(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].Error);
  EXPECT_EQ(ToRawJson(answers[0].Value), R"({"id":5})");
  EXPECT_EQ(desk.tokensIssued, 2);
  EXPECT_EQ(desk.seen.size(), 2u);

  // Two refusals cover the call and its repeat. A third try would meet a count of 0 and succeed,
  // so the 401 in the answer and the total of four requests show that there is none.
  desk.refuseTokens = 2;
  sdk->GetRequest("5", Ignore());
  answers = Answers(2);
  ASSERT_EQ(answers.size(), 2u);
  ASSERT_TRUE(answers[1].Error);
  EXPECT_EQ(answers[1].Error->Code, 401);
  EXPECT_EQ(answers[1].Error->Description, "unauthorized");
  EXPECT_EQ(desk.seen.size(), 4u);
}

TEST_F(HttpHelpDeskSdkTest, ARefusalGivesItsStatusAndDescriptionAndIdsAreEncoded) {
  desk.next = Reply::Json(R"({"description":"The request is closed"})");
  desk.next.status = 422;
  // The id holds a slash and a space. Left as they are, the slash would split it into two path
  // segments; encoded, they arrive as %2F and %20 within one segment.
  sdk->AddComment("Hi", "a/b c", {"t1"}, Ignore());
  const auto answers = Answers(1);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0].Error);
  EXPECT_EQ(*answers[0].Error, (HelpDeskError{422, "The request is closed"}));
  // One request only: the repeat belongs to 401, and a 422 goes straight to the caller.
  ASSERT_EQ(desk.seen.size(), 1u);
  EXPECT_EQ(desk.seen[0].path, "/helpdesk/api/requests/a%2Fb%20c/comments");
  EXPECT_EQ(desk.seen[0].body, R"({"body":"Hi","attachments":["t1"]})");
}

TEST_F(HttpHelpDeskSdkTest, CallsThatCannotGoOutAreAnsweredAtOnceWithCodeZero) {
  struct Case {
    std::string name;
    std::function<void(HttpHelpDeskSdk&)> call;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"before Initialize", [](HttpHelpDeskSdk&) {}, "Help desk is not initialized"},
      {"no address",
       [](HttpHelpDeskSdk& s) { s.Initialize("ZendeskPlugin", "", "app-1", "client"); },
       "Help desk address is not configured"},
      {"plain http beyond loopback",
       [](HttpHelpDeskSdk& s) { s.Initialize("ZendeskPlugin", "http://example.org", "a", "c"); },
       "Help desk address is not configured"},
  };
  // Counts across all SDKs of the test, since they report into the same lists.
  size_t expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh = MakeSdk(std::nullopt);
    c.call(*fresh);
    fresh->GetRequests(Ignore());
    const auto answers = Answers(++expected);
    ASSERT_EQ(answers.size(), expected);
    // The newest answer is this case's. Code 0 marks a failure that has no HTTP status behind it.
    EXPECT_EQ(*answers.back().Error, (HelpDeskError{0, c.description}));
  }
  // This SDK is fully initialized, so the empty id is the one thing that can stop these two calls.
  sdk->GetRequest("", Ignore());
  sdk->GetComments("", Ignore());
  const auto answers = Answers(expected + 2);
  ASSERT_EQ(answers.size(), expected + 2);
  EXPECT_EQ(*answers.back().Error, (HelpDeskError{0, "Invalid request id"}));
  // Not even a token was asked for, so the checks come before any traffic.
  EXPECT_TRUE(desk.seen.empty());
  EXPECT_EQ(desk.tokensIssued, 0);
}

TEST_F(HttpHelpDeskSdkTest, ATransportFailureIsCodeZeroAndTheRunsAddressStandsOverTheAssets) {
  // Nothing is expected to listen on port 1, so the connection fails. Had the desk's address from
  // Initialize been used instead, tokensIssued would be 1.
  auto elsewhere = MakeSdk("http://127.0.0.1:1/helpdesk");
  elsewhere->Initialize("ZendeskPlugin", desk.Url(), "app-1", "client");
  elsewhere->GetRequests(Ignore());
  const auto answers = Answers(1);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0].Error);
  EXPECT_EQ(answers[0].Error->Code, 0);
  EXPECT_EQ(desk.tokensIssued, 0);
}

TEST_F(HttpHelpDeskSdkTest, TheCallbackRunsOnceThroughTheDispatcherAndNoCredentialIsLogged) {
  int calls = 0;
  sdk->GetRequests([&](const RawValue&, const std::optional<HelpDeskError>&) { ++calls; });
  const auto answers = Answers(1);
  ASSERT_EQ(answers.size(), 1u);
  // The texts went to the receiver without running the callback; handing one back through
  // OnResponse is what runs it and ends the call's wait.
  EXPECT_TRUE(sdk->OnResponse(texts[0]));
  EXPECT_FALSE(sdk->OnResponse(texts[0]));  // a second answer to the same call is dropped
  EXPECT_EQ(calls, 1);
  // A failing call is added so that the log lines of the error path are searched too.
  desk.next.status = 500;
  sdk->GetRequests(Ignore());
  Answers(2);
  const auto installId = LoadOrCreateInstallId(folder.Path());
  for (const auto& entry : logs.Logs()) {
    // kToken is the part that all issued tokens share, so finding it would reveal any of them,
    // whatever its number.
    for (const std::string& secret :
         {std::string(kToken), installId, std::string("client-secret-9")}) {
      EXPECT_EQ(entry.Message.find(secret), std::string::npos) << entry.Message;
    }
  }
  for (const auto& text : texts) {
    EXPECT_EQ(text.find(kToken), std::string::npos);
    EXPECT_EQ(text.find(installId), std::string::npos);
  }
}

}  // namespace
}  // namespace platform::helpdesk
