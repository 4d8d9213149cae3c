// The system strategy end to end against the loopback server, with virtual-time timers.
#include "core/models/network/web_request_strategy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/models/network/http_get_cmd.h"
#include "core/models/network/http_web_request_extensions.h"
#include "platform/http/web_exception.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/recording_channel_factory.h"
#include "support/recording_failover.h"
#include "support/transport_fixture.h"

namespace core {
namespace {

using platform::http::WebException;
using platform::http::WebExceptionStatus;
using test::RecordingPolicy;
using test_support::Behaviour;
using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

// A request with a body.
class ProbeRequest : public HttpRequest {
 public:
  // The fixed body "{}" is set here, so a command given no request of its own still posts
  // something.
  explicit ProbeRequest(const std::string& url) : HttpRequest(url, "POST") {
    SetHttpBody(std::optional<std::string>("{}"));
  }
};

// A command that exposes the policy setter and records its steps.
class ProbeCmd final : public HttpCmd<HttpRequest, HttpCmdGetResponse>,
                       public std::enable_shared_from_this<ProbeCmd> {
 public:
  // A null request makes the command build a ProbeRequest from the url; a request that is passed
  // in is used as it is and the url is ignored. The log is held by reference, so it must outlive
  // the command and the callbacks of its run.
  ProbeCmd(const std::string& url, test::StepLog& log,
           std::shared_ptr<HttpRequest> request = nullptr)
      : HttpCmd("Probe"), _log(log) {
    // Longer than the 10000 by which the stalled-attempt tests advance the clock, so the timeout
    // they see comes from the failover policy's run and not from this value.
    SetTimeout(30000);
    SetRequest(request ? std::move(request) : std::make_shared<ProbeRequest>(url));
  }
  using HttpCmd::SetFailover;
  // Copies kept for the checks after the run, when the command has already let go of its request
  // and response. In httpCode, -1 means that there was no response object or no error callback,
  // while 0 means a response that carries no status.
  std::exception_ptr error;
  int32_t httpCode = -1;

 protected:
  // Calls shared_from_this, so a ProbeCmd has to be owned by a shared_ptr before it is executed;
  // the tests create it with make_shared.
  std::shared_ptr<void> KeepAlive() override { return shared_from_this(); }
  CmdStartingStatus OnHttpStarting() override {
    _log.Add("Starting");
    return CmdStartingStatus::Default;
  }
  // The reply text becomes part of the step, so comparing the steps also checks the decoding. A
  // reply "pong" is logged as "Ok:pong", and a missing body as a bare "Ok:".
  void OnHttpOk() override { _log.Add("Ok:" + Response()->Dto().value_or("")); }
  // The fields are filled before the step is logged, so a test that has seen "Finished" can read
  // both. The code has to be taken here because Response() is null once the run has ended.
  void OnHttpError(const std::exception_ptr& e) override {
    error = e;
    httpCode = Response() ? Response()->HttpCode() : -1;
    _log.Add("Error:" + base::ExceptionMessage(e));
  }
  void OnHttpFinished() override { _log.Add("Finished"); }

 private:
  test::StepLog& _log;
};

// Shared setup for the strategy tests: a loopback server with a "Ping" handler, a log for the
// command's callbacks and a count of handler calls. A test usually scripts the server's next
// reply, executes a command, moves the virtual clock and then compares three records: callback
// steps, policy reports and the requests the server received.
class WebRequestStrategyTest : public test::TransportFixture {
 protected:
  WebRequestStrategyTest() {
    // Counts handler calls, not requests. A retry answered from the stored result reaches the
    // server without raising the count, which is how the tests tell a recalled answer from work
    // done twice.
    server.On("Ping", [this](const ReceivedRequest&) {
      ++handled;
      return Reply::Json("pong");
    });
  }

  // The "method" query parameter selects the handler registered under that name with On.
  std::string PlainUrl() const { return server.BaseUrl() + "/plain?method=Ping"; }

  // Returns the matching steps themselves, so a caller can compare their text or just their
  // number. With the steps "Starting", "Error:Aborted" and "Finished", the prefix "Error:" gives
  // one entry.
  std::vector<std::string> Count(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& step : steps.Steps()) {
      // Searching backwards from position 0 can match at the very start only, which makes this a
      // prefix test.
      if (step.rfind(prefix, 0) == 0) found.push_back(step);
    }
    return found;
  }

