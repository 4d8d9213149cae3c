#pragma once

// ServerSettingsService::Put of the game settings walks every record of every part of them: the
// payment tests call it through this function, compiled once, so that no test compiles the walk.

#include <memory>

#include "game/models/gameplay/server_settings_service.h"

namespace game {

struct GameSettings;

namespace test {

// ServerSettingsService::Put of `game`, with its rules and exceptions.
void PutGameSettings(ServerSettingsService& settings, std::shared_ptr<GameSettings> game);

}  // namespace test
}  // namespace game
