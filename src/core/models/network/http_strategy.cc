/*
 * Drives one HTTP command from Execute to its single end, through timeouts, retries and aborts.
 * Execute moves the state from created to executing and Start either finishes from the cache or
 * begins the first attempt. A good reply ends in CompleteOk, while failures go to HandleException,
 * which prepares another attempt or ends the run through Fail. A timeout or an Abort only marks
 * the state and stops the attempt, whose failure then arrives at HandleException as well. The
 * run's fields are touched on its sequence without a lock, while the request, response, failover
 * and character set are guarded by a mutex.
 */
#include "core/models/network/http_strategy.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/engine_web_exception.h"
#include "core/models/network/failure.h"
#include "core/models/timers/timer_extensions.h"
#include "json/json_exception.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"
#include "platform/http/gzip.h"
#include "platform/http/web_exception.h"

namespace core {

using platform::http::WebException;
using platform::http::WebExceptionStatus;

// Starting from the disabled policy, and with SetFailover rejecting null, Failover() can be
// dereferenced without a check.
HttpCmdStrategy::HttpCmdStrategy(std::string tag, HttpCmdCallbacks callbacks,
                                 HttpResponseFactory newResponse)
    : _tag(std::move(tag)),
      _callbacks(std::move(callbacks)),
      _newResponse(std::move(newResponse)),
      _failover(HttpFailoverDisabled::Instance()) {}

logging::ILog& HttpCmdStrategy::Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("HttpCmdStrategy");
  return log;
}

// The returned copy keeps the request alive for the caller even when the run ends meanwhile and
// drops the member. It is null before a request is set and after the run has finished.
std::shared_ptr<HttpRequest> HttpCmdStrategy::Request() const {
  std::lock_guard lock(_syncObject);
  return _request;
}

void HttpCmdStrategy::SetRequest(std::shared_ptr<HttpRequest> request) {
  std::lock_guard lock(_syncObject);
  if (request && _request) throw base::InvalidOperationException("The request is already set");
  _request = std::move(request);
}

std::shared_ptr<HttpResponseBase> HttpCmdStrategy::Response() const {
  std::lock_guard lock(_syncObject);
  return _response;
}

std::shared_ptr<HttpResponseBase> HttpCmdStrategy::NewResponse() {
  // The factory runs before the lock is taken, so it may use the locking accessors of this object;
  // the mutex is not recursive.
  auto response = _newResponse();
  std::lock_guard lock(_syncObject);
  _response = response;
  return response;
}

void HttpCmdStrategy::SetResponseCharSet(std::optional<std::string> value) {
  std::lock_guard lock(_syncObject);
  _forceResponseCharSet = std::move(value);
}

std::optional<std::string> HttpCmdStrategy::ForceResponseCharSet() const {
  std::lock_guard lock(_syncObject);
  return _forceResponseCharSet;
}

std::shared_ptr<IHttpFailover> HttpCmdStrategy::Failover() const {
  std::lock_guard lock(_syncObject);
  return _failover;
}

void HttpCmdStrategy::SetFailover(std::shared_ptr<IHttpFailover> policy) {
  if (State() != StateCreated) {
    throw base::InvalidOperationException("Cannot set failover because execution is in progress");
  }
  if (!policy) throw base::ArgumentNullException("policy");
  // Retry number 0 stands for the first attempt. With zero or one retry the timeout set by
  // SetTimeout stays in force. The policy is read here because the move below empties the pointer.
  if (FailoverLimits::Retries(*policy) > 1) SetAttemptTimeout(*policy, 0);
  std::lock_guard lock(_syncObject);
  _failover = std::move(policy);
}

