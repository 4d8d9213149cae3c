#pragma once

// The engine settings of each graphics quality level, from the project's configuration asset
// "Config/QualitySettingsConfig".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/project_configuration_object.h"
#include "game/models/common/quality/quality_service.h"
#include "json/record.h"

namespace game {

enum class ShadowDimension : int32_t {
  X256 = 256,
  X512 = 512,
  X1024 = 1024,
  X2048 = 2048,
};

// A global shader keyword switched with the level.
struct ShaderKeywordSettings {
  std::string Keyword;
  bool Enable = false;

  JSON_RECORD(ShaderKeywordSettings, JF(Keyword), JF(Enable));
};

// One level's engine settings. The shadow fields are read by the shadow views.
struct QualityConfig {
  int32_t EngineQualityIndex = 0;  // the engine's quality-level index
  int32_t TargetFps = 0;
  int32_t VsyncCount = 0;
  bool DynamicShadow = false;
  bool SoftShadow = false;
  ShadowDimension ShadowTextureSize = ShadowDimension::X256;
  float ShadowBlurSize = 0;
  std::vector<ShaderKeywordSettings> ShaderKeywords;

  JSON_RECORD(QualityConfig, JF(EngineQualityIndex), JF(TargetFps), JF(VsyncCount),
              JF(DynamicShadow), JF(SoftShadow), JF(ShadowTextureSize), JF(ShadowBlurSize),
              JF(ShaderKeywords));
};

struct QualitySettingsConfigData {
  std::optional<QualityConfig> LowQualityConfig;
  std::optional<QualityConfig> NormalQualityConfig;
  std::optional<QualityConfig> HighQualityConfig;

  JSON_RECORD(QualitySettingsConfigData, JF(LowQualityConfig), JF(NormalQualityConfig),
              JF(HighQualityConfig));

  // High for High, Low for Low, Normal for every other level; none when that one is missing.
  const QualityConfig* GetConfigForQualityLevel(QualityLevel level) const;
};

class QualitySettingsConfig final : public core::ProjectConfigurationObject<QualitySettingsConfig>,
                                    public core::IProjectRuntimeConfig,
                                    public QualitySettingsConfigData {
 public:
  using JsonData = QualitySettingsConfigData;
};

}  // namespace game
