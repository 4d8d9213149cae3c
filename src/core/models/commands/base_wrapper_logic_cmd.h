#pragma once

// A local command with the face of a server command: once-only callbacks, an error policy,
// Execute, and failures reported to the command error service. The subclass writes the body,
// Start, which announces its steps through the notifier in this order: starting, then ok or
// error, then finished. A body that completes asynchronously announces ok or error and finished
// from its completion, keeps itself alive until then (shared_from_this()) and reports late
// failures itself with HandleError.
//
// Commands are made with std::make_shared and configured on one thread before Execute, which
// runs the body on the calling thread. The callbacks reach the caller as the notifier decides.

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/app/services.h"
#include "core/models/commands/cmd_callbacks.h"
#include "core/models/commands/cmd_interfaces.h"
#include "core/models/commands/cmd_notifier.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "logging/log_manager.h"

namespace core {

// TCmd is the class the fluent setters return; it derives from BaseWrapperLogicCmd<TCmd>.
template <class TCmd>
class BaseWrapperLogicCmd : public ILogicCmd<>,
                            public std::enable_shared_from_this<TCmd>,
                            public CmdCallbacks<TCmd, BaseWrapperLogicCmd<TCmd>> {
  friend class CmdCallbacks<TCmd, BaseWrapperLogicCmd>;

 public:
  BaseWrapperLogicCmd(const BaseWrapperLogicCmd&) = delete;
  BaseWrapperLogicCmd& operator=(const BaseWrapperLogicCmd&) = delete;

  // The failure of the run; empty until one happens.
  const std::exception_ptr& Exception() const noexcept { return _exception; }

  TCmd& SetErrorPolicy(ErrorHandlePolicy policy) noexcept {
    _errorHandlePolicy = policy;
    return Self();
  }

  // Runs the body now. A failure of the body becomes the error and finished callbacks (delivered
  // only when the body had announced starting), a log entry and an error report; it never
  // escapes.
  void Execute() override {
    try {
      Start();
    } catch (...) {
      auto e = std::current_exception();
      // Set before the announcements, so that an error callback run inline sees it.
      _exception = e;
      _notifier.OnError();
      _notifier.OnFinished();
      HandleError(e);
    }
  }

  // A local command cannot be stopped.
  void Abort() override { throw base::NotSupportedException(); }

  std::string Tag() const override { return _tag; }

 protected:
  // Injects the classifier and the error service (both required: a missing one fails
  // construction), then creates the notifier.
  explicit BaseWrapperLogicCmd(std::string commandName)
      : _commandName(std::move(commandName)), _tag(_commandName) {}

  // The command's body.
  virtual void Start() = 0;

  // Records the failure, logs it (a rule violation as a warning, anything else as an error) and
  // reports it as the game's under the command's tag with the command's policy.
  virtual void HandleError(const std::exception_ptr& e) {
    _exception = e;
    auto level =
        _errorHandler->IsLogicError(e) ? logging::LoggingLevel::Warn : logging::LoggingLevel::Error;
    Log().Write(level, base::Format("{0}: error on Execute", _commandName), e, nullptr);
    _errorService->Handle(ErrorSource::Game(_tag), e, _errorHandlePolicy);
  }

  CmdNotifier<TCmd>& Notifier() noexcept { return _notifier; }
  // By convention the class name, such as "WizardTriggerCompletedCmd".
  const std::string& CommandName() const noexcept { return _commandName; }
  // A failure the body handles itself: kept as the run's failure, neither logged nor reported.
  void SetException(std::exception_ptr e) noexcept { _exception = std::move(e); }

  static logging::ILog& Log() {
    static logging::ILog& log = logging::LogManager::GetLogger<TCmd>();
    return log;
  }

 private:
  TCmd& Self() noexcept { return static_cast<TCmd&>(*this); }

  // Injected first, so that a missing service fails construction before anything else.
  Dep<IErrorClassifier> _errorHandler = PullRequired<IErrorClassifier>();
  Dep<ILogicCmdErrorService> _errorService = PullRequired<ILogicCmdErrorService>();
  const std::string _commandName;
  const std::string _tag;
  // An ok callback that throws fails the run for the caller with its failure.
  CmdNotifier<TCmd> _notifier{*this, [this](std::exception_ptr e) { _exception = std::move(e); }};

  std::exception_ptr _exception;
  ErrorHandlePolicy _errorHandlePolicy = ErrorHandlePolicy::Default;
};

}  // namespace core
