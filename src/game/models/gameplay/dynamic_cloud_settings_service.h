#pragma once

// The settings records kept in the maker's cloud key-value storage: each record as its JSON text
// under its stable name, the storage flushed after every save. Registered by the application
// backend before the game services.

#include <memory>
#include <utility>

#include "core/models/settings/dynamic_settings_service.h"
#include "core/models/settings/settings_storage.h"

namespace game {

class IDynamicCloudSettingsService : public virtual core::IDynamicSettingsService {};

class DynamicCloudSettingsService final
    : public core::DynamicSettingsService<DynamicCloudSettingsService>,
      public IDynamicCloudSettingsService {
 public:
  explicit DynamicCloudSettingsService(std::shared_ptr<core::IDynamicSettingsStorage> storage)
      : DynamicSettingsService(std::move(storage)) {}
};

}  // namespace game
