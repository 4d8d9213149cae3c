/*
 * Reads and edits the pending ad rewards and the watch time of each kind of video in the player's
 * record. Advertisement turns a request into an object that gives the kind and does the kind's own
 * check and grant. CanWatch and EnsureCanWatch both rest on WatchRefusal, which measures the
 * cool-down from the time that Watch stores. The edits create absent containers when they need
 * them and queue OnChanged after the data has changed.
 */
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"

#include <algorithm>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/ads/ads_settings.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"

namespace game {

UserAdsData* SpAdsWrapper::Ads() const {
  const auto& data = GameData();
  return data ? data->AdsData.get() : nullptr;
}

// Returns a copy of the list, so a caller may add or remove rewards while walking it; the rewards
// themselves are shared with the record.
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

// Returns the refusal instead of throwing it, so that CanWatch can turn it into a bool and
// EnsureCanWatch can throw the same one.
std::optional<core::LogicException> SpAdsWrapper::WatchRefusal(AdsType type,
                                                               base::DateTime now) const {
  const auto cooling = [type] {
    return core::LogicException(0, "Advertisement cannot be shown: cooldown for '" +
                                       ToString(type) + "' has not elapsed yet.");
  };
  const auto settings = Settings ? Settings->Get<AdsSettings>() : nullptr;
  // A kind that is switched off is refused before the watch history is read, so it is refused even
  // when never watched, and with the cool-down message.
  if (settings && settings->DisabledTypes &&
      std::find(settings->DisabledTypes->begin(), settings->DisabledTypes->end(), type) !=
          settings->DisabledTypes->end()) {
    return cooling();
  }
  const std::optional<base::DateTime> watched = LastWatchedTime(type);
  if (!watched) return std::nullopt;
  // A watched kind needs the cool-downs: without their section no video passes.
  const auto data = Static ? Static->Data() : nullptr;
  if (!data || !data->Ads) {
    return core::LogicException("Static data section '{0}' is not available.", "ad");
  }
  const std::optional<base::TimeSpan> cooldown = data->Ads->Cooldown(type);
  // The end of the cool-down is inclusive: after a watch at 12:00:00 with 300 seconds of
  // cool-down, 12:04:59 is refused and 12:05:00 passes.
  if (!cooldown || now >= *watched + *cooldown) return std::nullopt;
  return cooling();
}

bool SpAdsWrapper::CanWatch(AdsType type, base::DateTime now) const {
  return !WatchRefusal(type, now);
}

void SpAdsWrapper::EnsureCanWatch(const AdsRequest& request) const {
  EnsureCanWatch(request, User().GameData().NormalizationTime());
}

void SpAdsWrapper::EnsureCanWatch(const AdsRequest& request, base::DateTime now) const {
  const std::unique_ptr<IAdvertisement> advertisement = Advertisement(request);
  // The cool-down is tested first, so the kind's own check runs only for a video that may be
  // watched at this time.
  if (std::optional<core::LogicException> refusal = WatchRefusal(advertisement->Type(), now)) {
    throw *refusal;
  }
  advertisement->Validate(Model());
}

std::unique_ptr<IAdvertisement> SpAdsWrapper::Advertisement(const AdsRequest& request) {
  if (request.SessionChest) return std::make_unique<SessionChestAdvertisement>();
  if (request.Reward) return std::make_unique<RewardAdvertisement>(*request.Reward);
  if (request.CraftingBoost) {
    return std::make_unique<CraftingBoostAdvertisement>(*request.CraftingBoost);
  }
  if (request.Effects) return std::make_unique<EffectsAdvertisement>();
  throw core::LogicException(0, "Advertisement cannot be shown: unknown type. [ Input: " +
                                    json::ToJsonStr(request) + " ]");
}

void SpAdsWrapper::Watch(const AdsRequest& request, const AdsResponse& response) {
  Watch(request, response, User().GameData().NormalizationTime());
}

void SpAdsWrapper::Watch(const AdsRequest& request, const AdsResponse& response,
                         base::DateTime now) {
  const std::unique_ptr<IAdvertisement> advertisement = Advertisement(request);
  // The grant goes before the watch time: when Show throws, nothing is recorded and the kind's
  // cool-down does not start.
  advertisement->Show(Model(), response);
  const auto& data = GameData();
  if (!data) throw base::InvalidOperationException("The ads have no player's data.");
  if (!data->AdsData) data->AdsData = std::make_shared<UserAdsData>();
  auto& ads = *data->AdsData;
  if (!ads.Watched) ads.Watched.emplace();
  ads.Watched->Set(advertisement->Type(), now);
  OnChanged.Enqueue();
}

void SpAdsWrapper::Add(std::shared_ptr<AdsReward> reward) {
  const auto& data = GameData();
  // A null reward or a player without data is ignored here, while Watch throws when the data is
  // missing.
  if (!reward || !data) return;
  if (!data->AdsData) data->AdsData = std::make_shared<UserAdsData>();
  auto& ads = *data->AdsData;
  // The id is written into the caller's object and replaces the one it had. With NextRewardId at 5
  // the reward gets 5 and the counter moves to 6.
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
  // The counter is captured by reference, so it stays shared even if the algorithm copies the
  // predicate. With a count of 2 and three rewards of the type, the first two go and the third
  // stays; fewer matches than `count` is not a failure.
  std::erase_if(rewards, [&](const std::shared_ptr<AdsReward>& reward) {
    if (removed >= count || !reward || reward->TypeId != typeId) return false;
    ++removed;
    return true;
  });
  if (removed > 0) OnChanged.Enqueue();
}

void SpAdsWrapper::Remove(const AdsRewardType& type, int32_t count) { Remove(type.Id, count); }

}  // namespace game
