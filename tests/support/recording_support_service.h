#pragma once

// An ISupportService that records its calls in order ("PrepareSupport", "SetToken token locale",
// with "none" for a missing locale). Thread-safe.

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/support/support_service.h"

namespace game::test {

class RecordingSupportService final : public ISupportService {
 public:
  void PrepareSupport() override { Record("PrepareSupport"); }
  void SetToken(const std::string& token, const std::optional<std::string>& locale) override {
    Record("SetToken " + token + " " + locale.value_or("none"));
  }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }

 private:
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }

  mutable std::mutex _mutex;
  std::vector<std::string> _calls;
};

}  // namespace game::test
