#pragma once

// The graphics quality service: the first launch on a device picks Low or Normal from its
// memory (never High), later launches reuse the stored level, and applying a level stores it and
// sets the engine's quality index, frame rate, vertical sync and shader keywords from the level's
// configuration. Main thread.

#include <cstdint>
#include <memory>

#include "base/event_handlers.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "game/models/common/quality/quality_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "plugins/device/device_service.h"

namespace game {

class QualityService final : public core::Service, public IQualityService {
 public:
  // Megabytes of device memory from which the first launch picks Normal.
  static constexpr int32_t MinimalMemoryRequired = 2048;

  QualityService() = default;

  base::MulticastEvent<>& OnQuilitySettingsChange() override { return _onQuilitySettingsChange; }
  // Reads or makes the record first when there is no current one.
  QualityLevel CurrentQualityLevel() override;
  std::shared_ptr<const QualitySettingStorage> GetQualilitySettings() override;
  // Without a current record, reads or makes it first. A level without a configuration is logged
  // as an error after the level is stored, and changes nothing in the engine.
  void Apply(QualityLevel level) override;

 protected:
  void GetServices(core::Services& services) override;

 private:
  base::MulticastEvent<> _onQuilitySettingsChange;
  core::Dep<plugins::IDeviceService> _deviceService;
  core::Dep<IDynamicLocalSettingsService> _dynamicLocalSettings;
  std::shared_ptr<const QualitySettingStorage> _currentQualitySettingStorage;
};

}  // namespace game
