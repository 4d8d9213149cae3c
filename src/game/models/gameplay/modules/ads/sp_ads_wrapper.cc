#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"

#include <algorithm>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"

namespace game {

UserAdsData* SpAdsWrapper::Ads() const {
  const auto& data = GameData();
  return data ? data->AdsData.get() : nullptr;
}

std::vector<std::shared_ptr<AdsReward>> SpAdsWrapper::Rewards() const {
  const auto* ads = Ads();
  if (!ads || !ads->Rewards) return {};
  return *ads->Rewards;
}

std::shared_ptr<AdsReward> SpAdsWrapper::Reward(int32_t id) const {
  for (const auto& reward : Rewards()) {
    if (reward && reward->Id == id) return reward;
  }
  return nullptr;
}

std::shared_ptr<AdsReward> SpAdsWrapper::Reward(AdsRewardTypeId typeId) const {
  for (const auto& reward : Rewards()) {
    if (reward && reward->TypeId == typeId) return reward;
  }
  return nullptr;
}

std::shared_ptr<AdsReward> SpAdsWrapper::RequiredReward(int32_t id) const {
  auto reward = Reward(id);
  if (!reward)
    throw core::LogicException(0, "Reward with id '" + std::to_string(id) + "' was not found.");
  return reward;
}

std::shared_ptr<AdsReward> SpAdsWrapper::RequiredReward(AdsRewardTypeId typeId) const {
  auto reward = Reward(typeId);
  if (!reward)
    throw core::LogicException(0, "Reward of type '" + ToString(typeId) + "' was not found.");
  return reward;
}

std::optional<base::DateTime> SpAdsWrapper::LastWatchedTime(AdsType type) const {
  const auto* ads = Ads();
  base::DateTime watched;
  if (!ads || !ads->Watched || !ads->Watched->TryGetValue(type, watched)) return std::nullopt;
  return watched;
}

void SpAdsWrapper::Add(std::shared_ptr<AdsReward> reward) {
  const auto& data = GameData();
  if (!reward || !data) return;
  if (!data->AdsData) data->AdsData = std::make_shared<UserAdsData>();
  auto& ads = *data->AdsData;
  reward->Id = ads.NextRewardId++;
  if (!ads.Rewards) ads.Rewards.emplace();
  ads.Rewards->push_back(std::move(reward));
  OnChanged.Enqueue();
}

void SpAdsWrapper::Remove(const std::shared_ptr<AdsReward>& reward) {
  auto* ads = Ads();
  if (!ads || !ads->Rewards) return;
  auto& rewards = *ads->Rewards;
  const auto found = std::find(rewards.begin(), rewards.end(), reward);
  if (found == rewards.end()) return;
  rewards.erase(found);
  OnChanged.Enqueue();
}

void SpAdsWrapper::Remove(AdsRewardTypeId typeId, int32_t count) {
  auto* ads = Ads();
  if (!ads || !ads->Rewards || count <= 0) return;
  auto& rewards = *ads->Rewards;
  int32_t removed = 0;
  std::erase_if(rewards, [&](const std::shared_ptr<AdsReward>& reward) {
    if (removed >= count || !reward || reward->TypeId != typeId) return false;
    ++removed;
    return true;
  });
  if (removed > 0) OnChanged.Enqueue();
}

void SpAdsWrapper::Remove(const AdsRewardType& type, int32_t count) { Remove(type.Id, count); }

}  // namespace game
