/*
 * Turns an accepted store purchase into goods on the player's state. The custom data sent with the
 * purchase is parsed once for the check and again for the credit, and at most one thing it names
 * is acted on, tried in the order upgrade, loyalty program, offer; a purchase naming none of them
 * is matched to the crystal packs by price alone. The refusal functions only look, and crediting
 * runs the same check first, so its later lookups dereference rows, held offers and programs
 * without testing them again. A refused purchase therefore gives no goods, yet its transaction is
 * still recorded and the revision raised.
 */
#include "apps/local_server/purchase_credit.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "apps/local_server/billing_handlers.h"
#include "apps/local_server/loyalty_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/shop_rules.h"
#include "apps/local_server/world.h"
#include "base/dictionary.h"
#include "json/json_main.h"

namespace local_server {

namespace {

// A tick is 100 ns, so an effect of 36,000,000,000 ticks lasts 3,600,000 ms, one hour.
constexpr int64_t kCreditTicksPerMs = 10'000;
constexpr int64_t kTriggeredOfferMs = 24LL * 60 * 60 * 1000;

struct CreditCrystalPack {
  int32_t PriceId = 0;
  double Crystals = 0;
  double Bonus = 0;
  JSON_RECORD(CreditCrystalPack, JF(PriceId, "pi"), JF(Crystals, "gm"), JF(Bonus, "gb"));
};

struct CreditCrystalPacks {
  std::vector<CreditCrystalPack> Packs;
  JSON_RECORD(CreditCrystalPacks, JF(Packs, "d"));
};

// The crystal packs of the billing data, by their price.
const CreditCrystalPacks& CrystalPacks() {
  // Parsed on the first call and kept for the life of the process. A parse that gives no value
  // leaves an empty list, with which a purchase by price adds no crystals.
  static const CreditCrystalPacks packs =
      json::FromJsonStr<CreditCrystalPacks>(BillingDataJson()).value_or(CreditCrystalPacks{});
  return packs;
}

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

// More than one field may be set at once. PurchaseCreditRefusal and CreditNamed must then pick the
// same one, or a purchase would be checked as one kind and credited as another.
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

// Empty text, a parse without a value and a parse that throws all come back as nullopt, so callers
// cannot tell broken text from absent text and treat both as the field not being there.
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

// Serves as both test and lookup: the row comes back only when its reward kind is status and the
// status reward is really present, so callers may read the reward from a non-null result.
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
      // The effects run side by side, so the longest decides: effects of one day and three days
      // give three days. Starting from 0 keeps a negative duration from shortening anything.
      ticks = std::max(ticks, effect.DurationTicks);
    }
  }
  return ticks / kCreditTicksPerMs;
}

// A missing price is nullopt, which compares unequal to any price id, so the refusal checks turn
// down an offer without a store price whatever price was paid.
std::optional<int32_t> StorePriceOf(const OfferPriceInfoRecord* info) {
  return info && info->Price ? info->Price->PriceId : std::nullopt;
}

// The price belongs to the step from one type to the next and is listed on the current type, not
// on the next one. Nullopt means either that the step is not listed or that it has no store price;
// the caller refuses both alike.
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

// A price listed for the run wins over the default. With run 2 mapped to price 15, run 2 costs
// price id 15 and run 3 costs DefaultPriceId.
std::optional<int32_t> LoyaltyPriceId(const LoyaltyProgramTypeRow& type, int32_t iteration) {
  const std::optional<base::Dictionary<int32_t, int32_t>> byRun =
      ReadOptional<base::Dictionary<int32_t, int32_t>>(
          type.IterativePriceIds ? type.IterativePriceIds->Text : std::string());
  int32_t priceId = 0;
  if (byRun && byRun->TryGetValue(iteration, priceId)) return priceId;
  return type.DefaultPriceId;
}

// Returns the first match in list order, the same one the upgrade branch of CreditNamed later
// replaces.
const PurchasedOffer* HeldOffer(const PlayerState& state, int32_t typeId) {
  for (const PurchasedOffer& offer : state.Bank.PurchasedOffers) {
    if (offer.TypeId == typeId) return &offer;
  }
  return nullptr;
}

// The player's offer of the type, through a state held const or not.
template <class State>
auto* UserOffer(State& state, int32_t typeId) {
  // The operand of decltype is not evaluated, so an empty optional is not dereferenced here. It
  // yields a const or plain pointer to match State, which the deduced return type needs to be the
  // same in each return. The pointer leads into the list, so erasing from the list or adding to it
  // can invalidate it.
  decltype(&*state.Offers.Offers->begin()) found = nullptr;
  if (!state.Offers.Offers) return found;
  for (auto& offer : *state.Offers.Offers) {
    if (offer.TypeId == typeId) return &offer;
  }
  return found;
}

struct CreditPriceOverride {
  std::optional<OfferPriceInfoRecord> Info;
  JSON_RECORD(CreditPriceOverride, JF(Info, "p"));
};

struct CreditRewardOverride {
  int32_t Type = 0;
  std::optional<OfferRewardRecord> Info;
  JSON_RECORD(CreditRewardOverride, JF(Type, "t"), JF(Info, "r"));
};

