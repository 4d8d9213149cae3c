#pragma once

// A logic command: one request to a server seen from the model. It builds its input when the
// request starts, applies the output when the reply arrives, reports failures to the command
// error service and tells its caller what happened through once-only callbacks. It knows no
// HTTP: its subclass makes the network command that runs each request and drives it through
// Starting, Ok, Error and Finished.
//
// Commands are made with std::make_shared. Until Execute the creator owns the command; after it
// the network command (and the transport behind it) holds it until the run ends, while the
// command only refers to its current network command.
//
// The command is configured on one thread before Execute. Starting runs on the executing thread,
// the other steps on the transport's; the callbacks reach the caller as the notifier decides.

#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/commands/cmd_callbacks.h"
#include "core/models/commands/cmd_error_log.h"
#include "core/models/commands/cmd_input_output.h"
#include "core/models/commands/cmd_interfaces.h"
#include "core/models/commands/cmd_notifier.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/commands/network_cmd.h"
#include "logging/log_manager.h"

namespace core {

namespace detail {

// What a logic command keeps of its requests whatever its input and output: the settings every
// request takes, the network command of the current one, and the error reporting. Compiled once,
// in logic_cmd.cc.
class LogicCmdRequests {
 public:
  LogicCmdRequests(const LogicCmdRequests&) = delete;
  LogicCmdRequests& operator=(const LogicCmdRequests&) = delete;

 protected:
  static constexpr int32_t DefaultTimeout = 30000;  // milliseconds

  // Pulls the error service (required: a missing one fails construction) and the statistics.
  LogicCmdRequests();
  ~LogicCmdRequests();

  // The statistics' count of a good reply or of a failure, when there are statistics.
  void CountOk();
  void CountError(const std::exception_ptr& e);
  // Reports a failure to the error service with the command's policy.
  void ReportError(const ErrorSource& source, const std::exception_ptr& e);

  // Makes `networkCmd` the current request and starts it with the request settings.
  void StartRequest(const std::shared_ptr<INetworkCmd>& networkCmd);
  // Asks the current network command to stop; nothing when there is none.
  void AbortRequest();
  // Forgets `caller` unless a newer request has replaced it.
  void ReleaseNetworkCmd(const INetworkCmd& caller);
  // Steps from a network command that is no longer the current one are ignored.
  bool IsCurrent(const INetworkCmd& caller) const;

  const std::string& Url() const noexcept { return _url; }
  const std::string& HttpMethod() const noexcept { return _httpMethod; }

  void AssignErrorPolicy(ErrorHandlePolicy policy) noexcept { _errorHandlePolicy = policy; }
  void AssignTimeout(int32_t ms) noexcept { _timeout = ms; }
  void AssignFailover(bool enabled) noexcept { _failoverEnabled = enabled; }
  void AssignResponseCharSet(std::optional<std::string> value) {
    _forceResponseCharSet = std::move(value);
  }
  // An empty url is an ArgumentNullException "url".
  void AssignUrl(std::string url);
  void AssignHttpMethod(std::string httpMethod) { _httpMethod = std::move(httpMethod); }

 private:
  std::shared_ptr<INetworkCmd> CurrentNetworkCmd() const;

  Dep<ILogicCmdErrorService> _errorService;
  Dep<ILogicCmdErrorStatistics> _errorStatistics;

  int32_t _timeout = DefaultTimeout;
  bool _failoverEnabled = false;
  std::optional<std::string> _forceResponseCharSet;
  ErrorHandlePolicy _errorHandlePolicy = ErrorHandlePolicy::Default;
  std::string _url;
  std::string _httpMethod = "POST";

