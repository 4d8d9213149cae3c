#pragma once

// The analytics plugin's service: failed requests by command tag, named events with text
// parameters, and screen views. Any thread; never throws to its callers.

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

class IFirebaseService {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~IFirebaseService() = default;

  virtual void TrackHttpError(std::string_view tag, const std::exception_ptr& e) = 0;
  virtual void LogEvent(std::string_view name, const Parameters& parameters) = 0;
  // A screen view by name; "" when the screen was left. The report itself is made on the main
  // thread.
  virtual void LogScreen(std::string_view screenName) = 0;
  // The signed-in account ("um" and its id) for later events; handed to the SDK on the main
  // thread.
  virtual void SetUserId(std::string_view id) = 0;
};

}  // namespace core
