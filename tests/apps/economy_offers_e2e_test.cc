// The offers and gifts through the assembled application, signed in to the stand-in of the
// servers: a purchased offer opened, the free session chest given, a weekly loyalty day claimed,
// the premium offer's show and the bank's visit carried with the next request, and the bank's
// opening logged. Each command is refused once by a scripted fault, which brings the client's
// model back to its hash before, and then confirmed; a command the stand-in refuses because
// another device changed the player meanwhile is undone too. After each step the client's
// sections are the stand-in's kept ones, and a full update changes nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/player_state.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/open_purchased_offer_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/visit_bank_storage_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"
#include "game/models/gameplay/modules/offers/commands/ultra_offer_shown_cmd.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/session_chests/commands/session_chest_cmds.h"
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/json_main.h"
#include "support/economy_e2e_fixture.h"
#include "support/signed_in_assembly.h"

namespace game::test {
namespace {

// What a user request carries of the queued actions.
struct EconomyOffersE2eChanges {
  std::vector<PreliminaryActionDto> Actions;
  JSON_RECORD(EconomyOffersE2eChanges, JF(Actions, "a"));
};
struct EconomyOffersE2eRequest {
  std::optional<EconomyOffersE2eChanges> Changes;
  JSON_RECORD(EconomyOffersE2eRequest, JF(Changes, "l"));
};

constexpr int32_t kWeeklyLoyalty = static_cast<int32_t>(LoyaltyProgramTypeId::Weekly);

// The free session chest's effect, bought on another device and brought by a full update: the
// new player of a mobile device has none.
bool GrantTheFreeSessionChest(SignedInAssembly& run) {
  run.ChangeStandInPlayer([&](local_server::PlayerState& kept) {
    local_server::ApplyEffect(kept.Effects, local_server::effect_types::kFreeSessionChest, 0,
                              std::nullopt, run.NowMs());
  });
  return run.FullRefresh();
}

TEST_F(EconomyE2eTest, OffersAndGiftsRefusedOnceAreUndoneThenConfirmed) {
  run.game.Route("OpenPurchasedOffer");
  const int64_t purchased = RetentionOffer();
  ASSERT_NE(purchased, 0);
  ASSERT_TRUE(GrantTheFreeSessionChest(run));

  RefusedOnceThenConfirmed("OpenPurchasedOffer", [&] {
    return run.Run(std::make_shared<OpenPurchasedOfferCmd>(purchased));
  });
  RefusedOnceThenConfirmed("SessionChests.Give",
                           [&] { return run.Run(std::make_shared<GiveNextSessionChestCmd>()); });
  RefusedOnceThenConfirmed("LoyaltyProgram.ClaimLoyaltyReward", [&] {
    return run.Run(std::make_shared<ClaimLoyaltyRewardCmd>(LoyaltyProgramTypeId::Weekly, 0));
  });

  ExpectAFullRefreshChangesNothing();
}

// The premium offer's show (twice) and the bank's visit change the client's model at once and
// travel together, in their order, with the next request; the stand-in then holds the same.
TEST_F(EconomyE2eTest, TheUltraOfferShowsAndTheBankVisitTravelTogetherWithTheNextRequest) {
  const std::optional<local_server::PlayerState> before = run.StandInPlayer();
  ASSERT_TRUE(before);
  ASSERT_FALSE(before->Bank.Visited);
  const size_t sent = run.game.Requests().size();

  int32_t hash = run.ClientHash();
  for (int shows = 0; shows < 2; ++shows) {
    const SignedInAssembly::Outcome shown = run.Run(std::make_shared<UltraOfferShownCmd>());
    EXPECT_EQ(shown.ok, 1) << shown.message;
    EXPECT_NE(run.ClientHash(), hash);
    hash = run.ClientHash();
  }
  const SignedInAssembly::Outcome visited = run.Run(std::make_shared<VisitBankStorageCmd>());
  EXPECT_EQ(visited.ok, 1) << visited.message;
  EXPECT_NE(run.ClientHash(), hash);
  const bool visitedAtOnce =
      run.ReadPlayer([](const SpUserWrapper& user) { EXPECT_TRUE(user.BankStorage()->Visited()); });
  EXPECT_TRUE(visitedAtOnce);

  run.Advance(std::chrono::seconds(1));
  std::vector<std::vector<std::string>> carried;
  const std::vector<test_support::ReceivedRequest> requests = run.game.Requests();
  for (size_t i = sent; i < requests.size(); ++i) {
    std::optional<EconomyOffersE2eRequest> request;
    try {
      request = json::FromJsonStr<EconomyOffersE2eRequest>(requests[i].body);
    } catch (const std::exception&) {
      continue;
    }
    if (!request || !request->Changes || request->Changes->Actions.empty()) continue;
    std::vector<std::string> kinds;
    for (const PreliminaryActionDto& action : request->Changes->Actions) {
      kinds.push_back(action.UltraOfferShown ? "us" : action.VisitBankStorage ? "vb" : "?");
    }
    carried.push_back(kinds);
  }
  ASSERT_EQ(carried.size(), 1u) << "one request carries the actions";
  EXPECT_EQ(carried.front(), (std::vector<std::string>{"us", "us", "vb"}));

  const std::optional<local_server::PlayerState> after = run.StandInPlayer();
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->Bank.Visited);
  EXPECT_EQ(after->Offers.UltraShows, before->Offers.UltraShows + 2);
  EXPECT_TRUE(after->Offers.LastUltraShownTime);
  ExpectAgreement("the actions carried");
  ExpectAFullRefreshChangesNothing();
}

// The bank's opening is only logged: its request reaches the server and the model stays; a
// refusal changes nothing either.
TEST_F(EconomyE2eTest, TheBanksOpeningIsLoggedAndChangesNothing) {
  run.game.Route("LogOpenBank");
  const int32_t hash = run.ClientHash();
  const PurchaseReason reason = PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader);

