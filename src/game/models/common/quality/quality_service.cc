/*
 * Defines the stored quality record's settings support and turns a level into text; a value
 * outside the three cases, say 7, becomes "7".
 */
#include "game/models/common/quality/quality_service.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::QualitySettingStorage);

namespace game {

std::string ToString(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "Low";
    case QualityLevel::Normal:
      return "Normal";
    case QualityLevel::High:
      return "High";
  }
  return std::to_string(static_cast<int32_t>(level));
}

}  // namespace game
