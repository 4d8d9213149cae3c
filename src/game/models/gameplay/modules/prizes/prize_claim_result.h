#pragma once

// What claiming a prize produced besides the goods: the blueprints learnt and the pending ad
// rewards created. Values like the prizes; the economy model's claiming fills them.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/ads/ads_reward.h"
#include "json/record.h"

namespace game {

struct PrizeClaimResult {
  std::optional<std::vector<BlueprintId>> LearntBlueprints;
  std::optional<std::vector<std::shared_ptr<AdsReward>>> AdsRewards;

  // Both lists absent.
  static PrizeClaimResult Empty() { return {}; }
  // Each list: absent when both are absent, else this one's entries followed by other's.
  PrizeClaimResult With(const PrizeClaimResult& other) const;
  // Append to their lists, made on first use.
  void Learnt(BlueprintId blueprint);
  void Ads(std::shared_ptr<AdsReward> reward);
  // The blueprint ids, then the ad rewards.
  int32_t CalcHash() const;

  JSON_RECORD(PrizeClaimResult, JF(LearntBlueprints, "b"), JF(AdsRewards, "a"));
};

struct UnitedPrizeClaimResult {
  std::shared_ptr<PrizeClaimResult> Primary;
  std::shared_ptr<PrizeClaimResult> Secondary;

  // Both parts absent.
  static UnitedPrizeClaimResult Empty() { return {}; }
  // Both parts: a new merged result; one part: that very object; none: absent.
  std::shared_ptr<PrizeClaimResult> AsSingle() const;
  int32_t CalcHash() const;

  JSON_RECORD(UnitedPrizeClaimResult, JF(Primary, "p"), JF(Secondary, "s"));
};

struct PrizeClaimResultExtensions {
  // `target` becomes target.With(result): result's entries are appended in place.
  static void SaveTo(const PrizeClaimResult& result, PrizeClaimResult& target);
};

}  // namespace game
