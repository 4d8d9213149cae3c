#pragma once

// The transport strategy of one HTTP command: builds the request before each attempt, sends it,
// enforces the attempt's timeout, retries connection failures as the failover policy allows and
// reports the outcome through the four callbacks. HttpCmdStrategy holds the state machine over
// the type-erased request and response: the start, the attempt's timeout, the failure path with
// its retry decision, the retry pause, aborts and the end of the run. The concrete strategies
// send the attempts, read the replies and choose the threads their steps run on;
// HttpCmd<TRequest, TResponse> binds the types.
//
// Ownership: the command owns its strategy. From Execute until OnHttpFinished has returned the
// strategy keeps the command (the owner given to Execute) alive, and every pending pool item,
// transfer or timer keeps the strategy alive; the cycle ends with the run.
//
// Threads: configured on one thread before Execute. Every step of a run (the start, the
// attempts, the client's completions, timer firings, aborts, retries) runs as a task of the
// run's sequence (a SequencedExecutor over the injected IExecutor), one at a time, so the state
// machine is plain member code that AssertOnSequence checks in debug builds. A step that
// arrives while the sequence is idle runs at once on the arriving thread (Execute's start on
// the executing thread, an Abort during a retry pause on the aborting thread). The state is
// also read from other threads (RequestExecuting(), a channel's abort check), so it is atomic,
// but only the sequence changes it once the run has started. Error and Finished are delivered
// at most once: the callbacks run once by type.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/executor.h"
#include "base/failure.h"
#include "base/once_callback.h"
#include "core/app/services.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/network_cmd.h"
#include "core/models/network/failover.h"
#include "core/models/network/http_request.h"
#include "core/models/network/http_response.h"
#include "core/models/timers/timer_interfaces.h"
#include "logging/log.h"

namespace core {

// Process-wide request counters; atomic additions only.
struct HttpCmdStats {
  static constinit inline std::atomic<int64_t> RequestTotal{0};    // commands started
  static constinit inline std::atomic<int64_t> RequestFailed{0};   // failed attempts handled
  static constinit inline std::atomic<int64_t> ResponseLength{0};  // declared lengths of 200s
};

// The four steps a strategy calls on its command, each at most once per run.
struct HttpCmdCallbacks {
  base::OnceCallback<CmdStartingStatus()> OnHttpStarting;
  base::OnceCallback<void()> OnHttpOk;
  base::OnceCallback<void(const std::exception_ptr&)> OnHttpError;
  base::OnceCallback<void()> OnHttpFinished;
};

// Makes the response object of each attempt.
using HttpResponseFactory = std::function<std::shared_ptr<HttpResponseBase>()>;

class HttpCmdStrategy : public std::enable_shared_from_this<HttpCmdStrategy> {
 public:
  static constexpr int32_t StateCreated = 0;
  static constexpr int32_t StateExecuting = 1;
  static constexpr int32_t StateExplicitlyAborting = 2;
  static constexpr int32_t StateAbortedWithRestart = 3;

  virtual ~HttpCmdStrategy() = default;
  HttpCmdStrategy(const HttpCmdStrategy&) = delete;
  HttpCmdStrategy& operator=(const HttpCmdStrategy&) = delete;

  const std::string& Tag() const noexcept { return _tag; }

  std::shared_ptr<HttpRequest> Request() const;
  // Setting a request while one is set is InvalidOperationException "The request is already
  // set"; setting none is always allowed.
  void SetRequest(std::shared_ptr<HttpRequest> request);
  // The response object of the current attempt.
  std::shared_ptr<HttpResponseBase> Response() const;

  // The timeout of the current attempt, in milliseconds; 0 until set.
  int32_t Timeout() const noexcept { return _timeout.load(); }
  // The command's own timeout, which also becomes the current attempt's.
  void SetTimeout(int32_t ms) noexcept {
    _commandTimeout.store(ms);
    _timeout.store(ms);
  }
  int32_t State() const noexcept { return _state.load(); }
  bool RequestExecuting() const noexcept { return State() == StateExecuting; }
  bool ExplicitlyAborting() const noexcept { return State() == StateExplicitlyAborting; }
  bool AbortingWithRetry() const noexcept { return State() == StateAbortedWithRestart; }