  LoopbackServer server{{}};
  test::StepLog steps;
  std::atomic<int> handled{0};
};

// The end of the run and the delivery of its callbacks are two separate moments for a command made
// on the main thread. The test stops between them: the request is already released, yet no
// callback has run until the main thread is drained.
TEST_F(WebRequestStrategyTest, GetCommandCallbacksComeWithTheNextFrame) {
  auto cmd = std::make_shared<HttpGetCmd>(PlainUrl(), 5000);
  EXPECT_EQ(cmd->Tag(), "HttpGetCmd. URL:" + PlainUrl());
  cmd->IfOk([this](HttpGetCmd&) { steps.Add("Ok"); }).IfFinished([this](HttpGetCmd&) {
    steps.Add("Finished");
  });
  cmd->Execute();
  // Made on the main thread: the callbacks come with a frame.
  ASSERT_TRUE(RunUntil([&] { return cmd->Request() == nullptr; }));  // the run has ended
  // An entry here would mean that a callback ran on the thread that ended the run instead of
  // waiting for the frame.
  EXPECT_TRUE(steps.Steps().empty());
  DrainMainThread();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
  EXPECT_FALSE(cmd->Exception());
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_FALSE(requests[0].Header("request-id").has_value());  // no retries, no ids
  EXPECT_EQ(requests[0].Header("Accept"), "*/*");
  EXPECT_EQ(requests[0].Header("Accept-Encoding"), "gzip");
}

TEST_F(WebRequestStrategyTest, GetCommandWithoutReplyFailsOnceAtItsTimeout) {
  auto cmd = std::make_shared<HttpGetCmd>(PlainUrl(), 5000);
  // The two texts tell a callback that finds the exception already set from one that comes too
  // early to see it.
  cmd->IfError([this](HttpGetCmd& c) { steps.Add(c.Exception() ? "Error" : "Error without"); })
      .IfFinished([this](HttpGetCmd&) { steps.Add("Finished"); });
  // The server holds the next request without answering until Release, so the virtual clock alone
  // decides when the attempt fails.
  server.Script({.stall = true});
  cmd->Execute();
  RunUntilIdle();
  // The clock may move only after the server holds the request; otherwise the timeout could fall
  // before the attempt was sent, and another path would be tested.
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(5000);
  // The aborted transfer comes back from the client's IO thread; the end waits for a frame.
  ASSERT_TRUE(RunUntil([&] { return cmd->Request() == nullptr; }));
  EXPECT_TRUE(steps.Steps().empty());
  DrainMainThread();
  server.Release();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Error", "Finished"}));
  const auto* web = base::ExceptionAs<WebException>(cmd->Exception());
  ASSERT_NE(web, nullptr);
  // A timeout reaches the command as a canceled request, the same status that an explicit abort
  // gives.
  EXPECT_EQ(web->Status(), WebExceptionStatus::RequestCanceled);
  auto tracked = firebase->HttpErrors();
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_EQ(tracked[0].tag, cmd->Tag());
}

// The executing thread builds the first attempt and hands it to the client itself: the request
// reaches the server before any task of the executor has run.
TEST_F(WebRequestStrategyTest, ExecuteOnAnIdleSequenceSendsTheFirstAttemptItself) {
  auto cmd = std::make_shared<HttpGetCmd>(PlainUrl(), 5000);
  cmd->IfFinished([this](HttpGetCmd&) { steps.Add("Finished"); });
  server.Script({.stall = true});
  cmd->Execute();
  // There is no RunUntilIdle before this wait: it would run the executor's tasks, and the check
  // could no longer show that Execute sent the request itself.
  ASSERT_TRUE(server.WaitForHeld(1));
  server.Release();
  ASSERT_TRUE(RunUntil([&] { return cmd->Request() == nullptr; }));
  DrainMainThread();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Finished"}));
  EXPECT_FALSE(cmd->Exception());
}

// Both refusals leave the run in progress untouched: the first Execute still reaches "Finished"
// after the two exceptions.
TEST_F(WebRequestStrategyTest, SecondExecuteAndLateFailoverAreRefused) {
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  cmd->Execute();
  try {
    cmd->Execute();
    FAIL();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Cannot execute because execution is in progress");
  }
  try {
    // The policy has to be chosen before Execute, as the other tests do, because a run in progress
    // refuses the change.
    cmd->SetFailover(true);
    FAIL();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Cannot set failover because execution is in progress");
  }
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(cmd->Request(), nullptr);  // released at the end
}

// Follows one retry on the virtual clock. The attempt sent at 0 is held and times out at 10000, a
// pause of 2000 follows, and retry 1 goes out at 12000 with the request id of the first attempt.
// The command sees a single successful run; the timeout shows only in the policy reports, the log
// and the tracked events.
TEST_F(WebRequestStrategyTest, StalledAttemptIsRetriedWithTheSameIdAndRestored) {
  auto policy = std::make_shared<RecordingPolicy>();
  auto& reports = policy->Reports();
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  cmd->SetFailover(policy);
  // The script covers one request, so the retry is answered normally while the first attempt is
  // still held.
  server.Script({.stall = true});

  test_support::LogCapture logs;
  cmd->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(10000);                                     // the first attempt's timeout
  ASSERT_TRUE(RunUntil([&] { return TimerArmed(); }));  // the aborted transfer came back
  AdvanceBy(2000);                                      // the pause before retry 1
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  server.Release();

  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok:pong", "Finished"}));
  EXPECT_EQ(reports.Steps(), (std::vector<std::string>{"Timeout", "RetrySent", "Restored"}));
  EXPECT_EQ(handled.load(), 1);  // the retry was answered from the stored result
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("request-id"), "77");
  EXPECT_FALSE(requests[0].Header("retry-number").has_value());
  EXPECT_EQ(requests[1].Header("request-id"), "77");
  EXPECT_EQ(requests[1].Header("retry-number"), "1");
  // The retry headers follow the client's "Accept" and "Accept-Encoding".
  const auto& retry = requests[1];
  // These comparisons form a chain from Content-Type to request-id. The last one anchors it: a
  // position below the number of headers belongs to a header that is present, and the earlier
  // positions are smaller still.
  EXPECT_LT(retry.Position("Content-Type"), retry.Position("Accept"));
  EXPECT_LT(retry.Position("Accept"), retry.Position("Accept-Encoding"));
  EXPECT_LT(retry.Position("Accept-Encoding"), retry.Position("retry-number"));
  EXPECT_LT(retry.Position("retry-number"), retry.Position("request-id"));
  EXPECT_LT(retry.Position("request-id"), retry.headers.size());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Probe: TIMEOUT ("));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Probe: RETRY EXECUTED 1"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Probe: Result was restored from cache. RequestId: 77"));
  // One timeout gives two events: first when the timer fires, then when the aborted transfer comes
  // back. The successful retry adds none.
  auto events = firebase->Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "HttpCmdWebRequestTimer");
  EXPECT_EQ(events[0].parameters, (core::IFirebaseService::Parameters{{"State", "HandleTimeout"}}));
  EXPECT_EQ(events[1].parameters,
            (core::IFirebaseService::Parameters{{"State", "RequestAborted"}}));
}