// The store price one purchase of the held offer costs: its price override's, else its type's.
std::optional<int32_t> OfferStorePrice(const OfferTypeRow& type, const ShopOffer& offer) {
  // An override that carries price info decides alone: if that info has no store price the result
  // is nullopt, with no fall back to the type's price. Only an override that is unreadable or has
  // no info leaves the type's price in force.
  if (offer.PriceOverride) {
    const std::optional<CreditPriceOverride> price =
        ReadOptional<CreditPriceOverride>(offer.PriceOverride->Text);
    if (price && price->Info) return StorePriceOf(&*price->Info);
  }
  const OfferPriceRecord* price = type.Price(1);
  return price ? price->PriceId : std::nullopt;
}

// Nullopt means the purchase may be credited. After that answer the type's row and the player's
// offer are known to exist, which CreditNamed and CreditOffer rely on.
std::optional<std::string> OfferRefusal(const PlayerState& state, int32_t priceId, int32_t typeId) {
  const std::string name = "'" + OfferTypeName(typeId) + "'";
  const OfferTypeRow* type = OfferRows() ? OfferRows()->One(typeId) : nullptr;
  if (!type) return "Offer " + name + " is not available.";
  const ShopOffer* offer = UserOffer(state, typeId);
  // An offer without PurchasesLeft has no limit; a count of 0 is refused just like an offer the
  // player does not have.
  if (!offer || (offer->PurchasesLeft && *offer->PurchasesLeft <= 0)) {
    return "Offer " + name + " is not available.";
  }
  if (StatusType(typeId)) {
    // Status offers are judged by the first price info of their type; a price override on the
    // player's offer is not consulted here.
    if (StorePriceOf(type->PriceInfos && !type->PriceInfos->empty() ? &type->PriceInfos->front()
                                                                    : nullptr) != priceId) {
      return "Offer " + name + " is not sold at price " + std::to_string(priceId) + ".";
    }
    // A second copy of a held status offer is refused; moving to another one goes through the
    // upgrade branch instead.
    if (HeldOffer(state, typeId)) return "Offer " + name + " is held already.";
    return std::nullopt;
  }
  if (OfferStorePrice(*type, *offer) != priceId) {
    return "Offer " + name + " is not sold at price " + std::to_string(priceId) + ".";
  }
  return std::nullopt;
}

// The offer's type as its buyer gets it: the reward override's kind and reward in place of the
// type's own.
OfferTypeRow RewardedType(const OfferTypeRow& type, const ShopOffer& offer) {
  // Works on a copy, so the shared static row keeps its own reward. Kind and reward are replaced
  // together, since a reward read under the wrong kind would not be found.
  OfferTypeRow rewarded = type;
  if (offer.RewardOverride) {
    const std::optional<CreditRewardOverride> reward =
        ReadOptional<CreditRewardOverride>(offer.RewardOverride->Text);
    if (reward && reward->Info) {
      rewarded.RewardType = reward->Type;
      rewarded.RewardInfo = reward->Info;
    }
  }
  return rewarded;
}

// The blueprint offer the first store purchase of the starter pack triggers: three blueprints
// at a sale price, for a day.
ShopOffer TriggeredBlueprintOffer(int64_t now) {
  ShopOffer offer;
  offer.TypeId = offer_types::kBlueprintTrigger;
  offer.PurchasesLeft = 1;
  // Both texts are in the shape the override records above read back: the kind under "t" with the
  // reward under "r", and the price info under "p". Changing those field names means changing
  // these texts too.
  offer.RewardOverride = RawJson{R"({"t":0,"r":{"p":{"p":{"p":{"i":{"450001":3}}}}}})"};
  offer.PriceOverride = RawJson{R"({"p":{"p":{"p":14},"o":{"p":13},"d":60,"c":1}})"};
  offer.ExpireTime = now + kTriggeredOfferMs;
  return offer;
}

// One purchase of the held offer of `type`: a guaranteed prize given at once, any other reward
// a purchased offer waiting in the bank storage; a purchase less left (the offer gone with its
// last).
void CreditOffer(PlayerState& state, const OfferTypeRow& type, int64_t now) {
  ShopOffer* held = UserOffer(state, type.Id);
  if (!held) return;
  // Taken before the list changes: `held` points into the list and dangles once the offer is
  // erased, while this copy stays valid.
  const OfferTypeRow rewarded = RewardedType(type, *held);
  if (held->PurchasesLeft) --*held->PurchasesLeft;
  // A count of 3 becomes 2 and the offer stays; a count of 1 becomes 0 and the offer goes. An
  // offer without a count is not touched.
  if (held->PurchasesLeft && *held->PurchasesLeft <= 0) {
    std::erase_if(*state.Offers.Offers,
                  [&](const ShopOffer& offer) { return offer.TypeId == type.Id; });
  }
  if (rewarded.RewardType == offer_rewards::kGuaranteed) {
    if (rewarded.RewardInfo && rewarded.RewardInfo->Guaranteed &&
        rewarded.RewardInfo->Guaranteed->Prize) {
      GiveOfferPrize(state, *rewarded.RewardInfo->Guaranteed->Prize, now);
    }
  } else {
    state.Bank.PurchasedOffers.push_back(PurchasedOfferOf(state.Bank, rewarded, now));
  }
  // Tests the bought type's own id, and adds the triggered offer only when the player has none, so
  // buying again does not duplicate it. The list is known to exist because `held` was found in it.
  if (type.Id == offer_types::kStarterPack && !UserOffer(state, offer_types::kBlueprintTrigger)) {
    state.Offers.Offers->push_back(TriggeredBlueprintOffer(now));
  }
}

