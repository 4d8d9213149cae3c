#pragma once

// The analytics plugin's service, as the transport uses it: failed requests by command tag, and
// named events with text parameters. Any thread; never throws to its callers.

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
};

}  // namespace core
