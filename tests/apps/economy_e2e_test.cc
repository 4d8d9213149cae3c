// The economy commands through the assembled application, signed in to the stand-in of the
// servers: a recipe's upgrade, crafting at the hero and at the home sector's bench, the kiln's
// recycling, the bank storage, the shop, the loyalty steps, the session chest and the videos. Each
// command is refused once by a scripted fault, which brings the client's model back to its hash
// before, and then confirmed: the client's optimistic change and the reply's part (prices, rolls,
// draws) end where the stand-in's rules put its kept player. A command the stand-in refuses because
// another device changed the player meanwhile is undone too, and the next full update agrees. After
// each step the client's sections are the stand-in's kept ones at the same time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/bank_rules.h"
#include "apps/local_server/player_state.h"
#include "base/exceptions.h"
#include "core/app/app.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/commands/move_bank_item_to_inventory_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/open_reward_chest_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/take_progressive_prize_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/upgrade_recipe_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/commands/buy_resource_offer_cmd.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/recycling/commands/boost_recycling_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/collect_soft_currency_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/refresh_recycling_offers_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/start_recycling_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/session_chests/commands/session_chest_cmds.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

// The new player's world, as the stand-in makes it.
constexpr int32_t kEconomyE2eBench = 2;
constexpr int32_t kEconomyE2eChest = 3;
constexpr int32_t kEconomyE2eKiln = 20;
constexpr int32_t kEconomyE2eOwn = 1;     // the player's container
constexpr int32_t kEconomyE2eSector = 3;  // the home sector's container
constexpr int32_t kEconomyE2eFaultCode = 8;
// The hero recipe of the served tables: a campfire from three pine logs, in two seconds.
constexpr auto kEconomyE2eHeroRecipe = static_cast<ItemRecipeId>(123);
// A recipe whose next level opens with the new player's two blueprints.
constexpr auto kEconomyE2eUpgradedRecipe = static_cast<ItemRecipeId>(901);
constexpr int32_t kEconomyE2eLogsForTheBench = 4;  // two runs of the bench's recipe
constexpr int32_t kEconomyE2eLogsForTheKiln = 5;
// The paid loyalty program's online time: both sides count it with the model's time, which a
// taken state moves on by the poll's grid step.
constexpr const char* kEconomyE2eOnlineTime = "data.lp.l.3.o";
constexpr const char* kEconomyE2eOnlineSeconds = "lp.l.3.o.s";
// The reports the client adds for what a claim gave: the stand-in keeps none, so its whole state
// has none.
constexpr const char* kEconomyE2eReports = "data.nf";

// The methods of this test's commands, answered by the stand-in's rules.
constexpr const char* kEconomyE2eMethods[] = {
    "Crafting.StartPlayer",
    "Crafting.StartBench",
    "Crafting.BoostBench",
    "Crafting.UpgradeRecipe",
    "Recycling.Start",
    "Recycling.Boost",
    "Recycling.Collect",
    "MoveBankItemToInventory",
    "RewardChest.Open",
    "Bank.TakeProgressivePrize",
    "Offers.BuyResourceOffer",
    "LoyaltyProgram.TakeLoyaltyReward",
    "Ads.ProcessRewardedVideoUntrusted",
    "SessionChest.ClaimReward",
    "SessionChests.Give",
    "LoyaltyProgram.ClaimLoyaltyReward",
    "Recycling.RefreshOffers",
};

std::shared_ptr<SceneObjectPlace> BesideTheBench() { return SignedInAssembly::PlaceAt(16, 10); }
std::shared_ptr<SceneObjectPlace> BesideTheKiln() { return SignedInAssembly::PlaceAt(15, 29); }

