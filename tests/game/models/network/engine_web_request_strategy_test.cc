// The engine strategy end to end against the loopback server: attempts on the main thread,
// completions with the engine's frame, virtual-time timers.
#include "game/models/network/engine_web_request_strategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/models/network/engine_web_exception.h"
#include "core/models/network/http_cmd.h"
#include "core/models/network/http_get_cmd.h"
#include "game/models/network/client_certificate.h"
#include "game/models/network/error_classifier.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/http/web_exception.h"
#include "support/certificate_der.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/recording_failover.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using base::ExceptionAs;
using core::CmdStartingStatus;
using core::EngineWebException;
using core::HttpCmdStrategy;
using platform::http::WebException;
using platform::http::WebExceptionStatus;
using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

// Registered in the fixture's slot, this makes each command there run on the engine strategy,
// without the command naming it.
class EngineStrategyFactory : public core::IHttpCmdStrategyFactory {
 public:
  std::shared_ptr<HttpCmdStrategy> Create(std::string tag, core::HttpCmdCallbacks callbacks,
                                          core::HttpResponseFactory newResponse) override {
    return std::make_shared<HttpCmdEngineWebRequestStrategy>(std::move(tag), std::move(callbacks),
                                                             std::move(newResponse));
  }
};

class PingRequest : public core::HttpRequest {
 public:
  explicit PingRequest(const std::string& url) : HttpRequest(url, "POST") {
    SetHttpBody(std::optional<std::string>("{}"));
  }
};

// Writes each callback into a step log, so a test can compare the exact order: "Starting", then
// "Ok:" with the body or "Error", then "Finished". The error is kept for tests that look at its
// type and flags.
class PingCmd final : public core::HttpCmd<core::HttpRequest, core::HttpCmdGetResponse>,
                      public std::enable_shared_from_this<PingCmd> {
 public:
  PingCmd(const std::string& url, core::test::StepLog& log) : HttpCmd("Ping"), _log(log) {
    SetTimeout(30000);
    SetRequest(std::make_shared<PingRequest>(url));
  }
  using HttpCmd::SetFailover;
  std::exception_ptr error;

 protected:
  // The shared pointer given out here keeps the command alive while a request is under way, even
  // if the caller drops its own. It needs the command to be owned by a shared_ptr already, as
  // make_shared does.
  std::shared_ptr<void> KeepAlive() override { return shared_from_this(); }
  CmdStartingStatus OnHttpStarting() override {
    _log.Add("Starting");
    return CmdStartingStatus::Default;
  }
  void OnHttpOk() override { _log.Add("Ok:" + Response()->Dto().value_or("")); }
  void OnHttpError(const std::exception_ptr& e) override {
    error = e;
    _log.Add("Error");
  }
  void OnHttpFinished() override { _log.Add("Finished"); }

 private:
  // A reference, so the log has to outlive the command.
  core::test::StepLog& _log;
};

class EngineWebRequestStrategyTest : public core::test::TransportFixture {
 protected:
  EngineWebRequestStrategyTest() {
    // Passes the question on to the real ErrorClassifier, so the game's own rules decide which
    // failures count as connection errors.
    classifier->isConnectionError = [](const std::exception_ptr& e) {
      return ErrorClassifier().IsConnectionError(e);
    };
    // Both servers answer alike and share one counter, which therefore counts the handled pings of
    // the plain and the TLS server together.
    for (auto* s : {&server, &tls}) {
      s->On("Ping", [this](const ReceivedRequest&) {
        ++handled;
        return Reply::Json("pong");
      });
    }
  }
  // Lets go of replies still held by a stalled request, so the servers can shut down, and empties
  // the certificate list, which is static and would reach the next test.
  void TearDown() override {
    server.Release();
    tls.Release();
    ClientCertificate::SetBuiltIn({});
  }

  std::string Url() const { return server.BaseUrl() + "/plain?method=Ping"; }

