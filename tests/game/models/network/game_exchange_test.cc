// A signed game request and its reply end to end: the system strategy and HTTP client against
// the loopback server, which checks "sign-code" and signs its replies with digest code of its
// own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/http_cmd.h"
#include "core/models/network/logic_exception.h"
#include "game/models/network/game_request.h"
#include "game/models/network/game_response.h"
#include "game/models/network/game_server_failover.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/game_server_services.h"
#include "support/loopback_server.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using test_support::Behaviour;
using test_support::Drop;
using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

struct ExchangeInput {
  int64_t Id = 0;
  JSON_RECORD(ExchangeInput, JF(Id, "i"));
};

struct ExchangeOutput {
  std::string Name;
  JSON_RECORD(ExchangeOutput, JF(Name, "n"));
};

using InputRequest = GameRequest<ExchangeInput>;
using OutputResponse = GameResponse<InputRequest, ExchangeOutput>;

// Sends one game request and records how its run ends.
class GameProbeCmd final : public core::HttpCmd<InputRequest, OutputResponse>,
                           public std::enable_shared_from_this<GameProbeCmd> {
 public:
  GameProbeCmd(const std::string& url, const std::string& serverMethod, core::test::StepLog& log)
      : HttpCmd(serverMethod), _log(log) {
    SetTimeout(30000);
    SetRequest(std::make_shared<InputRequest>(ExchangeInput{.Id = 42}, url, serverMethod));
  }
  using HttpCmd::SetFailover;

  std::exception_ptr error;

 protected:
  std::shared_ptr<void> KeepAlive() override { return shared_from_this(); }
  void OnHttpOk() override {
    const auto& dto = Response()->Dto();
    _log.Add("Ok:" + (dto ? dto->Name : std::string("none")));
  }
  void OnHttpError(const std::exception_ptr& e) override {
    error = e;
    _log.Add("Error:" + base::ExceptionMessage(e));
  }
  void OnHttpFinished() override { _log.Add("Finished"); }

 private:
  core::test::StepLog& _log;
};

class GameExchangeTest : public core::test::TransportFixture {
 protected:
  GameExchangeTest() {
    _services.Authenticate(
        {.UseSecureConnection = false, .UserSocialId = "u-9", .AuthKey = "k-3", .AuthSeed = "a-5"});
    server.On("Shop.Buy", [this](const ReceivedRequest& request) {
      ++handled;
      Reply reply = Reply::Json(R"({"n":"sword )" + std::to_string(request.body.size()) + R"("})");
      reply.headers.emplace_back("user-agreement-token", "tok");
      return reply;
    });
    server.On("Shop.Fault",
              [](const ReceivedRequest&) { return Reply::Fault(-16, "Accept first"); });
  }

  void SignIn(std::string session = "s-1") {
    _services.SignIn({.SegmentId = 0,
                      .SessionId = std::move(session),
                      .Locale = "en-US",
                      .StaticDataHash = "h1",
                      .SettingsHash = "h2"});
  }

  std::string Url() const {
    return GameServerUrl::Create(server.SegmentAddress(),
                                 _services.ServerSettings()->Get<AuthServerCredentials>().get(),
                                 true);
  }

  std::shared_ptr<GameProbeCmd> Run(const std::string& method,
                                    std::shared_ptr<core::IHttpFailover> failover = nullptr) {
    auto cmd = std::make_shared<GameProbeCmd>(Url(), method, steps);
    if (failover) cmd->SetFailover(std::move(failover));
    cmd->Execute();
    EXPECT_TRUE(RunUntilStep(steps, "Finished"));
    return cmd;
  }

  template <class E>
  static const E* As(const std::exception_ptr& e) {
    try {
      if (e) std::rethrow_exception(e);
    } catch (const E& typed) {
      return &typed;
    } catch (...) {
    }
    return nullptr;
  }

  // Three attempts at once after each other, counted by a game-server failover.
  std::shared_ptr<GameServerHttpFailover> ThreeAttempts() {
    return _services.StartFailover(_autoRefresh, {10000, 10000, 10000}, {0, 0});
  }

  // The counters the next long poll of the own segment carries.
  std::string UploadedStatistics() {
    return json::ToJsonStr(_autoRefresh->StartLongPoll(0).FailoverStatistics);
  }

  test::GameServerServices _services;
  LoopbackServer server{{.requestPreSeed = test::GameServerServices::kRequestPreSeed,
                         .responsePreSeed = test::GameServerServices::kResponsePreSeed}};
  core::test::StepLog steps;
  std::atomic<int> handled{0};

 private:
  std::shared_ptr<test::FakeAutoRefresh> _autoRefresh = std::make_shared<test::FakeAutoRefresh>();
};

