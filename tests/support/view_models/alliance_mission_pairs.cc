/*
 * Builds two separate records from one pair description and puts one in each side's list, so a
 * test can later change one side without touching the other.
 */
#include "support/view_models/alliance_mission_pairs.h"

#include <vector>

namespace game::test {

std::shared_ptr<AllianceMission> AddMissionPair(UserAllianceMissionsData& player,
                                                AllianceMissionsData& alliance,
                                                const MissionPair& pair) {
  auto own = std::make_shared<UserAllianceMission>();
  own->Id = pair.id;
  own->TypeId = pair.type;
  own->Points = pair.own;
  own->TotalPoints = pair.totalPoints;
  own->Finished = pair.finished;
  own->RewardClaimed = pair.claimed;
  own->OutroShown = pair.outroShown;
  // Made only when missing, so pairs added earlier stay in the list.
  if (!player.All) player.All.emplace();
  player.All->push_back(own);
  auto held = std::make_shared<AllianceMission>();
  held->Id = pair.id;
  held->TypeId = pair.type;
  held->Finished = pair.finished;
  if (!alliance.All) alliance.All.emplace();
  alliance.All->push_back(held);
  // The list shares this record, so what the caller sets on it shows there too.
  return held;
}

}  // namespace game::test
