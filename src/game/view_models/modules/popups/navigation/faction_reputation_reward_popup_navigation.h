#pragma once

// What a faction reputation reward claim gave: the popup "FactionReputationRewardPopup" on the
// Popups layer, with the claim reply's items and the step reached. The last item is the title's
// reward, the items before it the stars' rewards.

#include <memory>
#include <utility>
#include <vector>

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_progress_reward_out.h"
#include "game/models/gameplay/modules/factions/faction_reputation_reward.h"

namespace game {

class FactionReputationRewardPopupNavigation final
    : public core::PopupNavigation<FactionReputationRewardPopupNavigation> {
 public:
  FactionReputationRewardPopupNavigation(
      std::vector<std::shared_ptr<ClaimFactionProgressRewardOut::Item>> claimedPrize,
      FactionReputationReward reward)
      : PopupNavigation("FactionReputationRewardPopup", core::LayerId::Popups),
        ClaimedPrize(std::move(claimedPrize)),
        ReputationRewardItem(std::move(reward)) {}

  std::vector<std::shared_ptr<ClaimFactionProgressRewardOut::Item>> ClaimedPrize;
  FactionReputationReward ReputationRewardItem;
};

}  // namespace game
