#pragma once

// The player's rewarded-video ads: the pending ad rewards, the watched videos and their edits.
// The edits keep no undo state: they run while a confirmed server answer is applied.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper_readonly.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class IAdvertisement;
struct AdsResponse;
struct AdsRewardType;
struct UserAdsData;

class SpAdsWrapper : public UserGameplayWrapper, public virtual ISpAdsWrapperReadonly {
 public:
  SpAdsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // The record's ads part, read at every use (a merge may replace it); null when absent.
  UserAdsData* Ads() const;

  std::vector<std::shared_ptr<AdsReward>> Rewards() const override;
  std::shared_ptr<AdsReward> Reward(int32_t id) const override;
  std::shared_ptr<AdsReward> Reward(AdsRewardTypeId typeId) const override;
  std::shared_ptr<AdsReward> RequiredReward(int32_t id) const override;
  std::shared_ptr<AdsReward> RequiredReward(AdsRewardTypeId typeId) const override;
  std::optional<base::DateTime> LastWatchedTime(AdsType type) const override;
  bool CanWatch(AdsType type, base::DateTime now) const override;
  void EnsureCanWatch(const AdsRequest& request) const override;
  void EnsureCanWatch(const AdsRequest& request, base::DateTime now) const override;

  // The kind of the request's first present part, in the order session chest, reward, crafting
  // boost, effects; LogicException (code 0) "Advertisement cannot be shown: unknown type. [ Input:
  // {request as JSON} ]" with none.
  static std::unique_ptr<IAdvertisement> Advertisement(const AdsRequest& request);

  // The kind's grant applied, then its watch time set to `now` (by default the player's
  // normalization time); queues OnChanged.
  void Watch(const AdsRequest& request, const AdsResponse& response);
  void Watch(const AdsRequest& request, const AdsResponse& response, base::DateTime now);

  // Numbers the reward with NextRewardId (which grows) and appends it, making the list when
  // absent (and the part, when the player's data has none). Queues OnChanged.
  void Add(std::shared_ptr<AdsReward> reward);
  // Takes that very reward out of the list; nothing when it is not there. Queues OnChanged when
  // it was.
  void Remove(const std::shared_ptr<AdsReward>& reward);
  // Takes the first `count` rewards of the type out, in list order. Queues OnChanged when any
  // was removed.
  void Remove(AdsRewardTypeId typeId, int32_t count);
  void Remove(const AdsRewardType& type, int32_t count);

 private:
  // Why a video of the kind cannot be watched at `now`; none when it can.
  std::optional<core::LogicException> WatchRefusal(AdsType type, base::DateTime now) const;
};

}  // namespace game