class EconomyE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method : kEconomyE2eMethods) run.game.Route(method);
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    ExpectAgreement("after the sign-in");
  }

  // `unknown` names what only the server's user data brings.
  void ExpectAgreement(const std::string& after, std::set<std::string> unknown = {}) {
    SCOPED_TRACE(after);
    // The stand-in keeps no time of the battle parameters' last change; the client holds it at
    // its default.
    unknown.insert({"ac.b.lp", kEconomyE2eOnlineSeconds});
    for (const char* section : {"cc", "in", "cr", "bs", "od", "lp", "sc", "ad", "ef", "ac"}) {
      EXPECT_EQ(run.SectionDifference(section, unknown), "") << section;
    }
    EXPECT_EQ(run.SceneDifference(), "");
  }

  // A full refresh after the steps leaves the client's data as its optimistic changes made it,
  // but for the times, the online time and the reports that only the client keeps.
  void ExpectAFullRefreshChangesNothing() {
    const std::string held = run.ClientData();
    ASSERT_TRUE(run.FullRefresh());
    EXPECT_EQ(SignedInAssembly::JsonDifference(run.ClientData(), held, "data",
                                               {"data.t", "data.cd.e", "data.ac.b.lp",
                                                kEconomyE2eOnlineTime, kEconomyE2eReports}),
              "");
    ExpectAgreement("the full refresh");
  }

  Resources Balance() {
    Resources balance;
    run.ReadPlayer([&](const SpUserWrapper& user) { balance = user.Account()->Resources(); });
    return balance;
  }

  // The first stored good that goes to the pockets as a stack; 0 when the bank holds none.
  int32_t StackableGood() {
    int32_t id = 0;
    auto staticData = core::App::Get<IStaticDataService>();
    run.ReadPlayer([&](const SpUserWrapper& user) {
      for (const auto& item : user.BankStorage()->Items()) {
        if (id != 0 || !item || item->Count < 1) continue;
        const auto type = item->Type(*staticData);
        const auto shown = type ? type->InventoryRepresentation(*staticData) : nullptr;
        if (shown && shown->StorableInfo && shown->StorableInfo->MaxStackSize > 1) id = item->Id;
      }
    });
    return id;
  }

  int32_t FirstRewardChest() {
    int32_t id = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto chests = user.BankStorage()->RewardChests();
      if (!chests.empty() && chests.front()) id = chests.front()->Id;
    });
    return id;
  }

  // The purchased offer whose progress holds day 0; 0 when none.
  int64_t RetentionOffer() {
    int64_t id = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      for (const auto& offer : user.BankStorage()->PurchasedOffers()) {
        if (id == 0 && offer && offer->Progress && offer->Progress->Steps &&
            offer->Progress->Steps->ContainsKey(0)) {
          id = offer->Id;
        }
      }
    });
    return id;
  }

  // The first offer held that sells for crystals alone.
  std::optional<OfferTypeId> CrystalOffer() {
    std::optional<OfferTypeId> found;
    auto staticData = core::App::Get<IStaticDataService>();
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const SpOffersWrapper* offers = user.Offers();
      if (!offers->Data() || !offers->Data()->Offers) return;
      for (const auto& offer : *offers->Data()->Offers) {
        if (found || !offer || !offer->IsValid()) continue;
        const auto type = offer->Type(*staticData);
        const auto price = type ? type->Price(1) : nullptr;
        const Resources* resources = price ? price->Resources.get() : nullptr;
        if (resources && resources->Crystals > 0 && resources->SoftCurrency == 0) {
          found = offer->TypeId;
        }
      }
    });
    return found;
  }

  // The sector storage of one of its objects; 0 when it has none.
  int32_t StorageOf(int32_t objectId) {
    int32_t storage = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto object = user.Scenes()->Sector()->Object(objectId);
      if (object && object->StorageInfo) storage = object->StorageInfo->StorageId;
    });
    return storage;
  }

  // A slot of the player's own storages holding at least `count` pine logs.
  std::optional<std::pair<int32_t, int32_t>> PocketLogs(int32_t count) {
    std::optional<std::pair<int32_t, int32_t>> found;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const IInventoryWrapperReadonly* own = user.Inventory();
      for (const auto& storage : own->Storages()) {
        for (const auto& slot : storage->Storage()->Slots) {
          std::shared_ptr<InventoryItem> item;
          if (!found && slot && storage->Storage()->Items.TryGetValue(slot->ItemId, item) && item &&
              item->TypeId == InventoryItemTypeId::PineLog && item->Count() >= count) {
            found = std::make_pair(storage->Id(), slot->Index);
          }
        }
      }
    });
    return found;
  }

  // A slot of a sector storage holding at least `count` pine logs.
  std::optional<int32_t> SectorLogs(int32_t storageId, int32_t count) {
    std::optional<int32_t> found;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const IInventoryWrapperReadonly* sector = user.Inventories()->One(kEconomyE2eSector);
      const auto storage = sector ? sector->Storage(storageId) : nullptr;
      if (!storage) return;
      for (const auto& slot : storage->Storage()->Slots) {
        std::shared_ptr<InventoryItem> item;
        if (!found && slot && storage->Storage()->Items.TryGetValue(slot->ItemId, item) && item &&
            item->TypeId == InventoryItemTypeId::PineLog && item->Count() >= count) {
          found = slot->Index;
        }
      }
    });
    return found;
  }

  // A local move whose preliminary action travels with the next user request.
  void MoveLocally(const std::shared_ptr<MoveItemCmd>& move) {
    const SignedInAssembly::Outcome moved = run.Run(move);
    ASSERT_EQ(moved.ok, 1) << moved.message;
  }

  // Runs `step` refused once by a fault (the client's model back to its hash before), then
  // confirmed: changed, and both sides agreeing on all but `unknown`, which the next full update
  // brings.
  void RefusedOnceThenConfirmed(const std::string& method,
                                const std::function<SignedInAssembly::Outcome()>& step,
                                const std::set<std::string>& unknown = {}) {
    SCOPED_TRACE(method);
    const int32_t before = run.ClientHash();
    run.game.ScriptFault(method, kEconomyE2eFaultCode, "Refused for the test.");
    const SignedInAssembly::Outcome refused = step();
    EXPECT_EQ(refused.error, 1);
    EXPECT_EQ(refused.code, kEconomyE2eFaultCode) << refused.message;
    EXPECT_EQ(run.ClientHash(), before);

    const SignedInAssembly::Outcome confirmed = step();
    EXPECT_EQ(confirmed.ok, 1) << confirmed.message;
    EXPECT_NE(run.ClientHash(), before);
    ExpectAgreement("confirmed", unknown);
    if (!unknown.empty()) {
      ASSERT_TRUE(run.FullRefresh());
      ExpectAgreement("the full update");
    }
  }

  SignedInAssembly run;
};

