#pragma once

// The session recorder's service: screens and events of the recorded session. No implementation
// is registered in this client, so its callers treat it as optional. Any thread.

#include <string_view>

namespace core {

class IAppseeService {
 public:
  virtual ~IAppseeService() = default;

  virtual void LogScreen(std::string_view screenName) = 0;
  virtual void LogEvent(std::string_view eventName, std::string_view key,
                        std::string_view value) = 0;
};

}  // namespace core
