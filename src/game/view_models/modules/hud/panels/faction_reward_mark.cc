/*
 * Looks for one claimable thing in two passes, first the reputation rewards of the faction's
 * static row, then its achievements, and returns at the first hit.
 */
#include "game/view_models/modules/hud/panels/faction_reward_mark.h"

#include "game/models/gameplay/modules/factions/faction_reputation_reward.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

bool FactionHasRewardToClaim(const ISpFactionWrapperReadonly& faction, const StaticData* data) {
  if (!data) return false;
  const auto meta = data->Factions ? data->Factions->One(faction.Type()) : nullptr;
  if (meta) {
    for (const auto& row : meta->Rewards) {
      // With 100 claimed and 250 reached, the step at 100 is skipped and the one at 200 answers
      // true.
      if (!row || row->Points <= faction.ClaimedReputation()) continue;
      // The break leaves only the reputation pass, so achievements still count.
      if (row->Title == faction.Title() && faction.Stars() < row->Stars) break;
      if (row->Points <= faction.Reputation()) return true;
    }
  }
  for (const auto& achievement : faction.Achievements().All()) {
    if (achievement && !achievement->HasMaxLevel(*data) && achievement->CanClaimReward(*data)) {
      return true;
    }
  }
  return false;
}

}  // namespace game
