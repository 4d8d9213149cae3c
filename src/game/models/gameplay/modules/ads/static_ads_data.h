#pragma once

// The ads section of the static data (key "ad"): the ad reward types, what an effects video
// grants and the cool-down of each kind of video.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/modules/ads/ads_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
struct AdsReward;

struct AdsRewardType final {
  AdsRewardTypeId Id{};
  // How long a pending reward of the type waits for its video.
  base::TimeSpan Lifetime;

  // A pending reward of the type expiring Lifetime after `now`; no id yet and no prize.
  std::shared_ptr<AdsReward> New(base::DateTime now) const;

  JSON_RECORD(AdsRewardType, JF(Id, "i"), JF(Lifetime, "l"));
};

// What an effects video grants.
struct AdsEffects final {
  struct Effect final {
    EffectTypeId TypeId{};
    base::TimeSpan Duration;
    double Power = 0;

    JSON_RECORD(Effect, JF(TypeId, "i"), JF(Duration, "d"), JF(Power, "p"));
  };

  std::optional<std::vector<std::shared_ptr<Effect>>> All;

  JSON_RECORD(AdsEffects, JF(All, "e"));
};

struct StaticAdsData final {
  std::optional<std::vector<std::shared_ptr<AdsRewardType>>> Rewards;
  std::shared_ptr<AdsEffects> Effects;
  // Whole seconds of cool-down after a watch, per kind.
  std::optional<base::Dictionary<AdsType, int32_t>> Cooldowns;

  // The first reward type with the id; null when there is none.
  std::shared_ptr<const AdsRewardType> Reward(AdsRewardTypeId id) const;
  // The kind's cool-down; none when the map is absent or lacks the kind.
  std::optional<base::TimeSpan> Cooldown(AdsType type) const;

  JSON_RECORD_DECL(StaticAdsData, JF(Rewards, "r"), JF(Effects, "e"), JF(Cooldowns, "c"));
};

// The reward type of the id in the current static data; null without static data, without an ads
// section or without a row.
std::shared_ptr<const AdsRewardType> AsType(AdsRewardTypeId id, const IStaticDataService& service);

}  // namespace game
