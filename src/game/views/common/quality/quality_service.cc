/*
 * Keeps the current quality record in memory and mirrors it in the dynamic local settings. Reading
 * the level fills the record on demand; applying a level replaces and saves it, then pushes the
 * level's configuration to the engine. Listeners are told last, when the engine already has the
 * new values.
 */
#include "game/views/common/quality/quality_service.h"

#include <utility>

#include "game/views/common/quality/quality_settings_config.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/shader.h"

namespace game {
namespace {

logging::ILog& QualityServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<QualityService>();
  return log;
}

}  // namespace

void QualityService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_deviceService);
  services.PullRequired(_dynamicLocalSettings);
}

QualityLevel QualityService::CurrentQualityLevel() {
  if (!_currentQualitySettingStorage) GetQualilitySettings();
  return _currentQualitySettingStorage->QualitySetting;
}

// Asks the store on every call, so a stored record replaces the one in memory; the device is
// consulted only when nothing is stored.
std::shared_ptr<const QualitySettingStorage> QualityService::GetQualilitySettings() {
  if (auto stored = _dynamicLocalSettings->Get<QualitySettingStorage>()) {
    _currentQualitySettingStorage = std::move(stored);
    return _currentQualitySettingStorage;
  }
  auto fresh = std::make_shared<QualitySettingStorage>();
  // The limit itself counts as enough: 2048 gives Normal, 2047 gives Low.
  fresh->QualitySetting = _deviceService->DeviceMemory() >= MinimalMemoryRequired
                              ? QualityLevel::Normal
                              : QualityLevel::Low;
  _currentQualitySettingStorage = fresh;
  _dynamicLocalSettings->Save(std::shared_ptr<const QualitySettingStorage>(std::move(fresh)));
  return _currentQualitySettingStorage;
}

void QualityService::Apply(QualityLevel level) {
  if (!_currentQualitySettingStorage) GetQualilitySettings();
  QualityServiceLog().InfoFormat("Apply quility settings for {0}-level device", ToString(level));
  // Callers may still hold the current record, so the level is changed on a copy and the pointer
  // is swapped.
  auto record = std::make_shared<QualitySettingStorage>(*_currentQualitySettingStorage);
  record->QualitySetting = level;
  _currentQualitySettingStorage = record;
  _dynamicLocalSettings->Save(std::shared_ptr<const QualitySettingStorage>(std::move(record)));

  const auto settings = QualitySettingsConfig::Instance();
  const QualityConfig* config = settings ? settings->GetConfigForQualityLevel(level) : nullptr;
  // Returning here also skips the change event.
  if (config == nullptr) {
    QualityServiceLog().ErrorFormat("No quality settings for level {0}.", ToString(level));
    return;
  }
  platform::engine::Application::SetQualityLevel(config->EngineQualityIndex,
                                                 /*applyExpensiveChanges=*/true);
  platform::engine::Application::SetTargetFrameRate(config->TargetFps);
  platform::engine::Application::SetVSyncCount(config->VsyncCount);
  // Only listed keywords are touched: one enabled by the previous level stays on unless this level
  // lists it with Enable false.
  for (const ShaderKeywordSettings& keyword : config->ShaderKeywords) {
    if (keyword.Enable) {
      platform::engine::Shader::EnableKeyword(keyword.Keyword);
    } else {
      platform::engine::Shader::DisableKeyword(keyword.Keyword);
    }
  }
  _onQuilitySettingsChange.Raise();
}

}  // namespace game
