#pragma once

// An IAiService that notes each pause and resume ("Ai:Pause", "Ai:Resume") in a call log it may
// share with other recording services, so a test sees their order.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/view_models/common/ai_service.h"

namespace game::test {

class RecordingAiService final : public IAiService {
 public:
  explicit RecordingAiService(std::shared_ptr<std::vector<std::string>> calls =
                                  std::make_shared<std::vector<std::string>>())
      : calls(std::move(calls)) {}

  bool IsPaused() const override { return _paused; }
  void SetIsPaused(bool value) override {
    _paused = value;
    calls->push_back(value ? "Ai:Pause" : "Ai:Resume");
  }

  std::shared_ptr<std::vector<std::string>> calls;

 private:
  bool _paused = false;
};

}  // namespace game::test
