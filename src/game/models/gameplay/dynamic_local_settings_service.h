#pragma once

// The settings records kept on the device (the engine's stored key-value settings): each record
// as its JSON text under its stable name; saving none deletes the key. Registered by the
// application backend before the game services.

#include <memory>
#include <utility>

#include "core/models/settings/dynamic_settings_service.h"
#include "core/models/settings/settings_storage.h"

namespace game {

class IDynamicLocalSettingsService : public virtual core::IDynamicSettingsService {};

class DynamicLocalSettingsService final
    : public core::DynamicSettingsService<DynamicLocalSettingsService>,
      public IDynamicLocalSettingsService {
 public:
  explicit DynamicLocalSettingsService(std::shared_ptr<core::IDynamicSettingsStorage> storage)
      : DynamicSettingsService(std::move(storage)) {}
};

}  // namespace game
