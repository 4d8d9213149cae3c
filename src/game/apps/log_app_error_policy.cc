/*
 * Writes each failure to the log and returns normally, which is what lets the caller carry on.
 */
#include "game/apps/log_app_error_policy.h"

#include <string>
#include <typeinfo>

#include "base/type_name.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LogAppErrorPolicyLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LogAppErrorPolicy");
  return log;
}

}  // namespace

void LogAppErrorPolicy::Handle(const std::exception_ptr& e) {
  LogAppErrorPolicyLog().Error("App error", e);
}

void LogAppErrorPolicy::Handle(const std::shared_ptr<core::IService>& service,
                               const std::exception_ptr& e) {
  std::string name = "<unknown>";
  if (service) {
    // Applied to a reference to a polymorphic object, typeid gives the concrete service's type
    // rather than IService. The null check has to come first.
    const core::IService& object = *service;
    name = base::TypeName(typeid(object), true);
  }
  LogAppErrorPolicyLog().Error("App error in service " + name, e);
}

}  // namespace game
