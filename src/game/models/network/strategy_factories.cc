/*
 * Chooses the transport for new network commands and reacts when a secure channel cannot be set
 * up. RegisterHttpCmdStrategyFactory picks one factory from the device's API level, and that
 * factory's Create then builds each strategy. In the fallback factory, a failure raised by the
 * error service reaches OnHandle, which sets an atomic flag that Create reads through IsEnabled.
 * SecureChannelFailureErrorHandler keeps a flag of its own, copied from the fallback at
 * initialization: the fallback's flag decides the transport, the handler's decides whether to
 * restart.
 */
#include "game/models/network/strategy_factories.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/app/app.h"
#include "core/models/network/web_request_strategy.h"
#include "game/models/gameplay/auto_refresh_settings.h"
#include "game/models/network/engine_web_request_strategy.h"
#include "platform/http/web_exception.h"

namespace game {

namespace {

// The server's FirebaseLogsEnabled switch; false without the service or the record.
bool FirebaseLogsEnabled(const core::Dep<ServerSettingsService>& serverSettings) {
  const auto service = serverSettings.Get();
  if (!service) return false;
  const auto settings = service->Get<AutoRefreshSettings>();
  return settings && settings->FirebaseLogsEnabled;
}

// The log switch is read here, while the strategy is built, so each strategy is given the value
// current at its creation.
std::shared_ptr<core::HttpCmdStrategy> NewSystemStrategy(
    std::string tag, core::HttpCmdCallbacks callbacks, core::HttpResponseFactory newResponse,
    const core::Dep<ServerSettingsService>& serverSettings, platform::http::IHttpClient& client) {
  return std::make_shared<core::HttpCmdWebRequestStrategy>(
      std::move(tag), std::move(callbacks), std::move(newResponse),
      FirebaseLogsEnabled(serverSettings), client);
}

std::shared_ptr<core::HttpCmdStrategy> NewEngineStrategy(std::string tag,
                                                         core::HttpCmdCallbacks callbacks,
                                                         core::HttpResponseFactory newResponse) {
  return std::make_shared<HttpCmdEngineWebRequestStrategy>(std::move(tag), std::move(callbacks),
                                                           std::move(newResponse));
}

// A 32-bit integer with optional surrounding white space and one leading sign; none otherwise.
std::optional<int32_t> ParseInt32(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(kWhiteSpace);
  // For empty text or white space alone, first is npos, and substr below would throw
  // std::out_of_range.
  if (first == std::string_view::npos) return std::nullopt;
  // For " 21\n" first is 1 and the last kept index is 2, so the count is 2 - 1 + 1 = 2 and "21"
  // remains.
  text = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
  // from_chars takes a minus but no plus; a sign without digits fails below.
  const bool plus = text.front() == '+';
  if (plus) text.remove_prefix(1);
  // Once its plus is dropped, "+-5" would parse as -5, so that pair is refused here; a lone "+"
  // leaves empty text.
  if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use: "21a" gives 21 with end at the "a",
  // which only the end check refuses. A value such as 2147483648 sets error instead.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::shared_ptr<core::HttpCmdStrategy> HttpCmdWebRequestStrategyFactoryWithEngineFallback::Create(
    std::string tag, core::HttpCmdCallbacks callbacks, core::HttpResponseFactory newResponse) {
  if (IsEnabled()) {
    return NewEngineStrategy(std::move(tag), std::move(callbacks), std::move(newResponse));
  }
  return NewSystemStrategy(std::move(tag), std::move(callbacks), std::move(newResponse),
                           _serverSettings, _client);
}

void HttpCmdWebRequestStrategyFactoryWithEngineFallback::GetServices(core::Services& services) {
  Service::GetServices(services);
  // OnInitialize dereferences _errorService without a check, so this one has to be required.
  services.PullRequired(_errorService);
  services.PullRequired(_firebase);
  services.PullRequired(_serverSettings);
}

base::Task HttpCmdWebRequestStrategyFactoryWithEngineFallback::OnInitialize() {
  // A raise under way may still reach a factory being dropped: the handler holds it weakly.
  _onHandleSubscription = _errorService->OnHandle.SubscribeScoped(
      [weak = weak_from_this()](const core::ErrorSource&, const std::exception_ptr& e) {
        // The lock keeps the factory alive until OnHandle returns; if it is already gone, the
        // failure is ignored. The locked pointer has a base type, hence the cast.
        if (auto self = weak.lock()) {
          static_cast<HttpCmdWebRequestStrategyFactoryWithEngineFallback&>(*self).OnHandle(e);
        }
      });
  return Service::OnInitialize();
}

base::Task HttpCmdWebRequestStrategyFactoryWithEngineFallback::OnUninitialize() {
  _onHandleSubscription.Reset();
  return Service::OnUninitialize();
}

// The IsEnabled test is only an early exit; the exchange decides which caller goes on to send the
// event. The flag is set before the event is sent, so the switch of transport does not depend on
// the analytics service being there.
void HttpCmdWebRequestStrategyFactoryWithEngineFallback::OnHandle(const std::exception_ptr& e) {
  if (IsEnabled() || !IsSecureChannelFailure(e)) return;
  // Two failures reported at once on two threads send the event once.
  if (_fallbackEnabled.exchange(true)) return;
  // A raise under way may outlive the pulled fields.
  if (const auto firebase = _firebase.Get()) firebase->LogEvent("fallbackToEngineWebRequest", {});
}

std::shared_ptr<core::HttpCmdStrategy> HttpCmdEngineWebRequestStrategyFactory::Create(
    std::string tag, core::HttpCmdCallbacks callbacks, core::HttpResponseFactory newResponse) {
  return NewEngineStrategy(std::move(tag), std::move(callbacks), std::move(newResponse));
}

std::shared_ptr<core::HttpCmdStrategy> HttpCmdWebRequestStrategyFactory::Create(
    std::string tag, core::HttpCmdCallbacks callbacks, core::HttpResponseFactory newResponse) {
  return NewSystemStrategy(std::move(tag), std::move(callbacks), std::move(newResponse),
                           _serverSettings, _client);
}

void HttpCmdWebRequestStrategyFactory::GetServices(core::Services& services) {
  Service::GetServices(services);
  // Pulled without being required: when the service is absent, FirebaseLogsEnabled returns false
  // and strategies are still built.
  services.Pull(_serverSettings);
}

// The kind of failure is tested before the exchange, and the order matters: with the exchange
// first, an unrelated error would set the flag and use up the one restart.
bool SecureChannelFailureErrorHandler::Open(const core::ErrorSource&,
                                            const core::ErrorHandlePolicy&,
                                            const std::exception_ptr& e) {
  // Whoever clears the flag first restarts; failures racing on other threads are shown.
  if (!IsSecureChannelFailure(e) || _showError.exchange(true)) return false;
  _restartService->RequestRestart(RestartParameters::Default());
  return true;
}

void SecureChannelFailureErrorHandler::GetServices(core::Services& services) {
  ErrorHandler::GetServices(services);
  services.PullRequired(_restartService);
  services.PullRequired(_fallback);
}

base::Task SecureChannelFailureErrorHandler::OnInitialize() {
  auto task = ErrorHandler::OnInitialize();
  const auto fallback = _fallback.Get();
  // A copy is taken instead of asking the fallback in Open, because the same failure also reaches
  // the fallback factory's OnHandle. If that ran first, a live IsEnabled would already be true and
  // the restart would be skipped. With the process-wide flag, a handler initialized after the
  // switch starts with true, so a repeated failure cannot cause a loop of restarts.
  _showError.store(fallback && fallback->IsEnabled());
  return task;
}

bool IsSecureChannelFailure(const std::exception_ptr& e) noexcept {
  const auto* web = base::ExceptionAs<platform::http::WebException>(e);
  return web && web->Status() == platform::http::WebExceptionStatus::SecureChannelFailure;
}

bool UsesEngineWebRequestOnly(const plugins::IDeviceService* deviceService) {
  if (!deviceService) return false;
  const auto level = ParseInt32(deviceService->ApiLevel());
  // The level is tested before it is compared, since an empty optional compares less than any
  // number and "level < 21" would hold for unparsable text. "20" gives true, "21" false.
  return level && *level < 21;
}

void RegisterHttpCmdStrategyFactory(core::App& app, const plugins::IDeviceService* deviceService) {
  // The lambda is generic because app.Register must see the concrete factory type, which differs
  // between the two calls below.
  const auto registerAs = [&app](auto factory) {
    app.Register(std::move(factory))
        .template AsInterface<core::IHttpCmdStrategyFactory>()
        .template AsInterface<IHttpRequestsFallback>();
  };
  if (UsesEngineWebRequestOnly(deviceService)) {
    registerAs(std::make_shared<HttpCmdEngineWebRequestStrategyFactory>());
  } else {
    registerAs(std::make_shared<HttpCmdWebRequestStrategyFactoryWithEngineFallback>());
  }
}

}  // namespace game
