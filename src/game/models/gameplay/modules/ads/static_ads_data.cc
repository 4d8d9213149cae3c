/*
 * Looks up ad reward types and cool-downs in the static data and makes pending rewards from a
 * type. An absent section, list or row gives null or no value instead of a failure.
 */
#include "game/models/gameplay/modules/ads/static_ads_data.h"

#include <string>

#include "game/models/gameplay/modules/ads/ads_reward.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

namespace game {

std::shared_ptr<AdsReward> AdsRewardType::New(base::DateTime now) const {
  auto reward = std::make_shared<AdsReward>();
  reward->TypeId = Id;
  // With `now` at 10:00 and a Lifetime of two hours the reward expires at 12:00. Its Id is set
  // later, by SpAdsWrapper::Add.
  reward->Until = now + Lifetime;
  return reward;
}

std::shared_ptr<const AdsRewardType> StaticAdsData::Reward(AdsRewardTypeId id) const {
  if (!Rewards) return nullptr;
  for (const auto& type : *Rewards) {
    if (type && type->Id == id) return type;
  }
  return nullptr;
}

std::optional<base::TimeSpan> StaticAdsData::Cooldown(AdsType type) const {
  int32_t seconds = 0;
  if (!Cooldowns || !Cooldowns->TryGetValue(type, seconds)) return std::nullopt;
  return base::TimeSpan::FromSeconds(seconds);
}

std::shared_ptr<const AdsRewardType> AsType(AdsRewardTypeId id, const IStaticDataService& service) {
  const auto data = service.Data();
  if (!data || !data->Ads) return nullptr;
  return data->Ads->Reward(id);
}

}  // namespace game

JSON_RECORD_DEFINE(game::StaticAdsData);
