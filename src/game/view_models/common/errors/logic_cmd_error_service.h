#pragma once

// The one entry point of every failure that may reach the player: Handle tells the listeners,
// decides whether the failure is shown, and offers it to the ordered chain of handlers (the
// secure-channel handler, connection, server, bundle, logic), then to the fallback, which takes
// anything. Connection failures, HTTP 403 and failures only the fallback took start the request
// analytics command.
//
// Ownership: the service owns its handlers: the fallback from construction, the chain from
// initialisation; it initialises them in order after its own injection and uninitialises them
// in the same order.
// Threads: Handle runs on any thread, between initialisation and uninitialisation; the chain is
// written only then. What the handlers show reaches the main thread by itself.

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "base/task.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_handler.h"
#include "core/models/commands/error_source.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/models/network/strategy_factories.h"
#include "game/view_models/common/errors/unknown_error_handler.h"

namespace game {

class LogicCmdErrorService final : public core::Service, public core::ILogicCmdErrorService {
 public:
  // Starts the request analytics of a failure; `unknown`: the fallback took it.
  using RequestAnalytic = std::function<void(const core::ErrorSource& source, bool unknown,
                                             const std::exception_ptr& e)>;

  // By default the analytics run a RequestAnalyticCmd, not awaited.
  explicit LogicCmdErrorService(RequestAnalytic requestAnalytic = StartRequestAnalyticCmd);

  // A failing listener is logged "Error on OnHandle event"; a failing handler is logged with the
  // source's tag and ends the handling, so the failed command's callbacks still run.
  void Handle(const core::ErrorSource& source, const std::exception_ptr& e,
              const core::ErrorHandlePolicy& policy) override;

  static void StartRequestAnalyticCmd(const core::ErrorSource& source, bool unknown,
                                      const std::exception_ptr& e);

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  bool IsShown(const std::exception_ptr& e, const core::ErrorHandlePolicy& policy) const;
  // Whether a handler took it; the fallback's answer in `unknown`.
  bool Offer(const core::ErrorSource& source, const std::exception_ptr& e,
             const core::ErrorHandlePolicy& policy, bool& unknown);

  const RequestAnalytic _requestAnalytic;
  const std::shared_ptr<UnknownErrorHandler> _unknownErrorHandler;
  std::vector<std::shared_ptr<core::ErrorHandler>> _handlers;  // in order, set at initialisation
  core::Dep<core::IErrorClassifier> _classifier;
  core::Dep<core::ILogicCmdErrorStatistics> _errorStatistics;
  core::Dep<ISecureChannelFailureErrorHandleProvider> _secureChannelFailureHandlerProvider;
};

}  // namespace game