// Checks run from the types, to the held offer, to the price. Passing them all guarantees that the
// next type is a status type and that the current one is in the bank storage, both of which
// CreditNamed uses unchecked.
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

// The program must be the paid one, known to the static rows and present in the player's state.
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
  // Ties the purchase to the run it was started in, so one started in run 2 is not credited once
  // the program has moved on to run 3.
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

// Empty or unreadable custom data counts as a crystal pack too. The test has to stay the exact
// opposite of the branches in CreditNamed, so that a purchase is credited by price or by name but
// not both.
bool CreditsCrystalPack(const std::string& customData) {
  const std::optional<CreditCustomData> data = ReadCustomData(customData);
  return !data || (!data->OfferTypeId && !data->Upgrade && !data->Loyalty);
}

std::optional<std::string> PurchaseCreditRefusal(const PlayerState& state, int32_t priceId,
                                                 const std::string& customData) {
  const std::optional<CreditCustomData> data = ReadCustomData(customData);
  if (!data) return std::nullopt;
  if (data->Upgrade) return UpgradeRefusal(state, priceId, *data->Upgrade);
  if (data->Loyalty) return LoyaltyRefusal(state, priceId, *data->Loyalty);
  if (data->OfferTypeId) return OfferRefusal(state, priceId, *data->OfferTypeId);
  return std::nullopt;
}

namespace {

// What the purchase's custom data names, credited to `state`.
void CreditNamed(PlayerState& state, int32_t priceId, const std::string& customData, int64_t now) {
  // The lookups below lean on this check, made on the same unchanged state: the held offer, the
  // next type, the program and the offer row are all known to exist after it.
  if (PurchaseCreditRefusal(state, priceId, customData)) return;
  const std::optional<CreditCustomData> data = ReadCustomData(customData);
  if (!data) return;
  if (data->Upgrade) {
    std::vector<PurchasedOffer>& offers = state.Bank.PurchasedOffers;
    auto held = std::find_if(offers.begin(), offers.end(), [&](const PurchasedOffer& offer) {
      return offer.TypeId == data->Upgrade->Current;
    });
    // Built completely before it is assigned over the held entry, so the list keeps its length and
    // order.
    PurchasedOffer next = StatusOfferFrom(state, *StatusType(data->Upgrade->Next), now);
    *held = std::move(next);
    return;
  }
  if (data->Loyalty) {
    state.Loyalty.Programs->find(data->Loyalty->ProgramTypeId)->second.IsPurchased = true;
    return;
  }
  if (data->OfferTypeId) {
    if (const OfferTypeRow* status = StatusType(*data->OfferTypeId)) {
      state.Bank.PurchasedOffers.push_back(StatusOfferFrom(state, *status, now));
      // Counts the purchase down without erasing the offer; once the count is 0, OfferRefusal
      // turns the offer down.
      for (ShopOffer& offer : *state.Offers.Offers) {
        if (offer.TypeId == status->Id && offer.PurchasesLeft) --*offer.PurchasesLeft;
      }
      return;
    }
    CreditOffer(state, *OfferRows()->One(*data->OfferTypeId), now);
  }
}

}  // namespace

void CreditPurchase(Account& account, const BillingTransaction& transaction,
                    const std::string& orderId, int64_t now) {
  if (!account.Player) return;
  PlayerState& player = *account.Player;
  if (CreditsCrystalPack(transaction.CustomData)) {
    // The bonus comes on top of the base amount: a pack of 100 crystals with a bonus of 20 adds
    // 120. A price that matches no pack adds nothing.
    for (const CreditCrystalPack& pack : CrystalPacks().Packs) {
      if (pack.PriceId == transaction.PriceId) {
        player.Account.Resources.Crystals += pack.Crystals + pack.Bonus;
      }
    }
  }
  // Also runs for a crystal pack, where it finds nothing named and changes nothing.
  CreditNamed(player, transaction.PriceId, transaction.CustomData, now);
  if (!player.Transactions.Transactions) player.Transactions.Transactions.emplace();
  std::vector<TransactionRecord>& records = *player.Transactions.Transactions;
  // One above the largest id in use, starting at 1: records 1 and 5 give 6, an empty list gives 1.
  // Gaps are not filled.
  int32_t nextId = 1;
  for (const TransactionRecord& record : records) nextId = std::max(nextId, record.Id + 1);
  records.push_back(TransactionRecord{nextId, orderId});
  ++player.Revision;
  account.FullUpdateDue = true;
}

}  // namespace local_server
