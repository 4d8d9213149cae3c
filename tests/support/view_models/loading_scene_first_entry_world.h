#pragma once

// Where the first entry fixture puts the player before the first scene, and the edits of the
// player's record and of the static data that make it so.

#include <cstdint>
#include <memory>

#include "base/date_time.h"

namespace game {

struct StaticData;
struct UserGameData;

namespace test {

struct EntryWorld {
  bool onTheMap = false;
  bool report = false;
  int32_t genderChanges = 0;
  bool appearances = true;
  bool mapEvent = false;  // an active event location (of a type 990 of its own) for the player
};

// Puts the player where `world` says (loading_scene_first_entry_world.cc); `now` is the sign-in's
// time.
void EnterWorld(UserGameData& data, const EntryWorld& world, base::DateTime now);
// A copy of the served static data as `world` needs it; null without the hero's part.
std::shared_ptr<StaticData> EntryStatics(const StaticData& served, const EntryWorld& world);

}  // namespace test
}  // namespace game
