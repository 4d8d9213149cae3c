// The bank storage at scale. BM_BankStorageMerge: UserBankStorageData::Update of a held part with
// 5,000 entry-list goods, 500 purchased offers (a seven-step progress map and a guaranteed prize
// of 8 goods each) and 2,000 chests from a server copy of the same shape (every tenth record of
// each list dropped, 10 % new ids at the end, half the goods' counts changed); its baseline makes
// fresh copies of the incoming lists. BM_ClaimLargePrize: Give(UnitedPrize, report) of a primary
// part of 400 goods, 100 chest types and 50 ad reward types and a secondary part of 100 goods into
// that storage; its baseline sums the same maps into a plain map and appends plain records. Each
// iteration starts from a fresh state made outside the timing. The model's events go to the
// application's event queue (repeats merged), dispatched between iterations.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/models/events/event_queue.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/ads_reward.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/fake_composite_model.h"
#include "support/modules_user.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace {

using game::BankItem;
using game::BankItemTypeId;
using game::PurchasedOffer;
using game::RewardChest;
using game::UserBankStorageData;

constexpr int32_t kBankBenchGoods = 5000;
constexpr int32_t kBankBenchOffers = 500;
constexpr int32_t kBankBenchChests = 2000;
constexpr int32_t kBankBenchSteps = 7;
constexpr int32_t kBankBenchPrizeGoods = 8;
// The held goods cycle through 1,000 inventory goods, so every type is held five times.
constexpr int32_t kBankBenchStoredTypes = 1000;
constexpr int32_t kBankBenchStoredType = 10000;     // ..10999, inventory item types of the same ids
constexpr int32_t kBankBenchNewGoodType = 20000;    // ..20049, held by nobody
constexpr int32_t kBankBenchBlueprintType = 30000;  // ..30049, teaching blueprints 500..549
constexpr int32_t kBankBenchBlueprints = 50;
constexpr int32_t kBankBenchFirstBlueprint = 500;
constexpr int32_t kBankBenchCurrencyType = 40000;  // ..40099, one soft currency a unit
constexpr int32_t kBankBenchCurrencies = 100;
constexpr int32_t kBankBenchChestTypes = 100;  // 1..100
constexpr int32_t kBankBenchAdTypes = 50;      // 1..50
const base::DateTime kBankBenchNow = base::DateTime(2026, 12, 31, 12, 0, 0);

BankItemTypeId BankBenchType(int32_t id) { return static_cast<BankItemTypeId>(id); }

// The static rows every good, chest and ad reward of the benchmarks needs.
std::string BankBenchStatics() {
  std::string goods;
  std::string items;
  const auto inventoryGood = [&](int32_t id, const std::string& blueprint) {
    goods += R"({"i":)" + std::to_string(id) + R"(,"v":{"i":)" + std::to_string(id) + "}},";
    items += R"({"i":)" + std::to_string(id) + R"(,"t":{"m":50})" + blueprint + "},";
  };
  for (int32_t k = 0; k < kBankBenchStoredTypes; ++k) inventoryGood(kBankBenchStoredType + k, "");
  for (int32_t k = 0; k < 50; ++k) inventoryGood(kBankBenchNewGoodType + k, "");
  std::string blueprints;
  for (int32_t k = 0; k < kBankBenchBlueprints; ++k) {
    const std::string blueprint = std::to_string(kBankBenchFirstBlueprint + k);
    inventoryGood(kBankBenchBlueprintType + k, R"(,"b":{"b":)" + blueprint + "}");
    blueprints += (k ? R"(,{"i":)" : R"({"i":)") + blueprint + "}";
  }
  for (int32_t k = 0; k < kBankBenchCurrencies; ++k) {
    goods += R"({"i":)" + std::to_string(kBankBenchCurrencyType + k) + R"(,"r":{"r":{"t":1}}},)";
  }
  goods.pop_back();
  items.pop_back();
  std::string chests;
  for (int32_t k = 1; k <= kBankBenchChestTypes; ++k) {
    chests += (k > 1 ? R"(,{"i":)" : R"({"i":)") + std::to_string(k) + "}";
  }
  std::string ads;
  for (int32_t k = 1; k <= kBankBenchAdTypes; ++k) {
    ads += (k > 1 ? R"(,{"i":)" : R"({"i":)") + std::to_string(k) + R"(,"l":36000000000})";
  }
  return R"({"d":{"i":[)" + goods + R"(]},"i":{"i":[)" + items + R"(]},"cr":{"r":[],"u":[)" +
         blueprints + R"(]},"ru":{"i":[)" + chests + R"(]},"ad":{"r":[)" + ads + "]}}";
}

