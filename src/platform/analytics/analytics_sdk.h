#pragma once

// The phone platform's mobile analytics SDK as the analytics wrapper reaches it: the user id, a
// user property, the session timeout, the current screen and events with a list of typed
// parameters. Called on the main thread only.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::analytics {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, std::int64_t> value;

  bool operator==(const AnalyticsParameter&) const = default;
};

class IAnalyticsSdk {
 public:
  virtual ~IAnalyticsSdk() = default;

  virtual void SetUserId(std::string_view id) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetSessionTimeoutDuration(std::chrono::seconds timeout) = 0;
  virtual void SetCurrentScreen(std::string_view screenName, std::string_view screenClass) = 0;
  virtual void LogEvent(std::string_view name,
                        const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace platform::analytics