  // Replaces the reply's own character set.
  void SetResponseCharSet(std::optional<std::string> value);
  // After Execute: InvalidOperationException "Cannot set failover because execution is in
  // progress". A policy with two or more retries sets the first attempt's timeout.
  void SetFailover(std::shared_ptr<IHttpFailover> policy);
  // Runs the strategy once, keeping `owner` alive until the run ends. A second call is
  // InvalidOperationException "Cannot execute because execution is in progress".
  void Execute(std::shared_ptr<void> owner);
  // Stops the run, on its sequence; any thread; before Execute and after the end it does
  // nothing.
  void Abort();

  // A disposed-object error becomes WebException "Aborted by timeout: " + message
  // (RequestCanceled), a JsonException WebException "Response data read not fully: " + message
  // (ReceiveFailure); anything else is returned as it is.
  static std::exception_ptr WrappException(const std::exception_ptr& e);
  // Whether a failure is logged as a warning rather than an error.
  bool IsWarnException(const std::exception_ptr& e) const;
  bool IsWarnException(const base::Failure& failure) const;

 protected:
  HttpCmdStrategy(std::string tag, HttpCmdCallbacks callbacks, HttpResponseFactory newResponse);

  // The steps each strategy performs its own way; the state machine below calls them, on the
  // run's sequence.
  //
  // Starts the first attempt (Start's step 2); a failure goes to the failure path.
  virtual void StartFirstAttempt() = 0;
  // Starts a retry that HandleRetry has prepared; a failure goes to HandleException.
  virtual void StartRetryAttempt() noexcept = 0;
  // Stops the running request of an attempt that is being aborted; its failure comes back to
  // the sequence as the attempt's outcome.
  virtual void AbortAttempt() = 0;
  // Body bytes read in the current attempt, raw and inflated together.
  virtual int64_t BytesRead() const noexcept { return _bytesRead; }
  // Adds the strategy's diagnostics to a failure before it is logged.
  virtual void AttachDiagnostics(const std::exception_ptr& /*failure*/) {}
  // The timer analytics event of a timeout ("HandleTimeout", then "RequestAborted").
  virtual void LogTimerEvent(const char* /*state*/) noexcept {}
  // Releases what the strategy held for the run, at its end.
  virtual void ReleaseRun() noexcept {}

  static logging::ILog& Log();

  std::shared_ptr<IHttpFailover> Failover() const;
  std::optional<std::string> ForceResponseCharSet() const;
  // The run's sequence, and a check that the caller runs on it.
  base::SequencedExecutor& Sequence() const noexcept { return *_sequence; }
  void AssertOnRunSequence() const noexcept { AssertOnSequence(*_sequence); }
  // Posts a step of this run to its sequence; the step keeps the strategy alive until it ran.
  template <class TStrategy, class F>
  static void PostStep(const std::shared_ptr<TStrategy>& self, F step) {
    self->_sequence->Post([self, step = std::move(step)]() mutable { step(*self); });
  }
  // As PostStep, but runs the step at once on the calling thread when the sequence is idle.
  template <class TStrategy, class F>
  static void RunOrPostStep(const std::shared_ptr<TStrategy>& self, F step) {
    self->_sequence->RunOrPost([self, step = std::move(step)]() mutable { step(*self); });
  }

  // On the run's sequence:
  int32_t RetryNumber() const noexcept { return _retryNumber; }
  // Whether an abort (with or without retry) is under way; any thread.
  bool IsAborting() const noexcept {
    const int32_t state = State();
    return state == StateAbortedWithRestart || state == StateExplicitlyAborting;
  }
  // Whether the run has delivered its end.
  bool RunEnded() const noexcept { return _ended; }
  // Milliseconds since Start; -1 outside the run.
  int64_t ElapsedMilliseconds() const;
  // The headers that tie the attempts of a run together when the policy retries: a new
  // "request-id" taken on the first attempt and sent again with every retry, after
  // "retry-number" on a retry. None without retries.
  HttpHeaders RetryHeaders(IHttpFailover& failover);
  void SetResponseHeaders(HttpHeaders headers);
  // Builds the request for an attempt; `url` receives its address with the URL parameters.
  // Without a request: NullReferenceException.
  std::shared_ptr<HttpRequest> BuildAttemptRequest(std::string& url);
  // Inflates `data` when the content encoding is exactly "gzip", counting the inflated bytes;
  // more than `maxInflatedBytes` fails without retry.
  void InflateGzip(std::vector<std::uint8_t>& data, std::string_view contentEncoding,
                   std::size_t maxInflatedBytes);

