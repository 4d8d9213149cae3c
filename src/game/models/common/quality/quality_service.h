#pragma once

// The graphics quality level: chosen once from the device's memory, kept in the local settings
// store, applied to the engine and changeable in the settings screen. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/event_handlers.h"
#include "json/record.h"

namespace game {

enum class QualityLevel : int32_t {
  Low = 0,
  Normal = 1,
  High = 2,
};

// The level's name ("Normal"); the number for a level without one.
std::string ToString(QualityLevel level);

// The chosen level, kept across launches.
struct QualitySettingStorage {
  // Stable: a renamed C++ namespace must never lose a stored record.
  static constexpr std::string_view kSettingName =
      "Game.Views.Modules.QualityService.QualitySettingStorage";

  // High in a fresh record, before the service decides.
  QualityLevel QualitySetting = QualityLevel::High;

  JSON_RECORD_DECL(QualitySettingStorage, JF(QualitySetting));
};

class IQualityService {
 public:
  virtual ~IQualityService() = default;

  // Raised after a level was applied to the engine.
  virtual base::MulticastEvent<>& OnQuilitySettingsChange() = 0;
  // The current record's level.
  virtual QualityLevel CurrentQualityLevel() = 0;
  // The stored record, or a new one decided from the device's memory and stored now; it becomes
  // the current record.
  virtual std::shared_ptr<const QualitySettingStorage> GetQualilitySettings() = 0;
  // Stores `level` and applies its configuration to the engine.
  virtual void Apply(QualityLevel level) = 0;
};

}  // namespace game