  run.game.ScriptFault("LogOpenBank", kEconomyE2eFaultCode, "Refused for the test.");
  const SignedInAssembly::Outcome refused = run.Run(std::make_shared<LogOpenBankCmd>(reason));
  EXPECT_EQ(refused.error, 1);
  EXPECT_EQ(refused.code, kEconomyE2eFaultCode) << refused.message;

  const SignedInAssembly::Outcome logged = run.Run(std::make_shared<LogOpenBankCmd>(reason));
  EXPECT_EQ(logged.ok, 1) << logged.message;
  EXPECT_EQ(run.game.Requests("LogOpenBank").size(), 2u);
  EXPECT_EQ(run.ClientHash(), hash);
  ExpectAFullRefreshChangesNothing();
}

// Another device changed the player meanwhile: the stand-in refuses by its rules, the client
// undoes its optimistic change, and the next full update brings both sides together.
TEST_F(EconomyE2eTest, AnOfferOrGiftTakenOnAnotherDeviceIsUndoneAndTheFullUpdateAgrees) {
  run.game.Route("OpenPurchasedOffer");
  const int64_t purchased = RetentionOffer();
  ASSERT_NE(purchased, 0);
  ASSERT_TRUE(GrantTheFreeSessionChest(run));
  ExpectEachRefusalUndone({
      {"the purchased offer opened",
       [&](local_server::PlayerState& kept) {
         std::erase_if(kept.Bank.PurchasedOffers, [&](const local_server::PurchasedOffer& held) {
           return held.Id == purchased;
         });
       },
       [&] { return run.Run(std::make_shared<OpenPurchasedOfferCmd>(purchased)); }, 200,
       "User doesn't have purchased offer with id '" + std::to_string(purchased) + "'.",
       "OpenPurchasedOffer"},
      {"the day's session chests given",
       [&](local_server::PlayerState& kept) {
         kept.SessionChests.LastGivenTime = run.NowMs();
         kept.SessionChests.TodayGivenTimes = 1000;
       },
       [&] { return run.Run(std::make_shared<GiveNextSessionChestCmd>()); }, 0,
       "Session chest cannot be given: max count exceeded.", "SessionChests.Give"},
      {"the loyalty day claimed",
       [](local_server::PlayerState& kept) {
         if (kept.Loyalty.Programs) {
           auto program = kept.Loyalty.Programs->find(kWeeklyLoyalty);
           if (program != kept.Loyalty.Programs->end()) {
             program->second.Iteration.Claimed.push_back(0);
           }
         }
       },
       [&] {
         return run.Run(std::make_shared<ClaimLoyaltyRewardCmd>(LoyaltyProgramTypeId::Weekly, 0));
       },
       0, "Step [ 0 ] is not available.", "LoyaltyProgram.ClaimLoyaltyReward"},
  });
}

}  // namespace
}  // namespace game::test
