#pragma once

// The strategy over the engine's web request. Attempts start, complete and are aborted on the
// main thread (IMainThreadEvents.DispatchOrEnqueue); a good reply is read on a pool thread; the
// abort and retry timers fire on timer threads. The web request is touched on the main thread
// only: each attempt's request is disposed when that attempt completes. Whoever takes a timer
// out of its field under the lock owns what follows it, as in the system strategy.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/http_strategy.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/system/clock.h"
#include "game/models/network/engine_certificate_handler.h"
#include "platform/engine/web_request.h"
#include "core/models/analytics/firebase_service.h"

namespace game {

class HttpCmdEngineWebRequestStrategy final : public core::HttpCmdStrategy {
 public:
  static constexpr std::string_view kStartTag = "HttpCmdEngineWebRequestStrategy.StartOnMainThread";
  static constexpr std::string_view kAbortTag = "HttpCmdEngineWebRequestStrategy.AbortRequest";

  HttpCmdEngineWebRequestStrategy(std::string tag, core::HttpCmdCallbacks callbacks,
                                  core::HttpResponseFactory newResponse);

  void Abort() override { AbortRequest(false); }

 protected:
  void Start() override;

 private:
  // What the main thread hands to the pool from a good reply.
  struct Reply {
    std::vector<std::uint8_t> data;
    std::string contentEncoding;
    std::string contentType;
    core::HttpHeaders headers;
  };

  std::shared_ptr<HttpCmdEngineWebRequestStrategy> Self() {
    return std::static_pointer_cast<HttpCmdEngineWebRequestStrategy>(shared_from_this());
  }

  void StartOnMainThread() noexcept;
  void RunAttempt();
  void AttachCertificateHandler(platform::engine::WebRequest& webRequest, const std::string& url);
  // The completion of the attempt's web request, on the main thread.
  void OnCompleted(std::unique_ptr<platform::engine::WebRequest> webRequest) noexcept;
  void HandleReply(const Reply& reply);
  void HandleTimeout(core::ITimer& timer) noexcept;
  void AbortRequest(bool trySendRetry) noexcept;
  void AbortOnMainThread(bool trySendRetry) noexcept;
  void HandleException(const std::exception_ptr& e) noexcept;
  void HandleRetry() noexcept;
  void OnRetryTimer(core::ITimer& timer) noexcept;
  void Fail(const std::exception_ptr& failure) noexcept;
  void EndRun();

  void ArmTimer(std::shared_ptr<core::ITimer> HttpCmdEngineWebRequestStrategy::*field,
                int32_t dueMs, void (HttpCmdEngineWebRequestStrategy::*run)(core::ITimer&));
  std::shared_ptr<core::ITimer> Take(
      std::shared_ptr<core::ITimer> HttpCmdEngineWebRequestStrategy::*field,
      const core::ITimer* expected = nullptr);
  static void Stop(const std::shared_ptr<core::ITimer>& timer) noexcept;
  // Takes the running attempt's request, with its pending send.
  std::unique_ptr<platform::engine::WebRequest> TakeWebRequest(
      platform::engine::WebRequestAsyncOperation** sendOperation = nullptr);

  int64_t ElapsedMilliseconds() const;
  void LogFirebase(std::string_view name, std::string_view key, std::string value) noexcept;

  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();
  core::Dep<core::IFirebaseService> _firebase = core::Pull<core::IFirebaseService>();

  std::atomic<int32_t> _retryNumber{0};
  std::atomic<int64_t> _bytesRead{0};  // inflated bytes of the current attempt's reply

  mutable std::mutex _syncObject;  // guards the fields below
  // The running attempt's request; set on the main thread once sent, taken there when it ends.
  std::unique_ptr<platform::engine::WebRequest> _webRequest;
  platform::engine::WebRequestAsyncOperation* _sendOperation = nullptr;  // of _webRequest
  std::shared_ptr<EngineCertificateHandler> _certificateHandler;  // made by the first attempt
  bool _certificateHandlerMade = false;
  std::optional<core::HttpHeaders> _responseHeaders;  // of the last good reply
  std::optional<core::Stopwatch> _stopwatch;
  std::shared_ptr<core::ITimer> _abortTimer;
  std::shared_ptr<core::ITimer> _retryTimer;
  std::optional<std::string> _requestId;
};

}  // namespace game
