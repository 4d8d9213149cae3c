#pragma once

// The strategy over the system HTTP client. The first attempt runs as a pool item, a retry on the
// thread whose pause ended (or at once on the failing thread); replies complete on pool threads;
// the abort and retry timers fire on pool threads. Whoever takes a timer out of its field under
// the lock owns what follows it, so a firing timer and a racing Abort continue the run once.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/models/network/http_strategy.h"
#include "core/system/clock.h"
#include "platform/http/http_client.h"
#include "core/models/analytics/firebase_service.h"

namespace core {

class HttpCmdWebRequestStrategy final : public HttpCmdStrategy {
 public:
  // `firebaseLogsEnabled`: whether the timer analytics events are sent.
  HttpCmdWebRequestStrategy(
      std::string tag, HttpCmdCallbacks callbacks, HttpResponseFactory newResponse,
      bool firebaseLogsEnabled,
      platform::http::IHttpClient& client = platform::http::HttpClient::Shared());

  void Abort() override { AbortRequest(false); }

 protected:
  void Start() override;

 private:
  std::shared_ptr<HttpCmdWebRequestStrategy> Self() {
    return std::static_pointer_cast<HttpCmdWebRequestStrategy>(shared_from_this());
  }

  void RunAttempt() noexcept;
  void HandleResult(platform::http::HttpResult result, bool hasBody) noexcept;
  void HandleReply(const platform::http::HttpResponseMessage& reply);
  void HandleTimeout(ITimer& timer) noexcept;
  void AbortRequest(bool trySendRetry) noexcept;
  void HandleException(const std::exception_ptr& e) noexcept;
  void HandleRetry() noexcept;
  void OnRetryTimer(ITimer& timer) noexcept;
  // Delivers the end of a failed run.
  void Fail(const std::exception_ptr& failure) noexcept;
  void EndRun();

  // A one-shot timer, stored in `field` before it is armed, so that a quick run finds it there.
  void ArmTimer(std::shared_ptr<ITimer> HttpCmdWebRequestStrategy::*field, int32_t dueMs,
                void (HttpCmdWebRequestStrategy::*run)(ITimer&));
  // Takes the timer out of its field (only when it is `expected`, when given); whoever takes it
  // owns what follows. The caller stops it outside the lock.
  std::shared_ptr<ITimer> Take(std::shared_ptr<ITimer> HttpCmdWebRequestStrategy::*field,
                               const ITimer* expected = nullptr);
  static void Stop(const std::shared_ptr<ITimer>& timer) noexcept;
  std::shared_ptr<platform::http::HttpTransfer> Transfer() const;

  int64_t ElapsedMilliseconds() const;
  void LogFirebase(const char* state) noexcept;

  const bool _firebaseLogsEnabled;
  platform::http::IHttpClient& _client;
  Dep<core::IFirebaseService> _firebase = Pull<core::IFirebaseService>();

  std::atomic<int32_t> _retryNumber{0};

  mutable std::mutex _syncObject;  // guards the fields below
  std::shared_ptr<platform::http::HttpTransfer> _httpWebRequest;
  int64_t _attempt = 0;  // attempts handed to the client so far
  bool _ended = false;
  std::string _url;  // the address of the current attempt
  std::optional<HttpHeaders> _httpResponseHeaders;
  std::optional<Stopwatch> _stopwatch;
  std::shared_ptr<ITimer> _abortTimer;
  std::shared_ptr<ITimer> _retryTimer;
  std::optional<std::string> _requestId;
};

}  // namespace core
