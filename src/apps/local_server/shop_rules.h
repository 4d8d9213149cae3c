#pragma once

// The local server's rules of the shop: offer types ("t" of the static set), buying an offer for
// game currency, opening a bought offer that waits in the bank and taking a retention day.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/scene_rules.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

// The ways an offer type rewards its buyer.
namespace offer_rewards {
constexpr int32_t kGuaranteed = 0;
constexpr int32_t kGacha = 1;
constexpr int32_t kProgressive = 2;
constexpr int32_t kGacha1 = 3;  // drawn from one pool
constexpr int32_t kStatus = 4;  // timed effects: a premium
}  // namespace offer_rewards

struct UnitedPrizeRecord {
  std::optional<PrizeRecord> Primary;
  std::optional<PrizeRecord> Secondary;
  JSON_RECORD(UnitedPrizeRecord, JF(Primary, "p"), JF(Secondary, "s"));
};

struct GuaranteedPrizeRecord {
  std::optional<UnitedPrizeRecord> Prize;
  std::optional<RawJson> Order;
  JSON_RECORD(GuaranteedPrizeRecord, JF(Prize, "p"), JF(Order, "o"));
};

struct GachaPoolItemRecord {
  int32_t Good = 0;
  int32_t Count = 0;
  JSON_RECORD(GachaPoolItemRecord, JF(Good, "i"), JF(Count, "c"));
};

// The server draws `DropCount` candidates of the pool, each evenly.
struct GachaPoolRecord {
  std::optional<std::vector<GachaPoolItemRecord>> Items;
  int32_t DropCount = 0;
  std::optional<RawJson> Order;
  JSON_RECORD(GachaPoolRecord, JF(Items, "i"), JF(DropCount, "c"), JF(Order, "o"));
};

struct GachaPrizeRecord {
  std::optional<GachaPoolRecord> Primary;
  std::optional<GachaPoolRecord> Secondary;
  JSON_RECORD(GachaPrizeRecord, JF(Primary, "p"), JF(Secondary, "s"));
};

struct ProgressiveStepRecord {
  int32_t Index = 0;
  std::optional<GuaranteedPrizeRecord> Guaranteed;
  JSON_RECORD(ProgressiveStepRecord, JF(Index, "d"), JF(Guaranteed, "p"));
};

struct ProgressivePrizeRecord {
  std::optional<base::Dictionary<int32_t, ProgressiveStepRecord>> Steps;
  JSON_RECORD(ProgressivePrizeRecord, JF(Steps, "d"));
};

struct OfferRewardRecord {
  std::optional<GuaranteedPrizeRecord> Guaranteed;
  std::optional<GachaPrizeRecord> Gacha;
  std::optional<ProgressivePrizeRecord> Progressive;
  std::optional<RawJson> Status;
  JSON_RECORD(OfferRewardRecord, JF(Guaranteed, "p"), JF(Gacha, "g"), JF(Progressive, "r"),
              JF(Status, "s"));
};

struct OfferPriceRecord {
  std::optional<int32_t> PriceId;
  std::optional<PriceRow> Resources;
  JSON_RECORD(OfferPriceRecord, JF(PriceId, "p"), JF(Resources, "r"));
};

struct OfferPriceInfoRecord {
  std::optional<OfferPriceRecord> Price;
  std::optional<OfferPriceRecord> OldPrice;
  std::optional<int32_t> DiscountPercents;
  int32_t PurchaseCount = 0;
  JSON_RECORD(OfferPriceInfoRecord, JF(Price, "p"), JF(OldPrice, "o"), JF(DiscountPercents, "d"),
              JF(PurchaseCount, "c"));
};

struct OfferTypeRow {
  int32_t Id = 0;
  int32_t RewardType = 0;
  std::optional<OfferRewardRecord> RewardInfo;
  std::optional<RawJson> TriggerInfo;
  std::optional<RawJson> VisibleInfo;
  std::optional<int32_t> PurchasesLimit;
  std::optional<std::vector<OfferPriceInfoRecord>> PriceInfos;
  std::optional<RawJson> Upgrades;
  std::optional<int32_t> Weight;
  // The price of the first price row for `purchaseCount` purchases; none when there is none.
  const OfferPriceRecord* Price(int32_t purchaseCount) const;
  JSON_RECORD(OfferTypeRow, JF(Id, "i"), JF(RewardType, "t"), JF(RewardInfo, "r"),
              JF(TriggerInfo, "g"), JF(VisibleInfo, "v"), JF(PurchasesLimit, "l"),
              JF(PriceInfos, "p"), JF(Upgrades, "u"), JF(Weight, "pr"));
};

struct OfferSectionRows {
  std::vector<OfferTypeRow> All;
  std::optional<std::vector<RawJson>> Payments;
  int32_t MaxUltraShowsForUser = 0;
  const OfferTypeRow* One(int32_t typeId) const;
  JSON_RECORD(OfferSectionRows, JF(All, "i"), JF(Payments, "d"), JF(MaxUltraShowsForUser, "u"));
};

// The offer types of the served static set, read once; none when the set has no such section.
const OfferSectionRows* OfferRows();
// An offer type's name as messages show it: its name, or the number outside the named range.
std::string OfferTypeName(int32_t typeId);

// The offer types of the local server's static set.
namespace offer_types {
constexpr int32_t kSurvivalPack = 5;  // bought for crystals, a guaranteed prize
constexpr int32_t kStarterPack = 0;   // bought in the store
constexpr int32_t kDistantWeaponPack = 9;
constexpr int32_t kRationsPack = 15;     // soft currency for crystals
constexpr int32_t kBuildingPack = 16;    // bought for soft currency
constexpr int32_t kRetentionPack1 = 20;  // three days of prizes
constexpr int32_t kBlueprintsPackRandom = 25;
constexpr int32_t kBlueprintTrigger = 38;  // triggered by the first store purchase of kStarterPack
constexpr int32_t kDistantGacha1 = 43;     // drawn from two pools
constexpr int32_t kSlashingGacha1 = 46;    // one pool, sold at a discount
constexpr int32_t kPremium7D = 58;         // a status offer of 7 days, upgraded to kPremium30D
constexpr int32_t kPremium30D = 59;        // a status offer of 30 days, upgraded to kUltra30D
constexpr int32_t kUltra30D = 60;          // the 30 days' effects, offered when the quests close
}  // namespace offer_types

// A day, in milliseconds: the days of a retention offer open this far apart.
constexpr int64_t kRetentionDayMs = 24LL * 60 * 60 * 1000;

// The purchased offer of the type `typeId` as the bank keeps it from `now`, numbered on; its
// days open a day apart from `now`.
PurchasedOffer PurchasedOfferOf(BankStorageSection& bank, const OfferTypeRow& type, int64_t now);

// A new player's offers: the crystal offer (three purchases), the store offer (one), the
// gacha offers, the offers of the bank's other tabs and the three premiums.
OffersSection NewOffers();

// Gives both parts of `prize` as one prize at `now`, so that a bad part refuses the whole before
// anything is given.
void GiveOfferPrize(PlayerState& state, const UnitedPrizeRecord& prize, int64_t now);

bool IsShopCommand(std::string_view serverMethod);
// "Offers.BuyResourceOffer", "OpenPurchasedOffer" and "Bank.TakeProgressivePrize".
CommandAnswer ApplyShopCommand(PlayerState& state, ServerDraws& draws,
                               std::string_view serverMethod, const RawJson& input, int64_t now);

}  // namespace local_server
