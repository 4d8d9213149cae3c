#pragma once

// The player's data of the player's world alone, for a test that builds its own model around it
// (the whole world: support/player_world.h).

#include <cstdint>
#include <memory>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"

namespace game {
struct UserGameData;
}  // namespace game

namespace game::test {

// The sign-in of the player's world: milliseconds since 1970 on the 100 ms grid.
inline constexpr int64_t kPlayerWorldSignIn = 1'800'000'000'000;
inline constexpr int64_t kPlayerWorldUserId = 7;

// The player's data of that world, as the local server keeps it for a new player signing in at
// `signInMs` (its static data: ServedStaticData()).
std::shared_ptr<UserGameData> NewPlayerWorldData(int64_t signInMs = kPlayerWorldSignIn);

// Takes the objects of `type` out of that data's home sector, for a test of a sector without
// them (the new player's sector holds a signal fire and the alliance banner).
void RemoveSectorObjects(UserGameData& data, SceneObjectTypeId type);

}  // namespace game::test