  // The engine's frames: runs its completion queue, and the executor after each frame, until
  // `step` is recorded; waits (bounded) only for the engine's completions, which come with I/O.
  bool PumpUntil(const core::test::StepLog& log, const std::string& step) {
    auto& frames = platform::engine::MainThreadQueue::Shared();
    // One deadline for the whole loop: each wait below gets only what is left of the 10 s, however
    // many frames it takes.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
      RunUntilIdle();
      frames.Drain();
      // A completion run by the frame may post more work to the executor. Without this second run
      // the step could be missed, and the loop would wait for another completion that never comes.
      RunUntilIdle();
      if (log.Contains(step)) return true;
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left <= 0s) return false;
      frames.WaitForActions(std::chrono::duration_cast<std::chrono::milliseconds>(left));
    }
  }

  ClientCertificate ServerPin(bool matching) const {
    const auto certificate =
        X509Certificate::FromDer(test_support::CertificateDer(tls.CertificatePem()));
    auto hash = certificate.CertHash;
    // Inverts the first byte, so the names still match and only the thumbprint differs.
    if (!matching) hash[0] ^= 0xFF;
    return ClientCertificate(certificate.Issuer, certificate.Subject, base::DateTime(2030, 1, 1),
                             hash);
  }

  LoopbackServer server{{}};
  LoopbackServer tls{{.tls = true}};
  core::test::StepLog steps;
  // Atomic because the server's handler counts while the test thread is blocked or pumping.
  std::atomic<int> handled{0};
  core::test::ScopedService<core::IHttpCmdStrategyFactory> engineStrategies{
      std::make_shared<EngineStrategyFactory>()};
};