std::shared_ptr<BankItem> BankBenchGood(int32_t id, int32_t count) {
  auto good = std::make_shared<BankItem>();
  good->Id = id;
  good->TypeId = BankBenchType(kBankBenchStoredType + (id - 1) % kBankBenchStoredTypes);
  good->Count = count;
  if (id % 4 == 0) good->DurabilityCoefficient = 0.25 * (id % 3 + 1);
  return good;
}

// Offer `id`: a guaranteed prize of 8 goods and seven progress steps; `changed` takes the first
// step and adds one to every prize count, as a server copy does for half the offers.
std::shared_ptr<PurchasedOffer> BankBenchOffer(int64_t id, bool changed) {
  auto offer = std::make_shared<PurchasedOffer>();
  offer->Id = id;
  offer->TypeId = static_cast<game::OfferTypeId>(id % 40);
  offer->RewardType = game::OfferRewardType::Guaranteed;
  auto prize = std::make_shared<game::Prize>();
  prize->Items.emplace();
  for (int32_t k = 0; k < kBankBenchPrizeGoods; ++k) {
    prize->Items->Set(BankBenchType(kBankBenchStoredType +
                                    static_cast<int32_t>(id * 8 + k) % kBankBenchStoredTypes),
                      k + 1 + (changed ? 1 : 0));
  }
  auto united = std::make_shared<game::UnitedPrize>();
  united->Primary = std::move(prize);
  offer->RewardInfo = std::make_shared<game::OfferRewardInfo>();
  offer->RewardInfo->Guaranteed = std::make_shared<game::GuaranteedPrize>();
  offer->RewardInfo->Guaranteed->Prize = std::move(united);
  offer->Progress = std::make_shared<game::OfferProgress>();
  offer->Progress->Steps.emplace();
  for (int32_t step = 0; step < kBankBenchSteps; ++step) {
    auto progress = std::make_shared<game::OfferProgressStep>();
    progress->Index = step;
    progress->IsTaken = changed && step == 0;
    progress->AvailableSince = kBankBenchNow + base::TimeSpan::FromDays(step);
    offer->Progress->Steps->Set(step, std::move(progress));
  }
  offer->Until = kBankBenchNow + base::TimeSpan::FromDays(30 + id % 7);
  return offer;
}

std::shared_ptr<RewardChest> BankBenchChest(int32_t id) {
  auto chest = std::make_shared<RewardChest>();
  chest->Id = id;
  chest->TypeId = static_cast<game::RewardChestTypeId>((id - 1) % kBankBenchChestTypes + 1);
  return chest;
}

