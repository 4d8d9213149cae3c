#pragma once

// An IAiService that notes each pause and resume ("Ai:Pause", "Ai:Resume") and each write of the
// full-AI switch ("Ai:UseV2 on", "Ai:UseV2 off") in a call log it may share with other recording
// services, so a test sees their order.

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
  bool UseV2() const override { return _useV2; }
  void SetUseV2(bool value) override {
    _useV2 = value;
    calls->push_back(value ? "Ai:UseV2 on" : "Ai:UseV2 off");
  }

  std::shared_ptr<std::vector<std::string>> calls;

 private:
  bool _paused = false;
  bool _useV2 = false;
};

}  // namespace game::test
