#pragma once

// Text resources from a table the test fills; names compared without regard to ASCII case, as
// the resource configuration does. Records every name asked for, in order.

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/text_resources/text_resources_service.h"

namespace plugins::test {

class RecordingTextResourcesService : public ITextResourcesService {
 public:
  // Adds or replaces a resource.
  void Set(std::string name, std::string text) {
    std::lock_guard lock(_mutex);
    for (auto& [listed, value] : _resources) {
      if (EqualIgnoringCase(listed, name)) {
        value = std::move(text);
        return;
      }
    }
    _resources.emplace_back(std::move(name), std::move(text));
  }

  std::optional<std::string> TryLoad(std::string_view name) const override {
    std::lock_guard lock(_mutex);
    _requested.emplace_back(name);
    for (const auto& [listed, value] : _resources) {
      if (EqualIgnoringCase(listed, name)) return value;
    }
    return std::nullopt;
  }

  std::vector<std::string> Requested() const {
    std::lock_guard lock(_mutex);
    return _requested;
  }

 private:
  static bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) ==
             std::tolower(static_cast<unsigned char>(y));
    });
  }

  mutable std::mutex _mutex;  // guards _resources and _requested
  std::vector<std::pair<std::string, std::string>> _resources;
  mutable std::vector<std::string> _requested;
};

}  // namespace plugins::test
