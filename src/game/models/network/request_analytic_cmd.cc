#include "game/models/network/request_analytic_cmd.h"

#include <algorithm>
#include <utility>

#include "core/models/network/exception_text.h"
#include "core/models/network/http_web_request_extensions.h"

namespace game {

using core::HttpWebRequestExtensions;

namespace {

std::string Bool(bool value) { return value ? "True" : "False"; }

std::string JoinAnalyticValues(const std::vector<std::string>& values) {
  std::string joined;
  for (const auto& value : values) {
    if (!joined.empty()) joined += ",";
    joined += value;
  }
  return joined;
}

}  // namespace

RequestAnalyticCmd::CheckCmd::CheckCmd(const std::string& url)
    : _url(url), _cmd(std::make_shared<core::HttpGetCmd>(url, kTimeout)) {}

RequestAnalyticCmd::RequestAnalyticCmd(const core::ErrorSource& source, bool unknown,
                                       const std::exception_ptr& checkCause)
    : WrapperLogicCmd("RequestAnalyticCmd") {
  Put("Command", source.Source());
  Put("ErrorSource", core::ErrorSourceTypeName(source.Type()));
  Put("Fallback", Bool(_fallback->IsEnabled()));
  Put("Unknown", Bool(unknown));
  if (checkCause) PutExceptionData("Cause", checkCause);
}

void RequestAnalyticCmd::PutExceptionData(std::string_view prefix, const std::exception_ptr& e) {
  const std::string p(prefix);
  Put(p + "_ExcType", core::ExceptionTypeName(e, false));
  Put(p + "_ExcMsg", base::ExceptionMessage(e));
  Put(p + "_Connection", Bool(_errorClassifier->IsConnectionError(e)));
  Put(p + "_NetworkUnreachable", Bool(_errorClassifier->IsNetworkUnreachableError(e)));
  if (auto ips = HttpWebRequestExtensions::TryReadUsedIPs(e))
    Put(p + "_Used_IPs", JoinAnalyticValues(*ips));
  if (auto ips = HttpWebRequestExtensions::TryReadUsingIPs(e))
    Put(p + "_Using_IPs", JoinAnalyticValues(*ips));
  if (auto ips = HttpWebRequestExtensions::TryReadAllIPs(e))
    Put(p + "_All_IPs", JoinAnalyticValues(*ips));
  if (auto retry = HttpWebRequestExtensions::TryReadRetryNumber(e)) {
    Put(p + "_RetryNumber", std::to_string(*retry));
  }
  if (auto elapsed = HttpWebRequestExtensions::TryReadElapsedMilliseconds(e)) {
    Put(p + "_ElapsedMilliseconds", std::to_string(*elapsed));
  }
}

void RequestAnalyticCmd::Start() {
  Notifier().OnStarting();
  auto self = std::static_pointer_cast<RequestAnalyticCmd>(shared_from_this());
  const std::string resultKey = std::string(kCheckName) + "_Result";
  const std::string url = CheckUrl();
  if (url.empty()) {
    Put(resultKey, std::string(kCheckSkipped));
    core::IFirebaseService::Parameters payload;
    {
      std::lock_guard lock(_syncObject);
      payload = _payload;
    }
    Complete(payload);
    return;
  }
  auto check = std::make_shared<CheckCmd>(url);
  std::weak_ptr<CheckCmd> weakCheck = check;
  check->Cmd()
      .IfOk([self, resultKey](core::HttpGetCmd&) { self->Put(resultKey, "Ok"); })
      .IfError([self, resultKey](core::HttpGetCmd& cmd) {
        self->Put(resultKey, "Error");
        self->PutExceptionData(kCheckName, cmd.Exception());
      })
      .IfFinished([self, weakCheck](core::HttpGetCmd&) {
        if (auto check = weakCheck.lock()) self->OnFinished(check);
      });
  std::vector<std::shared_ptr<CheckCmd>> checks;
  {
    std::lock_guard lock(_syncObject);
    _runningChecks.push_back(check);
    checks = _runningChecks;
  }
  // Outside the lock: a check that fails at once finishes inside Execute.
  for (const auto& running : checks) running->Execute();
}

void RequestAnalyticCmd::Put(std::string key, std::string value) {
  std::lock_guard lock(_syncObject);
  _payload.emplace_back(std::move(key), std::move(value));
}

void RequestAnalyticCmd::OnFinished(const std::shared_ptr<CheckCmd>& check) {
  core::IFirebaseService::Parameters payload;
  {
    std::lock_guard lock(_syncObject);
    auto found = std::find(_runningChecks.begin(), _runningChecks.end(), check);
    if (found == _runningChecks.end()) return;
    _runningChecks.erase(found);
    if (!_runningChecks.empty()) return;
    payload = _payload;
  }
  Complete(payload);
}

void RequestAnalyticCmd::Complete(const core::IFirebaseService::Parameters& payload) {
  try {
    _firebase->LogEvent(kEventName, payload);
  } catch (...) {
    // The command reports no error of its own.
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

std::string RequestAnalyticCmd::CheckUrl() const {
  auto settings = _clientSettings->Get<ConnectivityCheckSettings>();
  return settings ? settings->Url : std::string();
}

}  // namespace game