void HttpCmdStrategy::Execute(std::shared_ptr<void> owner) {
  // The one change of state off the sequence: it decides which of two racing calls runs.
  int32_t expected = StateCreated;
  if (!_state.compare_exchange_strong(expected, StateExecuting)) {
    throw base::InvalidOperationException("Cannot execute because execution is in progress");
  }
  // The owner is stored inside the step because _owner belongs to the sequence. On an idle
  // sequence Start runs right here, so callbacks may already have run when Execute returns.
  RunOrPostStep(shared_from_this(), [owner = std::move(owner)](HttpCmdStrategy& self) mutable {
    self._owner = std::move(owner);
    self.Start();
  });
}

void HttpCmdStrategy::Abort() {
  RunOrPostStep(shared_from_this(), [](HttpCmdStrategy& self) {
    // An abort before Execute is dropped, not remembered for later. The separate _ended test is
    // needed because the state does not return to created when a run is over.
    if (self.State() == StateCreated || self._ended) return;
    self.AbortNow(false);
  });
}

// Both wrapped forms carry a status that IsWarnException accepts, so a timeout or a truncated
// reply is logged as a warning. The original stays attached to the new exception.
std::exception_ptr HttpCmdStrategy::WrappException(const std::exception_ptr& e) {
  if (const auto* disposed = base::ExceptionAs<base::ObjectDisposedException>(e)) {
    return std::make_exception_ptr(WebException("Aborted by timeout: " + disposed->Message(),
                                                WebExceptionStatus::RequestCanceled, e));
  }
  if (const auto* json = base::ExceptionAs<json::JsonException>(e)) {
    return std::make_exception_ptr(WebException("Response data read not fully: " + json->Message(),
                                                WebExceptionStatus::ReceiveFailure, e));
  }
  return e;
}

bool HttpCmdStrategy::IsWarnException(const std::exception_ptr& e) const {
  return IsWarnException(MakeFailure(e));
}

// Logic errors are tested first, then the web status, then the engine's own exception type. A
// failure with a web status is decided inside the switch and does not reach the engine test. For a
// protocol error the reply code decides: 503 gives true, 404 gives false, and a missing response
// counts as code 0, which gives false.
bool HttpCmdStrategy::IsWarnException(const base::Failure& failure) const {
  if (ErrorHandler->IsLogicError(failure.Exception())) return true;
  if (const auto status = failure.WebStatus()) {
    switch (static_cast<WebExceptionStatus>(*status)) {
      case WebExceptionStatus::NameResolutionFailure:
      case WebExceptionStatus::ConnectFailure:
      case WebExceptionStatus::ReceiveFailure:
      case WebExceptionStatus::SendFailure:
      case WebExceptionStatus::RequestCanceled:
      case WebExceptionStatus::ConnectionClosed:
        return true;
      case WebExceptionStatus::ProtocolError: {
        const auto* web = failure.As<WebException>();
        int32_t code = web->Response() ? web->Response()->statusCode : 0;
        return code == 408 || code == 500 || code == 503;
      }
      default:
        return false;
    }
  }
  if (const auto* engine = failure.As<EngineWebException>()) {
    return engine->IsHttpError() || engine->IsNetworkError() || engine->IsAborted();
  }
  return false;
}

// Calling the callback as an rvalue uses it up, so a second call finds it empty and returns.
void HttpCmdStrategy::CallOnHttpError(const std::exception_ptr& e) noexcept {
  if (!_callbacks.OnHttpError || !_callbacks.OnHttpFinished) return;  // after Finished: no Error
  logging::CatchAndLog(
      Log(), [&] { std::move(_callbacks.OnHttpError)(e); }, "{0}: OnHttpError() exception", _tag);
}

void HttpCmdStrategy::CallOnHttpFinished() noexcept {
  if (!_callbacks.OnHttpFinished) return;
  logging::CatchAndLog(
      Log(), [&] { std::move(_callbacks.OnHttpFinished)(); }, "{0}: OnHttpFinished() exception",
      _tag);
  // The callbacks may refer to the owner: drop both, the owner last and outside the lock.
  {
    std::lock_guard lock(_syncObject);
    _request.reset();
    _response.reset();
  }
  _callbacks = HttpCmdCallbacks();
  // Destroying this local on return may release the last reference to the command and, with it,
  // the command's reference to this strategy. The step now running holds its own reference, so
  // callers can still go on to EndRun.
  auto owner = std::move(_owner);
}