// No transfer is under way during the pause, so there is none whose failure could end the run.
// Abort has to cancel the pause's timer and deliver the error and the finish itself.
TEST_F(WebRequestStrategyTest, AbortDuringTheRetryPauseEndsTheRunOnce) {
  auto policy = std::make_shared<RecordingPolicy>();
  auto& reports = policy->Reports();
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  cmd->SetFailover(policy);
  server.Script({.stall = true});
  cmd->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(10000);
  ASSERT_TRUE(RunUntil([&] { return TimerArmed(); }));  // the retry pause
  cmd->Abort();
  // Delivered on the aborting thread, at once.
  EXPECT_EQ(Count("Error:"), (std::vector<std::string>{"Error:Aborted"}));
  EXPECT_EQ(Count("Finished").size(), 1u);
  const auto* web = base::ExceptionAs<WebException>(cmd->error);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Status(), WebExceptionStatus::RequestCanceled);
  // The error already carries the number of the retry that was being waited for, although that
  // retry was not sent: the server saw one request.
  EXPECT_EQ(HttpWebRequestExtensions::TryReadRetryNumber(cmd->error), 1);
  EXPECT_TRUE(HttpWebRequestExtensions::TryReadElapsedMilliseconds(cmd->error).has_value());
  // The pause's timer is gone: nothing more happens.
  EXPECT_FALSE(TimerArmed());
  // Far beyond the pause of 2000, so a timer that had survived the abort would fire here and send
  // a second request. The repeated Abort must not deliver the callbacks again.
  AdvanceBy(60000);
  cmd->Abort();
  RunUntilIdle();
  EXPECT_EQ(Count("Error:").size(), 1u);
  EXPECT_EQ(Count("Finished").size(), 1u);
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(reports.Steps(), (std::vector<std::string>{"Timeout", "PolicyError"}));
  server.Release();
}

