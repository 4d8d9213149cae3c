#pragma once

// The network command of one logic command run: asks the logic command for its input when the
// request starts, turns it into the request, and reports the outcome back through Starting, Ok,
// Error and Finished. A coordinated command registers with the network command coordinator and,
// while the coordinator aborts, delivers nothing after Starting (but still unregisters).
//
// The network command holds its logic command until the run ends; the steps run one after
// another on the strategy's threads.

#include <exception>
#include <memory>
#include <utility>

#include "base/format.h"
#include "core/app/services.h"
#include "core/models/commands/cmd_interfaces.h"
#include "core/models/network/http_cmd.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "logging/log_manager.h"

namespace core {

template <class TCmdInput, class TCmdOutput, class TRequest, class TResponse>
class ObjectCmd
    : public HttpCmd<TRequest, TResponse>,
      public std::enable_shared_from_this<ObjectCmd<TCmdInput, TCmdOutput, TRequest, TResponse>> {
 public:
  using LogicCmdType = ILogicCmd<TCmdInput, TCmdOutput>;

  // Not started, and no step delivered, when the coordinator refuses the command.
  void Execute() override {
    if (_useCoordinator && !_coordinator->TryAddCommand(this->shared_from_this())) {
      Log().Warn(base::Format("Command not executed. [Command: {0}]", this->Tag()));
      return;
    }
    HttpCmd<TRequest, TResponse>::Execute();
  }

 protected:
  // The coordinator is required even when the command does not use it.
  ObjectCmd(bool useCoordinator, std::shared_ptr<LogicCmdType> cmd)
      : HttpCmd<TRequest, TResponse>(cmd->Tag()),
        _cmd(std::move(cmd)),
        _useCoordinator(useCoordinator) {}

  // Creates the request of the input and sets it as the command's Request.
  virtual void CreateRequest(const std::shared_ptr<TCmdInput>& /*input*/) {}
  // The logic command's output from the current Response.
  virtual std::shared_ptr<TCmdOutput> CreateOutput() = 0;

  std::shared_ptr<void> KeepAlive() override { return this->shared_from_this(); }

  CmdStartingStatus OnHttpStarting() override {
    auto status = HttpCmd<TRequest, TResponse>::OnHttpStarting();
    auto input = _cmd->Starting(*this);
    CreateRequest(input);
    return input && input->IsOutputCached ? CmdStartingStatus::Cached : status;
  }

  void OnHttpOk() override {
    if (Dropped()) return;
    _cmd->Ok(*this, CreateOutput());
  }

  void OnHttpError(const std::exception_ptr& e) override {
    if (Dropped()) return;
    HttpCmd<TRequest, TResponse>::OnHttpError(e);
    _cmd->Error(*this, e);
  }

  void OnHttpFinished() override {
    auto cmd = std::move(_cmd);
    if (!Dropped()) cmd->Finished(*this);
    if (_useCoordinator) _coordinator->RemoveCommand(*this);
  }

 private:
  static logging::ILog& Log() {
    static logging::ILog& log = logging::LogManager::GetLogger("ObjectCmd");
    return log;
  }

  // While the coordinator aborts, a coordinated command's results are dropped.
  bool Dropped() const { return _useCoordinator && _coordinator->IsAborting(); }

  Dep<NetworkCmdCoordinator> _coordinator = PullRequired<NetworkCmdCoordinator>();
  std::shared_ptr<LogicCmdType> _cmd;
  const bool _useCoordinator;
};

}  // namespace core
