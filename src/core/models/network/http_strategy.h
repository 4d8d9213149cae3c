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
// Threads: configured on one thread before Execute. The state changes only by compare-and-
// exchange, so a timeout, an explicit abort and a completing reply decide it once; Error and
// Finished are delivered at most once whatever races.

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

#include "core/app/services.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/network_cmd.h"
#include "core/models/network/failover.h"
#include "core/models/network/http_request.h"
#include "core/models/network/http_response.h"
#include "core/models/timers/timer_interfaces.h"
#include "base/clock.h"
#include "logging/log.h"

namespace core {

// Process-wide request counters; atomic additions only.
struct HttpCmdStats {
  static constinit inline std::atomic<int64_t> RequestTotal{0};    // commands started
  static constinit inline std::atomic<int64_t> RequestFailed{0};   // failed attempts handled
  static constinit inline std::atomic<int64_t> ResponseLength{0};  // declared lengths of 200s
};

// The four steps a strategy calls on its command.
struct HttpCmdCallbacks {
  std::function<CmdStartingStatus()> OnHttpStarting;
  std::function<void()> OnHttpOk;
  std::function<void(const std::exception_ptr&)> OnHttpError;
  std::function<void()> OnHttpFinished;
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
  // Stops the run; any thread; after the end it does nothing.
  virtual void Abort() = 0;

  // A disposed-object error becomes WebException "Aborted by timeout: " + message
  // (RequestCanceled), a JsonException WebException "Response data read not fully: " + message
  // (ReceiveFailure); anything else is returned as it is.
  static std::exception_ptr WrappException(const std::exception_ptr& e);
  // Whether a failure is logged as a warning rather than an error.
  bool IsWarnException(const std::exception_ptr& e) const;

 protected:
  HttpCmdStrategy(std::string tag, HttpCmdCallbacks callbacks, HttpResponseFactory newResponse);

  // The steps each strategy performs its own way; the state machine below calls them.
  //
  // Hands the first attempt to the thread it runs on; a failure goes to the failure path.
  virtual void StartFirstAttempt() = 0;
  // Starts a retry that HandleRetry has prepared; a failure goes to HandleException.
  virtual void StartRetryAttempt() noexcept = 0;
  // An abort with or without retry: AbortNow, on the thread the strategy aborts on.
  virtual void AbortRequest(bool trySendRetry) noexcept = 0;
  // Stops the running request of an attempt that is being aborted.
  virtual void AbortAttempt() = 0;
  // Body bytes read in the current attempt, raw and inflated together.
  virtual int64_t BytesRead() const noexcept { return _bytesRead.load(); }
  // Adds the strategy's diagnostics to a failure before it is logged.
  virtual void AttachDiagnostics(const std::exception_ptr& /*failure*/) {}
  // The timer analytics event of a timeout ("HandleTimeout", then "RequestAborted").
  virtual void LogTimerEvent(const char* /*state*/) noexcept {}
  // Releases what the strategy held for the run, at its end.
  virtual void ReleaseRun() noexcept {}

  static logging::ILog& Log();

  std::shared_ptr<IHttpFailover> Failover() const;
  std::optional<std::string> ForceResponseCharSet() const;
  int32_t RetryNumber() const noexcept { return _retryNumber.load(); }
  // Whether an abort (with or without retry) is under way.
  bool IsAborting() const noexcept {
    const int32_t state = State();
    return state == StateAbortedWithRestart || state == StateExplicitlyAborting;
  }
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

 private:
  void Start();
  bool CompareExchangeState(int32_t& expected, int32_t desired) noexcept {
    return _state.compare_exchange_strong(expected, desired);
  }
  // The attempt's timeout from the policy; 0 or less falls back to the command's own.
  void SetAttemptTimeout(const IHttpFailover& policy, int32_t retry) {
    _timeout.store(FailoverLimits::Timeout(policy, retry, _commandTimeout.load()));
  }
  // A fresh response object for an attempt.
  std::shared_ptr<HttpResponseBase> NewResponse();

  void HandleTimeout(ITimer& timer) noexcept;
  void OnRetryTimer(ITimer& timer) noexcept;
  void HandleRetry() noexcept;
  // Delivers the end of a failed run.
  void Fail(const std::exception_ptr& failure) noexcept;
  void EndRun() noexcept;

  // The end of the run, each at most once: an escaping exception is logged as "{0}:
  // OnHttpError() exception" or "{0}: OnHttpFinished() exception". After Finished the request,
  // the response, the callbacks and the owner are released.
  void CallOnHttpError(const std::exception_ptr& e) noexcept;
  void CallOnHttpFinished() noexcept;

  // A one-shot timer for `run`, stored in `field` and not yet armed, so that a quick run or an
  // Abort finds it there.
  std::shared_ptr<ITimer> NewTimer(std::shared_ptr<ITimer> HttpCmdStrategy::*field,
                                   void (HttpCmdStrategy::*run)(ITimer&));
  // Arms a timer made by NewTimer, unless whoever took it from its field has stopped it.
  static void Arm(ITimer& timer, int32_t dueMs);
  // Takes the timer out of its field (only when it is `expected`, when given); whoever takes it
  // owns what follows, so a firing timer and a racing Abort continue the run once. The caller
  // stops it outside the lock.
  std::shared_ptr<ITimer> Take(std::shared_ptr<ITimer> HttpCmdStrategy::*field,
                               const ITimer* expected = nullptr);
  static void Stop(const std::shared_ptr<ITimer>& timer) noexcept;

  const std::string _tag;
  HttpCmdCallbacks _callbacks;
  const HttpResponseFactory _newResponse;
  std::atomic<int32_t> _commandTimeout{0};
  std::atomic<int32_t> _timeout{0};
  std::atomic<int32_t> _state{StateCreated};
  std::atomic<bool> _errorDelivered{false};
  std::atomic<bool> _finishDelivered{false};
  std::atomic<int32_t> _retryNumber{0};
  std::atomic<int64_t> _bytesRead{0};  // inflated by the strategy in the current attempt

  mutable std::mutex _syncObject;  // guards the fields below
  std::shared_ptr<HttpRequest> _request;
  std::shared_ptr<HttpResponseBase> _response;
  std::shared_ptr<IHttpFailover> _failover;
  std::optional<std::string> _forceResponseCharSet;
  std::shared_ptr<void> _owner;
  std::optional<base::Stopwatch> _stopwatch;
  std::optional<HttpHeaders> _httpResponseHeaders;  // of the last good reply
  std::shared_ptr<ITimer> _abortTimer;
  std::shared_ptr<ITimer> _retryTimer;
  std::optional<std::string> _requestId;
};

// Chooses and creates the strategy of each command.
class IHttpCmdStrategyFactory {
 public:
  virtual ~IHttpCmdStrategyFactory() = default;
  virtual std::shared_ptr<HttpCmdStrategy> Create(std::string tag, HttpCmdCallbacks callbacks,
                                                  HttpResponseFactory newResponse) = 0;
};

}  // namespace core