// Which side wins is left to the threads, so the checks accept both outcomes and ask only for
// exactly one end and one finish. Repeating the race gives different interleavings a chance to
// occur.
TEST_F(WebRequestStrategyTest, AbortRacingTheRetryTimerDeliversOnce) {
  for (int round = 0; round < 20; ++round) {
    // A server per round: an aborted retry may still reach the server later.
    LoopbackServer server({});
    server.On("Ping", [](const ReceivedRequest&) { return Reply::Json("pong"); });
    // The log belongs to the round, so steps of an earlier round cannot be counted in this one.
    test::StepLog runSteps;
    auto cmd = std::make_shared<ProbeCmd>(server.BaseUrl() + "/plain?method=Ping", runSteps);
    cmd->SetFailover(std::make_shared<RecordingPolicy>());
    server.Script({.stall = true});
    cmd->Execute();
    RunUntilIdle();
    ASSERT_TRUE(server.WaitForHeld(1));
    AdvanceBy(10000);
    ASSERT_TRUE(RunUntil([&] { return TimerArmed(); }));
    // The abort arrives on a thread of its own while the pause's timer fires on the test's:
    // the run's sequence takes one step at a time.
    std::thread aborter([&] { cmd->Abort(); });
    AdvanceBy(2000);
    aborter.join();
    ASSERT_TRUE(RunUntilStep(runSteps, "Finished"));
    server.Release();
    // The abort wins (an error), or the retry was answered first (ok): one end either way.
    int ends = 0, finished = 0;
    for (const auto& step : runSteps.Steps()) {
      // Each comparison adds 0 or 1. A run that logged both "Ok:pong" and "Error:Aborted" would
      // count 2 ends and fail the check below.
      ends += step.rfind("Error:", 0) == 0 || step.rfind("Ok:", 0) == 0;
      finished += step == "Finished";
    }
    EXPECT_EQ(ends, 1) << round;
    EXPECT_EQ(finished, 1) << round;
  }
}

TEST_F(WebRequestStrategyTest, AbortDuringATimeoutRestartStopsTheRun) {
  auto policy = std::make_shared<RecordingPolicy>();
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  cmd->SetFailover(policy);
  // The failure path of the timed-out attempt checks the failure while the run is restarting:
  // the command is aborted right then.
  ProbeCmd* raw = cmd.get();
  // The hook runs inside the failure handling, which makes the moment of the abort exact without a
  // second thread. It does not own the command; cmd keeps it alive until the test ends.
  classifier->isConnectionError = [raw](const std::exception_ptr& e) {
    raw->Abort();
    // The ordinary verdict is still returned, so the missing retry is due to the abort and not to
    // a changed classification.
    return test::IsConnectionStatus(e);
  };
  server.Script({.stall = true});
  cmd->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(10000);
  // The clock is not moved past a retry pause here: the run must end without waiting for one.
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  server.Release();
  EXPECT_EQ(Count("Error:").size(), 1u);
  EXPECT_EQ(server.Requests().size(), 1u);  // no retry after the abort
  EXPECT_EQ(policy->Reports().Steps(), (std::vector<std::string>{"Timeout", "PolicyError"}));
  EXPECT_TRUE(cmd->ExplicitlyAborted());
}

TEST_F(WebRequestStrategyTest, AbortBetweenTheTimeoutAndItsFailureStopsTheRun) {
  // Aborted while the timed-out attempt's failure is on its way back from the client.
  struct AbortingOnTimeout final : RecordingPolicy {
    // Must be set before the attempt times out, since calling an empty std::function throws.
    std::function<void()> onTimeout;
    void OnTimeout() override {
      // Records "Timeout" before the abort, which gives the order of reports expected at the end.
      RecordingPolicy::OnTimeout();
      onTimeout();
    }
  };
  auto policy = std::make_shared<AbortingOnTimeout>();
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  policy->onTimeout = [raw = cmd.get()] { raw->Abort(); };  // the step after the timeout's
  cmd->SetFailover(policy);
  server.Script({.stall = true});
  test_support::LogCapture logs;
  cmd->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(10000);
  // The timeout and the hook both ran inside AdvanceBy, so the abort is visible before the
  // canceled transfer has been waited for.
  EXPECT_TRUE(cmd->ExplicitlyAborted());
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  server.Release();
  EXPECT_EQ(Count("Error:").size(), 1u);
  EXPECT_EQ(server.Requests().size(), 1u);  // no retry after the abort
  EXPECT_EQ(policy->Reports().Steps(), (std::vector<std::string>{"Timeout", "PolicyError"}));
  // The failure that arrives after the abort counts as part of it, so it is neither logged as an
  // error of the attempt nor followed by a retry.
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "Probe: ERROR"));
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "Probe: RETRY EXECUTED"));
}

// A status of 500 is an answer from the server, not a lost connection, so the run ends with its
// first attempt even though a policy is set.
TEST_F(WebRequestStrategyTest, HttpErrorIsNotRetried) {
  auto policy = std::make_shared<RecordingPolicy>();
  auto& reports = policy->Reports();
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  cmd->SetFailover(policy);
  server.Script({.status = 500});
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(reports.Steps(), (std::vector<std::string>{"PolicyError"}));
  // Reads the copy made in OnHttpError, because the response itself is gone by now.
  EXPECT_EQ(cmd->httpCode, 500);
  EXPECT_EQ(cmd->Response(), nullptr);  // released at the end
  const auto* web = base::ExceptionAs<WebException>(cmd->error);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Status(), WebExceptionStatus::ProtocolError);
}