TEST_F(EconomyE2eTest, EachBankShopLoyaltyAndVideoCommandRefusedOnceIsUndoneThenConfirmed) {
  const int32_t good = StackableGood();
  const int32_t chest = FirstRewardChest();
  const int64_t retention = RetentionOffer();
  const std::optional<OfferTypeId> offer = CrystalOffer();
  ASSERT_NE(good, 0);
  ASSERT_NE(chest, 0);
  ASSERT_NE(retention, 0);
  ASSERT_TRUE(offer);

  struct Step {
    const char* method;
    std::function<SignedInAssembly::Outcome()> run;
    std::set<std::string> unknown;
  };
  const std::vector<Step> steps = {
      {"MoveBankItemToInventory",
       [&] { return run.Run(std::make_shared<MoveBankItemToInventoryCmd>(good)); },
       {}},
      {"RewardChest.Open",
       [&] { return run.Run(std::make_shared<OpenRewardChestCmd>(chest)); },
       {}},
      {"Bank.TakeProgressivePrize",
       [&] { return run.Run(std::make_shared<TakeProgressivePrizeCmd>(retention, 0)); },
       {}},
      {"Offers.BuyResourceOffer",
       [&] {
         return run.Run(std::make_shared<BuyResourceOfferCmd>(
             *offer, 1, BankTab::Best,
             PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader)));
       },
       // The offer's purchases left come with the server's data.
       {"od.o[0].l"}},
      {"LoyaltyProgram.TakeLoyaltyReward",
       [&] {
         return run.Run(std::make_shared<TakeLoyaltyRewardCmd>(LoyaltyProgramTypeId::Paid, 0));
       },
       {}},
      {"Ads.ProcessRewardedVideoUntrusted",
       [&] {
         return run.Run(
             std::make_shared<ProcessRewardedVideoUntrustedCmd>(AdsRequest::ForSessionChest()));
       },
       {}},
      {"SessionChest.ClaimReward",
       [&] { return run.Run(std::make_shared<ClaimSessionChestRewardCmd>(0)); },
       {}},
      {"Ads.ProcessRewardedVideoUntrusted",
       [&] {
         return run.Run(
             std::make_shared<ProcessRewardedVideoUntrustedCmd>(AdsRequest::ForEffects()));
       },
       {}},
  };
  for (const Step& step : steps) RefusedOnceThenConfirmed(step.method, step.run, step.unknown);

  ExpectAFullRefreshChangesNothing();
}

