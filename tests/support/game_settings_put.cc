/*
 * Calls Put where GameSettings is a complete type; the header only forward-declares it.
 */
#include "support/game_settings_put.h"

#include <utility>

#include "game/models/gameplay/settings/game_settings.h"

namespace game::test {

void PutGameSettings(ServerSettingsService& settings, std::shared_ptr<GameSettings> game) {
  settings.Put(std::move(game));
}

}  // namespace game::test