// The cases send the same text in different forms, and each must reach the command as the same
// UTF-8 string. The log line is checked too, since it names the content type and whether the body
// came as gzip.
TEST_F(WebRequestStrategyTest, RepliesAreInflatedAndDecodedByTheirCharset) {
  // The bytes C3 B6 are the UTF-8 form of one letter. ISO-8859-1 writes it as the single byte F6,
  // so decoding with the wrong charset would change the logged text.
  server.On("Pong", [](const ReceivedRequest&) { return Reply::Json("p\xC3\xB6ng"); });
  struct Case {
    Behaviour behaviour;
    // A part of the expected "Probe: OK" line that identifies the form in which the body came; it
    // also labels a failed check.
    std::string logged;
  };
  const Case cases[] = {
      {{.gzip = true}, "KB as gzip + text/html)"},
      {{.contentType = "text/html; charset=ISO-8859-1", .encoding = "ISO-8859-1"},
       "KB as text/html; charset=ISO-8859-1)"},
      {{.byteOrderMark = true}, "KB as text/html)"},
  };
  for (const auto& c : cases) {
    test_support::LogCapture logs;
    test::StepLog runSteps;
    auto cmd = std::make_shared<ProbeCmd>(server.BaseUrl() + "/plain?method=Pong", runSteps);
    server.Script(c.behaviour);
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(runSteps, "Finished"));
    // The whole text is compared, so a byte order mark left in front of the reply would fail the
    // third case.
    EXPECT_EQ(runSteps.Steps(),
              (std::vector<std::string>{"Starting", "Ok:p\xC3\xB6ng", "Finished"}))
        << c.logged;
    auto line = logs.Find(logging::LoggingLevel::Info, "Probe: OK (POST) - ");
    ASSERT_TRUE(line.has_value());
    EXPECT_NE(line->Message.find(c.logged), std::string::npos) << line->Message;
  }
}

// The body is padded to 9000 and inflates past the cap of 4096, however small it is on the wire.
// Repeating the request would give the same result, and the run ends after one attempt despite the
// policy.
TEST_F(WebRequestStrategyTest, ReplyInflatingPastTheClientsCapFailsWithoutRetry) {
  auto options = ClientOptions();
  options.maxInflatedBytes = 4096;
  // Declared before the factory built on it, so it is destroyed after that factory's registration
  // has ended.
  platform::http::HttpClient capped(options);
  test::ScopedService<IHttpCmdStrategyFactory> factory(
      std::make_shared<test::WebRequestStrategyFactory>(capped));
  auto policy = std::make_shared<RecordingPolicy>();
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  cmd->SetFailover(policy);
  server.Script({.gzip = true, .padTo = 9000});
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(server.Requests().size(), 1u);
  const auto* web = base::ExceptionAs<WebException>(cmd->error);
  ASSERT_NE(web, nullptr) << base::ExceptionMessage(cmd->error);
  EXPECT_EQ(web->Status(), WebExceptionStatus::MessageLengthLimitExceeded);
}

TEST_F(WebRequestStrategyTest, HeaderValuesWithLineBreaksAreRefusedBeforeSending) {
  auto policy = std::make_shared<RecordingPolicy>();
  auto request = std::make_shared<ProbeRequest>(PlainUrl());
  // Written out unchanged, the line break would end this header and turn the rest of the value
  // into a header of its own.
  request->HttpHeaders().Add("signin-session", "abc\r\nX-Injected: 1");
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps, request);
  cmd->SetFailover(policy);
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  // The refusal comes as an argument error rather than a WebException, as no exchange with the
  // server took place.
  EXPECT_NE(base::ExceptionAs<base::ArgumentException>(cmd->error), nullptr);
  EXPECT_TRUE(server.Requests().empty());
  // "SendError" marks an attempt that failed before it was sent. A connection dropped after
  // sending does not give this report.
  EXPECT_EQ(policy->Reports().Steps(), (std::vector<std::string>{"SendError", "PolicyError"}));
}

// A status of 204 is a success in HTTP but brings no body, and the command treats a reply without
// content as an error.
TEST_F(WebRequestStrategyTest, NoContentIsAFailure) {
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  server.Script({.status = 204});
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(Count("Ok:").size(), 0u);
  EXPECT_EQ(Count("Error:").size(), 1u);
}