// The response object is made before OnHttpStarting runs, so that callback can already fill it.
// When it answers Cached no attempt is sent and the run completes at once. Exceptions from these
// steps, the callbacks' included, take the same failure path as a failed attempt.
void HttpCmdStrategy::Start() {
  AssertOnRunSequence();
  try {
    HttpCmdStats::RequestTotal.fetch_add(1);
    _stopwatch = base::Stopwatch::StartNew();
    NewResponse();
    if (std::move(_callbacks.OnHttpStarting)() != CmdStartingStatus::Cached) {
      StartFirstAttempt();
      return;
    }
    auto request = Request();
    Log().InfoFormat("{0}: OK ({1}, {2}ms) - on starting ({3})", _tag,
                     request ? request->HttpMethod() : std::string(), ElapsedMilliseconds(),
                     request ? request->Url().value_or(std::string()) : std::string());
    CompleteOk();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

int64_t HttpCmdStrategy::ElapsedMilliseconds() const {
  return _stopwatch ? _stopwatch->ElapsedMilliseconds() : -1;
}

// The id is taken once, on attempt 0, and kept. With two retries the attempts send the id alone,
// then retry-number 1 with the id, then retry-number 2 with the same id. A policy that gives no id
// leaves that header out.
HttpHeaders HttpCmdStrategy::RetryHeaders(IHttpFailover& failover) {
  AssertOnRunSequence();
  HttpHeaders headers;
  if (FailoverLimits::Retries(failover) <= 0) return headers;
  if (_retryNumber == 0) _requestId = failover.GetNextRequestId();
  if (_retryNumber > 0) headers.Add("retry-number", std::to_string(_retryNumber));
  if (_requestId) headers.Add("request-id", *_requestId);
  return headers;
}

std::shared_ptr<HttpRequest> HttpCmdStrategy::BuildAttemptRequest(std::string& url) {
  auto request = Request();
  if (!request) throw base::NullReferenceException();
  request->BuildRequest();
  url = *request->Url();
  if (!request->UrlParameters().empty()) url += "?" + request->UrlParameters();
  return request;
}

void HttpCmdStrategy::SetResponseHeaders(HttpHeaders headers) {
  _httpResponseHeaders = std::move(headers);
}

// The count is kept outside the decompressor so that a failed inflate still adds what it produced.
// BytesRead() then reports those bytes to the failure handling.
void HttpCmdStrategy::InflateGzip(std::vector<std::uint8_t>& data, std::string_view contentEncoding,
                                  std::size_t maxInflatedBytes) {
  if (contentEncoding != "gzip") return;
  std::atomic<int64_t> inflated{0};
  try {
    data = platform::http::GzipDecompress(data, maxInflatedBytes, &inflated);
  } catch (...) {
    _bytesRead += inflated.load();
    throw;
  }
  _bytesRead += inflated.load();
}

// The timeout is read at the moment of arming, so a new attempt's timeout must be set beforehand,
// as HandleRetry does. Stopping the earlier timer first leaves one live timeout per run.
void HttpCmdStrategy::ArmAbortTimer() {
  AssertOnRunSequence();
  Stop(_abortTimer);
  _abortTimer = NewTimer(&HttpCmdStrategy::HandleTimeout, Timeout());
}

void HttpCmdStrategy::StopAbortTimer() noexcept { Stop(_abortTimer); }

// Finished is delivered before the failover policy hears of the success, and by then the request
// and response are gone, though the policy is still held. An exception from OnHttpOk leaves
// through the caller before Finished is called. The restored report is skipped when no retry was
// made or an abort has changed the state.
void HttpCmdStrategy::CompleteOk() {
  AssertOnRunSequence();
  std::move(_callbacks.OnHttpOk)();
  CallOnHttpFinished();
  if (RequestExecuting() && _retryNumber > 0) {
    Log().WarnFormat("{0}: Result was restored from cache. RequestId: {1}", _tag,
                     _requestId.value_or(std::string()));
    Failover()->OnRequestResultRestored();
  }
  EndRun();
}

void HttpCmdStrategy::HandleTimeout(uint64_t timerId) noexcept {
  AssertOnRunSequence();
  // Both tests are needed: Stop clears the pointer but keeps the id, and a newly armed timer has a
  // pointer but another id.
  if (_abortTimer.id != timerId || !_abortTimer.timer) return;  // stopped: the attempt ended
  LogTimerEvent("HandleTimeout");
  StopAbortTimer();
  logging::CatchAndLog(
      Log(),
      [&] {
        // The policy hears about a timeout on the first attempt only; timeouts of retries are just
        // logged.
        if (_retryNumber == 0) {
          auto failover = Failover();
          failover->OnTimeout();
          if (BytesRead() > 0) failover->OnTimeoutOnRead();
        }
        auto request = Request();
        Log().WarnFormat("{0}: TIMEOUT ({1}ms, {2})", _tag, ElapsedMilliseconds(),
                         request ? request->HttpMethod() : std::string());
      },
      "{0}: Abort() exception", _tag);
  // This stands outside the guarded block so that an exception from the policy or the log cannot
  // keep the attempt from being aborted.
  AbortNow(true);
  LogTimerEvent("RequestAborted");
}

void HttpCmdStrategy::AbortNow(bool trySendRetry) noexcept {
  AssertOnRunSequence();
  logging::CatchAndLog(
      Log(),
      [&] {
        const int32_t state = State();
        // An explicit abort also stops a run that is restarting after a timeout.
        if (state != StateExecuting && (trySendRetry || state != StateAbortedWithRestart)) return;
        // The state changes before the attempt is stopped, so that the resulting failure is
        // already seen as an abort by whoever handles it.
        SetState(trySendRetry ? StateAbortedWithRestart : StateExplicitlyAborting);
        AbortAttempt();
        // During a retry pause there is no attempt whose failure could end the run, so the abort
        // supplies the failure itself. HandleException sees the explicit abort and goes to Fail
        // without another retry.
        if (!trySendRetry && _retryTimer.timer) {
          Stop(_retryTimer);
          HandleException(std::make_exception_ptr(
              WebException("Aborted", WebExceptionStatus::RequestCanceled)));
        }
      },
      "{0}: Abort() exception", _tag);
}

// Each failed attempt passes through here, so RequestFailed can grow several times in one run: a
// first attempt and two retries that all fail add 3.
void HttpCmdStrategy::HandleException(const std::exception_ptr& e) noexcept {
  AssertOnRunSequence();
  HttpCmdStats::RequestFailed.fetch_add(1);
  std::exception_ptr failure = e;
  try {
    failure = WrappException(e);
  } catch (...) {
    // Wrapping only builds a new exception; when that fails the original is handled as it is.
  }
  try {
    StopAbortTimer();
    Stop(_retryTimer);
    AttachDiagnostics(failure);
    // An explicit abort is an expected outcome and is not logged as a failure.
    if (!ExplicitlyAborting()) {
      const base::Failure classified = MakeFailure(failure);
      auto text =
          base::Format("{0}: ERROR, {1}\n{2}ms", _tag, classified.Message(), ElapsedMilliseconds());
      if (IsWarnException(classified)) {
        Log().Warn(text, failure);
      } else {
        Log().Error(text, failure);
      }
    }

    auto failover = Failover();
    // With two retries allowed, failures at _retryNumber 0 and 1 start retries 1 and 2, and a
    // failure at 2 ends the run.
    if (_retryNumber < FailoverLimits::Retries(*failover) &&
        ErrorHandler->IsConnectionError(failure)) {
      // AbortNow lets a timeout act only in the executing state, so without this reset the next
      // attempt could not be timed out. An explicit abort is left as it is and blocks the retry.
      if (State() == StateAbortedWithRestart) SetState(StateExecuting);
      if (!ExplicitlyAborting()) {
        _bytesRead = 0;
        const int32_t retry = ++_retryNumber;
        const int32_t pause = FailoverLimits::RetryTimeout(*failover, retry);
        if (pause == 0) {
          HandleRetry();
          return;
        }
        _retryTimer = NewTimer(&HttpCmdStrategy::OnRetryTimer, pause);
        return;
      }
    }

    // The policy is told of an error only when the run ends with it, not for failures that are
    // retried.
    failover->OnError(failure);
    auto request = Request();
    if (auto response = Response(); response && request) {
      // The response is filled before Fail, so OnHttpError can read it; Finished then drops both
      // objects.
      response->InitHttpOnError(*request, failure, _httpResponseHeaders, BytesRead());
    }
  } catch (...) {
    // A second failure during this handling does not stop the run from ending: Fail below still
    // reports the first one.
    Log().Error(base::Format("{0}: DOUBLE EXCEPTION", _tag), std::current_exception());
  }
  Fail(failure);
}

void HttpCmdStrategy::OnRetryTimer(uint64_t timerId) noexcept {
  AssertOnRunSequence();
  if (_retryTimer.id != timerId || !_retryTimer.timer) return;  // an Abort ended the run first
  Stop(_retryTimer);
  HandleRetry();
}

// A failure while preparing counts as a failure of this retry and returns to HandleException,
// which may move on to the next one. The new response object keeps data of the failed attempt out
// of the result.
void HttpCmdStrategy::HandleRetry() noexcept {
  try {
    Log().WarnFormat("{0}: RETRY EXECUTED {1}", _tag, _retryNumber);
    _bytesRead = 0;
    NewResponse();
    SetAttemptTimeout(*Failover(), _retryNumber);
  } catch (...) {
    HandleException(std::current_exception());
    return;
  }
  StartRetryAttempt();
}

// Error must come before Finished, since Finished clears the callbacks.
void HttpCmdStrategy::Fail(const std::exception_ptr& failure) noexcept {
  CallOnHttpError(failure);
  CallOnHttpFinished();
  EndRun();
}

void HttpCmdStrategy::EndRun() noexcept {
  _ended = true;
  _stopwatch.reset();
  ReleaseRun();
}

// The callback holds the strategy weakly, so a timer kept in a member does not keep its own holder
// alive. Callers are on the sequence, so even an immediate firing waits until the returned timer
// and id are stored. Ids start at 1 and are shared by both timers, so the id 0 of an unused slot
// matches no firing.
HttpCmdStrategy::RunTimer HttpCmdStrategy::NewTimer(void (HttpCmdStrategy::*step)(uint64_t),
                                                    int32_t dueMs) {
  const uint64_t id = ++_lastTimerId;
  std::weak_ptr<HttpCmdStrategy> weak = shared_from_this();
  auto timer = CreateTimer(
      *TimerFactory,
      [weak, step, id](ITimer&) {
        if (auto strategy = weak.lock()) {
          RunOrPostStep(strategy, [step, id](HttpCmdStrategy& self) { (self.*step)(id); });
        }
      },
      dueMs, -1);
  return {std::move(timer), id};
}

// The slot is emptied before Dispose is called, so it is clear even if that throws, and stopping
// twice does nothing.
void HttpCmdStrategy::Stop(RunTimer& timer) noexcept {
  auto stopped = std::move(timer.timer);
  timer.timer = nullptr;
  if (!stopped) return;
  try {
    stopped->Dispose();
  } catch (...) {
    // Not worth a log: the slot is already cleared, so a late firing of this timer is ignored.
  }
}

}  // namespace core
