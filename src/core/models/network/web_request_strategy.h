#pragma once

// The strategy over the system HTTP client. Every step runs on the run's sequence: the first
// attempt runs within Start (so an executing thread that found the sequence idle builds and signs
// the request and hands it to the client itself), the client's completions and the timers'
// firings arrive there (at once when the sequence is idle), a retry starts there. A reply body
// read through a registered IChannelFactory is the one piece of work done off the sequence, on
// the executor, so that a timeout or an abort can end a slow channel: the channel asks
// IsAborting(), which those steps set. Bodies are inflated on the sequence.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "core/models/network/channel_factory.h"
#include "core/models/network/http_strategy.h"
#include "platform/http/http_client.h"

namespace core {

class HttpCmdWebRequestStrategy final : public HttpCmdStrategy {
 public:
  // `firebaseLogsEnabled`: whether the timer analytics events are sent.
  HttpCmdWebRequestStrategy(
      std::string tag, HttpCmdCallbacks callbacks, HttpResponseFactory newResponse,
      bool firebaseLogsEnabled,
      platform::http::IHttpClient& client = platform::http::HttpClient::Shared());

 protected:
  void StartFirstAttempt() override;
  void StartRetryAttempt() noexcept override { RunAttempt(); }
  void AbortAttempt() override;
  int64_t BytesRead() const noexcept override;
  void AttachDiagnostics(const std::exception_ptr& failure) override;
  void LogTimerEvent(const char* state) noexcept override;
  void ReleaseRun() noexcept override;

 private:
  std::shared_ptr<HttpCmdWebRequestStrategy> Self() {
    return std::static_pointer_cast<HttpCmdWebRequestStrategy>(shared_from_this());
  }

  void RunAttempt() noexcept;
  // The client's outcome of attempt `attempt`; a late one (of an attempt the run has left) is
  // dropped.
  void HandleResult(uint64_t attempt, platform::http::HttpResult result, bool hasBody) noexcept;
  void HandleReply(uint64_t attempt,
                   std::shared_ptr<const platform::http::HttpResponseMessage> reply);
  // The rest of a good reply once its body has been read.
  void FinishReply(const platform::http::HttpResponseMessage& reply,
                   std::vector<std::uint8_t> body);
  // The reply's body, read through a channel; any thread.
  static std::vector<std::uint8_t> ReadFrom(
      IChannelFactory& factory, const std::weak_ptr<HttpCmdWebRequestStrategy>& strategy,
      const std::vector<std::uint8_t>& body, int64_t estimatedLength);

  const bool _firebaseLogsEnabled;
  platform::http::IHttpClient& _client;
  Dep<core::IFirebaseService> _firebase = Pull<core::IFirebaseService>();
  Dep<IChannelFactory> _channelFactory = Pull<IChannelFactory>();

  // The run's sequence only:
  std::shared_ptr<platform::http::HttpTransfer> _httpWebRequest;
  uint64_t _attempt = 0;  // attempts handed to the client so far
  std::string _url;       // the address of the current attempt
};

}  // namespace core
