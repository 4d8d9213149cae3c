#pragma once

// One alliance mission as both sides hold it, for the missions screens' tests: the player's
// record (own points, the alliance's points as the player knows them, claimed, outro seen) and
// the alliance's (finished with the player's). The caller sets the alliance's end time and
// members' points on the returned record.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"

namespace game::test {

struct MissionPair {
  int32_t id = 5;
  int32_t type = 1;
  int32_t own = 0;
  int32_t totalPoints = 0;
  bool finished = false;  // both sides
  bool claimed = false;
  bool outroShown = false;
};

// Appends the pair to both lists (each made when missing) and answers the alliance's record.
std::shared_ptr<AllianceMission> AddMissionPair(UserAllianceMissionsData& player,
                                                AllianceMissionsData& alliance,
                                                const MissionPair& pair);

}  // namespace game::test