TEST_F(EngineWebRequestStrategyTest, ReplyCompletesOnlyWithTheEnginesFrame) {
  auto cmd = std::make_shared<PingCmd>(Url(), steps);
  cmd->Execute();  // on the main thread: the attempt starts at once
  ASSERT_TRUE(server.WaitForRequests(1));
  // The reply waits for a frame.
  ASSERT_TRUE(platform::engine::MainThreadQueue::Shared().WaitForActions(10s));
  // The completion is queued by now, but the executor alone must not deliver it, so "Starting" is
  // still the only step.
  RunUntilIdle();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting"}));
  ASSERT_TRUE(PumpUntil(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok:pong", "Finished"}));
  const auto request = server.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "{}");
  EXPECT_EQ(request.Header("Accept"), "*/*");
  EXPECT_EQ(request.Header("Accept-Encoding"), "gzip");
  EXPECT_FALSE(request.Header("request-id"));  // no retries, no ids
}

TEST_F(EngineWebRequestStrategyTest, AttemptsStartedOffTheMainThreadWaitForIt) {
  auto cmd = std::make_shared<PingCmd>(Url(), steps);
  std::thread([&] { cmd->Execute(); }).join();
  // The cast to a reference throws if the slot holds anything but the fake, so the test can't go
  // on with the wrong object.
  auto& events = dynamic_cast<core::test::FakeMainThreadEvents&>(
      *core::ServiceCache<core::IMainThreadEvents>::Service.load());
  // Only the queued start is pending, and nothing reaches the server until the main thread is
  // drained.
  EXPECT_EQ(events.PendingTags(),
            (std::vector<std::string>{std::string(HttpCmdEngineWebRequestStrategy::kStartTag)}));
  EXPECT_TRUE(server.Requests().empty());
  DrainMainThread();
  ASSERT_TRUE(PumpUntil(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok:pong", "Finished"}));
}

TEST_F(EngineWebRequestStrategyTest, TimedOutAttemptIsRetriedWithTheSameId) {
  auto policy = std::make_shared<core::test::RecordingPolicy>();
  auto cmd = std::make_shared<PingCmd>(Url(), steps);
  cmd->SetFailover(policy);
  server.Script({.stall = true});
  test_support::LogCapture logs;
  cmd->Execute();
  // The request must be held by the server before the clock moves, or the timeout would hit an
  // attempt that was never sent.
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(10000);  // the timeout's abort waits for a frame
  // The timeout has fired and the pause hasn't begun: the attempt still has to be aborted on the
  // main thread.
  EXPECT_FALSE(TimerArmed());
  DrainMainThread();  // the web request is aborted there, and the failure handled at once
  // This timer is the pause before the retry, armed while the failure was handled.
  EXPECT_TRUE(TimerArmed());
  AdvanceBy(2000);  // the pause; retry 1 waits for a frame
  DrainMainThread();
  ASSERT_TRUE(PumpUntil(steps, "Finished"));

  // The command's own callbacks show nothing of the timeout; only the policy and the log do.
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok:pong", "Finished"}));
  EXPECT_EQ(policy->Reports().Steps(),
            (std::vector<std::string>{"Timeout", "RetrySent", "Restored"}));
  EXPECT_EQ(handled.load(), 1);  // the retry got the stored result
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Both attempts carry the same id, by which the server recognises the retry and answers from its
  // stored result. The first attempt has no retry number.
  EXPECT_EQ(requests[0].Header("request-id"), "77");
  EXPECT_FALSE(requests[0].Header("retry-number"));
  EXPECT_EQ(requests[1].Header("request-id"), "77");
  EXPECT_EQ(requests[1].Header("retry-number"), "1");
  // The retry headers follow "Accept" and "Accept-Encoding" on the wire, as the strategy sets them.
  const auto& retry = requests[1];
  EXPECT_LT(retry.Position("Accept"), retry.Position("Accept-Encoding"));
  EXPECT_LT(retry.Position("Accept-Encoding"), retry.Position("retry-number"));
  EXPECT_LT(retry.Position("retry-number"), retry.Position("request-id"));
  // Closes the chain: each position above is smaller than the next, so this bound shows that all
  // four headers are present.
  EXPECT_LT(retry.Position("request-id"), retry.headers.size());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Ping: TIMEOUT ("));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Ping: RETRY EXECUTED 1"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Ping: Result was restored from cache. RequestId: 77"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "Ping: OK (POST) - "));
}

TEST_F(EngineWebRequestStrategyTest, ExplicitAbortEndsTheRunWithoutRetry) {
  // In flight: the request is aborted on the main thread, queued until a frame from elsewhere.
  {
    auto policy = std::make_shared<core::test::RecordingPolicy>();
    auto cmd = std::make_shared<PingCmd>(Url(), steps);
    cmd->SetFailover(policy);
    server.Script({.stall = true});
    test_support::LogCapture logs;
    cmd->Execute();
    ASSERT_TRUE(server.WaitForHeld(1));
    // Called from another thread, the abort can't touch the web request directly and is queued for
    // the main thread.
    std::thread([&] { cmd->Abort(); }).join();
    RunUntilIdle();
    EXPECT_EQ(steps.Steps().size(), 1u);  // the web request is aborted on the main thread
    DrainMainThread();
    EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Error", "Finished"}));
    const auto* engine = ExceptionAs<EngineWebException>(cmd->error);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->IsAborted());
    EXPECT_TRUE(engine->IsNetworkError());
    // An abort asked for by the caller is logged neither as an error nor as a warning.
    EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "Ping: ERROR"));
    EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "Ping: ERROR"));
    // The policy hears of the failure, but there is no "RetrySent".
    EXPECT_EQ(policy->Reports().Steps(), (std::vector<std::string>{"PolicyError"}));
    cmd->Abort();  // after the end: nothing
    platform::engine::MainThreadQueue::Shared().Drain();
    DrainMainThread();
    // Still the three steps from before: a late Abort gives no second "Error" or "Finished".
    EXPECT_EQ(steps.Steps().size(), 3u);
  }
  server.Release();
  // Before its attempt started: "Explicitly aborted", and nothing is sent.
  core::test::StepLog second;
  auto cmd = std::make_shared<PingCmd>(Url(), second);
  // Executing off the main thread leaves the start queued, so the abort comes before the attempt
  // exists. The drain then ends the command with a WebException rather than the engine's
  // exception, since there was no web request.
  std::thread([&] { cmd->Execute(); }).join();
  cmd->Abort();
  DrainMainThread();
  EXPECT_EQ(second.Steps(), (std::vector<std::string>{"Starting", "Error", "Finished"}));
  const auto* web = ExceptionAs<WebException>(cmd->error);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Message(), "Explicitly aborted");
  EXPECT_EQ(web->Status(), WebExceptionStatus::RequestCanceled);
  // The one request is from the first half of the test.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(EngineWebRequestStrategyTest, AbortDuringTheRetryPauseGivesAborted) {
  auto policy = std::make_shared<core::test::RecordingPolicy>();
  auto cmd = std::make_shared<PingCmd>(Url(), steps);
  cmd->SetFailover(policy);
  server.Script({.stall = true});
  cmd->Execute();
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(10000);
  DrainMainThread();          // the timeout's abort
  ASSERT_TRUE(TimerArmed());  // the pause before retry 1
  // No web request is in flight during the pause, so the command ends within this call, without
  // waiting for a drain.
  cmd->Abort();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Error", "Finished"}));
  const auto* web = ExceptionAs<WebException>(cmd->error);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Message(), "Aborted");
  EXPECT_FALSE(TimerArmed());
  // Moves the clock far past the pause of 2000, to show that the cancelled retry doesn't come
  // back.
  AdvanceBy(60000);
  DrainMainThread();
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(policy->Reports().Steps(), (std::vector<std::string>{"Timeout", "PolicyError"}));
}