TEST_F(EconomyE2eTest, CraftingAtTheHeroAndTheBenchAndTheKilnsRecyclingAgreeWithTheStandIn) {
  // The recipe upgraded by its blueprints opens the next level; the blueprints were learnt on
  // another device.
  run.ChangeStandInPlayer([](local_server::PlayerState& kept) {
    kept.Crafting.Blueprints.insert(kept.Crafting.Blueprints.end(), {1, 2});
  });
  ASSERT_TRUE(run.FullRefresh());
  RefusedOnceThenConfirmed("Crafting.UpgradeRecipe", [&] {
    return run.Run(std::make_shared<UpgradeRecipeCmd>(kEconomyE2eUpgradedRecipe));
  });

  // The hero's order: started, then finished by both sides' normalization.
  RefusedOnceThenConfirmed("Crafting.StartPlayer", [&] {
    return run.Run(std::make_shared<StartPlayerCraftingCmd>(kEconomyE2eHeroRecipe));
  });
  run.Advance(std::chrono::seconds(5));
  ExpectAgreement("the hero's order finished");

  // The bench gets two runs' worth of logs from the chest beside it, then starts and is boosted
  // with all: the boost's price comes with the reply.
  const int32_t benchStorage = StorageOf(kEconomyE2eBench);
  const int32_t chestStorage = StorageOf(kEconomyE2eChest);
  ASSERT_NE(benchStorage * chestStorage, 0);
  const std::optional<int32_t> chestLogs = SectorLogs(chestStorage, kEconomyE2eLogsForTheBench);
  ASSERT_TRUE(chestLogs);
  auto load = std::make_shared<MoveItemCmd>();
  load->From(kEconomyE2eSector, chestStorage, *chestLogs)
      .To(kEconomyE2eSector, benchStorage, 0)
      .Count(kEconomyE2eLogsForTheBench);
  run.Advance(std::chrono::seconds(10));  // the walk to the bench
  ASSERT_NO_FATAL_FAILURE(MoveLocally(load));
  RefusedOnceThenConfirmed("Crafting.StartBench", [&] {
    auto start = std::make_shared<StartBenchCraftingCmd>(kEconomyE2eBench);
    start->SetPlayerPlace(BesideTheBench());
    return run.Run(start);
  });
  const Resources beforeBoost = Balance();
  RefusedOnceThenConfirmed("Crafting.BoostBench", [&] {
    return run.Run(std::make_shared<BoostBenchCraftingCmd>(kEconomyE2eBench, true));
  });
  EXPECT_LT(Balance().Crystals, beforeBoost.Crystals);

  // The kiln recycles the pockets' logs: loaded from beside it, started, boosted with all and
  // its currency collected.
  const int32_t kilnStorage = StorageOf(kEconomyE2eKiln);
  const std::optional<std::pair<int32_t, int32_t>> logs = PocketLogs(kEconomyE2eLogsForTheKiln);
  ASSERT_NE(kilnStorage, 0);
  ASSERT_TRUE(logs);
  run.Advance(std::chrono::seconds(20));  // the walk to the kiln
  auto kilnLoad = std::make_shared<MoveItemCmd>();
  kilnLoad->From(kEconomyE2eOwn, logs->first, logs->second)
      .To(kEconomyE2eSector, kilnStorage, 0)
      .Count(kEconomyE2eLogsForTheKiln)
      .SetPlayerPlace(BesideTheKiln());
  ASSERT_NO_FATAL_FAILURE(MoveLocally(kilnLoad));
  RefusedOnceThenConfirmed("Recycling.Start", [&] {
    return run.Run(std::make_shared<StartRecyclingCmd>(kEconomyE2eKiln, BesideTheKiln()));
  });
  RefusedOnceThenConfirmed("Recycling.Boost", [&] {
    return run.Run(std::make_shared<BoostRecyclingCmd>(kEconomyE2eKiln, true, BesideTheKiln()));
  });
  RefusedOnceThenConfirmed("Recycling.RefreshOffers", [&] {
    return run.Run(std::make_shared<RefreshRecyclingOffersCmd>(kEconomyE2eKiln, BesideTheKiln()));
  });
  const Resources beforeCollect = Balance();
  RefusedOnceThenConfirmed("Recycling.Collect", [&] {
    return run.Run(std::make_shared<CollectSoftCurrencyCmd>(kEconomyE2eKiln, BesideTheKiln()));
  });
  EXPECT_GT(Balance().SoftCurrency, beforeCollect.SoftCurrency);

  ExpectAFullRefreshChangesNothing();
}

