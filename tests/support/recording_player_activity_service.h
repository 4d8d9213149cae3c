#pragma once

// An IPlayerActivityService that notes each stop and resume ("Player:Stop", "Player:Resume") in
// a call log it may share with other recording services, so a test sees their order.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/view_models/common/ai_service.h"

namespace game::test {

class RecordingPlayerActivityService final : public IPlayerActivityService {
 public:
  explicit RecordingPlayerActivityService(std::shared_ptr<std::vector<std::string>> calls =
                                              std::make_shared<std::vector<std::string>>())
      : calls(std::move(calls)) {}

  void StopPlayerActivity() override { calls->push_back("Player:Stop"); }
  void ResumePlayerActivity() override { calls->push_back("Player:Resume"); }

  std::shared_ptr<std::vector<std::string>> calls;
};

}  // namespace game::test
