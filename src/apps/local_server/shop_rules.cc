/*
 * Sells offers for game currency and hands out what they contain. The offer types come from the
 * static set through OfferRows, while the offers a player can buy and those already bought live in
 * PlayerState. BuyResourceOffer charges the price and either gives a guaranteed prize at once or
 * puts a PurchasedOffer into the bank, which OpenPurchasedOffer later opens whole and
 * TakeProgressivePrize empties step by step. A purchased offer carries its reward as JSON text
 * from the moment of buying, so those later requests read that text and not the offer type.
 */
#include "apps/local_server/shop_rules.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {

namespace {

constexpr int32_t kShopGenericCode = 0;
constexpr int32_t kShopPurchasedOfferNotFoundCode = 200;
constexpr int32_t kShopNoRetentionProgressCode = 204;
// Used both for a step that is not open yet and for one already taken; only the message tells them
// apart.
constexpr int32_t kShopStepUnavailableCode = 205;

// The position in the array is the offer type's id, so "SurvivalPack" at position 5 must agree
// with offer_types::kSurvivalPack. A name inserted in the middle would shift the names after it.
constexpr std::array<std::string_view, 61> kShopOfferTypeNames = {"StarterPack",
                                                                  "AllInOnePack",
                                                                  "WildlandsWarriorPack",
                                                                  "ToolsPack",
                                                                  "RangerSpecialPack",
                                                                  "SurvivalPack",
                                                                  "SquirePack",
                                                                  "KnightArmor",
                                                                  "ExoticMeleeWeaponPack",
                                                                  "DistantWeaponPack",
                                                                  "HorseBuildingPack",
                                                                  "SomeHay",
                                                                  "MoreHay",
                                                                  "ALotOfHay",
                                                                  "HealingPack",
                                                                  "RationsPack",
                                                                  "BuildingPack",
                                                                  "CraftSpecialTier1",
                                                                  "CraftSpecialTier2",
                                                                  "CraftSpecialTier3",
                                                                  "RetentionPack1",
                                                                  "ExtraStoragePack",
                                                                  "MegaStoragePack",
                                                                  "PremiumArmorPack",
                                                                  "PremiumWeaponPack",
                                                                  "BlueprintsPackRandom",
                                                                  "BlueprintsPackPremium",
                                                                  "WeaponBlueprintsPack",
                                                                  "ArmorBlueprintsPack",
                                                                  "SatchelPack",
                                                                  "HugeBagPack",
                                                                  "HorseRationsPack",
                                                                  "TamerPack",
                                                                  "BeastmasterPack",
                                                                  "BuildingPack2",
                                                                  "UltimateCraftingPack",
                                                                  "CraftSpecialTier4",
                                                                  "MediumArmorPack",
                                                                  "BlueprintTrigger",
                                                                  "LevelUpPack",
                                                                  "StarterPack1",
                                                                  "StarterPack2",
                                                                  "StarterPack3",
                                                                  "DistantGacha1",
                                                                  "DistantGacha2",
                                                                  "DistantGacha3",
                                                                  "SlashingGacha1",
                                                                  "SlashingGacha2",
                                                                  "SlashingGacha3",
                                                                  "RepairPack1",
                                                                  "RepairPack2",
                                                                  "LeatherPack",
                                                                  "LeatherScalePack",
                                                                  "XPScrollPackBig",
                                                                  "XPScrollMWPack",
                                                                  "XPScrollNMWPack",
                                                                  "XPScrollAPack",
                                                                  "RetentionPack2",
                                                                  "Premium7D",
                                                                  "Premium30D",
                                                                  "Ultra30D"};

// Names just the "t" section of the static set's text, the one OfferRows needs.
struct StaticOffersText {
  std::optional<OfferSectionRows> Offers;
  JSON_RECORD(StaticOffersText, JF(Offers, "t"));
};

struct BuyOfferInput {
  int32_t OfferTypeId = 0;
  int32_t PurchaseCount = 0;
  std::optional<int32_t> Tab;
  std::optional<RawJson> Reason;
  JSON_RECORD(BuyOfferInput, JF(OfferTypeId, "i"), JF(PurchaseCount, "p"), JF(Tab, "t"),
              JF(Reason, "r"));
};

// What one purchase brought: `Prize` when it was given at once, `Offer` when it went to the bank
// to be opened later. Both stay empty for a guaranteed offer type that has no prize.
struct GivenOfferRewardRecord {
  std::optional<PurchasedOffer> Offer;
  std::optional<UnitedPrizeRecord> Prize;
  JSON_RECORD(GivenOfferRewardRecord, JF(Offer, "o"), JF(Prize, "p"));
};

struct BuyOfferOutput {
  // One entry for each purchase, so a request with a count of 3 answers with three.
  std::vector<GivenOfferRewardRecord> GivenRewards;
  JSON_RECORD(BuyOfferOutput, JF(GivenRewards, "g"));
};

struct OpenOfferInput {
  int64_t PurchasedOfferId = 0;
  JSON_RECORD(OpenOfferInput, JF(PurchasedOfferId, "i"));
};

struct OpenOfferOutput {
  std::optional<UnitedPrizeRecord> Guaranteed;
  std::optional<UnitedPrizeRecord> Gacha;
  JSON_RECORD(OpenOfferOutput, JF(Guaranteed, "p"), JF(Gacha, "g"));
};

struct TakeStepInput {
  int64_t OfferId = 0;
  int32_t Index = 0;
  JSON_RECORD(TakeStepInput, JF(OfferId, "i"), JF(Index, "d"));
};

struct TakeStepOutput {
  std::optional<UnitedPrizeRecord> Guaranteed;
  JSON_RECORD(TakeStepOutput, JF(Guaranteed, "p"));
};

// Reads back the reward text that PurchasedOfferOf stored. Text that is empty or cannot be parsed
// counts as an offer without rewards, so the callers go on with an empty record instead of
// failing.
OfferRewardRecord RewardOfPurchased(const PurchasedOffer& offer) {
  if (offer.RewardInfo.Text.empty()) return {};
  try {
    return json::FromJsonStr<OfferRewardRecord>(offer.RewardInfo.Text)
        .value_or(OfferRewardRecord{});
  } catch (const std::exception&) {
    return {};
  }
}

// Adds the counts of `from` to `into`, summing ids found in both: {7: 2} and {7: 3, 9: 1} become
// {7: 5, 9: 1}. When `from` is absent, `into` stays as it is, so an absent kind is not turned into
// an empty one.
void AddShopCounts(std::optional<PrizeCounts>& into, const std::optional<PrizeCounts>& from) {
  if (!from) return;
  if (!into) into.emplace();
  for (const auto& [id, count] : *from) {
    auto found = into->find(id);
    if (found != into->end()) {
      found->second += count;
    } else {
      into->Add(id, count);
    }
  }
}

}  // namespace

