/*
 * Merges an incoming ads part into the player's and picks the pending reward that expires next.
 */
#include "game/models/gameplay/modules/ads/user_ads_data.h"

#include <utility>

#include "game/models/gameplay/modules/ads/events/n_event_ads_reward_expired.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserAdsData);

namespace game {

void UserAdsData::Update(SpUserWrapper& /*user*/, UserAdsData& other) {
  NextRewardId = other.NextRewardId;
  // The containers are moved out, so `other` must not be read for them after the merge.
  Rewards = std::move(other.Rewards);
  Watched = std::move(other.Watched);
}

std::unique_ptr<INEvent<IGameplayModel>> UserAdsData::GetNextEvent(IGameplayModel& /*model*/,
                                                                   base::DateTime time) {
  if (!Rewards) return nullptr;
  std::shared_ptr<AdsReward> earliest;
  for (const auto& reward : *Rewards) {
    if (reward && (!earliest || reward->Until < earliest->Until)) earliest = reward;
  }
  if (!earliest || !(earliest->Until < time)) return nullptr;
  // Until is passed as a reference into the reward, which the list still owns, so moving
  // `earliest` in the same call does not disturb it.
  return std::make_unique<NEventAdsRewardExpired>(earliest->Until, std::move(earliest));
}

}  // namespace game
