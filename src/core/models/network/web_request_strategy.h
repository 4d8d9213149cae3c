#pragma once

// The strategy over the system HTTP client. The first attempt runs as a pool item, a retry on the
// thread whose pause ended (or at once on the failing thread); replies complete on pool threads;
// the abort and retry timers fire on pool threads. Reply bodies are read through the registered
// IChannelFactory, when there is one, and inflated here.

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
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

  void Abort() override { AbortRequest(false); }

 protected:
  void StartFirstAttempt() override;
  void StartRetryAttempt() noexcept override { RunAttempt(); }
  void AbortRequest(bool trySendRetry) noexcept override { AbortNow(trySendRetry); }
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
  void HandleResult(const platform::http::HttpResult& result, bool hasBody) noexcept;
  void HandleReply(const platform::http::HttpResponseMessage& reply);
  // The reply's body, read through a channel when a factory is registered, else as it came.
  std::vector<std::uint8_t> ReadFrom(const std::vector<std::uint8_t>& body,
                                     int64_t estimatedLength);
  std::shared_ptr<platform::http::HttpTransfer> Transfer() const;

  const bool _firebaseLogsEnabled;
  platform::http::IHttpClient& _client;
  Dep<core::IFirebaseService> _firebase = Pull<core::IFirebaseService>();
  Dep<IChannelFactory> _channelFactory = Pull<IChannelFactory>();

  mutable std::mutex _syncObject;  // guards the fields below
  std::shared_ptr<platform::http::HttpTransfer> _httpWebRequest;
  int64_t _attempt = 0;  // attempts handed to the client so far
  bool _ended = false;
  std::string _url;  // the address of the current attempt
};

}  // namespace core
