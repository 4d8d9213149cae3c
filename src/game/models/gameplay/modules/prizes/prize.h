#pragma once

// The prize records: what a claim gives, and the reward shapes of offers built of them. Prizes are
// values; combining them builds new objects and never changes the inputs. The bank storage's
// givers claim them; the reports keep these records in their JSON forms.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "json/record.h"

namespace game {

// A reward chest type. The ordinary chests are "RewardChest" + N (N from 1 to 10017) and the
// loyalty chests "LoyaltyChest" + (N - 1000) (1001 to 1092); the others are named here. The chest
// types themselves are static rows.
enum class RewardChestTypeId : int32_t {
  TestRewardChest = -100,
  LoyaltyStaticChest1 = 1101,
  SingleToolChest1 = 20000,
  SingleToolChest2 = 20001,
  SimpleFoodChest1 = 20002,
  XPScrollA1 = 30001,
  XPScrollA2 = 30002,
  XPScrollA3 = 30003,
  XPScrollNM1 = 30004,
  XPScrollNM2 = 30005,
  XPScrollNM3 = 30006,
  XPScrollM1 = 30007,
  XPScrollM2 = 30008,
  XPScrollM3 = 30009,
  RepairSet1 = 30010,
  RepairSet2 = 30011,
  RepairSet3 = 30012,
};

// The chest type's name, or its number when it has none.
std::string ToString(RewardChestTypeId id);

// An ad reward type; it has no named values.
enum class AdsRewardTypeId : int32_t {};

// The id's number: the type has no named values.
std::string ToString(AdsRewardTypeId id);

// The claims' refusal of a count out of range: LogicException code 7
// (Generic_ValueIsOutOfRange) "Cannot give prize: count {0} of '{1}' is out of range.".
[[noreturn]] void ThrowPrizeCountOutOfRange(int64_t count, const std::string& name);

struct Prize {
  template <class TKey>
  using Counts = base::Dictionary<TKey, int32_t>;

  // Absent maps hold nothing of their kind.
  std::optional<Counts<BankItemTypeId>> Items;
  std::optional<Counts<RewardChestTypeId>> Chests;
  std::optional<Counts<AdsRewardTypeId>> Ads;

  // Absent when both are absent; otherwise a new map of a's entries, then b's, equal keys summed.
  // A sum beyond int32 is refused (ThrowPrizeCountOutOfRange).
  template <class TKey>
  static std::optional<Counts<TKey>> Merged(const std::optional<Counts<TKey>>& a,
                                            const std::optional<Counts<TKey>>& b) {
    if (!a && !b) return std::nullopt;
    Counts<TKey> merged;
    for (const auto* part : {&a, &b}) {
      if (!*part) continue;
      for (const auto& [key, count] : **part) {
        int32_t held = 0;
        merged.TryGetValue(key, held);
        const int64_t sum = static_cast<int64_t>(held) + count;
        const std::optional<int32_t> fits = CheckedConvert<int32_t>(sum);
        if (!fits) ThrowPrizeCountOutOfRange(sum, ToString(key));
        merged.Set(key, *fits);
      }
    }
    return merged;
  }

  // Each map merged with other's (Merged).
  Prize With(const Prize& other) const;
  // Items, then Chests; Ads is not hashed.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(Prize, JF(Items, "i"), JF(Chests, "c"), JF(Ads, "a"));
};

// A prize in two parts that reward screens show apart (main and bonus rows).
struct UnitedPrize {
  std::shared_ptr<Prize> Primary;
  std::shared_ptr<Prize> Secondary;

  // Both parts: a new merged prize; one part: that very object; none: absent.
  std::shared_ptr<Prize> AsSingle() const;
  // Primary, then Secondary.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UnitedPrize, JF(Primary, "p"), JF(Secondary, "s"));
};

// Where the rows of a prize stand in a reward list: lists sort by ascending position, equal
// positions keeping the order of the prize's map.
struct PrizeOrder {
  template <class TKey>
  using Positions = base::Dictionary<TKey, int32_t>;

  std::optional<Positions<BankItemTypeId>> Items;
  std::optional<Positions<RewardChestTypeId>> Chests;

  // Each map merged with other's as Prize::Merged does, equal keys keeping the smaller position.
  PrizeOrder With(const PrizeOrder& other) const;

  JSON_RECORD_DECL(PrizeOrder, JF(Items, "i"), JF(Chests, "c"));
};

// The fixed reward of an offer.
struct GuaranteedPrize {
  std::shared_ptr<UnitedPrize> Prize;
  std::shared_ptr<PrizeOrder> Order;

  JSON_RECORD_DECL(GuaranteedPrize, JF(Prize, "p"), JF(Order, "o"));
};

// A candidate of a gacha pool.
struct PoolItem {
  game::BankItemTypeId BankItemTypeId{};
  int32_t Count = 0;

  JSON_RECORD(PoolItem, JF(BankItemTypeId, "i"), JF(Count, "c"));
};

// The candidates of one part of a gacha reward; the server draws DropCount of them.
struct GachaPool {
  std::optional<std::vector<std::shared_ptr<PoolItem>>> PoolItems;
  int32_t DropCount = 0;
  std::shared_ptr<PrizeOrder> Order;

  JSON_RECORD(GachaPool, JF(PoolItems, "i"), JF(DropCount, "c"), JF(Order, "o"));
};

// The reward of a gacha offer, drawn by the server from two pools.
struct GachaPrize {
  std::shared_ptr<GachaPool> PrimaryPool;
  std::shared_ptr<GachaPool> SecondaryPool;

  JSON_RECORD_DECL(GachaPrize, JF(PrimaryPool, "p"), JF(SecondaryPool, "s"));
};

// One step (day) of a retention offer's reward.
struct ProgressivePrizeStep {
  int32_t Index = 0;
  std::shared_ptr<GuaranteedPrize> Guaranteed;

  JSON_RECORD(ProgressivePrizeStep, JF(Index, "d"), JF(Guaranteed, "p"));
};

// The reward of a retention offer, taken one step at a time.
struct ProgressivePrize {
  std::optional<base::Dictionary<int32_t, std::shared_ptr<ProgressivePrizeStep>>> Steps;

  JSON_RECORD_DECL(ProgressivePrize, JF(Steps, "d"));
};

// The reward of a status (premium) offer: timed effects on the hero.
struct StatusPrize {
  struct Effect {
    EffectTypeId TypeId{};
    base::TimeSpan Duration;
    double Power = 0;

    JSON_RECORD(Effect, JF(TypeId, "i"), JF(Duration, "d"), JF(Power, "p"));
  };

  std::optional<std::vector<std::shared_ptr<Effect>>> Effects;

  JSON_RECORD_DECL(StatusPrize, JF(Effects, "e"));
};

}  // namespace game