// In both cases the reply starts well and its body then fails: one stops short of its
// Content-Length, the other does not inflate. Both must end as a receive failure, and the 200 that
// came first must not be passed on as the code.
TEST_F(WebRequestStrategyTest, ACutOrCorruptBodyIsAReceiveFailureWithoutStatus) {
  server.On("Packed", [](const ReceivedRequest&) {
    // The header announces gzip but the body is plain text, so the transfer completes and
    // inflation fails.
    return Reply{.text = "not gzip", .headers = {{"Content-Encoding", "gzip"}}};
  });
  struct Case {
    std::string serverMethod;
    Behaviour behaviour;
    int64_t declaredLength;  // added to the response length before the body fails
  };
  // The first body promises 10 bytes and brings the 2 of "po", and it adds nothing to the counter.
  // The second arrives whole, so the 8 bytes of "not gzip" are counted before inflation fails.
  const Case cases[] = {
      {"Ping",
       {.drop = test_support::Drop::Close,
        .raw = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\npo"},
       0},
      {"Packed", {}, 8},
  };
  for (const auto& c : cases) {
    test::StepLog runSteps;
    auto cmd =
        std::make_shared<ProbeCmd>(server.BaseUrl() + "/plain?method=" + c.serverMethod, runSteps);
    server.Script(c.behaviour);
    // The counter is static and earlier runs have added to it, so only the difference across this
    // run can be compared.
    const int64_t lengthBefore = HttpCmdStats::ResponseLength.load();
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(runSteps, "Finished")) << c.serverMethod;
    const auto* web = base::ExceptionAs<WebException>(cmd->error);
    ASSERT_NE(web, nullptr) << base::ExceptionMessage(cmd->error);
    EXPECT_EQ(web->Status(), WebExceptionStatus::ReceiveFailure) << c.serverMethod;
    // Zero rather than -1: the command had a response object at the time of the error, but one
    // without a status.
    EXPECT_EQ(cmd->httpCode, 0) << c.serverMethod;
    EXPECT_EQ(HttpCmdStats::ResponseLength.load() - lengthBefore, c.declaredLength);
  }
}

TEST_F(WebRequestStrategyTest, WithoutFailoverADeadKeptAliveConnectionMeansOneAttempt) {
  // Completes one exchange first, which leaves an open connection for the next command to reuse.
  auto warm = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  warm->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  // The server reads the next request on the kept-alive connection and closes it unanswered.
  server.Script({.drop = test_support::Drop::Close});
  test::StepLog runSteps;
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), runSteps);
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(runSteps, "Finished"));
  const auto* web = base::ExceptionAs<WebException>(cmd->error);
  ASSERT_NE(web, nullptr) << base::ExceptionMessage(cmd->error);
  EXPECT_EQ(web->Status(), WebExceptionStatus::ConnectionClosed);
  const auto requests = server.Requests();
  // The warm-up and one attempt. A silent resend by the client would show as a third request.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].connection, requests[0].connection);
  // The handler ran for the dropped request as well: the server did the work although the client
  // saw a failure. That is why an automatic resend could apply a request twice.
  EXPECT_EQ(handled.load(), 2);
}

TEST_F(WebRequestStrategyTest, WithFailoverADeadKeptAliveConnectionIsRetriedOnlyByThePolicy) {
  // The server reads the first attempt on the kept-alive connection and closes it unanswered,
  // then does the same to the next `drops - 1` attempts on fresh connections. The client never
  // resends an attempt by itself: each request the server sees is an attempt the policy allowed.
  struct Case {
    int drops;
    int retries;  // the policy allows two
    bool ok;
    std::vector<std::string> reports;
  };
  // With one drop, retry 1 gets through and is answered from the stored result. With three drops,
  // the first attempt and both permitted retries fail, and the run ends with the last error.
  const Case cases[] = {
      {1, 1, true, {"RetrySent", "Restored"}},
      {3, 2, false, {"RetrySent", "RetrySent", "PolicyError"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drops);
    // A server of its own gives each case fresh connections and an empty list of requests, which
    // the indices below depend on.
    LoopbackServer local{{}};
    std::atomic<int> applied{0};
    local.On("Ping", [&](const ReceivedRequest&) {
      ++applied;
      return Reply::Json("pong");
    });
    const std::string url = local.BaseUrl() + "/plain?method=Ping";
    test::StepLog warmSteps;
    auto warm = std::make_shared<ProbeCmd>(url, warmSteps);
    warm->Execute();
    ASSERT_TRUE(RunUntilStep(warmSteps, "Finished"));
    // Each call scripts one further request, so the drops apply to the attempts in the order they
    // arrive.
    for (int i = 0; i < c.drops; ++i) local.Script({.drop = test_support::Drop::Close});

    auto policy = std::make_shared<RecordingPolicy>();
    auto& reports = policy->Reports();
    test::StepLog runSteps;
    auto cmd = std::make_shared<ProbeCmd>(url, runSteps);
    cmd->SetFailover(policy);
    test_support::LogCapture logs;
    cmd->Execute();
    for (int retry = 1; retry <= c.retries; ++retry) {
      // The failed attempt arms the pause before the retry in the step that logs it.
      ASSERT_TRUE(RunUntil([&] {
        // Stopping at "Finished" too keeps a run that ended early from being waited for in vain;
        // the assertion below then reports it.
        return logs.Contains(logging::LoggingLevel::Warn, "Probe: ERROR") ||
               runSteps.Contains("Finished");
      }));
      ASSERT_FALSE(runSteps.Contains("Finished")) << "ended before retry " << retry;
      // Without this, the error line of the previous attempt would satisfy the next wait at once,
      // and the clock would move before the new pause was armed.
      logs.Clear();
      // The pause grows from 2000 before retry 1 to 5000 before retry 2.
      AdvanceBy(retry == 1 ? 2000 : 5000);
    }
    ASSERT_TRUE(RunUntilStep(runSteps, "Finished"));

    const auto run = runSteps.Steps();
    ASSERT_EQ(run.size(), 3u);
    if (c.ok) {
      EXPECT_EQ(run[1], "Ok:pong");
    } else {
      const auto* web = base::ExceptionAs<WebException>(cmd->error);
      ASSERT_NE(web, nullptr) << base::ExceptionMessage(cmd->error);
      EXPECT_EQ(web->Status(), WebExceptionStatus::ConnectionClosed);
      // The error of the last attempt carries that attempt's retry number, which is 2 when both
      // retries were used up.
      EXPECT_EQ(HttpWebRequestExtensions::TryReadRetryNumber(cmd->error), c.retries);
    }
    EXPECT_EQ(reports.Steps(), c.reports);  // no send error: every request was sent
    // The warm-up, then one request per attempt.
    const auto requests = local.Requests();
    // For the case with two retries this is 4: the warm-up, the first attempt, retry 1 and retry
    // 2.
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(2 + c.retries));
    EXPECT_EQ(requests[1].connection, requests[0].connection);  // the first attempt reused it
    for (std::size_t i = 1; i < requests.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(requests[i].Header("request-id"), "77");
      if (i == 1) {
        EXPECT_FALSE(requests[i].Header("retry-number").has_value());
      } else {
        // Index 0 is the warm-up and index 1 the first attempt, so the request at index 2 carries
        // retry number 1.
        EXPECT_EQ(requests[i].Header("retry-number"), std::to_string(i - 1));
      }
    }
    EXPECT_EQ(applied.load(), 2);  // the warm-up and the first attempt; retries are recalled
  }
}

