/*
 * Reading hands out the stored record or a shared empty pointer, while each setter reaches the
 * record through one method that creates it first.
 */
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"

#include "base/exceptions.h"

namespace game {

namespace {

// Data returns a reference, so its empty answer must outlive the call.
const std::shared_ptr<UserGameSettingsData> kNone;

}  // namespace

const std::shared_ptr<UserGameSettingsData>& GameSettingsWrapper::Data() const {
  const auto& data = GameData();
  return data ? data->GameSettingsData : kNone;
}

UserGameSettingsData& GameSettingsWrapper::Writable() {
  const auto& data = GameData();
  if (!data) throw base::InvalidOperationException("The player's data is not set");
  if (!data->GameSettingsData) data->GameSettingsData = std::make_shared<UserGameSettingsData>();
  return *data->GameSettingsData;
}

}  // namespace game
