#pragma once

// The strategy over the engine's web request. The state machine runs on the run's sequence, as
// in every strategy; the engine's web request lives on the main thread: each attempt is
// prepared on the sequence (request, headers, timeout) and handed to the main thread
// (kStartTag), which creates, sends and completes the web request, and aborts it when the
// sequence asks (kAbortTag). A completion goes back to the sequence: a failure at once when the
// sequence is idle, a good reply as a task, so that it is read off the main thread.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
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

 protected:
  void StartFirstAttempt() override;
  void StartRetryAttempt() noexcept override;
  void AbortAttempt() override;

 private:
  // What the sequence hands to the main thread for one attempt.
  struct Attempt {
    uint64_t id = 0;
    std::string url;
    std::string method;
    std::vector<std::pair<std::string, std::string>> headers;  // in order, Accept's included
    std::optional<std::vector<std::uint8_t>> body;
    std::string contentType;
  };
  // What the main thread hands back from a good reply.
  struct Reply {
    std::vector<std::uint8_t> data;
    std::string contentEncoding;
    std::string contentType;
    core::HttpHeaders headers;
  };

  std::shared_ptr<HttpCmdEngineWebRequestStrategy> Self() {
    return std::static_pointer_cast<HttpCmdEngineWebRequestStrategy>(shared_from_this());
  }

  // On the sequence: prepares the next attempt and hands it to the main thread.
  void StartAttempt();
  // On the main thread.
  void SendOnMainThread(Attempt attempt) noexcept;
  void AttachCertificateHandler(platform::engine::WebRequest& webRequest, const std::string& url);
  void AbortOnMainThread(uint64_t attempt) noexcept;
  // The completion of the attempt's web request; hands the outcome to the sequence.
  void OnCompleted(uint64_t attempt,
                   std::unique_ptr<platform::engine::WebRequest> webRequest) noexcept;
  // On the sequence again.
  void HandleFailure(uint64_t attempt, const std::exception_ptr& failure) noexcept;
  void HandleReply(uint64_t attempt, Reply reply) noexcept;

  void LogFirebase(std::string_view name, std::string_view key, std::string value) noexcept;

  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();
  core::Dep<core::IFirebaseService> _firebase = core::Pull<core::IFirebaseService>();

  // The run's sequence only:
  uint64_t _attempt = 0;  // attempts prepared so far

  // The main thread only:
  // The running attempt's request; set once sent, taken when it ends.
  std::unique_ptr<platform::engine::WebRequest> _webRequest;
  platform::engine::WebRequestAsyncOperation* _sendOperation = nullptr;  // of _webRequest
  uint64_t _webRequestAttempt = 0;                                       // of _webRequest
  std::shared_ptr<EngineCertificateHandler> _certificateHandler;  // made by the first attempt
  bool _certificateHandlerMade = false;
};

}  // namespace game