void GiveOfferPrize(PlayerState& state, const UnitedPrizeRecord& prize, int64_t now) {
  // The parts are merged by kind before the single GivePrize call. A further kind of count in a
  // prize would need its own AddShopCounts line here to be given.
  PrizeRecord whole;
  for (const std::optional<PrizeRecord>* part : {&prize.Primary, &prize.Secondary}) {
    if (!*part) continue;
    AddShopCounts(whole.Items, (*part)->Items);
    AddShopCounts(whole.Chests, (*part)->Chests);
    AddShopCounts(whole.Ads, (*part)->Ads);
  }
  GivePrize(state, whole, now);
}

namespace {

std::optional<PrizeRecord> DrawPool(const std::optional<GachaPoolRecord>& pool,
                                    ServerDraws& draws) {
  // Also keeps Below from being asked for a number out of an empty range.
  if (!pool || !pool->Items || pool->Items->empty()) return std::nullopt;
  PrizeRecord drawn;
  drawn.Items.emplace();
  const auto size = static_cast<int32_t>(pool->Items->size());
  // Candidates are drawn with replacement, so one may come up again and its counts add up. With 4
  // candidates and a DropCount of 3, three numbers from 0 to 3 are drawn; if a candidate with a
  // Count of 5 is hit twice, the prize holds 10 of its good.
  for (int32_t i = 0; i < pool->DropCount; ++i) {
    const GachaPoolItemRecord& item = (*pool->Items)[static_cast<size_t>(draws.Below(size))];
    auto found = drawn.Items->find(item.Good);
    if (found != drawn.Items->end()) {
      found->second += item.Count;
    } else {
      drawn.Items->Add(item.Good, item.Count);
    }
  }
  return drawn;
}

// The iterator points into bank.PurchasedOffers and holds only until that vector changes. Callers
// erase the offer through it and must not use it afterwards.
std::vector<PurchasedOffer>::iterator RequiredPurchasedOffer(BankStorageSection& bank, int64_t id) {
  auto found = std::find_if(bank.PurchasedOffers.begin(), bank.PurchasedOffers.end(),
                            [&](const PurchasedOffer& offer) { return offer.Id == id; });
  if (found == bank.PurchasedOffers.end()) {
    throw RuleFault(kShopPurchasedOfferNotFoundCode,
                    "User doesn't have purchased offer with id '" + std::to_string(id) + "'.");
  }
  return found;
}

// Checks the held offer, then its price, then the purchases left, and charges only after all
// three. The order decides which refusal a request with several faults gets.
CommandAnswer BuyResourceOffer(PlayerState& state, const RawJson& raw, int64_t now) {
  const BuyOfferInput input = ReadRuleInput<BuyOfferInput>(raw);
  const std::string name = OfferTypeName(input.OfferTypeId);
  std::vector<ShopOffer>* offers = state.Offers.Offers ? &*state.Offers.Offers : nullptr;
  // Without an offer list `held` is an empty iterator that must not be compared, which is why the
  // test below asks for `offers` first.
  auto held = offers
                  ? std::find_if(offers->begin(), offers->end(),
                                 [&](const ShopOffer& o) { return o.TypeId == input.OfferTypeId; })
                  : std::vector<ShopOffer>::iterator{};
  // An offer without purchases left is still held: it is refused for its uses, after the price.
  if (!offers || held == offers->end()) {
    throw RuleFault(kShopGenericCode, "Offer of type '" + name + "' was not found.");
  }
  // The row belongs to the static set and not to the player's list, so `type` remains usable after
  // the held offer is erased.
  const OfferTypeRow* type = OfferRows() ? OfferRows()->One(input.OfferTypeId) : nullptr;
  const OfferPriceRecord* price = type ? type->Price(input.PurchaseCount) : nullptr;
  // The count must be positive, since a negative one would pass the test of purchases left and
  // then raise them: 3 left minus -1 gives 4. An offer whose price has no Resources part cannot be
  // bought here either.
  if (input.PurchaseCount <= 0 || !price || !price->Resources) {
    throw RuleFault(kShopGenericCode, "Offer '" + name + "' has no appropriate price.");
  }
  if (held->PurchasesLeft && *held->PurchasesLeft < input.PurchaseCount) {
    throw RuleFault(kShopGenericCode, "Offer '" + name + "' has no more usages left.");
  }
  // Charged once, not per purchase, because the price row found is the one for exactly this count.
  // A row for 3 purchases costs its Resources once and gives three rewards.
  Charge(state.Account, *price->Resources);
  // An offer without PurchasesLeft is unlimited and stays in the list. A limited one counts down
  // and leaves the list at 0: from 3 left, buying 1 keeps it with 2. `held` must not be used after
  // the erase.
  if (held->PurchasesLeft) {
    *held->PurchasesLeft -= input.PurchaseCount;
    if (*held->PurchasesLeft == 0) offers->erase(held);
  }
  BuyOfferOutput output;
  for (int32_t i = 0; i < input.PurchaseCount; ++i) {
    GivenOfferRewardRecord given;
    // Only guaranteed offers pay out during the purchase. The other reward types wait in the bank,
    // where their prizes are drawn or taken by later requests.
    if (type->RewardType == offer_rewards::kGuaranteed) {
      if (type->RewardInfo && type->RewardInfo->Guaranteed && type->RewardInfo->Guaranteed->Prize) {
        given.Prize = *type->RewardInfo->Guaranteed->Prize;
        GiveOfferPrize(state, *given.Prize, now);
      }
    } else {
      // Called anew for each purchase, because each call takes the next id from the bank: with a
      // last id of 7, two purchases become the offers 8 and 9.
      given.Offer = PurchasedOfferOf(state.Bank, *type, now);
      state.Bank.PurchasedOffers.push_back(*given.Offer);
    }
    output.GivenRewards.push_back(std::move(given));
  }
  return {json::ToJsonStr(output)};
}

CommandAnswer OpenPurchasedOffer(PlayerState& state, ServerDraws& draws, const RawJson& raw,
                                 int64_t now) {
  const OpenOfferInput input = ReadRuleInput<OpenOfferInput>(raw);
  auto offer = RequiredPurchasedOffer(state.Bank, input.PurchasedOfferId);
  // Parsed into a record of its own, so the prizes outlive the offer's removal from the bank
  // below.
  const OfferRewardRecord reward = RewardOfPurchased(*offer);
  OpenOfferOutput output;
  // A reward may hold both a guaranteed and a gacha part. Both are then given and reported
  // separately.
  if (reward.Guaranteed && reward.Guaranteed->Prize) output.Guaranteed = reward.Guaranteed->Prize;
  if (reward.Gacha) {
    UnitedPrizeRecord drawn;
    // Primary is drawn before Secondary. Both take numbers from the same `draws`, so swapping the
    // two lines would change the result for the same sequence of numbers.
    drawn.Primary = DrawPool(reward.Gacha->Primary, draws);
    drawn.Secondary = DrawPool(reward.Gacha->Secondary, draws);
    // When neither pool yields a draw, the answer leaves the gacha part out instead of carrying an
    // empty prize.
    if (drawn.Primary || drawn.Secondary) output.Gacha = std::move(drawn);
  }
  // Removed whatever the reward turned out to hold, so an offer can be opened once. `offer` is
  // invalid from here on.
  state.Bank.PurchasedOffers.erase(offer);
  if (output.Guaranteed) GiveOfferPrize(state, *output.Guaranteed, now);
  if (output.Gacha) GiveOfferPrize(state, *output.Gacha, now);
  return {json::ToJsonStr(output)};
}

// A step opens by time or by hero level. If both are set the time alone decides, and a step with
// neither stays closed. The bounds are inclusive: a step with AvailableSince equal to `now` is
// open.
bool IsStepAvailable(const PurchasedOfferStep& step, const PlayerState& state, int64_t now) {
  if (step.AvailableSince) return *step.AvailableSince <= now;
  if (step.RequiredLevel) return state.Hero.Level >= *step.RequiredLevel;
  return false;
}

// Gives the prize of one step. The purchased offer's Progress says which steps exist and which are
// taken, while the prizes come from the stored reward text; the two are matched by the step index.
CommandAnswer TakeProgressivePrize(PlayerState& state, const RawJson& raw, int64_t now) {
  const TakeStepInput input = ReadRuleInput<TakeStepInput>(raw);
  auto offer = RequiredPurchasedOffer(state.Bank, input.OfferId);
  const std::string id = std::to_string(input.OfferId);
  if (!offer->Progress) {
    throw RuleFault(kShopNoRetentionProgressCode,
                    "Purchased offer with id '" + id + "' has no retention progress.");
  }
  auto step = offer->Progress->Steps.find(input.Index);
  if (step == offer->Progress->Steps.end()) {
    throw RuleFault(kShopGenericCode, "Purchased offer with id '" + id +
                                          "' has no retention day '" + std::to_string(input.Index) +
                                          "' progress.");
  }
  const std::string index = std::to_string(input.Index);
  // Tested before IsTaken, so a closed step is reported as unavailable whether or not it was
  // taken.
  if (!IsStepAvailable(step->second, state, now)) {
    throw RuleFault(kShopStepUnavailableCode, "Step '" + index + "' is not available.");
  }
  if (step->second.IsTaken) {
    throw RuleFault(kShopStepUnavailableCode, "Step '" + index + "' is taken.");
  }
  const OfferRewardRecord reward = RewardOfPurchased(*offer);
  TakeStepOutput output;
  // A step without a prize in the reward is still taken, and the answer then carries no prize.
  if (reward.Progressive && reward.Progressive->Steps) {
    auto prize = reward.Progressive->Steps->find(input.Index);
    if (prize != reward.Progressive->Steps->end() && prize->second.Guaranteed) {
      output.Guaranteed = prize->second.Guaranteed->Prize;
    }
  }
  // Must be set before the count below, which would otherwise miss the step being taken and never
  // find the last one complete.
  step->second.IsTaken = true;
  const bool allTaken = std::all_of(offer->Progress->Steps.begin(), offer->Progress->Steps.end(),
                                    [](const auto& entry) { return entry.second.IsTaken; });
  // With three steps the offer stays in the bank after the first two and leaves it with the third,
  // in whatever order they are taken. `offer` and `step` are both invalid after the erase, and
  // `output` holds its own copy of the prize.
  if (allTaken) state.Bank.PurchasedOffers.erase(offer);
  if (output.Guaranteed) GiveOfferPrize(state, *output.Guaranteed, now);
  return {json::ToJsonStr(output)};
}

}  // namespace