TEST_F(WebRequestStrategyTest, FailureWhileStartingEndsTheRunOnTheCallingThread) {
  class Refusing final : public HttpCmd<HttpRequest, HttpCmdGetResponse>,
                         public std::enable_shared_from_this<Refusing> {
   public:
    explicit Refusing(test::StepLog& log) : HttpCmd("Refusing"), _log(log) {}

   protected:
    std::shared_ptr<void> KeepAlive() override { return shared_from_this(); }
    // Throws before a request has been set, so the run has to cope with a failure while there is
    // nothing to send or abort.
    CmdStartingStatus OnHttpStarting() override { throw base::ArgumentException("bad input"); }
    void OnHttpError(const std::exception_ptr& e) override {
      _log.Add("Error:" + base::ExceptionMessage(e));
    }
    void OnHttpFinished() override { _log.Add("Finished"); }

   private:
    test::StepLog& _log;
  };
  auto cmd = std::make_shared<Refusing>(steps);
  cmd->Execute();
  // Nothing was pumped after Execute, so both callbacks must have run before it returned.
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Error:bad input", "Finished"}));
  EXPECT_TRUE(server.Requests().empty());
}

// Reply bodies read through a registered channel factory.
class ChannelStrategyTest : public WebRequestStrategyTest {
 protected:
  // Created here but not registered: each test registers it for the span it needs, which also
  // allows a run without a channel.
  std::shared_ptr<test_support::RecordingChannelFactory> channels =
      std::make_shared<test_support::RecordingChannelFactory>();
};

