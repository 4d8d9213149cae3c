/*
 * Takes one expired ad reward out of the player's pending list, matching by pointer and not by id.
 * A player without the ads part, or a list that has already lost the reward, is left unchanged.
 */
#include "game/models/gameplay/modules/ads/events/n_event_ads_reward_expired.h"

#include <algorithm>

#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

void NEventAdsRewardExpired::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto& data = model.User().Data();
  if (!data || !data->AdsData || !data->AdsData->Rewards) return;
  auto& rewards = *data->AdsData->Rewards;
  const auto found = std::find(rewards.begin(), rewards.end(), _reward);
  if (found != rewards.end()) rewards.erase(found);
}

}  // namespace game
