#include "core/models/commands/logic_cmd.h"

namespace core::detail {

LogicCmdRequests::LogicCmdRequests()
    : _errorService(PullRequired<ILogicCmdErrorService>()),
      _errorStatistics(Pull<ILogicCmdErrorStatistics>()) {}

LogicCmdRequests::~LogicCmdRequests() = default;

void LogicCmdRequests::CountOk() {
  if (auto statistics = _errorStatistics.Get()) statistics->OnOk();
}

void LogicCmdRequests::CountError(const std::exception_ptr& e) {
  if (auto statistics = _errorStatistics.Get()) statistics->OnError(e);
}

void LogicCmdRequests::ReportError(const ErrorSource& source, const std::exception_ptr& e) {
  _errorService->Handle(source, e, _errorHandlePolicy);
}

void LogicCmdRequests::StartRequest(const std::shared_ptr<INetworkCmd>& networkCmd) {
  {
    std::lock_guard lock(_networkCmdLock);
    _networkCmd = networkCmd;
  }
  // In this order: an enabled failover policy replaces the timeout with its own per attempt.
  networkCmd->SetTimeout(_timeout);
  networkCmd->SetFailover(_failoverEnabled);
  networkCmd->SetResponseCharSet(_forceResponseCharSet);
  networkCmd->Execute();
}

void LogicCmdRequests::AbortRequest() {
  if (auto networkCmd = CurrentNetworkCmd()) networkCmd->Abort();
}

void LogicCmdRequests::ReleaseNetworkCmd(const INetworkCmd& caller) {
  std::lock_guard lock(_networkCmdLock);
  if (_networkCmd.lock().get() == &caller) _networkCmd.reset();
}

bool LogicCmdRequests::IsCurrent(const INetworkCmd& caller) const {
  return CurrentNetworkCmd().get() == &caller;
}

void LogicCmdRequests::AssignUrl(std::string url) {
  if (url.empty()) throw base::ArgumentNullException("url");
  _url = std::move(url);
}

std::shared_ptr<INetworkCmd> LogicCmdRequests::CurrentNetworkCmd() const {
  std::lock_guard lock(_networkCmdLock);
  return _networkCmd.lock();
}

}  // namespace core::detail