// The held part, or the server's copy of it: every tenth record dropped, half the goods' counts
// and offers changed, and 10 % new ids at the end of each list.
std::shared_ptr<UserBankStorageData> BankBenchPart(bool server) {
  auto part = std::make_shared<UserBankStorageData>();
  const auto kept = [server](int32_t index) { return !server || index % 10 != 9; };
  part->NewBankItems.emplace();
  part->PurchasedOffers.emplace();
  part->Chests.emplace();
  for (int32_t index = 0; index < kBankBenchGoods; ++index) {
    if (!kept(index)) continue;
    part->NewBankItems->push_back(
        BankBenchGood(index + 1, 1 + index % 7 + (server && index % 2 == 0 ? 3 : 0)));
  }
  for (int32_t index = 0; index < kBankBenchOffers; ++index) {
    if (kept(index))
      part->PurchasedOffers->push_back(BankBenchOffer(index + 1, server && index % 2));
  }
  for (int32_t index = 0; index < kBankBenchChests; ++index) {
    if (kept(index)) part->Chests->push_back(BankBenchChest(index + 1));
  }
  const int32_t grown = server ? 10 : 0;
  for (int32_t index = 0; index < kBankBenchGoods * grown / 100; ++index) {
    part->NewBankItems->push_back(BankBenchGood(kBankBenchGoods + index + 1, 2));
  }
  for (int32_t index = 0; index < kBankBenchOffers * grown / 100; ++index) {
    part->PurchasedOffers->push_back(BankBenchOffer(kBankBenchOffers + index + 1, false));
  }
  for (int32_t index = 0; index < kBankBenchChests * grown / 100; ++index) {
    part->Chests->push_back(BankBenchChest(kBankBenchChests + index + 1));
  }
  part->NextBankItemId = kBankBenchGoods * (100 + grown) / 100 + 1;
  part->LastPurchasedOfferId = kBankBenchOffers * (100 + grown) / 100;
  part->LastChestId = kBankBenchChests * (100 + grown) / 100;
  part->Visited = server;
  return part;
}

// The application's model event queue: an event raised again before the next dispatch is kept
// once. It dispatches under the read guard of a model of its own (the bench subscribes nothing).
using BankBenchEventQueue = core::EventQueue<game::IGameplayModelReadonly>;

// The player's model with its module wrappers over a record holding the held part, the account,
// crafting with half the benchmark's blueprints learnt, and the ads state. The wrappers raise
// their events into the application's queue, not the bed's recording one.
struct BankBenchBed : game::test::ModulesUserBed {
  BankBenchBed() {
    statics->Set(game::test::ReadStaticData(BankBenchStatics()));
    data->NormalizationTime = kBankBenchNow;
    Reset();
    player = std::make_shared<game::test::ModulesUser>(model, data);
    model.player = player;
  }
  ~BankBenchBed() {
    player->Dispose();
    user->Dispose();
  }
  BankBenchBed(const BankBenchBed&) = delete;
  BankBenchBed& operator=(const BankBenchBed&) = delete;

  // The record as it was made; the events are dropped.
  void Reset() {
    data->BankStorageData = BankBenchPart(/*server=*/false);
    data->AccountData =
        json::FromJsonStr<std::shared_ptr<game::UserAccountData>>(R"({"r":{"t":10}})");
    std::string learnt;
    for (int32_t k = 0; k < kBankBenchBlueprints / 2; ++k) {
      learnt += (k ? "," : "") + std::to_string(kBankBenchFirstBlueprint + k);
    }
    data->CraftingData =
        json::FromJsonStr<std::shared_ptr<game::UserCraftingData>>(R"({"b":[)" + learnt + "]}");
    data->AdsData = std::make_shared<game::UserAdsData>();
    data->ReportsData = nullptr;
    events->Deliver();
    (void)appEvents->TryDispatch();
  }

  game::SpBankStorageWrapper& Bank() const { return *player->BankStorage(); }

  std::shared_ptr<game::StaticDataService> statics = std::make_shared<game::StaticDataService>();
  core::test::ScopedService<game::IStaticDataService> staticsSlot{statics};
  std::shared_ptr<BankBenchEventQueue> appEvents = std::make_shared<BankBenchEventQueue>(
      std::make_shared<game::test::FakeCompositeModelService>(log));
  core::test::ScopedService<core::IEventQueue<game::IGameplayModelReadonly>> appEventsSlot{
      appEvents};
  std::shared_ptr<game::test::ModulesUser> player;  // made after the slots: it pulls them
};

// ---- The merge ----

std::shared_ptr<game::Prize> BankBenchCopy(const std::shared_ptr<game::Prize>& prize) {
  return prize ? std::make_shared<game::Prize>(*prize) : nullptr;
}

