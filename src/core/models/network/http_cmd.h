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

namespace detail {

// An HTTP command whatever its request and response types: the strategy from the registered
// factory, its settings and the four steps. Compiled once, in http_cmd.cc; HttpCmd binds the
// types.
class HttpCmdBase : public INetworkCmd {
 public:
  HttpCmdBase(const HttpCmdBase&) = delete;
  HttpCmdBase& operator=(const HttpCmdBase&) = delete;

  std::string Tag() const override { return _tag; }
  void SetTimeout(int32_t ms) override;
  // The predefined retry policy when enabled, none otherwise.
  void SetFailover(bool enabled) override;
  void SetResponseCharSet(const std::optional<std::string>& value) override;
  void Execute() override;
  void Abort() override;

  bool RequestExecuting() const noexcept { return _httpCmdStrategy->RequestExecuting(); }
  bool ExplicitlyAborted() const noexcept { return _httpCmdStrategy->ExplicitlyAborting(); }
  bool ExplicitlyAbortedWithRetry() const noexcept { return _httpCmdStrategy->AbortingWithRetry(); }

 protected:
  // A missing strategy factory fails construction. `newResponse` makes each attempt's response.
  HttpCmdBase(std::string tag, HttpResponseFactory newResponse);
  ~HttpCmdBase() override;

  // Any policy; refused once the strategy executes.
  void SetFailover(std::shared_ptr<IHttpFailover> policy);

  // The strong reference the strategy holds during the run: the concrete command's own.
  virtual std::shared_ptr<void> KeepAlive() = 0;

  virtual CmdStartingStatus OnHttpStarting() { return CmdStartingStatus::Default; }
  virtual void OnHttpOk() {}
  // Reports the failure to analytics when the service is registered.
  virtual void OnHttpError(const std::exception_ptr& e);
  virtual void OnHttpFinished() {}

  HttpCmdStrategy& Strategy() const noexcept { return *_httpCmdStrategy; }

 private:
  Dep<IHttpCmdStrategyFactory> _factory;
  Dep<core::IFirebaseService> _firebase;
  std::string _tag;
  std::shared_ptr<HttpCmdStrategy> _httpCmdStrategy;
};

}  // namespace detail

template <class TRequest, class TResponse>
class HttpCmd : public detail::HttpCmdBase {
 public:
  std::shared_ptr<TRequest> Request() const {
    return std::static_pointer_cast<TRequest>(Strategy().Request());
  }
  void SetRequest(std::shared_ptr<TRequest> request) { Strategy().SetRequest(std::move(request)); }
  std::shared_ptr<TResponse> Response() const {
    return std::static_pointer_cast<TResponse>(Strategy().Response());
  }

 protected:
  // A missing strategy factory fails construction.
  explicit HttpCmd(std::string tag)
      : HttpCmdBase(std::move(tag), [] { return std::make_shared<TResponse>(); }) {}
  ~HttpCmd() override = default;
};

}  // namespace core