TEST_F(EngineWebRequestStrategyTest, NonOkRepliesFailWithTheEnginesFlags) {
  struct Case {
    test_support::Behaviour behaviour;
    bool networkError;
    bool httpError;
    int64_t status;
  };
  // A 500 sets the HTTP flag, and a dropped connection sets the network flag with status 0, since
  // no reply came. A 204 sets neither flag but still ends in an error.
  const Case cases[] = {
      {{.status = 500}, false, true, 500},
      {{.status = 204}, false, false, 204},
      {{.drop = test_support::Drop::Close}, true, false, 0},
  };
  for (const auto& c : cases) {
    // Each case has its own log; in a shared one, PumpUntil would find the "Finished" of the case
    // before and return at once.
    core::test::StepLog run;
    auto cmd = std::make_shared<PingCmd>(Url(), run);
    server.Script(c.behaviour);
    // libcurl resends once on a fresh connection when a reused one dies before any reply.
    if (c.behaviour.drop != test_support::Drop::None) server.Script(c.behaviour);
    cmd->Execute();
    ASSERT_TRUE(PumpUntil(run, "Finished"));
    const auto* engine = ExceptionAs<EngineWebException>(cmd->error);
    ASSERT_NE(engine, nullptr) << c.status;
    EXPECT_EQ(engine->IsNetworkError(), c.networkError) << c.status;
    EXPECT_EQ(engine->IsHttpError(), c.httpError) << c.status;
    EXPECT_EQ(engine->StatusCode(), c.status);
    EXPECT_FALSE(engine->IsAborted());
  }
}

TEST_F(EngineWebRequestStrategyTest, GzipRepliesAreInflatedWhenExactlyGzip) {
  server.Script({.gzip = true});
  auto cmd = std::make_shared<PingCmd>(Url(), steps);
  test_support::LogCapture logs;
  cmd->Execute();
  ASSERT_TRUE(PumpUntil(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok:pong", "Finished"}));
  // The log names both the encoding and the content type, while the command received the inflated
  // "pong".
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "KB (gzip + text/html)"));
}

TEST_F(EngineWebRequestStrategyTest, TrustedCertificateListDecidesTls) {
  // Addressed as localhost, not by number, because the host must match the name in the server's
  // certificate.
  const std::string url = "https://localhost:" + std::to_string(tls.Port()) + "/plain?method=Ping";
  ClientCertificate::SetBuiltIn({ServerPin(true)});
  auto trusted = std::make_shared<PingCmd>(url, steps);
  trusted->Execute();
  ASSERT_TRUE(PumpUntil(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok:pong", "Finished"}));

  ClientCertificate::SetBuiltIn({ServerPin(false)});
  // A separate log, since the first already holds a "Finished" that would end the pumping too
  // early.
  core::test::StepLog refusedSteps;
  auto refused = std::make_shared<PingCmd>(url, refusedSteps);
  refused->Execute();
  ASSERT_TRUE(PumpUntil(refusedSteps, "Finished"));
  const auto* engine = ExceptionAs<EngineWebException>(refused->error);
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(engine->IsNetworkError());
  // Only the trusted request got through to the server's handler; the refused one failed in the
  // handshake.
  EXPECT_EQ(handled.load(), 1);
  EXPECT_TRUE(firebase->Events().empty());  // the handler was attached both times
}

TEST_F(EngineWebRequestStrategyTest, HandlerThatCannotBeAttachedIsReportedAndLeftOut) {
  ClientCertificate::SetBuiltIn({ServerPin(true)});
  // No handler can be made for an address without an http host; the attempt goes on without.
  auto cmd = std::make_shared<PingCmd>("ftp://127.0.0.1/ping", steps);
  cmd->Execute();
  ASSERT_TRUE(PumpUntil(steps, "Finished"));
  const auto events = firebase->Events();
  // The failure to make a handler is reported once, as an event with a single "Error" parameter
  // whose text is not empty and has at most 100 characters.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "SetCertHandler");
  ASSERT_EQ(events[0].parameters.size(), 1u);
  EXPECT_EQ(events[0].parameters[0].first, "Error");
  EXPECT_FALSE(events[0].parameters[0].second.empty());
  EXPECT_LE(events[0].parameters[0].second.size(), 100u);
  const auto* engine = ExceptionAs<EngineWebException>(cmd->error);
  ASSERT_NE(engine, nullptr);  // the engine refused the address itself
  EXPECT_TRUE(engine->IsNetworkError());
}

}  // namespace
}  // namespace game