const OfferPriceRecord* OfferTypeRow::Price(int32_t purchaseCount) const {
  if (!PriceInfos) return nullptr;
  for (const OfferPriceInfoRecord& info : *PriceInfos) {
    // The first row with this count decides: if it has no price the result is null, and later rows
    // are not tried. There is no nearest match, so a count of 2 finds nothing among rows for 1 and
    // 3.
    if (info.PurchaseCount == purchaseCount) return info.Price ? &*info.Price : nullptr;
  }
  return nullptr;
}

// Returns a pointer into `All`, or null for an unknown id. It holds as long as the section is
// neither changed nor destroyed.
const OfferTypeRow* OfferSectionRows::One(int32_t typeId) const {
  for (const OfferTypeRow& row : All) {
    if (row.Id == typeId) return &row;
  }
  return nullptr;
}

const OfferSectionRows* OfferRows() {
  // Parsed on the first call and kept until the program ends, so pointers to its rows can be held
  // across requests. If parsing throws, the next call tries again.
  static const std::optional<OfferSectionRows> rows = [] {
    std::optional<StaticOffersText> text = json::FromJsonStr<StaticOffersText>(StaticDataText());
    return text ? text->Offers : std::nullopt;
  }();
  return rows ? &*rows : nullptr;
}

std::string OfferTypeName(int32_t typeId) {
  // The sign is tested first, because a negative id cast to size_t would become a huge number. 5
  // gives "SurvivalPack", while 61 gives "61".
  if (typeId >= 0 && static_cast<size_t>(typeId) < kShopOfferTypeNames.size()) {
    return std::string(kShopOfferTypeNames[static_cast<size_t>(typeId)]);
  }
  return std::to_string(typeId);
}

