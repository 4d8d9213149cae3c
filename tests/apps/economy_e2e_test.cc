// The economy commands through the assembled application, signed in to the stand-in of the
// servers: a recipe's upgrade, crafting at the hero and at the home sector's bench, the kiln's
// recycling, the bank storage, the shop, the loyalty steps, the session chest and the videos. Each
// command is refused once by a scripted fault, which brings the client's model back to its hash
// before, and then confirmed: the client's optimistic change and the reply's part (prices, rolls,
// draws) end where the stand-in's rules put its kept player. A command the stand-in refuses because
// another device changed the player meanwhile is undone too, and the next full update agrees. After
// each step the client's sections are the stand-in's kept ones at the same time.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/commands/buy_resource_offer_cmd.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/session_chests/commands/session_chest_cmds.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/economy_e2e_fixture.h"
#include "support/signed_in_assembly.h"

namespace game::test {
namespace {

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

// Another device changed the player meanwhile: the stand-in refuses the command by its rules, the
// client undoes its optimistic change, and the next full update brings both sides together.
TEST_F(EconomyE2eTest, ACommandOnAStateTheClientDidNotKnowIsUndoneAndTheFullUpdateAgrees) {
  const int32_t good = StackableGood();
  const int32_t chest = FirstRewardChest();
  const std::optional<OfferTypeId> offer = CrystalOffer();
  ASSERT_NE(good, 0);
  ASSERT_NE(chest, 0);
  ASSERT_TRUE(offer);
  ExpectEachRefusalUndone({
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
  });
}

}  // namespace
}  // namespace game::test
