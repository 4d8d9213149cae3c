/*
 * Keeps the run of failed replies that the error service consults before it obeys a silent policy.
 * A good reply sets the count back to zero; a counted failure raises it and then notifies the
 * bad-connection service.
 */
#include "game/view_models/common/errors/logic_cmd_error_statistics.h"

#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {
logging::ILog& LogicCmdErrorStatisticsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LogicCmdErrorStatistics");
  return log;
}
}  // namespace

void LogicCmdErrorStatistics::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_errorClassifier);
  services.PullRequired(_badConnection);
}

void LogicCmdErrorStatistics::OnOk() {
  logging::CatchAndLog(
      LogicCmdErrorStatisticsLog(), [this] { _errorsIsRow.store(0); }, "Statistics: error on Ok()");
}

void LogicCmdErrorStatistics::OnError(const std::exception_ptr& e) {
  logging::CatchAndLog(
      LogicCmdErrorStatisticsLog(),
      [this, &e] {
        // Returns before both steps below: failure, rule violation, failure gives a count of 2,
        // still one short of a required relogin.
        if (_errorClassifier->IsLogicError(e)) return;
        _errorsIsRow.fetch_add(1);
        _badConnection->OnError();
      },
      "Statistics: error on Error()");
}

}  // namespace game
