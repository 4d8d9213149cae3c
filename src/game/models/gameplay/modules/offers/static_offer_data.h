#pragma once

// The offers section of the static data (key "t"): every offer type with its reward, prices and
// shop placements, and the store's crystal packs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "json/record.h"

namespace game {

class IStaticDataService;

// A store crystal pack by its price id; also the billing data's record of the packs.
struct DefaultPayment final {
  int32_t PriceId = 0;
  int32_t Crystals = 0;
  int32_t CrystalsBonus = 0;

  JSON_RECORD(DefaultPayment, JF(PriceId, "pi"), JF(Crystals, "gm"), JF(CrystalsBonus, "gb"));
};

// Present for triggered offers; only its presence counts.
struct OfferTriggerInfo final {
  JSON_RECORD(OfferTriggerInfo);
};

// Where an offer stands in the bank shop.
struct BankTabInfo final {
  BankTab Tab{};
  BankSubTab SubTab{};
  int32_t Line = 0;  // a sub-tab's active offers are those of lines 0 and 1
  OfferTemplateId TemplateId{};
  std::string SpecificBanner;

  JSON_RECORD(BankTabInfo, JF(Tab, "t"), JF(SubTab, "s"), JF(Line, "l"), JF(TemplateId, "i"),
              JF(SpecificBanner, "b"));
};

struct OfferVisibleInfo final {
  std::shared_ptr<LocalizedText> Name;
  std::shared_ptr<LocalizedText> Description;
  std::shared_ptr<LocalizedText> AdditionalDescription;
  std::shared_ptr<LocalizedText> Information;
  std::shared_ptr<LocalizedText> Cta;
  std::string Banner;
  std::optional<std::vector<std::shared_ptr<BankTabInfo>>> Tabs;

  JSON_RECORD(OfferVisibleInfo, JF(Name, "n"), JF(Description, "d"), JF(AdditionalDescription, "a"),
              JF(Information, "i"), JF(Cta, "c"), JF(Banner, "b"), JF(Tabs, "t"));
};

// An offer this one can be upgraded to, with its price.
struct OfferUpgrade final {
  OfferTypeId TypeId{};
  std::shared_ptr<OfferPriceInfo> Price;

  JSON_RECORD(OfferUpgrade, JF(TypeId, "n"), JF(Price, "p"));
};

struct OfferType final {
  OfferTypeId Id{};
  OfferRewardType RewardType{};
  std::shared_ptr<OfferRewardInfo> RewardInfo;
  std::shared_ptr<OfferTriggerInfo> TriggerInfo;
  std::shared_ptr<OfferVisibleInfo> VisibleInfo;
  std::optional<int32_t> PurchasesLimit;
  std::optional<std::vector<std::shared_ptr<OfferPriceInfo>>> PriceInfos;  // one per count
  std::optional<std::vector<std::shared_ptr<OfferUpgrade>>> Upgrades;
  std::optional<int32_t> Weight;  // order inside a shop line, higher first; absent counts as 0

  bool IsTrigger() const { return TriggerInfo != nullptr; }
  bool IsStatus() const { return RewardInfo && RewardInfo->Status; }
  // The price of the first price info for the purchase count; null when there is none.
  std::shared_ptr<OfferPrice> Price(int32_t purchaseCount) const;

  JSON_RECORD_DECL(OfferType, JF(Id, "i"), JF(RewardType, "t"), JF(RewardInfo, "r"),
                   JF(TriggerInfo, "g"), JF(VisibleInfo, "v"), JF(PurchasesLimit, "l"),
                   JF(PriceInfos, "p"), JF(Upgrades, "u"), JF(Weight, "pr"));
};

struct StaticOfferData final {
  std::optional<std::vector<std::shared_ptr<OfferType>>> All;
  std::optional<std::vector<std::shared_ptr<DefaultPayment>>> Payments;
  int32_t MaxUltraShowsForUser = 0;

  // The first row with the id or price id; null when there is none.
  std::shared_ptr<const OfferType> One(OfferTypeId id) const;
  std::shared_ptr<const DefaultPayment> Payment(int32_t priceId) const;

  JSON_RECORD_DECL(StaticOfferData, JF(All, "i"), JF(Payments, "d"), JF(MaxUltraShowsForUser, "u"));
};

// One on the current static data's offers section; null without static data or section.
std::shared_ptr<const OfferType> AsType(OfferTypeId id, const IStaticDataService& service);

}  // namespace game
