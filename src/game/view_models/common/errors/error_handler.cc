/*
 * Supplies what the concrete error handlers share: service access, popup texts and details, and
 * the actions behind the buttons. A handler's Open first recognises its exception, then calls
 * MakePopup, sets the buttons, attaches ClickActions, logs and opens. The services are pulled in
 * GetServices, so the other methods depend on it having run. Button actions run later, when the
 * player presses, and by then the handler may be gone.
 */
#include "game/view_models/common/errors/error_handler.h"

#include <optional>
#include <string_view>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/guards/guard.h"
#include "core/models/network/engine_web_exception.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/build_settings.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/protocol/error_codes.h"
#include "platform/http/http_message.h"
#include "platform/http/web_exception.h"

namespace game {

void ErrorHandler::GetServices(core::Services& services) {
  core::ErrorHandler::GetServices(services);
  services.PullRequired(Localization);
  // Optional until its service is registered: a handler that needs it fails when it opens, and
  // the error service logs that failure.
  services.Pull(SupportForms);
  services.PullRequired(Time);
  services.PullRequired(GuardService);
  services.PullRequired(DeviceService);
  services.PullRequired(ClientSettings);
  services.PullRequired(ServerSettings);
  services.PullRequired(RestartService);
  services.PullRequired(ErrorStatistics);
  services.PullRequired(_mainThreadEvents);
  services.Pull(_crashReport);
}

base::Task ErrorHandler::OnUninitialize() {
  // The derived class's hook runs before the core handler's own teardown.
  OnUnintialize();
  return core::ErrorHandler::OnUninitialize();
}

DialogButton ErrorHandler::GetButtons(DialogButton preferred) const {
  // Relogin replaces the preferred set rather than joining it: Relogin | Support (160) becomes
  // Relogin (32). A button that must remain has to be added to the result.
  return ErrorStatistics->IsReloginRequired() ? DialogButton::Relogin : preferred;
}

std::string ErrorHandler::GetExceptionMessage(const std::exception_ptr& e) {
  std::string text;
  if (const auto* logic = base::ExceptionAs<core::LogicException>(e)) {
    const auto code = static_cast<ErrorCodes>(logic->Code());
    const std::optional<std::string_view> name = ErrorCodeName(code);
    // A code without a known name is written as its number, so an unnamed 1234 gives
    // "LogicCode:1234 ".
    text =
        base::Format("LogicCode:{0} ", name ? std::string(*name) : std::to_string(logic->Code()));
  }
  // With no exception there is no chain to walk, and the text is returned as it stands.
  if (!e) return text;
  std::exception_ptr innermost = e;
  // Walks down the inner exceptions and stops at one that has none or is not a base::Exception,
  // such as a plain std::exception, whose message is then used.
  while (const auto* exception = base::ExceptionAs<base::Exception>(innermost)) {
    if (!exception->InnerException()) break;
    innermost = exception->InnerException();
  }
  return text + base::ExceptionMessage(innermost);
}

std::string ErrorHandler::GetUserInfo() {
  return Time->UtcNow().ToString("yyyy-MM-dd HH:mm:ss") +
         (Time->IsCorrected() ? " UTC (server)\n" : " UTC (client)\n") + GetUserServerInfo();
}

// Builds the line step by step and returns early at the first unknown part. With version code 120,
// client version 45, social id 9876, cluster 12 and segment 34 it gives "120v45 9876c12s34";
// without sign-in credentials and with locale "en" it ends in "c12:en".
std::string ErrorHandler::GetUserServerInfo() {
  auto build = ClientSettings->Get<core::BuildSettings>();
  std::string info =
      base::Format("{0}v{1}", DeviceService->VersionCode(), build ? build->ClientVersion : 0);
  auto credentials = ServerSettings->Get<AuthServerCredentials>();
  if (!credentials) return info;
  info += base::Format(" {0}", credentials->UserSocialId);
  // The guard must live until the function ends, because auth is a reference into the guarded
  // model and is read again for the cluster's locale.
  core::Guard<ILoginModelReadonly> guard = GuardService->ReadOrUseCurrent();
  const AuthWrapperReadonly& auth = guard.Model()->Login().Auth();
  const std::optional<int32_t> clusterId = auth.GetCurrentClusterId();
  if (!clusterId) return info;
  info += base::Format("c{0:00}", *clusterId);
  if (auto signIn = ServerSettings->Get<SignInCredentials>()) {
    info += base::Format("s{0:00}", signIn->SegmentId);
  } else {
    auto cluster = auth.GetCluster(*clusterId);
    info += base::Format(":{0}", cluster && cluster->Locale ? *cluster->Locale : std::string());
  }
  return info;
}

void ErrorHandler::Relogin() { RestartService->RequestRestart(RestartParameters::Default()); }

void ErrorHandler::OpenSupport(bool restartRequired, bool withSupportAuthorization) {
  SupportForms->Open(restartRequired, withSupportAuthorization);
}

void ErrorHandler::Report(const std::exception_ptr& e) {
  // The action captures the crash reporter and the exception, not the handler, so it can still run
  // from the queue after the handler is destroyed.
  _mainThreadEvents->DispatchOrEnqueue("ErrorHandler.SendLogToCrashlytics",
                                       [crashReport = _crashReport.Get(), e] {
                                         // The crash reporter is pulled as optional, so without
                                         // one the report is silently dropped.
                                         if (crashReport) crashReport->LogException(e);
                                       });
}

ErrorPopupNavigation::ClickHandler ErrorHandler::ClickActions(const std::exception_ptr& e,
                                                              bool restartRequired,
                                                              bool withSupportAuthorization) {
  // The handler must already be owned by a shared_ptr, or shared_from_this throws
  // std::bad_weak_ptr.
  std::weak_ptr<ErrorHandler> weak = std::static_pointer_cast<ErrorHandler>(shared_from_this());
  return [weak, e, restartRequired, withSupportAuthorization](ErrorPopupNavigation&,
                                                              DialogButton button) {
    // The lock keeps the handler alive for the length of the action; if it is already gone, the
    // press does nothing.
    auto self = weak.lock();
    if (!self) return;
    if (button == DialogButton::Relogin) self->Relogin();
    if (button == DialogButton::Support)
      self->OpenSupport(restartRequired, withSupportAuthorization);
    if (button == DialogButton::Report) self->Report(e);
  };
}

// Leaves the popup unopened, with no buttons and no click handler; the caller sets these before
// Open.
std::shared_ptr<ErrorPopupNavigation> ErrorHandler::MakePopup(const core::ErrorSource& source,
                                                              const std::string& title,
                                                              const std::string& description,
                                                              const std::exception_ptr& e) {
  auto popup = std::make_shared<ErrorPopupNavigation>();
  popup->Title = title;
  popup->Description = description;
  popup->ErrorInfo = GetExceptionMessage(e);
  popup->ErrorSource = source.Source();
  popup->UserInfo = GetUserInfo();
  return popup;
}

std::string SourceKey(std::string_view kind, const core::ErrorSource& source,
                      std::string_view part) {
  // Sources other than Auth and AutoRefresh keep this name. Kind "connection" with an Auth source
  // and part "title" gives "l10n:internal/error/connection/auth#title".
  std::string_view name = "game";
  if (source.Type() == core::ErrorSourceType::Auth) name = "auth";
  if (source.Type() == core::ErrorSourceType::AutoRefresh) name = "autorefresh";
  return base::Format("l10n:internal/error/{0}/{1}#{2}", kind, name, part);
}

bool IsHttpStatus(const std::exception_ptr& e, int32_t status) {
  if (const auto* web = base::ExceptionAs<platform::http::WebException>(e)) {
    // A web failure without a response, such as one that never reached the server, matches no
    // status.
    return web->Response() && web->Response()->statusCode == status;
  }
  const auto* engine = base::ExceptionAs<core::EngineWebException>(e);
  return engine && engine->IsHttpError();
}

}  // namespace game
