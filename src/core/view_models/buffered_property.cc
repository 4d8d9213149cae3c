/*
 * The one non-template helper of buffered properties; its logger is fetched once, on the first
 * true value.
 */
#include "core/view_models/buffered_property.h"

#include "logging/log_manager.h"

namespace core {

bool BufferedRefExtensions::LogIfTrue(bool value, std::string_view message) {
  if (value) {
    static logging::ILog& log = logging::LogManager::GetLogger("BufferedRefExtensions");
    log.Warn(message);
  }
  return value;
}

}  // namespace core