PurchasedOffer PurchasedOfferOf(BankStorageSection& bank, const OfferTypeRow& type, int64_t now) {
  PurchasedOffer offer;
  // Advances the bank's counter, so even a result that is thrown away uses up an id.
  offer.Id = ++bank.LastPurchasedOfferId;
  offer.TypeId = type.Id;
  offer.RewardType = type.RewardType;
  // Stores the reward as it is now. RewardOfPurchased later reads this text.
  if (type.RewardInfo) offer.RewardInfo.Text = json::ToJsonStr(*type.RewardInfo);
  if (type.RewardType == offer_rewards::kProgressive && type.RewardInfo &&
      type.RewardInfo->Progressive && type.RewardInfo->Progressive->Steps) {
    PurchasedOfferProgress progress;
    // The step index is the number of days to wait: step 0 opens at `now`, step 2 opens
    // 172,800,000 ms later. Each step starts untaken and without a required level.
    for (const auto& [index, step] : *type.RewardInfo->Progressive->Steps) {
      progress.Steps.Add(
          index, PurchasedOfferStep{index, false, now + index * kRetentionDayMs, std::nullopt});
    }
    offer.Progress = std::move(progress);
  }
  return offer;
}

OffersSection NewOffers() {
  OffersSection offers;
  // The number after the type is the count of purchases left; where it is nullopt the offer has no
  // limit and stays after buying.
  offers.Offers = std::vector<ShopOffer>{
      ShopOffer{offer_types::kSurvivalPack, 3, std::nullopt, std::nullopt, std::nullopt},
      ShopOffer{offer_types::kStarterPack, 1, std::nullopt, std::nullopt, std::nullopt},
      ShopOffer{offer_types::kDistantGacha1, std::nullopt, std::nullopt, std::nullopt,
                std::nullopt}};
  for (const int32_t other :
       {offer_types::kSlashingGacha1, offer_types::kBuildingPack, offer_types::kRationsPack,
        offer_types::kDistantWeaponPack, offer_types::kBlueprintsPackRandom}) {
    offers.Offers->push_back(
        ShopOffer{other, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  }
  // The three premiums, for the store, so that the main quest window shows its premium tab.
  for (const int32_t premium :
       {offer_types::kPremium7D, offer_types::kPremium30D, offer_types::kUltra30D}) {
    offers.Offers->push_back(
        ShopOffer{premium, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  }
  return offers;
}

// Must name the same methods as ApplyShopCommand, which refuses any other.
bool IsShopCommand(std::string_view serverMethod) {
  return serverMethod == "Offers.BuyResourceOffer" || serverMethod == "OpenPurchasedOffer" ||
         serverMethod == "Bank.TakeProgressivePrize";
}

CommandAnswer ApplyShopCommand(PlayerState& state, ServerDraws& draws,
                               std::string_view serverMethod, const RawJson& input, int64_t now) {
  // Only opening an offer takes `draws`, since the other two requests involve no chance.
  if (serverMethod == "Offers.BuyResourceOffer") return BuyResourceOffer(state, input, now);
  if (serverMethod == "OpenPurchasedOffer") return OpenPurchasedOffer(state, draws, input, now);
  if (serverMethod == "Bank.TakeProgressivePrize") return TakeProgressivePrize(state, input, now);
  throw RuleFault(kShopGenericCode, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