  // Arms the attempt's timeout; when it fires first, the attempt is aborted with retry.
  void ArmAbortTimer();
  void StopAbortTimer() noexcept;
  // Abort steps 1 to 4: the state, the running request, a waiting retry.
  void AbortNow(bool trySendRetry) noexcept;
  // The end of a good reply that the response object has taken: Ok, Finished, and the
  // restored-result report of a successful retry.
  void CompleteOk();
  // The failure path: retries what the policy and the classifier allow, else ends the run.
  void HandleException(const std::exception_ptr& e) noexcept;

  Dep<ITimerFactory> TimerFactory = PullRequired<ITimerFactory>();
  Dep<IErrorClassifier> ErrorHandler = PullRequired<IErrorClassifier>();
  Dep<base::IExecutor> Executor = PullRequired<base::IExecutor>();

 private:
  // A timer of the run: the step it posts and the id that tells a late firing from a current one.
  struct RunTimer {
    std::shared_ptr<ITimer> timer;
    uint64_t id = 0;
  };

  void Start();
  // The attempt's timeout from the policy; 0 or less falls back to the command's own.
  void SetAttemptTimeout(const IHttpFailover& policy, int32_t retry) {
    _timeout.store(FailoverLimits::Timeout(policy, retry, _commandTimeout.load()));
  }
  void SetState(int32_t state) noexcept { _state.store(state); }
  // A fresh response object for an attempt.
  std::shared_ptr<HttpResponseBase> NewResponse();

  void HandleTimeout(uint64_t timerId) noexcept;
  void OnRetryTimer(uint64_t timerId) noexcept;
  void HandleRetry() noexcept;
  // Delivers the end of a failed run.
  void Fail(const std::exception_ptr& failure) noexcept;
  void EndRun() noexcept;

  // The end of the run, each at most once: an escaping exception is logged as "{0}:
  // OnHttpError() exception" or "{0}: OnHttpFinished() exception". After Finished the request,
  // the response, the callbacks and the owner are released.
  void CallOnHttpError(const std::exception_ptr& e) noexcept;
  void CallOnHttpFinished() noexcept;

  // A one-shot timer armed for `dueMs` whose firing runs `step` on the sequence, unless the
  // timer was stopped or replaced by then.
  RunTimer NewTimer(void (HttpCmdStrategy::*step)(uint64_t), int32_t dueMs);
  static void Stop(RunTimer& timer) noexcept;

  const std::string _tag;
  HttpCmdCallbacks _callbacks;
  const HttpResponseFactory _newResponse;
  const std::shared_ptr<base::SequencedExecutor> _sequence =
      base::SequencedExecutor::Create(Executor.Get());
  std::atomic<int32_t> _commandTimeout{0};
  std::atomic<int32_t> _timeout{0};
  std::atomic<int32_t> _state{StateCreated};  // changed by Execute, then only on the sequence

  // The run's sequence only:
  bool _ended = false;  // the end was delivered
  int32_t _retryNumber = 0;
  int64_t _bytesRead = 0;  // inflated by the strategy in the current attempt
  std::optional<base::Stopwatch> _stopwatch;
  std::optional<HttpHeaders> _httpResponseHeaders;  // of the last good reply
  RunTimer _abortTimer;
  RunTimer _retryTimer;
  uint64_t _lastTimerId = 0;
  std::optional<std::string> _requestId;
  std::shared_ptr<void> _owner;

  // The command's properties, set before Execute and read from any thread:
  mutable std::mutex _syncObject;  // guards the fields below
  std::shared_ptr<HttpRequest> _request;
  std::shared_ptr<HttpResponseBase> _response;
  std::shared_ptr<IHttpFailover> _failover;
  std::optional<std::string> _forceResponseCharSet;
};

// Chooses and creates the strategy of each command.
class IHttpCmdStrategyFactory {
 public:
  virtual ~IHttpCmdStrategyFactory() = default;
  virtual std::shared_ptr<HttpCmdStrategy> Create(std::string tag, HttpCmdCallbacks callbacks,
                                                  HttpResponseFactory newResponse) = 0;
};

}  // namespace core
