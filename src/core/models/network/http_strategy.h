#pragma once

// The transport strategy of one HTTP command: builds the request before each attempt, sends it,
// enforces the attempt's timeout, retries connection failures as the failover policy allows and
// reports the outcome through the four callbacks. HttpCmdStrategy holds the state machine over
// the type-erased request and response; the concrete strategies perform the exchange, and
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

#include "core/app/services.h"
#include "core/models/network/failover.h"
#include "core/models/network/http_request.h"
#include "core/models/network/http_response.h"
#include "core/models/network/i_error_classifier.h"
#include "core/models/network/network_cmd.h"
#include "core/models/timers/timer_interfaces.h"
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

  virtual void Start() = 0;

  static logging::ILog& Log();

  bool CompareExchangeState(int32_t& expected, int32_t desired) noexcept {
    return _state.compare_exchange_strong(expected, desired);
  }
  std::shared_ptr<IHttpFailover> Failover() const;
  // The attempt's timeout from the policy; 0 or less falls back to the command's own.
  void SetAttemptTimeout(const IHttpFailover& policy, int32_t retry) {
    _timeout.store(FailoverLimits::Timeout(policy, retry, _commandTimeout.load()));
  }
  std::optional<std::string> ForceResponseCharSet() const;
  // A fresh response object for an attempt.
  std::shared_ptr<HttpResponseBase> NewResponse();

  CmdStartingStatus CallOnHttpStarting() { return _callbacks.OnHttpStarting(); }
  void CallOnHttpOk() { _callbacks.OnHttpOk(); }
  // The end of the run, each at most once: an escaping exception is logged as "{0}:
  // OnHttpError() exception" or "{0}: OnHttpFinished() exception". After Finished the request,
  // the response, the callbacks and the owner are released.
  void CallOnHttpError(const std::exception_ptr& e) noexcept;
  void CallOnHttpFinished() noexcept;

  Dep<ITimerFactory> TimerFactory = PullRequired<ITimerFactory>();
  Dep<IErrorClassifier> ErrorHandler = PullRequired<IErrorClassifier>();

 private:
  const std::string _tag;
  HttpCmdCallbacks _callbacks;
  const HttpResponseFactory _newResponse;
  std::atomic<int32_t> _commandTimeout{0};
  std::atomic<int32_t> _timeout{0};
  std::atomic<int32_t> _state{StateCreated};
  std::atomic<bool> _errorDelivered{false};
  std::atomic<bool> _finishDelivered{false};

  mutable std::mutex _syncObject;  // guards the fields below
  std::shared_ptr<HttpRequest> _request;
  std::shared_ptr<HttpResponseBase> _response;
  std::shared_ptr<IHttpFailover> _failover;
  std::optional<std::string> _forceResponseCharSet;
  std::shared_ptr<void> _owner;
};

// Chooses and creates the strategy of each command.
class IHttpCmdStrategyFactory {
 public:
  virtual ~IHttpCmdStrategyFactory() = default;
  virtual std::shared_ptr<HttpCmdStrategy> Create(std::string tag, HttpCmdCallbacks callbacks,
                                                  HttpResponseFactory newResponse) = 0;
};

}  // namespace core
