#pragma once

// A quality service holding the level in force (Normal at first) and recording the levels
// applied, in order. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/event_handlers.h"
#include "game/models/common/quality/quality_service.h"

namespace game::test {

class RecordingQualityService final : public IQualityService {
 public:
  base::MulticastEvent<>& OnQuilitySettingsChange() override { return _changed; }
  QualityLevel CurrentQualityLevel() override { return current; }
  std::shared_ptr<const QualitySettingStorage> GetQualilitySettings() override { return nullptr; }
  void Apply(QualityLevel level) override {
    applied.push_back(static_cast<int32_t>(level));
    current = level;
  }

  QualityLevel current = QualityLevel::Normal;
  std::vector<int32_t> applied;

 private:
  base::MulticastEvent<> _changed;
};

}  // namespace game::test
