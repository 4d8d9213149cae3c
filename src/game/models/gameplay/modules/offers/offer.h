#pragma once

// The player's offers and the records a bought offer keeps: the reward and price records shared
// with the static offer types, the offers available to the player and the purchased offers that
// wait in the bank storage with their progressive steps.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

class IGameplayModelReadonly;
class IStaticDataService;
class SpUserWrapper;
struct OfferType;

// The reward an offer gives; RewardType says which part applies.
struct OfferRewardInfo final {
  std::shared_ptr<GuaranteedPrize> Guaranteed;
  std::shared_ptr<GachaPrize> Gacha;
  std::shared_ptr<ProgressivePrize> Progressive;
  std::shared_ptr<StatusPrize> Status;

  int32_t CalcHash() const;

  JSON_RECORD(OfferRewardInfo, JF(Guaranteed, "p"), JF(Gacha, "g"), JF(Progressive, "r"),
              JF(Status, "s"));
};

// A price: a store price id, or an amount of game currency.
struct OfferPrice final {
  std::optional<int32_t> PriceId;
  std::shared_ptr<game::Resources> Resources;

  int32_t CalcHash() const { return core::Hash::Of(PriceId).With(Resources); }

  JSON_RECORD(OfferPrice, JF(PriceId, "p"), JF(Resources, "r"));
};

// The price of one purchase count.
struct OfferPriceInfo final {
  std::shared_ptr<OfferPrice> Price;
  std::shared_ptr<OfferPrice> OldPrice;  // crossed out
  std::optional<int32_t> DiscountPercents;
  int32_t PurchaseCount = 0;

  int32_t CalcHash() const {
    return core::Hash::Of(Price).With(OldPrice).With(DiscountPercents).With(PurchaseCount);
  }

  JSON_RECORD(OfferPriceInfo, JF(Price, "p"), JF(OldPrice, "o"), JF(DiscountPercents, "d"),
              JF(PurchaseCount, "c"));
};

// Shown by the shop instead of the static reward.
struct OfferRewardOverride final {
  OfferRewardType Type{};
  std::shared_ptr<OfferRewardInfo> Info;

  int32_t CalcHash() const { return core::Hash::Of(Type).With(Info); }

  JSON_RECORD(OfferRewardOverride, JF(Type, "t"), JF(Info, "r"));
};

// Shown by the shop instead of the static price; a purchase for game currency takes the static
// price all the same.
struct OfferPriceOverride final {
  std::shared_ptr<OfferPriceInfo> Info;

  int32_t CalcHash() const { return core::Hash::Of(Info); }

  JSON_RECORD(OfferPriceOverride, JF(Info, "p"));
};

// An offer available to the player; its type is its identity in the player's list.
struct Offer final {
  OfferTypeId TypeId{};
  std::optional<int32_t> PurchasesLeft;  // absent: unlimited
  std::shared_ptr<OfferRewardOverride> RewardOverride;
  std::shared_ptr<OfferPriceOverride> PriceOverride;
  std::optional<base::DateTime> ExpireTime;  // absent: never

  // Purchases are left, or there is no limit.
  bool IsValid() const { return !PurchasesLeft || *PurchasesLeft > 0; }
  // The static type of TypeId; null when the static data lacks it.
  std::shared_ptr<const OfferType> Type(const IStaticDataService& service) const;

  // Copies the five fields.
  void Update(SpUserWrapper& user, Offer& other);
  int32_t CalcHash() const {
    return core::Hash::Of(TypeId)
        .With(PurchasesLeft)
        .With(RewardOverride)
        .With(PriceOverride)
        .With(ExpireTime);
  }

  JSON_RECORD(Offer, JF(TypeId, "i"), JF(PurchasesLeft, "l"), JF(RewardOverride, "r"),
              JF(PriceOverride, "p"), JF(ExpireTime, "e"));
};

// A step (day) of a bought progressive reward.
struct OfferProgressStep final {
  int32_t Index = 0;
  bool IsTaken = false;
  std::optional<base::DateTime> AvailableSince;
  std::optional<int32_t> RequiredLevel;  // judged only without AvailableSince

  // By AvailableSince at or before `now` when it is present, else by the hero's level reaching
  // RequiredLevel; never with neither.
  bool IsAvailable(const IGameplayModelReadonly& model, base::DateTime now) const;
  // At the model's normalization time.
  bool IsAvailable(const IGameplayModelReadonly& model) const;
  // LogicException (205) "Step '{0}' is not available." unless IsAvailable.
  void EnsureIsAvailable(const IGameplayModelReadonly& model) const;
  // LogicException (205) "Step '{0}' is taken." when taken.
  void EnsureIsNotTaken() const;

  int32_t CalcHash() const {
    return core::Hash::Of(Index).With(IsTaken).With(AvailableSince).With(RequiredLevel);
  }

  JSON_RECORD(OfferProgressStep, JF(Index, "d"), JF(IsTaken, "t"), JF(AvailableSince, "a"),
              JF(RequiredLevel, "l"));
};

struct OfferProgress final {
  std::optional<base::Dictionary<int32_t, std::shared_ptr<OfferProgressStep>>> Steps;

  int32_t CalcHash() const { return core::Hash::Of(Steps); }

  JSON_RECORD(OfferProgress, JF(Steps, "d"));
};

// A bought offer kept in the bank storage until it has handed out everything or runs out.
struct PurchasedOffer final {
  int64_t Id = 0;  // numbered by the bank storage when added
  OfferTypeId TypeId{};
  OfferRewardType RewardType{};
  std::shared_ptr<OfferRewardInfo> RewardInfo;
  std::shared_ptr<OfferProgress> Progress;
  std::optional<base::DateTime> Until;  // absent: never

  std::shared_ptr<const OfferType> Type(const IStaticDataService& service) const;

  // Copies the six fields.
  void Update(SpUserWrapper& user, PurchasedOffer& other);
  int32_t CalcHash() const {
    return core::Hash::Of(Id)
        .With(TypeId)
        .With(RewardType)
        .With(RewardInfo)
        .With(Progress)
        .With(Until);
  }

  JSON_RECORD(PurchasedOffer, JF(Id, "i"), JF(TypeId, "t"), JF(RewardType, "rt"),
              JF(RewardInfo, "r"), JF(Progress, "rp"), JF(Until, "u"));
};

}  // namespace game
