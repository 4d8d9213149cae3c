#pragma once

// The prize records: what a claim gives. Prizes are values; combining them builds new objects.
// The economy model adds the claiming (the bank storage's givers); the reports keep these records
// in their JSON forms.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "json/record.h"

namespace game {

// A reward chest type; the named values come with the reward chests of the static data.
enum class RewardChestTypeId : int32_t {};

// An ad reward type; it has no named values.
enum class AdsRewardTypeId : int32_t {};

struct Prize {
  template <class TKey>
  using Counts = base::Dictionary<TKey, int32_t>;

  // Absent maps hold nothing of their kind.
  std::optional<Counts<BankItemTypeId>> Items;
  std::optional<Counts<RewardChestTypeId>> Chests;
  std::optional<Counts<AdsRewardTypeId>> Ads;

  // Each map merged with other's: absent when both are absent; otherwise this one's entries, then
  // other's, equal keys summed.
  Prize With(const Prize& other) const;
  // Items, then Chests; Ads is not hashed.
  int32_t CalcHash() const;

  JSON_RECORD(Prize, JF(Items, "i"), JF(Chests, "c"), JF(Ads, "a"));
};

// A prize in two parts that reward screens show apart.
struct UnitedPrize {
  std::shared_ptr<Prize> Primary;
  std::shared_ptr<Prize> Secondary;

  // Both parts: a new merged prize; one part: that very object; none: absent.
  std::shared_ptr<Prize> AsSingle() const;
  // Primary, then Secondary.
  int32_t CalcHash() const;

  JSON_RECORD(UnitedPrize, JF(Primary, "p"), JF(Secondary, "s"));
};

}  // namespace game