std::shared_ptr<PurchasedOffer> BankBenchCopy(const PurchasedOffer& offer) {
  auto copy = std::make_shared<PurchasedOffer>(offer);
  if (offer.RewardInfo) {
    copy->RewardInfo = std::make_shared<game::OfferRewardInfo>(*offer.RewardInfo);
    if (const auto& guaranteed = offer.RewardInfo->Guaranteed) {
      copy->RewardInfo->Guaranteed = std::make_shared<game::GuaranteedPrize>(*guaranteed);
      if (guaranteed->Prize) {
        auto united = std::make_shared<game::UnitedPrize>();
        united->Primary = BankBenchCopy(guaranteed->Prize->Primary);
        united->Secondary = BankBenchCopy(guaranteed->Prize->Secondary);
        copy->RewardInfo->Guaranteed->Prize = std::move(united);
      }
    }
  }
  if (offer.Progress) {
    copy->Progress = std::make_shared<game::OfferProgress>();
    if (offer.Progress->Steps) {
      copy->Progress->Steps.emplace();
      for (const auto& [index, step] : *offer.Progress->Steps) {
        copy->Progress->Steps->Set(
            index, step ? std::make_shared<game::OfferProgressStep>(*step) : nullptr);
      }
    }
  }
  return copy;
}

// The baseline's work: new records of the same fields for every incoming record.
struct BankBenchLists {
  std::vector<std::shared_ptr<BankItem>> goods;
  std::vector<std::shared_ptr<PurchasedOffer>> offers;
  std::vector<std::shared_ptr<RewardChest>> chests;
};

BankBenchLists BankBenchFreshCopies(const UserBankStorageData& incoming) {
  BankBenchLists lists;
  lists.goods.reserve(incoming.NewBankItems->size());
  for (const auto& good : *incoming.NewBankItems) {
    lists.goods.push_back(std::make_shared<BankItem>(*good));
  }
  lists.offers.reserve(incoming.PurchasedOffers->size());
  for (const auto& offer : *incoming.PurchasedOffers) lists.offers.push_back(BankBenchCopy(*offer));
  lists.chests.reserve(incoming.Chests->size());
  for (const auto& chest : *incoming.Chests) {
    lists.chests.push_back(std::make_shared<RewardChest>(*chest));
  }
  return lists;
}

// Whether every record of `merged` whose id `before` held is that very object; counts the kept.
template <class T>
bool BankBenchKeptIdentities(const std::vector<std::shared_ptr<T>>& before,
                             const std::vector<std::shared_ptr<T>>& merged, int64_t lastHeldId,
                             size_t& kept) {
  std::unordered_map<int64_t, const T*> held;
  for (const auto& record : before) held.emplace(record->Id, record.get());
  for (const auto& record : merged) {
    if (record->Id > lastHeldId) continue;
    const auto found = held.find(record->Id);
    if (found == held.end() || found->second != record.get()) return false;
    ++kept;
  }
  return true;
}

// The merge of one fresh pair, checked: an empty text, or what is wrong.
std::string BankBenchMergeFault(BankBenchBed& bed) {
  bed.Reset();
  UserBankStorageData& held = *bed.data->BankStorageData;
  const auto goods = *held.NewBankItems;
  const auto offers = *held.PurchasedOffers;
  const auto chests = *held.Chests;
  const std::string expected = json::ToJsonStr(*BankBenchPart(/*server=*/true));
  held.Update(*bed.player, *BankBenchPart(/*server=*/true));
  if (json::ToJsonStr(held) != expected) return "the merged part differs from the server's copy";
  size_t kept = 0;
  if (!BankBenchKeptIdentities(goods, *held.NewBankItems, kBankBenchGoods, kept) ||
      !BankBenchKeptIdentities(offers, *held.PurchasedOffers, kBankBenchOffers, kept) ||
      !BankBenchKeptIdentities(chests, *held.Chests, kBankBenchChests, kept)) {
    return "a kept record is not the object held before";
  }
  if (kept != (kBankBenchGoods + kBankBenchOffers + kBankBenchChests) * 9 / 10) {
    return "the merge kept " + std::to_string(kept) + " records";
  }
  // The index follows the merge: the first entry of a type, and an entry that came with it.
  if (bed.Bank().Item(BankBenchType(kBankBenchStoredType)) != (*held.NewBankItems)[0] ||
      bed.Bank().Item(kBankBenchGoods + 1) == nullptr) {
    return "the lookups do not follow the merge";
  }
  return {};
}

