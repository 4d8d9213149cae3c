#pragma once

// A support-form service that records each opening (restart flag, authorisation flag), in
// order, from any thread.

#include <mutex>
#include <vector>

#include "game/view_models/common/errors/support_form_service.h"

namespace game::test {

class RecordingSupportForms : public ISupportFormService {
 public:
  struct Opening {
    bool restartRequired = false;
    bool withSupportAuthorization = false;
    friend bool operator==(const Opening&, const Opening&) = default;
  };

  void Open(bool restartRequired, bool withSupportAuthorization) override {
    std::lock_guard lock(_mutex);
    _openings.push_back({restartRequired, withSupportAuthorization});
  }

  std::vector<Opening> Openings() const {
    std::lock_guard lock(_mutex);
    return _openings;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<Opening> _openings;
};

}  // namespace game::test