// The channel sits between the transfer and the inflation. It therefore sees the compressed bytes
// of a gzip reply, while the command still gets the plain text. The second pass leaves the factory
// unregistered and expects the same text with no channel made.
TEST_F(ChannelStrategyTest, ChannelSeesEvery200BodyAsItCameAndIsDisposed) {
  struct Case {
    Behaviour behaviour;
    bool gzip;
  };
  const Case cases[] = {
      {{}, false},
      {{.padTo = 9000}, false},  // several blocks
      {{.gzip = true, .padTo = 9000}, true},
  };
  for (bool registered : {true, false}) {
    // The optional ends the registration with each pass of the outer loop, so the second pass
    // really runs without a factory.
    std::optional<test::ScopedService<IChannelFactory>> channelService;
    if (registered) channelService.emplace(channels);
    for (const auto& c : cases) {
      test::StepLog runSteps;
      auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), runSteps);
      server.Script(c.behaviour);
      // The factory keeps its channels across the cases, so the new one is found by comparing with
      // the count before the run.
      const auto before = channels->Channels().size();
      cmd->Execute();
      ASSERT_TRUE(RunUntilStep(runSteps, "Finished"));
      const auto steps = runSteps.Steps();
      ASSERT_EQ(steps.size(), 3u);
      // Only the start is compared, because padded replies continue after "pong".
      EXPECT_EQ(steps[1].rfind("Ok:pong", 0), 0u) << steps[1];
      const auto made = channels->Channels();
      if (!registered) {
        EXPECT_EQ(made.size(), before);  // read directly
        continue;
      }
      ASSERT_EQ(made.size(), before + 1);
      const auto& channel = made.back();
      EXPECT_TRUE(channel.disposed);
      if (c.gzip) {
        ASSERT_GE(channel.passed.size(), 2u);
        // A gzip stream starts with the bytes 1F 8B; finding them here shows that the channel was
        // not given inflated data.
        EXPECT_EQ(channel.passed.substr(0, 2), "\x1f\x8b");  // the body before inflation
        EXPECT_LT(channel.passed.size(), c.behaviour.padTo);
      } else {
        EXPECT_EQ(channel.passed.rfind("pong", 0), 0u);
        EXPECT_GE(channel.passed.size(), c.behaviour.padTo);
      }
    }
  }
  // An HTTP error status has no body to read.
  test::ScopedService<IChannelFactory> channelService(channels);
  // The factory is registered again for this part, so an unchanged count means that no channel was
  // asked for, not that none was available.
  const auto before = channels->Channels().size();
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  server.Script({.status = 500});
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(channels->Channels().size(), before);
}

TEST_F(ChannelStrategyTest, AbortDuringAChannelReadEndsTheRunAsAnAbort) {
  test::ScopedService<IChannelFactory> channelService(channels);
  auto policy = std::make_shared<RecordingPolicy>();
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  cmd->SetFailover(policy);
  ProbeCmd* raw = cmd.get();
  // Aborts from inside the first read, when the headers have arrived but no part of the body has
  // passed through the channel.
  channels->onFirstRead = [raw] { raw->Abort(); };
  test_support::LogCapture logs;
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{
                               "Starting", "Error:Aborted by timeout: aborted", "Finished"}));
  const auto* web = base::ExceptionAs<WebException>(cmd->error);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Status(), WebExceptionStatus::RequestCanceled);
  // The inner exception shows how the abort reached the reader: the read failed on a disposed
  // object, and that failure was turned into a canceled request.
  EXPECT_NE(base::ExceptionAs<base::ObjectDisposedException>(web->InnerException()), nullptr);
  // The message above speaks of a timeout, so this flag is what tells an abort by the caller from
  // an expired attempt.
  EXPECT_TRUE(cmd->ExplicitlyAborted());
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "Probe: ERROR"));
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "Probe: ERROR"));
  EXPECT_EQ(server.Requests().size(), 1u);  // no retry
  EXPECT_EQ(policy->Reports().Steps(), (std::vector<std::string>{"PolicyError"}));
  const auto made = channels->Channels();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0].passed.empty());
  EXPECT_TRUE(made[0].disposed);
}

TEST_F(ChannelStrategyTest, TimeoutDuringAChannelReadIsRetried) {
  test::ScopedService<IChannelFactory> channelService(channels);
  auto policy = std::make_shared<RecordingPolicy>();
  auto& reports = policy->Reports();
  bool first = true;
  // The body is read off the run's sequence: the attempt's timeout comes while the first read
  // is under way, and the channel sees the abort at its next read.
  channels->onFirstRead = [this, &first] {
    // exchange returns the old value and stores false, so the first read of the first attempt
    // moves the clock and the retry's read passes straight through.
    if (!std::exchange(first, false)) return;
    AdvanceBy(10000);
  };
  auto cmd = std::make_shared<ProbeCmd>(PlainUrl(), steps);
  cmd->SetFailover(policy);
  cmd->Execute();
  ASSERT_TRUE(RunUntil([&] { return TimerArmed() && channels->Channels().size() == 1; }));
  AdvanceBy(2000);  // the pause before retry 1
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));

  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok:pong", "Finished"}));
  // A timeout while the body is being read gives "TimeoutOnRead" after the plain "Timeout"; the
  // test with a stalled reply gets no such report.
  EXPECT_EQ(reports.Steps(),
            (std::vector<std::string>{"Timeout", "TimeoutOnRead", "RetrySent", "Restored"}));
  EXPECT_EQ(server.Requests().size(), 2u);
  // The first attempt was handled before its body was lost, so the retry brings the stored result
  // and the handler does not run again.
  EXPECT_EQ(handled.load(), 1);
  const auto made = channels->Channels();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[0].passed.empty());
  EXPECT_EQ(made[1].passed.rfind("pong", 0), 0u);
  EXPECT_TRUE(made[0].disposed && made[1].disposed);
}

}  // namespace
}  // namespace core