// Another device changed the player meanwhile: the stand-in refuses the command by its rules, the
// client undoes its optimistic change, and the next full update brings both sides together.
TEST_F(EconomyE2eTest, ACommandOnAStateTheClientDidNotKnowIsUndoneAndTheFullUpdateAgrees) {
  const int32_t good = StackableGood();
  const int32_t chest = FirstRewardChest();
  const std::optional<OfferTypeId> offer = CrystalOffer();
  ASSERT_NE(good, 0);
  ASSERT_NE(chest, 0);
  ASSERT_TRUE(offer);
  struct Case {
    const char* what;
    std::function<void(local_server::PlayerState&)> meanwhile;
    std::function<SignedInAssembly::Outcome()> run;
    int32_t code;
    std::string message;  // the stand-in's refusal
  };
  const std::vector<Case> cases = {
      {"the stored good taken",
       [&](local_server::PlayerState& kept) {
         if (kept.Bank.NewBankItems) {
           std::erase_if(*kept.Bank.NewBankItems,
                         [&](const local_server::BankEntry& entry) { return entry.Id == good; });
         }
       },
       [&] { return run.Run(std::make_shared<MoveBankItemToInventoryCmd>(good)); }, 0,
       "Couldn't find bank item with [ " + std::to_string(good) + " ] id."},
      {"the chest opened",
       [&](local_server::PlayerState& kept) {
         std::erase_if(kept.Bank.Chests,
                       [&](const local_server::BankChest& held) { return held.Id == chest; });
       },
       [&] { return run.Run(std::make_shared<OpenRewardChestCmd>(chest)); }, 0,
       "Couldn't find chest with id [ " + std::to_string(chest) + " ]."},
      {"the crystals spent",
       [](local_server::PlayerState& kept) { kept.Account.Resources.Crystals = 0; },
       [&] {
         return run.Run(std::make_shared<BuyResourceOfferCmd>(
             *offer, 1, BankTab::Best,
             PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader)));
       },
       5,
       R"(User doesn't have enough resources.Required [ {"g":20,"t":0} ] but has [ {"g":0,"t":500} ].)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t before = run.ClientHash();
    run.ChangeStandInPlayer(c.meanwhile);
    const SignedInAssembly::Outcome refused = c.run();
    EXPECT_EQ(refused.error, 1);
    EXPECT_EQ(refused.code, c.code);
    EXPECT_EQ(refused.message, c.message);
    EXPECT_EQ(run.ClientHash(), before);
    ASSERT_TRUE(run.FullRefresh());
    ExpectAgreement("the full update");
  }
}

}  // namespace
}  // namespace game
