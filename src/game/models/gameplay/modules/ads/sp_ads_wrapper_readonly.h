#pragma once

// What readers of the model see of the player's rewarded-video ads.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/ads/ads_reward.h"
#include "game/models/gameplay/modules/ads/ads_type.h"

namespace game {

class IGameplayModelReadonly;
struct AdsRequest;

class ISpAdsWrapperReadonly {
 public:
  virtual ~ISpAdsWrapperReadonly() = default;

  // Queued after every change of the pending rewards or the watch times. Handlers subscribe
  // through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"AdsWrapper.OnChanged"};

  // The pending rewards; empty when the list is absent.
  virtual std::vector<std::shared_ptr<AdsReward>> Rewards() const = 0;
  // The first pending reward with the id, or of the type; null when there is none.
  virtual std::shared_ptr<AdsReward> Reward(int32_t id) const = 0;
  virtual std::shared_ptr<AdsReward> Reward(AdsRewardTypeId typeId) const = 0;
  // As Reward, or LogicException (code 0) "Reward with id '{0}' was not found." / "Reward of
  // type '{0}' was not found." with the type's number.
  virtual std::shared_ptr<AdsReward> RequiredReward(int32_t id) const = 0;
  virtual std::shared_ptr<AdsReward> RequiredReward(AdsRewardTypeId typeId) const = 0;
  // When a video of the kind was last watched; none when never.
  virtual std::optional<base::DateTime> LastWatchedTime(AdsType type) const = 0;
  // False for a kind the server's settings switch off; true when never watched or without a
  // static cool-down; false for a watched kind when the static "ad" section is absent; else
  // whether `now` is at or after the last watch plus the cool-down.
  virtual bool CanWatch(AdsType type, base::DateTime now) const = 0;
  // The request's kind must be watchable at `now` (by default the player's normalization time),
  // else LogicException (code 0) "Advertisement cannot be shown: cooldown for '{0}' has not
  // elapsed yet." with the kind's name, or "Static data section 'ad' is not available." for a
  // watched kind without the section; then the kind's own check.
  virtual void EnsureCanWatch(const AdsRequest& request) const = 0;
  virtual void EnsureCanWatch(const AdsRequest& request, base::DateTime now) const = 0;
};

}  // namespace game
