/*
 * Takes a failure through four steps: raise the event for listeners, decide whether the player
 * sees it, offer it to the handlers, and start the analytics for some kinds. The first handler
 * whose Open returns true ends the search, so the order of the list decides which one answers. The
 * failure statistics can lift a silent policy but have no say in which handler is picked.
 * Exceptions from listeners and handlers are logged here and do not reach the caller.
 */
#include "game/view_models/common/errors/logic_cmd_error_service.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/network/request_analytic_cmd.h"
#include "game/models/protocol/error_codes.h"
#include "game/view_models/common/errors/billing_error_handler.h"
#include "game/view_models/common/errors/bundle_error_handler.h"
#include "game/view_models/common/errors/connection_error_handler.h"
#include "game/view_models/common/errors/error_handler.h"
#include "game/view_models/common/errors/logic_error_handler.h"
#include "game/view_models/common/errors/server_error_handler.h"
#include "game/view_models/common/errors/specific_logic_error_handler.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LogicCmdErrorServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LogicCmdErrorService");
  return log;
}

// For a failure that is not a LogicException the cast gives null and the answer is false.
bool IsReloginCode(const std::exception_ptr& e) {
  const auto* logic = base::ExceptionAs<core::LogicException>(e);
  return logic && (logic->Code() ==
                       static_cast<int32_t>(ErrorCodes::Generic_InvalidStaticDataReloginRequired) ||
                   logic->Code() ==
                       static_cast<int32_t>(ErrorCodes::Generic_InvalidSettingsReloginRequired));
}

}  // namespace

LogicCmdErrorService::LogicCmdErrorService(RequestAnalytic requestAnalytic)
    : _requestAnalytic(std::move(requestAnalytic)),
      _unknownErrorHandler(std::make_shared<UnknownErrorHandler>()) {}

void LogicCmdErrorService::StartRequestAnalyticCmd(const core::ErrorSource& source, bool unknown,
                                                   const std::exception_ptr& e) {
  std::make_shared<RequestAnalyticCmd>(source, unknown, e)->Execute();
}

void LogicCmdErrorService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_classifier);
  services.PullRequired(_errorStatistics);
  services.PullRequired(_secureChannelFailureHandlerProvider);
}

base::Task LogicCmdErrorService::OnInitialize() {
  // The order is the priority. The specific logic handler stands before the general one, so a code
  // it takes never reaches the "ErrorCodes" records, even if one exists for it. The list is built
  // anew at each initialisation and needs the provider injected by then.
  _handlers = {_secureChannelFailureHandlerProvider->GetHandler(),
               std::make_shared<ConnectionErrorHandler>(),
               std::make_shared<ServerErrorHandler>(),
               std::make_shared<BundleErrorHandler>(),
               std::make_shared<BillingErrorHandler>(),
               std::make_shared<SpecificLogicErrorHandler>(),
               std::make_shared<LogicErrorHandler>()};
  for (const auto& handler : _handlers) handler->Initialize();
  _unknownErrorHandler->Initialize();
  return Service::OnInitialize();
}

base::Task LogicCmdErrorService::OnUninitialize() {
  for (const auto& handler : _handlers) handler->Uninitialize();
  _unknownErrorHandler->Uninitialize();
  return Service::OnUninitialize();
}

void LogicCmdErrorService::Handle(const core::ErrorSource& source, const std::exception_ptr& e,
                                  const core::ErrorHandlePolicy& policy) {
  // Raised before the check below, so listeners also hear of failures that are never shown.
  logging::CatchAndLog(
      LogicCmdErrorServiceLog(), [&] { OnHandle.Raise(source, e); }, "Error on OnHandle event");
  if (!IsShown(e, policy)) return;
  bool unknown = false;
  try {
    // A throw from one handler skips the handlers after it, the fallback and the analytics.
    if (!Offer(source, e, policy, unknown)) return;
  } catch (...) {
    // Nothing shows the failure: the line names it in full.
    const auto* logic = base::ExceptionAs<core::LogicException>(e);
    LogicCmdErrorServiceLog().ErrorFormat(
        std::current_exception(), "{0}: error handler failed for a failure of source {1}, {2}: {3}",
        source.Source(), core::ErrorSourceTypeName(source.Type()),
        logic ? "logic code " + std::to_string(logic->Code()) : "no logic code",
        base::ExceptionMessage(e));
    return;
  }
  // A connection failure or a 403 starts the analytics whichever handler took it; other failures
  // do so only through the fallback. A failure that is not shown has already returned above and
  // starts none.
  if (_classifier->IsConnectionError(e) || IsHttpStatus(e, 403) || unknown) {
    _requestAnalytic(source, unknown, e);
  }
}

bool LogicCmdErrorService::IsShown(const std::exception_ptr& e,
                                   const core::ErrorHandlePolicy& policy) const {
  // A silent policy gives way to a code that demands a new sign-in and to a run of failures: with
  // three counted in a row a silent failure is shown, with two it stays hidden.
  return policy.Type() != core::ErrorPolicyType::Silent || IsReloginCode(e) ||
         _errorStatistics->IsReloginRequired();
}

bool LogicCmdErrorService::Offer(const core::ErrorSource& source, const std::exception_ptr& e,
                                 const core::ErrorHandlePolicy& policy, bool& unknown) {
  for (const auto& handler : _handlers) {
    if (handler->Open(source, policy, e)) return true;
  }
  // Reached only after every handler in the list has returned false.
  unknown = _unknownErrorHandler->Open(source, policy, e);
  return unknown;
}

}  // namespace game
