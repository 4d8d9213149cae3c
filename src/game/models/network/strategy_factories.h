#pragma once

// The strategy factories: which transport every network command gets when it is constructed.
// Devices below API level 21 use the engine's web request for everything. The others use the
// system HTTP client until a request fails with a secure-channel failure; from then on, for the
// rest of the process, new commands get the engine's web request, and the application restarts
// once (SecureChannelFailureErrorHandler). Commands created earlier keep their strategy.

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "base/event_handlers.h"
#include "core/app/service.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/error_handler.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/network/http_strategy.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/network/http_requests_fallback.h"
#include "platform/http/http_client.h"
#include "plugins/device/device_service.h"

namespace core {
class App;
}  // namespace core

namespace game {

// The system strategy until the fallback flag is set, the engine strategy after. The flag goes
// from false to true once, on the first secure-channel failure any command reports, and is by
// default the process-wide one, which survives application restarts; Create reads it without a
// lock on any thread, so a command created at the moment of the switch may still get the system
// strategy.
class HttpCmdWebRequestStrategyFactoryWithEngineFallback final
    : public core::Service,
      public core::IHttpCmdStrategyFactory,
      public IHttpRequestsFallback {
 public:
  // `client` carries the system strategies' requests. `fallbackFlag` outlives the factory; a
  // flag of its own keeps the switch to one scope (tests).
  explicit HttpCmdWebRequestStrategyFactoryWithEngineFallback(
      platform::http::IHttpClient& client = platform::http::HttpClient::Shared(),
      std::atomic<bool>& fallbackFlag = _processFallbackFlag)
      : _client(client), _fallbackEnabled(fallbackFlag) {}

  bool IsEnabled() const override { return _fallbackEnabled.load(std::memory_order_relaxed); }

  std::shared_ptr<core::HttpCmdStrategy> Create(std::string tag, core::HttpCmdCallbacks callbacks,
                                                core::HttpResponseFactory newResponse) override;

 protected:
  void GetServices(core::Services& services) override;
  // Subscribes to every command failure the error service is told of; removed at the stop.
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  // Sets the flag on a secure-channel failure and sends "fallbackToEngineWebRequest", once.
  void OnHandle(const std::exception_ptr& e);

  // False when the process starts; never cleared.
  static constinit inline std::atomic<bool> _processFallbackFlag{false};

  platform::http::IHttpClient& _client;
  std::atomic<bool>& _fallbackEnabled;
  core::Dep<core::ILogicCmdErrorService> _errorService;
  core::Dep<core::IFirebaseService> _firebase;
  core::Dep<ServerSettingsService> _serverSettings;
  // Ended in OnUninitialize, before the pulled fields are emptied; declared after _errorService.
  decltype(core::ILogicCmdErrorService::OnHandle)::Subscription _onHandleSubscription;
};

// Always the engine strategy; never a fallback.
class HttpCmdEngineWebRequestStrategyFactory final : public core::Service,
                                                     public core::IHttpCmdStrategyFactory,
                                                     public IHttpRequestsFallback {
 public:
  HttpCmdEngineWebRequestStrategyFactory() = default;

  bool IsEnabled() const override { return false; }

  std::shared_ptr<core::HttpCmdStrategy> Create(std::string tag, core::HttpCmdCallbacks callbacks,
                                                core::HttpResponseFactory newResponse) override;
};

// Always the system strategy; an alternative the application does not register.
class HttpCmdWebRequestStrategyFactory final : public core::Service,
                                               public core::IHttpCmdStrategyFactory {
 public:
  explicit HttpCmdWebRequestStrategyFactory(
      platform::http::IHttpClient& client = platform::http::HttpClient::Shared())
      : _client(client) {}

  std::shared_ptr<core::HttpCmdStrategy> Create(std::string tag, core::HttpCmdCallbacks callbacks,
                                                core::HttpResponseFactory newResponse) override;

 protected:
  void GetServices(core::Services& services) override;

 private:
  platform::http::IHttpClient& _client;
  core::Dep<ServerSettingsService> _serverSettings;  // optional
};

// Restarts the application on the first secure-channel failure of a run and takes the failure,
// so that no error is shown. The error service offers it failures first. A handler made after
// the fallback (that is, after the restart) leaves secure-channel failures to the other handlers.
class SecureChannelFailureErrorHandler final : public core::ErrorHandler {
 public:
  SecureChannelFailureErrorHandler() = default;

  // True only for a secure-channel failure while the show-error flag is clear: requests a restart
  // with default parameters and sets the flag, so at most one restart per handler.
  bool Open(const core::ErrorSource& source, const core::ErrorHandlePolicy& handlePolicy,
            const std::exception_ptr& e) override;

 protected:
  void GetServices(core::Services& services) override;
  // The show-error flag starts as the fallback's IsEnabled.
  base::Task OnInitialize() override;

 private:
  core::Dep<IRestartService> _restartService;
  core::Dep<IHttpRequestsFallback> _fallback;
  std::atomic<bool> _showError{false};
};

class ISecureChannelFailureErrorHandleProvider {
 public:
  virtual ~ISecureChannelFailureErrorHandleProvider() = default;
  // The provider's one handler, made with it.
  virtual std::shared_ptr<SecureChannelFailureErrorHandler> GetHandler() = 0;
};

class SecureChannelFailureErrorHandleProvider final
    : public core::Service,
      public ISecureChannelFailureErrorHandleProvider {
 public:
  SecureChannelFailureErrorHandleProvider() = default;

  std::shared_ptr<SecureChannelFailureErrorHandler> GetHandler() override { return _handler; }

 private:
  const std::shared_ptr<SecureChannelFailureErrorHandler> _handler =
      std::make_shared<SecureChannelFailureErrorHandler>();
};

// A WebException with the status SecureChannelFailure (the exception itself, not an inner one).
bool IsSecureChannelFailure(const std::exception_ptr& e) noexcept;

// Whether the device asks for the engine's web request only: its API level text parses as a
// 32-bit integer (surrounding white space and a sign allowed) below 21. No device service or an
// unparsable level does not.
bool UsesEngineWebRequestOnly(const plugins::IDeviceService* deviceService);

// Registers the factory the device calls for under its own type, IHttpCmdStrategyFactory and
// IHttpRequestsFallback: HttpCmdEngineWebRequestStrategyFactory when UsesEngineWebRequestOnly,
// HttpCmdWebRequestStrategyFactoryWithEngineFallback otherwise.
void RegisterHttpCmdStrategyFactory(core::App& app, const plugins::IDeviceService* deviceService);

}  // namespace game
