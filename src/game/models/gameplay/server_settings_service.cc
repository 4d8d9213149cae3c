/*
 * Sets up the service so that its base class and its own Put share one storage object.
 */
#include "game/models/gameplay/server_settings_service.h"

#include <memory>
#include <utility>

namespace game {

// The base is initialised first and gets a copy; moving the pointer there would leave _storage
// empty.
ServerSettingsService::ServerSettingsService(std::shared_ptr<core::ObjectSettingsStorage> storage)
    : SettingsService(storage), _storage(std::move(storage)) {}

std::shared_ptr<ServerSettingsService> ServerSettingsService::Create() {
  return std::make_shared<ServerSettingsService>(std::make_shared<core::ObjectSettingsStorage>());
}

}  // namespace game