TEST_F(GameExchangeTest, SignedRequestGoesOutWithItsHeadersInOrderAndTheReplyIsVerified) {
  SignIn();
  _services.UserAgreement().SetInfo(UserAgreementInfo{.UserSocialId = "u-9", .Token = "agreed"});
  Run("Shop.Buy");
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok:sword 8", "Finished"}));

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/segment.ashx");
  EXPECT_EQ(request.body, R"({"i":42})");
  EXPECT_EQ(request.Header("Content-Type"), "text/html");
  const std::vector<std::string> order = {
      "server-method", "client-ver",     "client-type",      "user-agreement-token",
      "locale-name",   "signin-session", "static-data-hash", "settings-hash",
      "signin-userId", "signin-authKey", "signin-authSeed",  "sign-code"};
  std::vector<std::pair<std::string, std::string>> game;
  for (const auto& [name, value] : request.headers) {
    if (std::find(order.begin(), order.end(), name) != order.end()) game.emplace_back(name, value);
  }
  ASSERT_EQ(game.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(game[i].first, order[i]);
  EXPECT_EQ(request.Header("client-ver"), "10203");
  EXPECT_EQ(request.Header("client-type"), "2");
  EXPECT_EQ(request.Header("user-agreement-token"), "agreed");
  EXPECT_EQ(request.Header("signin-session"), "s-1");
  EXPECT_FALSE(request.Header("request-id"));  // no failover, no ids
  // The reply carried the token: the agreement stays.
  EXPECT_TRUE(_services.UserAgreement().SetInfoCalls().size() == 1);
}

TEST_F(GameExchangeTest, ReplyWithABadSignatureIsRefusedWithoutRetry) {
  SignIn();
  server.Script({.badSignature = true});
  auto cmd = Run("Shop.Buy", ThreeAttempts());
  const auto* e = As<core::LogicException>(cmd->error);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Code(), 0);
  EXPECT_EQ(e->Message(), "Invalid response signature");
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(GameExchangeTest, FaultBecomesLogicExceptionWithItsCode) {
  SignIn();
  auto failover = ThreeAttempts();
  auto cmd = Run("Shop.Fault", failover);
  const auto* e = As<core::LogicException>(cmd->error);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Code(), -16);
  EXPECT_EQ(e->Message(), "Accept first");
  EXPECT_EQ(server.Requests().size(), 1u);  // not a connection error
  // A fault reply has no agreement token header: the stored agreement is cleared.
  auto calls = _services.UserAgreement().SetInfoCalls();
  ASSERT_FALSE(calls.empty());
  for (const auto& info : calls) EXPECT_FALSE(info);
  EXPECT_EQ(UploadedStatistics(), R"({"h":1})");
}

TEST_F(GameExchangeTest, ConnectionFailuresAreRetriedWithTheSameRequestIdAndARetryNumber) {
  SignIn();
  auto failover = ThreeAttempts();
  server.Script({.drop = Drop::Close});
  server.Script({.drop = Drop::Reset});
  Run("Shop.Buy", failover);
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok:sword 8", "Finished"}));
  EXPECT_EQ(handled.load(), 1);  // the retries were answered from the stored result

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.Header("request-id"), "1");
    EXPECT_EQ(request.Header("sign-code"), requests[0].Header("sign-code"));
    EXPECT_EQ(request.body, requests[0].body);
  }
  EXPECT_FALSE(requests[0].Header("retry-number"));
  EXPECT_EQ(requests[1].Header("retry-number"), "1");
  EXPECT_EQ(requests[2].Header("retry-number"), "2");
  // The restored result is counted once the run has ended.
  std::string uploads = UploadedStatistics();
  EXPECT_NE(uploads.find(R"("n":2)"), std::string::npos) << uploads;
  uploads += UploadedStatistics();
  EXPECT_NE(uploads.find(R"("d":1)"), std::string::npos) << uploads;
}

// The server applied the first attempt and its reply was cut inside the head: the retry gets the
// stored result, so the command ends as the server saw it.
TEST_F(GameExchangeTest, AReplyCutInsideItsHeadIsRetriedAndAnsweredFromTheStoredResult) {
  SignIn();
  server.Script({.drop = Drop::Close, .raw = "HTTP/1.1 200 OK\r\nContent-Le"});
  Run("Shop.Buy", ThreeAttempts());
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok:sword 8", "Finished"}));
  EXPECT_EQ(handled.load(), 1);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("request-id"), requests[0].Header("request-id"));
  EXPECT_EQ(requests[1].Header("retry-number"), "1");
}

TEST_F(GameExchangeTest, ADeadKeptAliveConnectionCostsOneCountedAttemptAndNoResend) {
  SignIn();
  core::test::StepLog warmSteps;  // a warm-up leaves a kept-alive connection
  auto warm = std::make_shared<GameProbeCmd>(Url(), "Shop.Buy", warmSteps);
  warm->Execute();
  ASSERT_TRUE(RunUntilStep(warmSteps, "Finished"));
  auto failover = ThreeAttempts();
  // Read on the kept-alive connection and closed unanswered; the retry is recalled.
  server.Script({.drop = Drop::Close});
  Run("Shop.Buy", failover);
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok:sword 8", "Finished"}));
  EXPECT_EQ(handled.load(), 2);  // the warm-up and the first attempt; the retry was recalled

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].connection, requests[0].connection);
  EXPECT_EQ(requests[1].Header("request-id"), "1");
  EXPECT_FALSE(requests[1].Header("retry-number"));
  EXPECT_EQ(requests[2].Header("request-id"), "1");
  EXPECT_EQ(requests[2].Header("retry-number"), "1");
  // One retry sent, one result restored, no send error.
  std::string uploads = UploadedStatistics();
  uploads += UploadedStatistics();
  EXPECT_NE(uploads.find(R"("n":1)"), std::string::npos) << uploads;
  EXPECT_NE(uploads.find(R"("d":1)"), std::string::npos) << uploads;
  EXPECT_EQ(uploads.find(R"("s":)"), std::string::npos) << uploads;
}

TEST_F(GameExchangeTest, HeaderValuesWithLineBreaksAreRefusedBeforeSending) {
  SignIn("s\r\nX-Injected: 1");
  auto cmd = Run("Shop.Buy", ThreeAttempts());
  EXPECT_TRUE(As<base::ArgumentException>(cmd->error));
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace game
