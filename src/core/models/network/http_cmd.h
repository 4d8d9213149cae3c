#pragma once

// The HTTP command: a request description, the response of the current attempt and the transport
// strategy that performs the exchange. The strategy comes from the registered factory and calls
// the command's four steps. HttpCmd binds the request and response types; the state machine is
// the strategy's.
//
// Commands are made with std::make_shared and configured on one thread before Execute; the
// steps run on the strategy's threads. From Execute to the end of the run the strategy keeps the
// command alive (KeepAlive()).

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/network_cmd.h"
#include "core/models/network/failover.h"
#include "core/models/network/http_strategy.h"

namespace core {

template <class TRequest, class TResponse>
class HttpCmd : public INetworkCmd {
 public:
  HttpCmd(const HttpCmd&) = delete;
  HttpCmd& operator=(const HttpCmd&) = delete;

  std::string Tag() const override { return _tag; }
  void SetTimeout(int32_t ms) override { _httpCmdStrategy->SetTimeout(ms); }
  // The predefined retry policy when enabled, none otherwise.
  void SetFailover(bool enabled) override {
    if (enabled) {
      SetFailover(std::shared_ptr<IHttpFailover>(HttpFailoverPredefined::Instance()));
    } else {
      SetFailover(std::shared_ptr<IHttpFailover>(HttpFailoverDisabled::Instance()));
    }
  }
  void SetResponseCharSet(const std::optional<std::string>& value) override {
    _httpCmdStrategy->SetResponseCharSet(value);
  }
  void Execute() override { _httpCmdStrategy->Execute(KeepAlive()); }
  void Abort() override { _httpCmdStrategy->Abort(); }

  bool RequestExecuting() const noexcept { return _httpCmdStrategy->RequestExecuting(); }
  bool ExplicitlyAborted() const noexcept { return _httpCmdStrategy->ExplicitlyAborting(); }
  bool ExplicitlyAbortedWithRetry() const noexcept { return _httpCmdStrategy->AbortingWithRetry(); }

  std::shared_ptr<TRequest> Request() const {
    return std::static_pointer_cast<TRequest>(_httpCmdStrategy->Request());
  }
  void SetRequest(std::shared_ptr<TRequest> request) {
    _httpCmdStrategy->SetRequest(std::move(request));
  }
  std::shared_ptr<TResponse> Response() const {
    return std::static_pointer_cast<TResponse>(_httpCmdStrategy->Response());
  }

 protected:
  // A missing strategy factory fails construction.
  explicit HttpCmd(std::string tag) : _tag(std::move(tag)) {
    HttpCmdCallbacks callbacks{
        [this] { return OnHttpStarting(); },
        [this] { OnHttpOk(); },
        [this](const std::exception_ptr& e) { OnHttpError(e); },
        [this] { OnHttpFinished(); },
    };
    _httpCmdStrategy =
        _factory->Create(_tag, std::move(callbacks), [] { return std::make_shared<TResponse>(); });
  }
  ~HttpCmd() override = default;

  // Any policy; refused once the strategy executes.
  void SetFailover(std::shared_ptr<IHttpFailover> policy) {
    _httpCmdStrategy->SetFailover(std::move(policy));
  }

  // The strong reference the strategy holds during the run: the concrete command's own.
  virtual std::shared_ptr<void> KeepAlive() = 0;

  virtual CmdStartingStatus OnHttpStarting() { return CmdStartingStatus::Default; }
  virtual void OnHttpOk() {}
  // Reports the failure to analytics when the service is registered.
  virtual void OnHttpError(const std::exception_ptr& e) {
    if (auto firebase = _firebase.Get()) firebase->TrackHttpError(_tag, e);
  }
  virtual void OnHttpFinished() {}

 private:
  Dep<IHttpCmdStrategyFactory> _factory = PullRequired<IHttpCmdStrategyFactory>();
  Dep<core::IFirebaseService> _firebase = Pull<core::IFirebaseService>();
  std::string _tag;
  std::shared_ptr<HttpCmdStrategy> _httpCmdStrategy;
};

}  // namespace core
