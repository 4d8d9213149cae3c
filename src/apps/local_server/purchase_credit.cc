#include "apps/local_server/purchase_credit.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "apps/local_server/loyalty_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/shop_rules.h"
#include "base/dictionary.h"
#include "json/json_main.h"

namespace local_server {

namespace {

constexpr int64_t kCreditTicksPerMs = 10'000;

struct CreditLoyaltyData {
  int32_t ProgramTypeId = 0;
  int32_t Iteration = 0;
  JSON_RECORD(CreditLoyaltyData, JF(ProgramTypeId, "t"), JF(Iteration, "i"));
};

struct CreditUpgradeData {
  int32_t Current = 0;
  int32_t Next = 0;
  JSON_RECORD(CreditUpgradeData, JF(Current, "c"), JF(Next, "n"));
};

struct CreditCustomData {
  std::optional<int32_t> OfferTypeId;
  std::optional<CreditLoyaltyData> Loyalty;
  std::optional<CreditUpgradeData> Upgrade;
  JSON_RECORD(CreditCustomData, JF(OfferTypeId, "o"), JF(Loyalty, "l"), JF(Upgrade, "s"));
};

struct StatusEffectRow {
  int32_t TypeId = 0;
  int64_t DurationTicks = 0;
  JSON_RECORD(StatusEffectRow, JF(TypeId, "i"), JF(DurationTicks, "d"));
};

struct StatusPrizeRow {
  std::vector<StatusEffectRow> Effects;
  JSON_RECORD(StatusPrizeRow, JF(Effects, "e"));
};

struct OfferUpgradeRow {
  int32_t TypeId = 0;
  std::optional<OfferPriceInfoRecord> Price;
  JSON_RECORD(OfferUpgradeRow, JF(TypeId, "n"), JF(Price, "p"));
};

template <class T>
std::optional<T> ReadOptional(const std::string& text) {
  if (text.empty()) return std::nullopt;
  try {
    return json::FromJsonStr<T>(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<CreditCustomData> ReadCustomData(const std::string& text) {
  return ReadOptional<CreditCustomData>(text);
}

const OfferTypeRow* StatusType(int32_t typeId) {
  const OfferTypeRow* type = OfferRows() ? OfferRows()->One(typeId) : nullptr;
  return type && type->RewardType == offer_rewards::kStatus && type->RewardInfo &&
                 type->RewardInfo->Status
             ? type
             : nullptr;
}

// The longest of the status reward's effects, in ms; 0 without effects.
int64_t StatusDurationMs(const OfferTypeRow& type) {
  const std::optional<StatusPrizeRow> prize = ReadOptional<StatusPrizeRow>(
      type.RewardInfo && type.RewardInfo->Status ? type.RewardInfo->Status->Text : std::string());
  int64_t ticks = 0;
  if (prize) {
    for (const StatusEffectRow& effect : prize->Effects) {
      ticks = std::max(ticks, effect.DurationTicks);
    }
  }
  return ticks / kCreditTicksPerMs;
}

std::optional<int32_t> StorePriceOf(const OfferPriceInfoRecord* info) {
  return info && info->Price ? info->Price->PriceId : std::nullopt;
}

std::optional<int32_t> UpgradePriceId(const OfferTypeRow& current, int32_t next) {
  const std::optional<std::vector<OfferUpgradeRow>> upgrades =
      ReadOptional<std::vector<OfferUpgradeRow>>(current.Upgrades ? current.Upgrades->Text
                                                                  : std::string());
  if (!upgrades) return std::nullopt;
  for (const OfferUpgradeRow& upgrade : *upgrades) {
    if (upgrade.TypeId == next) return StorePriceOf(upgrade.Price ? &*upgrade.Price : nullptr);
  }
  return std::nullopt;
}

std::optional<int32_t> LoyaltyPriceId(const LoyaltyProgramTypeRow& type, int32_t iteration) {
  const std::optional<base::Dictionary<int32_t, int32_t>> byRun =
      ReadOptional<base::Dictionary<int32_t, int32_t>>(
          type.IterativePriceIds ? type.IterativePriceIds->Text : std::string());
  int32_t priceId = 0;
  if (byRun && byRun->TryGetValue(iteration, priceId)) return priceId;
  return type.DefaultPriceId;
}

const PurchasedOffer* HeldOffer(const PlayerState& state, int32_t typeId) {
  for (const PurchasedOffer& offer : state.Bank.PurchasedOffers) {
    if (offer.TypeId == typeId) return &offer;
  }
  return nullptr;
}

const ShopOffer* UserOffer(const PlayerState& state, int32_t typeId) {
  if (!state.Offers.Offers) return nullptr;
  for (const ShopOffer& offer : *state.Offers.Offers) {
    if (offer.TypeId == typeId) return &offer;
  }
  return nullptr;
}

std::optional<std::string> OfferRefusal(const PlayerState& state, int32_t priceId, int32_t typeId) {
  const OfferTypeRow* type = StatusType(typeId);
  // Only status offers are credited by their custom data; other offers keep their own road.
  if (!type) return std::nullopt;
  const std::string name = "'" + OfferTypeName(typeId) + "'";
  const ShopOffer* offer = UserOffer(state, typeId);
  if (!offer || (offer->PurchasesLeft && *offer->PurchasesLeft <= 0)) {
    return "Offer " + name + " is not available.";
  }
  if (StorePriceOf(type->PriceInfos && !type->PriceInfos->empty() ? &type->PriceInfos->front()
                                                                  : nullptr) != priceId) {
    return "Offer " + name + " is not sold at price " + std::to_string(priceId) + ".";
  }
  if (HeldOffer(state, typeId)) return "Offer " + name + " is held already.";
  return std::nullopt;
}

std::optional<std::string> UpgradeRefusal(const PlayerState& state, int32_t priceId,
                                          const CreditUpgradeData& upgrade) {
  const std::string current = "'" + OfferTypeName(upgrade.Current) + "'";
  const std::string next = "'" + OfferTypeName(upgrade.Next) + "'";
  const OfferTypeRow* from = StatusType(upgrade.Current);
  if (!from || !StatusType(upgrade.Next)) {
    return "Cannot upgrade " + current + " to " + next + ": not a premium.";
  }
  if (!HeldOffer(state, upgrade.Current)) {
    return "Cannot upgrade " + current + ": the offer is not held.";
  }
  const std::optional<int32_t> price = UpgradePriceId(*from, upgrade.Next);
  if (!price) return "Cannot upgrade " + current + " to " + next + ".";
  if (*price != priceId) {
    return "Cannot upgrade " + current + " to " + next + " at price " + std::to_string(priceId) +
           ".";
  }
  return std::nullopt;
}

std::optional<std::string> LoyaltyRefusal(const PlayerState& state, int32_t priceId,
                                          const CreditLoyaltyData& loyalty) {
  const LoyaltyProgramTypeRow* type =
      LoyaltyRows() ? LoyaltyRows()->One(loyalty.ProgramTypeId) : nullptr;
  const LoyaltyProgramRecord* program = nullptr;
  if (state.Loyalty.Programs) {
    auto found = state.Loyalty.Programs->find(loyalty.ProgramTypeId);
    if (found != state.Loyalty.Programs->end()) program = &found->second;
  }
  const std::string name = std::to_string(loyalty.ProgramTypeId);
  if (loyalty.ProgramTypeId != loyalty_types::kPaid || !type || !program) {
    return "Program of type '" + name + "' cannot be bought.";
  }
  if (program->IsPurchased) return "Program of type '" + name + "' is bought already.";
  if (program->IterationIndex != loyalty.Iteration) {
    return "Program of type '" + name + "' is not in its run " + std::to_string(loyalty.Iteration) +
           ".";
  }
  if (LoyaltyPriceId(*type, loyalty.Iteration) != priceId) {
    return "Program of type '" + name + "' is not sold at price " + std::to_string(priceId) + ".";
  }
  return std::nullopt;
}

// A purchased offer of the status type, until `now` plus its reward's duration.
PurchasedOffer StatusOfferFrom(PlayerState& state, const OfferTypeRow& type, int64_t now) {
  PurchasedOffer offer = PurchasedOfferOf(state.Bank, type, now);
  offer.Until = now + StatusDurationMs(type);
  return offer;
}

}  // namespace

std::optional<std::string> PurchaseCreditRefusal(const PlayerState& state, int32_t priceId,
                                                 const std::string& customData) {
  const std::optional<CreditCustomData> data = ReadCustomData(customData);
  if (!data) return std::nullopt;
  if (data->Upgrade) return UpgradeRefusal(state, priceId, *data->Upgrade);
  if (data->Loyalty) return LoyaltyRefusal(state, priceId, *data->Loyalty);
  if (data->OfferTypeId) return OfferRefusal(state, priceId, *data->OfferTypeId);
  return std::nullopt;
}

void CreditPurchase(PlayerState& state, int32_t priceId, const std::string& customData,
                    int64_t now) {
  if (PurchaseCreditRefusal(state, priceId, customData)) return;
  const std::optional<CreditCustomData> data = ReadCustomData(customData);
  if (!data) return;
  if (data->Upgrade) {
    std::vector<PurchasedOffer>& offers = state.Bank.PurchasedOffers;
    auto held = std::find_if(offers.begin(), offers.end(), [&](const PurchasedOffer& offer) {
      return offer.TypeId == data->Upgrade->Current;
    });
    PurchasedOffer next = StatusOfferFrom(state, *StatusType(data->Upgrade->Next), now);
    *held = std::move(next);
    return;
  }
  if (data->Loyalty) {
    state.Loyalty.Programs->find(data->Loyalty->ProgramTypeId)->second.IsPurchased = true;
    return;
  }
  if (data->OfferTypeId) {
    const OfferTypeRow* type = StatusType(*data->OfferTypeId);
    if (!type) return;
    state.Bank.PurchasedOffers.push_back(StatusOfferFrom(state, *type, now));
    for (ShopOffer& offer : *state.Offers.Offers) {
      if (offer.TypeId == type->Id && offer.PurchasesLeft) --*offer.PurchasesLeft;
    }
  }
}

}  // namespace local_server
