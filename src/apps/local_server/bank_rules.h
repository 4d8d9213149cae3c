#pragma once

// The local server's bank storage ("bs"): the goods, purchased offers and reward chests the
// player has not taken yet, and the visit of its tab; and the bank goods of the static set ("d").

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/raw_json.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

// The bank goods of the local server's static set: the currencies, one good for each inventory
// item type it stores under the same number, and the effect goods.
namespace bank_goods {
constexpr int32_t kSoftCurrency = -1;
constexpr int32_t kCrystals = 0;
constexpr int32_t kPineLog = 3;        // stackable
constexpr int32_t kStoneAxe = 11;      // equipment with durability
constexpr int32_t kCampfire = 200001;  // furniture
constexpr int32_t kBlueprint = 450001;
constexpr int32_t kExperienceIncrease50P12H = 1000000010;
}  // namespace bank_goods

struct BankInventoryRow {
  int32_t ItemTypeId = 0;
  JSON_RECORD(BankInventoryRow, JF(ItemTypeId, "i"));
};

struct BankResourcesRow {
  PriceRow Resources;
  JSON_RECORD(BankResourcesRow, JF(Resources, "r"));
};

struct BankEffectRow {
  int32_t EffectTypeId = 0;
  double Power = 0;
  double DurationHours = 0;
  JSON_RECORD(BankEffectRow, JF(EffectTypeId, "i"), JF(Power, "p"), JF(DurationHours, "d"));
};

// One bank good: an inventory item, an amount of currency or a timed effect.
struct BankGoodRow {
  int32_t Id = 0;
  PriceRow Worth;
  double Dollars = 0;
  std::optional<BankInventoryRow> InventoryData;
  std::optional<BankResourcesRow> ResourcesData;
  std::optional<BankEffectRow> EffectData;
  JSON_RECORD(BankGoodRow, JF(Id, "i"), JF(Worth, "p"), JF(Dollars, "c"), JF(InventoryData, "v"),
              JF(ResourcesData, "r"), JF(EffectData, "e"));
};

struct BankSectionRows {
  std::vector<BankGoodRow> Items;
  const BankGoodRow* Good(int32_t typeId) const;
  JSON_RECORD(BankSectionRows, JF(Items, "i"));
};

// One stored good.
struct BankEntry {
  int32_t Id = 0;
  int32_t TypeId = 0;
  int32_t Count = 0;
  std::optional<double> DurabilityCoefficient;
  JSON_RECORD(BankEntry, JF(Id, "i"), JF(TypeId, "t"), JF(Count, "c"),
              JF(DurabilityCoefficient, "d"));
};

// One step (day) of a purchased retention offer.
struct PurchasedOfferStep {
  int32_t Index = 0;
  bool IsTaken = false;
  std::optional<int64_t> AvailableSince;
  std::optional<int32_t> RequiredLevel;
  JSON_RECORD(PurchasedOfferStep, JF(Index, "d"), JF(IsTaken, "t"), JF(AvailableSince, "a"),
              JF(RequiredLevel, "l"));
};

struct PurchasedOfferProgress {
  base::Dictionary<int32_t, PurchasedOfferStep> Steps;
  JSON_RECORD(PurchasedOfferProgress, JF(Steps, "d"));
};

// A bought offer that still has something to hand out; its reward is read by the offer rules.
struct PurchasedOffer {
  int64_t Id = 0;
  int32_t TypeId = 0;
  int32_t RewardType = 0;
  RawJson RewardInfo;
  std::optional<PurchasedOfferProgress> Progress;
  std::optional<int64_t> Until;
  JSON_RECORD(PurchasedOffer, JF(Id, "i"), JF(TypeId, "t"), JF(RewardType, "rt"),
              JF(RewardInfo, "r"), JF(Progress, "rp"), JF(Until, "u"));
};

struct BankChest {
  int32_t Id = 0;
  int32_t TypeId = 0;
  JSON_RECORD(BankChest, JF(Id, "i"), JF(TypeId, "t"));
};

// The storage holds its goods either as an entry list ("b", entries by id) or as a map by type
// ("i"); a new player's storage is an entry list.
struct BankStorageSection {
  int32_t NextBankItemId = 1;
  std::optional<std::vector<BankEntry>> NewBankItems;
  std::optional<base::Dictionary<int32_t, BankEntry>> Items;
  int64_t LastPurchasedOfferId = 0;
  std::vector<PurchasedOffer> PurchasedOffers;
  int32_t LastChestId = 0;
  std::vector<BankChest> Chests;
  bool Visited = false;

  // Adds `count` of the good `typeId` and returns the entry that holds them: in the entry list,
  // the first entry of the type when no coefficient is given, else a new entry (goods with a
  // coefficient always get their own); in the map form, its type's entry.
  BankEntry& Add(int32_t typeId, int32_t count, std::optional<double> coefficient = std::nullopt);

  JSON_RECORD_DECL(BankStorageSection, JF(NextBankItemId, "n"), JF(NewBankItems, "b"),
                   JF(Items, "i"), JF(LastPurchasedOfferId, "l"), JF(PurchasedOffers, "o"),
                   JF(LastChestId, "ci"), JF(Chests, "c"), JF(Visited, "v"));
};

// The reward chest type a new player finds in the bank storage.
constexpr int32_t kNewPlayerChestType = 1;

// A new player's bank storage, in the entry-list form: 25 pine logs, a stone axe that keeps half
// its durability and a campfire; and one reward chest.
BankStorageSection NewBankStorage();

// Applies the bank's preliminary action ("vb", the visit of the storage tab) of `action`; false
// when the record holds none.
bool ApplyBankPreliminaryAction(BankStorageSection& bank, const RawJson& action);

}  // namespace local_server
