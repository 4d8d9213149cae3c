#pragma once

// The strategy over the engine's web request. Attempts start, complete and are aborted on the
// main thread (IMainThreadEvents.DispatchOrEnqueue); a good reply is read on a pool thread; the
// abort and retry timers fire on timer threads. The web request is touched on the main thread
// only: each attempt's request is disposed when that attempt completes.

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "core/models/network/http_strategy.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/network/engine_certificate_handler.h"
#include "platform/engine/web_request.h"

namespace game {

class HttpCmdEngineWebRequestStrategy final : public core::HttpCmdStrategy {
 public:
  static constexpr std::string_view kStartTag = "HttpCmdEngineWebRequestStrategy.StartOnMainThread";
  static constexpr std::string_view kAbortTag = "HttpCmdEngineWebRequestStrategy.AbortRequest";

  HttpCmdEngineWebRequestStrategy(std::string tag, core::HttpCmdCallbacks callbacks,
                                  core::HttpResponseFactory newResponse);

  void Abort() override { AbortRequest(false); }

 protected:
  void StartFirstAttempt() override;
  void StartRetryAttempt() noexcept override;
  // Handed to the main thread.
  void AbortRequest(bool trySendRetry) noexcept override;
  void AbortAttempt() override;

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
  void HandleReply(Reply reply);
  // Takes the running attempt's request, with its pending send.
  std::unique_ptr<platform::engine::WebRequest> TakeWebRequest(
      platform::engine::WebRequestAsyncOperation** sendOperation = nullptr);

  void LogFirebase(std::string_view name, std::string_view key, std::string value) noexcept;

  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();
  core::Dep<core::IFirebaseService> _firebase = core::Pull<core::IFirebaseService>();

  mutable std::mutex _syncObject;  // guards the fields below
  // The running attempt's request; set on the main thread once sent, taken there when it ends.
  std::unique_ptr<platform::engine::WebRequest> _webRequest;
  platform::engine::WebRequestAsyncOperation* _sendOperation = nullptr;  // of _webRequest
  std::shared_ptr<EngineCertificateHandler> _certificateHandler;  // made by the first attempt
  bool _certificateHandlerMade = false;
};

}  // namespace game
