/*
 * Picks the configuration block that belongs to a quality level.
 */
#include "game/views/common/quality/quality_settings_config.h"

namespace game {

// The pointer refers into this object, so it must not outlive the configuration or be freed.
const QualityConfig* QualitySettingsConfigData::GetConfigForQualityLevel(QualityLevel level) const {
  const std::optional<QualityConfig>& config = level == QualityLevel::High  ? HighQualityConfig
                                               : level == QualityLevel::Low ? LowQualityConfig
                                                                            : NormalQualityConfig;
  return config ? &*config : nullptr;
}

}  // namespace game
