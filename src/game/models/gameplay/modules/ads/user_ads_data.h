#pragma once

// The player's data part of the rewarded-video ads (UserAdsData, key "ad" of the player's data):
// the pending ad rewards and when a video of each kind was last watched. It is one of the player's
// normalizables: a pending reward leaves the list when its time has passed.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/ads/ads_reward.h"
#include "game/models/gameplay/modules/ads/ads_type.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserAdsData final : public INormalizable<IGameplayModel> {
  // The id the next added pending reward gets.
  int32_t NextRewardId = 0;
  std::optional<std::vector<std::shared_ptr<AdsReward>>> Rewards;
  // When a video of each kind was last watched.
  std::optional<base::Dictionary<AdsType, base::DateTime>> Watched;

  // Takes the incoming counter, rewards and watch times. No event.
  void Update(SpUserWrapper& user, UserAdsData& other);
  int32_t CalcHash() const { return core::Hash::Of(NextRewardId).With(Rewards).With(Watched); }

  // The expiry of the pending reward with the earliest Until (the first in list order on equal
  // times) when that Until is strictly before `time`; null otherwise.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  // "u" was a member once: skipped when read, never written.
  JSON_REMOVED("u");
  JSON_RECORD_DECL(UserAdsData, JF(NextRewardId, "n"), JF(Rewards, "r"), JF(Watched, "w"));
};

}  // namespace game