void BM_BankStorageMerge(benchmark::State& state) {
  BankBenchBed bed;
  if (const std::string fault = BankBenchMergeFault(bed); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  std::shared_ptr<UserBankStorageData> incoming;
  for (auto _ : state) {
    state.PauseTiming();
    bed.Reset();
    incoming = BankBenchPart(/*server=*/true);
    state.ResumeTiming();
    bed.data->BankStorageData->Update(*bed.player, *incoming);
  }
  state.counters["records"] = kBankBenchGoods + kBankBenchOffers + kBankBenchChests;
}
BENCHMARK(BM_BankStorageMerge)->Unit(benchmark::kMicrosecond);

void BM_BankStorageMergeBaseline(benchmark::State& state) {
  const std::shared_ptr<UserBankStorageData> incoming = BankBenchPart(/*server=*/true);
  if (json::ToJsonStr(BankBenchFreshCopies(*incoming).offers) !=
      json::ToJsonStr(*incoming->PurchasedOffers)) {
    state.SkipWithError("the copies differ from the incoming records");
    return;
  }
  BankBenchLists lists;
  for (auto _ : state) {
    state.PauseTiming();
    lists = {};
    state.ResumeTiming();
    lists = BankBenchFreshCopies(*incoming);
    benchmark::DoNotOptimize(lists);
  }
}
BENCHMARK(BM_BankStorageMergeBaseline)->Unit(benchmark::kMicrosecond);

// ---- The large prize ----

// Primary: 100 currency goods, 250 inventory goods (200 held, 50 not), the 50 blueprint goods
// (the first half learnt), 100 chest types of count 2 and 50 ad reward types of count 1.
// Secondary: 100 more held inventory goods.
std::shared_ptr<game::UnitedPrize> BankBenchLargePrize() {
  auto primary = std::make_shared<game::Prize>();
  primary->Items.emplace();
  for (int32_t k = 0; k < kBankBenchCurrencies; ++k) {
    primary->Items->Set(BankBenchType(kBankBenchCurrencyType + k), 1 + k % 5);
  }
  for (int32_t k = 0; k < 200; ++k) primary->Items->Set(BankBenchType(kBankBenchStoredType + k), 3);
  for (int32_t k = 0; k < 50; ++k) primary->Items->Set(BankBenchType(kBankBenchNewGoodType + k), 2);
  for (int32_t k = 0; k < kBankBenchBlueprints; ++k) {
    primary->Items->Set(BankBenchType(kBankBenchBlueprintType + k), 2);
  }
  primary->Chests.emplace();
  for (int32_t k = 1; k <= kBankBenchChestTypes; ++k) {
    primary->Chests->Set(static_cast<game::RewardChestTypeId>(k), 2);
  }
  primary->Ads.emplace();
  for (int32_t k = 1; k <= kBankBenchAdTypes; ++k) {
    primary->Ads->Set(static_cast<game::AdsRewardTypeId>(k), 1);
  }
  auto secondary = std::make_shared<game::Prize>();
  secondary->Items.emplace();
  for (int32_t k = 200; k < 300; ++k) {
    secondary->Items->Set(BankBenchType(kBankBenchStoredType + k), 1);
  }
  auto prize = std::make_shared<game::UnitedPrize>();
  prize->Primary = std::move(primary);
  prize->Secondary = std::move(secondary);
  return prize;
}

// The baseline's work: the goods summed by type, the chests and ad rewards as plain records.
struct BankBenchPlainClaim {
  std::unordered_map<int32_t, int64_t> goods;
  std::vector<RewardChest> chests;
  std::vector<game::AdsReward> ads;
};

BankBenchPlainClaim BankBenchClaimPlainly(const game::UnitedPrize& prize, int32_t lastChestId) {
  BankBenchPlainClaim claim;
  for (const game::Prize* part : {prize.Primary.get(), prize.Secondary.get()}) {
    if (!part) continue;
    if (part->Items) {
      for (const auto& [id, count] : *part->Items) claim.goods[static_cast<int32_t>(id)] += count;
    }
    if (part->Chests) {
      for (const auto& [id, count] : *part->Chests) {
        for (int32_t made = 0; made < count; ++made) {
          claim.chests.push_back(RewardChest{++lastChestId, id});
        }
      }
    }
    if (part->Ads) {
      for (const auto& [id, count] : *part->Ads) {
        for (int32_t made = 0; made < count; ++made) {
          game::AdsReward reward;
          reward.Id = static_cast<int32_t>(claim.ads.size()) + 1;
          reward.TypeId = id;
          reward.Until = kBankBenchNow + base::TimeSpan::FromHours(1);
          claim.ads.push_back(std::move(reward));
        }
      }
    }
  }
  return claim;
}

// One claim into a fresh state, checked against the plain sums: an empty text, or what is wrong.
std::string BankBenchClaimFault(BankBenchBed& bed,
                                const std::shared_ptr<game::UnitedPrize>& prize) {
  bed.Reset();
  const BankBenchPlainClaim plain = BankBenchClaimPlainly(*prize, kBankBenchChests);
  std::unordered_map<int32_t, int32_t> before;
  for (const auto& [id, count] : plain.goods) before[id] = bed.Bank().CountOf(BankBenchType(id));
  const auto result = bed.Bank().Give(prize, /*report=*/true);
  double currency = 10;  // the account's soft currency, one a unit of the currency goods
  for (const auto& [id, count] : plain.goods) {
    if (id >= kBankBenchCurrencyType) {
      currency += static_cast<double>(count);
      continue;
    }
    // A blueprint not learnt yet takes one of its goods.
    const bool learns = id >= kBankBenchBlueprintType + kBankBenchBlueprints / 2 &&
                        id < kBankBenchBlueprintType + kBankBenchBlueprints;
    if (bed.Bank().CountOf(BankBenchType(id)) != before[id] + count - (learns ? 1 : 0)) {
      return "the stored count of good " + std::to_string(id) + " is not the plain sum";
    }
  }
  if (bed.data->AccountData->Resources->SoftCurrency != currency) return "the currency is off";
  if (bed.data->BankStorageData->Chests->size() != kBankBenchChests + plain.chests.size() ||
      bed.data->BankStorageData->Chests->back()->Id != plain.chests.back().Id) {
    return "the chests are not the plain ones";
  }
  if (!bed.data->AdsData->Rewards || bed.data->AdsData->Rewards->size() != plain.ads.size()) {
    return "the ad rewards are not the plain ones";
  }
  if (!result->Primary || !result->Primary->LearntBlueprints ||
      result->Primary->LearntBlueprints->size() != kBankBenchBlueprints / 2) {
    return "the claim did not learn the blueprints not yet learnt";
  }
  if (!bed.data->ReportsData || !bed.data->ReportsData->All ||
      bed.data->ReportsData->All->size() != 1) {
    return "the claim did not add one report";
  }
  if (!bed.events->Recorded().empty())
    return "the claim's events did not reach the application's queue";
  return {};
}

void BM_ClaimLargePrize(benchmark::State& state) {
  BankBenchBed bed;
  const std::shared_ptr<game::UnitedPrize> prize = BankBenchLargePrize();
  if (const std::string fault = BankBenchClaimFault(bed, prize); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    bed.Reset();
    // The storage as a merge leaves it: its index built.
    (void)bed.Bank().Item(BankBenchType(kBankBenchStoredType));
    state.ResumeTiming();
    auto result = bed.Bank().Give(prize, /*report=*/true);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ClaimLargePrize)->Unit(benchmark::kMicrosecond);

void BM_ClaimLargePrizeBaseline(benchmark::State& state) {
  const std::shared_ptr<game::UnitedPrize> prize = BankBenchLargePrize();
  for (auto _ : state) {
    auto claim = BankBenchClaimPlainly(*prize, kBankBenchChests);
    benchmark::DoNotOptimize(claim);
  }
}
BENCHMARK(BM_ClaimLargePrizeBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