  // Abort may come from any thread while the transport's thread replaces the network command.
  mutable std::mutex _networkCmdLock;
  std::weak_ptr<INetworkCmd> _networkCmd;
};

}  // namespace detail

// TCmd is the concrete command class itself, so that the fluent setters return it.
template <class TCmdInput, class TCmdOutput, class TCmd>
requires std::derived_from<TCmdInput, CmdInput<>> && std::derived_from<TCmdOutput, CmdOutput<>>
class LogicCmd : public ILogicCmd<TCmdInput, TCmdOutput>,
                 public std::enable_shared_from_this<TCmd>,
                 public CmdCallbacks<TCmd, LogicCmd<TCmdInput, TCmdOutput, TCmd>>,
                 protected detail::LogicCmdRequests {
  friend class CmdCallbacks<TCmd, LogicCmd>;

 public:
  // The subclass's answer to a good reply.
  enum class OkStatus : int32_t {
    Default = 0,         // done: report success
    ReExecute = 1,       // send the request again, with a new network command
    ManuallyManage = 2,  // the subclass ends the run itself later
  };

  static constexpr int32_t DefaultTimeout = LogicCmdRequests::DefaultTimeout;  // milliseconds

  LogicCmd(const LogicCmd&) = delete;
  LogicCmd& operator=(const LogicCmd&) = delete;

  // The input built for the current request, the output of the last good reply, the failure of
  // the run; each empty until set.
  const std::shared_ptr<TCmdInput>& Input() const noexcept { return _input; }
  const std::shared_ptr<TCmdOutput>& Output() const noexcept { return _output; }
  const std::exception_ptr& Exception() const noexcept { return _exception; }

  TCmd& SetErrorPolicy(ErrorHandlePolicy policy) noexcept {
    AssignErrorPolicy(policy);
    return Self();
  }
  TCmd& SwitchNotifierToMainThread() noexcept {
    _notifier.SwitchToMainThread();
    return Self();
  }

  // The transport's steps.

  std::shared_ptr<TCmdInput> Starting(INetworkCmd& /*caller*/) override {
    std::shared_ptr<TCmdInput> input;
    std::exception_ptr failure;
    try {
      input = OnStarting();
      _input = input;
    } catch (...) {
      failure = std::current_exception();
    }
    // Delivered even when building the input failed.
    if (!_started) {
      _started = true;
      _notifier.OnStarting();
    }
    if (failure) std::rethrow_exception(failure);
    return input;
  }

  void Ok(INetworkCmd& caller, std::shared_ptr<TCmdOutput> output) override {
    try {
      CountOk();
      _output = output;
      switch (OnOk(_output)) {
        case OkStatus::Default:
          Ok();
          break;
        case OkStatus::ReExecute:
          Execute();
          break;
        case OkStatus::ManuallyManage:
          // The transport's Error and Finished for this request are ignored from now on. A run
          // the subclass already started again (from another thread, say) keeps its request.
          ReleaseNetworkCmd(caller);
          break;
      }
    } catch (...) {
      // Applying the reply failed: the run fails instead, and still ends with Finished.
      auto e = std::current_exception();
      _exception = e;
      try {
        OnError(e);
      } catch (...) {
        detail::LogCmdError(Log(), "{0}: Error() error", *this, std::current_exception());
      }
      Error();
      detail::LogCmdError(Log(), "{0}: Ok() error", *this, e);
    }
  }

  void Error(INetworkCmd& caller, std::exception_ptr e) override {
    if (!IsCurrent(caller)) return;
    try {
      CountError(e);
      _exception = e;
      OnError(e);
    } catch (...) {
      detail::LogCmdError(Log(), "{0}: Error() error", *this, std::current_exception());
    }
    Error();
  }

  void Finished(INetworkCmd& caller) override {
    if (!IsCurrent(caller)) return;
    try {
      OnFinished();
    } catch (...) {
      detail::LogCmdError(Log(), "{0}: Finish() error", *this, std::current_exception());
    }
    Finish();
  }

  // Starts a request with a new network command. The command keeps itself alive for the call.
  void Execute() override {
    auto self = this->shared_from_this();
    StartRequest(CreateNetworkCmd());
  }

  // Asks the current network command to stop; does nothing when there is none (before the first
  // Execute, or after OkStatus::ManuallyManage).
  void Abort() override { AbortRequest(); }

  std::string Tag() const override { return GetTag(); }

 protected:
  // Injects the services (the error service is required) and creates the notifier.
  LogicCmd() = default;

  // The network command for one request; the subclass asks the network command factory.
  virtual std::shared_ptr<INetworkCmd> CreateNetworkCmd() = 0;
  virtual std::string GetTag() const = 0;
  // The input of a request, built from the model.
  virtual std::shared_ptr<TCmdInput> OnStarting() = 0;
  // Applies a good reply.
  virtual OkStatus OnOk(const std::shared_ptr<TCmdOutput>& output) = 0;
  // By default reports the failure as the game's, under the command's tag.
  virtual void OnError(const std::exception_ptr& e) { HandleError(ErrorSource::Game(GetTag()), e); }
  virtual void OnFinished() {}

  // Announcements to the notifier; a subclass that answered ManuallyManage ends its run with
  // them.
  void Ok() noexcept { _notifier.OnOk(); }
  void Error() noexcept { _notifier.OnError(); }
  void Finish() noexcept { _notifier.OnFinished(); }

  // Reports a failure to the error service with the command's policy.
  void HandleError(const ErrorSource& source, const std::exception_ptr& e) {
    ReportError(source, e);
  }

  void SetException(std::exception_ptr e) noexcept { _exception = std::move(e); }

  CmdNotifier<TCmd>& Notifier() noexcept { return _notifier; }
  using LogicCmdRequests::HttpMethod;
  using LogicCmdRequests::Url;

  TCmd& SetTimeout(int32_t ms) noexcept {
    AssignTimeout(ms);
    return Self();
  }
  TCmd& SetFailover(bool enabled) noexcept {
    AssignFailover(enabled);
    return Self();
  }
  TCmd& SetResponseCharSet(std::optional<std::string> value) {
    AssignResponseCharSet(std::move(value));
    return Self();
  }
  // An empty url is an ArgumentNullException "url".
  TCmd& SetUrl(std::string url) {
    AssignUrl(std::move(url));
    return Self();
  }
  TCmd& SetHttpMethod(std::string httpMethod) {
    AssignHttpMethod(std::move(httpMethod));
    return Self();
  }

  // The setters' work without their result, for the constructors of the bases between this
  // class and TCmd: while those run TCmd does not exist yet, so the command must not be viewed
  // as one.
  using LogicCmdRequests::AssignFailover;
  using LogicCmdRequests::AssignUrl;

  // The command as TCmd, for the fluent setters; only once TCmd's own construction has begun.
  TCmd& Self() noexcept { return static_cast<TCmd&>(*this); }

  static logging::ILog& Log() {
    static logging::ILog& log = logging::LogManager::GetLogger<LogicCmd>();
    return log;
  }

 private:
  // An ok callback that throws fails the run for the caller with its failure.
  CmdNotifier<TCmd> _notifier{*this, [this](std::exception_ptr e) { _exception = std::move(e); }};

  std::shared_ptr<TCmdInput> _input;
  std::shared_ptr<TCmdOutput> _output;
  std::exception_ptr _exception;
  bool _started = false;
};

}  // namespace core
