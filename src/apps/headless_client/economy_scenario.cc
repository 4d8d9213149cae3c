/*
 * Builds the ordered steps of a scripted player that works through the bank, an offer, crafting,
 * rewarded videos, loyalty and a payment. A step may have a skip test that returns a reason, a
 * start that issues a command or gives null when it finds nothing to act on, and a check that
 * looks for the effect in the player's model. Starts leave snapshots and label texts in shared
 * pointers that the checks of the same step read, so such a check has meaning only after its
 * start. A check returns nullopt while the effect has not shown, an empty string once it has and,
 * in some steps, a text when the outcome is wrong.
 */
#include "apps/headless_client/economy_scenario.h"

#include <cmath>
#include <utility>

#include "apps/headless_client/scripted_steps.h"
#include "core/app/app.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/move_bank_item_to_inventory_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/open_reward_chest_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/take_progressive_prize_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/visit_bank_storage_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/commands/buy_resource_offer_cmd.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/session_chests/commands/session_chest_cmds.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/payments/client_custom_data.h"
#include "game/models/payments/payment_cmds.h"
#include "game/models/payments/payment_service.h"

namespace apps {

namespace {

using game::SpUserWrapper;
using EconomySkip = std::optional<std::string>;
using EconomyCheck = std::optional<std::string>;

// The step labels and some skip reasons spell these zeros out by hand, so a changed constant needs
// its texts changed too.
constexpr int32_t kEconomyRetentionDay = 0;
constexpr int32_t kEconomyLoyaltyStep = 0;
constexpr int32_t kEconomySessionChestCard = 0;

// A step that starts `make()`'s command.
template <class F>
std::function<std::shared_ptr<ScriptedPlayer::Pending>()> Command(F make) {
  // The factory runs when the step starts, not while the list is built, so each start sends a
  // newly made command.
  return [make]() -> std::shared_ptr<ScriptedPlayer::Pending> { return StartedCommand(make()); };
}

// The stored good that goes to the pockets as a stack: an inventory item of more than one unit a
// slot; null when the bank holds none.
std::shared_ptr<game::BankItem> StackableGood(const SpUserWrapper& user) {
  // Returns the first match in the bank's order. The skip test and the start both call it, so they
  // settle on the same item as long as the bank does not change between them. Missing static data
  // gives the same null as an empty bank.
  auto staticData = core::App::Get<game::IStaticDataService>();
  const game::SpBankStorageWrapper* bank = user.BankStorage();
  if (!staticData || !bank) return nullptr;
  for (const auto& item : bank->Items()) {
    if (!item || item->Count < 1) continue;
    const auto type = item->Type(*staticData);
    // An item without a known type or without an inventory form is passed over, as is one whose
    // stack limit is 1.
    const auto representation = type ? type->InventoryRepresentation(*staticData) : nullptr;
    if (representation && representation->StorableInfo &&
        representation->StorableInfo->MaxStackSize > 1) {
      return item;
    }
  }
  return nullptr;
}

// The first purchased offer whose progress has an entry for the retention day, whether or not that
// day is taken; null when there is none. The caller looks at the state of the day itself.
std::shared_ptr<game::PurchasedOffer> RetentionOffer(const SpUserWrapper& user) {
  const game::SpBankStorageWrapper* bank = user.BankStorage();
  if (!bank) return nullptr;
  for (const auto& offer : bank->PurchasedOffers()) {
    if (offer && offer->Progress && offer->Progress->Steps &&
        offer->Progress->Steps->ContainsKey(kEconomyRetentionDay)) {
      return offer;
    }
  }
  return nullptr;
}

}  // namespace

ScriptedPlayer MakeEconomyScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;

  steps.push_back({"visit the bank", nullptr,
                   Command([] { return std::make_shared<game::VisitBankStorageCmd>(); }),
                   [](const SpUserWrapper& user) -> EconomyCheck {
                     // A missing bank storage counts as not visited yet, so the check goes on
                     // waiting instead of failing.
                     if (!user.BankStorage() || !user.BankStorage()->Visited()) return std::nullopt;
                     return "";
                   },
                   nullptr});
  steps.push_back({"log the bank's opening", nullptr, Command([] {
                     return std::make_shared<game::LogOpenBankCmd>(
                         game::PurchaseReason::BankClicked(game::BankButtonClickFrom::FormHeader));
                   }),
                   nullptr, nullptr});

  // The stored stack into the pockets: the bank's entry goes, the units arrive.
  struct Moved {
    game::BankItemTypeId typeId{};
    int32_t count = 0;
    int32_t carried = 0;
  };
  // The lambdas hold these pointers by value, which keeps the snapshot alive after this function
  // has returned. The label is shared for the same reason: its text is filled in by the start,
  // long after the step was put in the list.
  auto moved = std::make_shared<Moved>();
  auto movedLabel = std::make_shared<std::string>();
  steps.push_back(
      {"move the stored stack into the pockets",
       [](const SpUserWrapper& user) -> EconomySkip {
         if (!StackableGood(user)) return "the bank holds no stackable good";
         return std::nullopt;
       },
       [moved, movedLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         std::optional<std::shared_ptr<game::BankItem>> good =
             ReadPlayer([moved](const SpUserWrapper& user) {
               // The item is looked up again at the start, and type, amount and units already
               // carried are noted in the same read, before the command can change them.
               auto item = StackableGood(user);
               if (item) {
                 moved->typeId = item->TypeId;
                 moved->count = item->Count;
                 // The bank's type id is reused as an inventory type id by its number, here and in
                 // the check, so both counts refer to the same good.
                 moved->carried =
                     UnitsCarried(user, static_cast<game::InventoryItemTypeId>(item->TypeId));
               }
               return item;
             });
         // Two things can be absent here: the outer optional when no player was read, and the
         // inner pointer when no good was found.
         if (!good || !*good) return nullptr;
         *movedLabel = "move the stored stack into the pockets: " + std::to_string(moved->count) +
                       " of good " + std::to_string(static_cast<int32_t>(moved->typeId));
         return StartedCommand(std::make_shared<game::MoveBankItemToInventoryCmd>((*good)->Id));
       },
       [moved](const SpUserWrapper& user) -> EconomyCheck {
         const int32_t carried =
             UnitsCarried(user, static_cast<game::InventoryItemTypeId>(moved->typeId));
         // An unchanged count means the move has not arrived. With 5 units carried and 20 moved, 5
         // keeps waiting and 25 passes, while 15 ends with "the pockets hold 10 of 20 moved
         // units".
         if (carried == moved->carried) return std::nullopt;
         if (carried != moved->carried + moved->count) {
           return "the pockets hold " + std::to_string(carried - moved->carried) + " of " +
                  std::to_string(moved->count) + " moved units";
         }
         return "";
       },
       movedLabel});

  auto chestId = std::make_shared<int32_t>(0);
  steps.push_back({"open the chest",
                   [](const SpUserWrapper& user) -> EconomySkip {
                     if (!user.BankStorage() || user.BankStorage()->RewardChests().empty()) {
                       return "the bank holds no reward chest";
                     }
                     return std::nullopt;
                   },
                   [chestId]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     // Zero stands for "no chest" in this read, both for an empty list and for a
                     // null first entry, and the start then gives null. The bank storage is used
                     // without a test because the skip above has ruled out its absence.
                     std::optional<int32_t> id = ReadPlayer([](const SpUserWrapper& user) {
                       const auto chests = user.BankStorage()->RewardChests();
                       return chests.empty() || !chests.front() ? 0 : chests.front()->Id;
                     });
                     if (!id || *id == 0) return nullptr;
                     *chestId = *id;
                     return StartedCommand(std::make_shared<game::OpenRewardChestCmd>(*id));
                   },
                   [chestId](const SpUserWrapper& user) -> EconomyCheck {
                     // Opening is recognised by the chest with the remembered id leaving the bank,
                     // so other chests that remain do not matter.
                     if (user.BankStorage()->RewardChest(*chestId)) return std::nullopt;
                     return "";
                   },
                   nullptr});

  auto retentionId = std::make_shared<int64_t>(0);
  steps.push_back({"take retention day 0",
                   [](const SpUserWrapper& user) -> EconomySkip {
                     const auto offer = RetentionOffer(user);
                     if (!offer) return "no retention offer holds day 0";
                     const auto& step = (*offer->Progress->Steps)[kEconomyRetentionDay];
                     if (!step || step->IsTaken) return "day 0 is taken";
                     // The availability test needs the gameplay view of the model. A model that
                     // does not offer that interface is reported like a day that is not available
                     // yet.
                     const auto* model =
                         dynamic_cast<const game::IGameplayModelReadonly*>(&user.Model());
                     if (!model || !step->IsAvailable(*model)) return "day 0 is not available yet";
                     return std::nullopt;
                   },
                   [retentionId]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     // The id is kept so that the check follows this very offer, rather than
                     // whichever offer RetentionOffer would find after the prize was taken.
                     std::optional<int64_t> id = ReadPlayer([](const SpUserWrapper& user) {
                       const auto offer = RetentionOffer(user);
                       return offer ? offer->Id : int64_t{0};
                     });
                     if (!id || *id == 0) return nullptr;
                     *retentionId = *id;
                     return StartedCommand(std::make_shared<game::TakeProgressivePrizeCmd>(
                         *id, kEconomyRetentionDay));
                   },
                   [retentionId](const SpUserWrapper& user) -> EconomyCheck {
                     const auto offer = user.BankStorage()->PurchasedOffer(*retentionId);
                     // An offer that has left the bank, or has lost its progress or steps, counts
                     // as taken, as does a missing entry for the day. Only an entry that is
                     // present and not marked as taken keeps the check waiting.
                     if (!offer || !offer->Progress || !offer->Progress->Steps) return "";
                     const auto& step = (*offer->Progress->Steps)[kEconomyRetentionDay];
                     return !step || step->IsTaken ? EconomyCheck("") : std::nullopt;
                   },
                   nullptr});

  // The first offer held that sells for crystals alone.
  struct Bought {
    game::OfferTypeId typeId{};
    game::Resources before;
    int32_t price = 0;
  };
  auto bought = std::make_shared<Bought>();
  auto boughtLabel = std::make_shared<std::string>();
  // Picks the offer and takes the snapshot in one go: type, price for a single purchase, and the
  // balance at that moment. The skip test uses only the price, whereas the start stores the whole
  // result for the check.
  const auto crystalOffer = [](const SpUserWrapper& user) -> std::optional<Bought> {
    auto staticData = core::App::Get<game::IStaticDataService>();
    const game::SpOffersWrapper* offers = user.Offers();
    if (!staticData || !offers) return std::nullopt;
    if (!offers->Data() || !offers->Data()->Offers) return std::nullopt;
    for (const auto& offer : *offers->Data()->Offers) {
      // Offers that are no longer valid are passed over, so the result is the first valid one in
      // list order and not the cheapest.
      if (!offer || !offer->IsValid()) continue;
      const auto type = offer->Type(*staticData);
      const auto price = type ? type->Price(1) : nullptr;
      const game::Resources* resources = price ? price->Resources.get() : nullptr;
      // A price that also asks for soft currency is left out, since the check compares crystals
      // alone.
      if (resources && resources->Crystals > 0 && resources->SoftCurrency == 0) {
        return Bought{offer->TypeId, PlayerBalance(user),
                      static_cast<int32_t>(resources->Crystals)};
      }
    }
    return std::nullopt;
  };
  steps.push_back(
      {"buy the crystal offer",
       [crystalOffer](const SpUserWrapper& user) -> EconomySkip {
         const std::optional<Bought> offer = crystalOffer(user);
         if (!offer) return "no offer for crystals is left";
         // Only the crystals are filled in, so the account is asked about that one currency.
         game::Resources price;
         price.Crystals = offer->price;
         if (!user.Account()->HasEnough(price)) {
           return "too few crystals for the offer";
         }
         return std::nullopt;
       },
       [crystalOffer, bought, boughtLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         // The outer optional tells whether the player could be read, the inner one whether an
         // offer was found. Both must hold before the snapshot is overwritten.
         std::optional<std::optional<Bought>> offer = ReadPlayer(crystalOffer);
         if (!offer || !*offer) return nullptr;
         *bought = **offer;
         *boughtLabel = "buy the crystal offer " + game::ToString(bought->typeId);
         return StartedCommand(std::make_shared<game::BuyResourceOfferCmd>(
             bought->typeId, 1, game::BankTab::Best,
             game::PurchaseReason::BankClicked(game::BankButtonClickFrom::FormHeader)));
       },
       [bought, boughtLabel](const SpUserWrapper& user) -> EconomyCheck {
         const game::Resources after = PlayerBalance(user);
         // The same balance as before means the purchase has not shown. From 500 crystals at a
         // price of 120 only 380 passes; 400 ends the step with a text naming both balances and
         // the price. Other crystal gains or losses during the step would therefore fail it.
         if (after.Crystals == bought->before.Crystals) return std::nullopt;
         if (after.Crystals != bought->before.Crystals - bought->price) {
           return "the balance went from " + std::to_string(std::llround(bought->before.Crystals)) +
                  " to " + std::to_string(std::llround(after.Crystals)) +
                  " crystals for a price of " + std::to_string(bought->price);
         }
         *boughtLabel += ": " + BalanceChange(bought->before, after);
         return "";
       },
       boughtLabel});

  // The crafting steps run here, after the offer and before the videos. They are moved out of the
  // temporary vector, which the loop keeps alive until its end.
  for (ScriptedPlayer::Step& step : CraftingSteps()) steps.push_back(std::move(step));

  steps.push_back(
      {"watch a video for a session chest",
       [](const SpUserWrapper& user) -> EconomySkip {
         // The pause is measured against the normalization's time, not the clock of this machine.
         if (!user.Ads()->CanWatch(game::AdsType::SessionChest, user.Normalization()->Time())) {
           return "the session chest video's pause has not passed";
         }
         // The model's own Ensure call decides, and its refusal becomes the skip reason; an empty
         // text means that it raised no objection.
         std::string refusal = RefusalOf([&] { user.SessionChests()->EnsureCanBeGiven(); });
         if (!refusal.empty()) return refusal;
         return std::nullopt;
       },
       Command([] {
         return std::make_shared<game::ProcessRewardedVideoUntrustedCmd>(
             game::AdsRequest::ForSessionChest());
       }),
       [](const SpUserWrapper& user) -> EconomyCheck {
         // The video's effect is visible as an existing session chest, which the next step needs
         // for its claim.
         if (!user.SessionChests()->Exists()) return std::nullopt;
         return "";
       },
       nullptr});
  steps.push_back(
      {"claim the session chest's card 0",
       [](const SpUserWrapper& user) -> EconomySkip {
         std::string refusal = RefusalOf(
             [&] { user.SessionChests()->EnsureCanClaimReward(kEconomySessionChestCard); });
         // This step has no check of the model, so nothing here confirms that the card's reward
         // arrived. Its skip test covers a chest that is missing or a card that cannot be claimed.
         if (!refusal.empty()) return refusal;
         return std::nullopt;
       },
       Command([] {
         return std::make_shared<game::ClaimSessionChestRewardCmd>(kEconomySessionChestCard);
       }),
       nullptr, nullptr});
  steps.push_back(
      {"watch an effects video",
       [](const SpUserWrapper& user) -> EconomySkip {
         // Effects videos are asked about under their own ads type, apart from the session chest
         // video above.
         if (!user.Ads()->CanWatch(game::AdsType::Effects, user.Normalization()->Time())) {
           return "the effects video's pause has not passed";
         }
         return std::nullopt;
       },
       Command([] {
         return std::make_shared<game::ProcessRewardedVideoUntrustedCmd>(
             game::AdsRequest::ForEffects());
       }),
       nullptr, nullptr});

  steps.push_back({"take the paid loyalty step 0",
                   [](const SpUserWrapper& user) -> EconomySkip {
                     const auto program =
                         user.LoyaltyPrograms()->One(game::LoyaltyProgramTypeId::Paid);
                     if (!program) return "the player has no paid loyalty program";
                     // A null list means that no step has been taken yet, so the reward may still
                     // be requested.
                     if (program->TakenSteps) {
                       for (int32_t step : *program->TakenSteps) {
                         if (step == kEconomyLoyaltyStep) return "step 0 is taken";
                       }
                     }
                     return std::nullopt;
                   },
                   Command([] {
                     return std::make_shared<game::TakeLoyaltyRewardCmd>(
                         game::LoyaltyProgramTypeId::Paid, kEconomyLoyaltyStep);
                   }),
                   [](const SpUserWrapper& user) -> EconomyCheck {
                     const auto program =
                         user.LoyaltyPrograms()->One(game::LoyaltyProgramTypeId::Paid);
                     // The same list that the skip test reads must now contain the step. A missing
                     // program or list keeps the check waiting.
                     if (program && program->TakenSteps) {
                       for (int32_t step : *program->TakenSteps) {
                         if (step == kEconomyLoyaltyStep) return "";
                       }
                     }
                     return std::nullopt;
                   },
                   nullptr});

  // The first crystal pack of the price list, on the development host's road: the billing
  // server credits it and the game server's transaction reaches the model.
  struct Paid {
    int32_t transactions = 0;
    game::Resources before;
  };
  auto paid = std::make_shared<Paid>();
  auto paidLabel = std::make_shared<std::string>();
  steps.push_back(
      {"buy the first crystal pack", nullptr,
       [paid, paidLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         auto payments = core::App::Get<game::PaymentService>();
         const std::vector<game::ClientPrice> prices =
             payments ? payments->Prices() : std::vector<game::ClientPrice>{};
         // Without a payment service the list is empty too, so both cases end here and no payment
         // is started.
         if (prices.empty()) return nullptr;
         // The count and the balance must be read before the command is made and started, because
         // the purchase is processed at once; a later snapshot could already contain the credit
         // and leave the check waiting for a change.
         std::optional<Paid> now = ReadPlayer([](const SpUserWrapper& user) {
           return Paid{user.Transactions() ? user.Transactions()->Count() : 0, PlayerBalance(user)};
         });
         if (!now) return nullptr;
         *paid = *now;
         const game::ClientPrice& price = prices.front();
         *paidLabel = "buy the first crystal pack " + price.IapProductSku.value_or("");
         // On this development host the start takes the store-less road: it processes the
         // purchase at once.
         return StartedCommand(std::make_shared<game::StartPaymentCmd>(
             price, game::ClientCustomData::DefaultPayment(
                        game::PurchaseReason::BankClicked(game::BankButtonClickFrom::FormHeader),
                        game::BankTab::Crystals)));
       },
       [paid, paidLabel](const SpUserWrapper& user) -> EconomyCheck {
         const int32_t count = user.Transactions() ? user.Transactions()->Count() : 0;
         // Arrival is judged by the number of transactions, not by the balance, which other
         // rewards could move as well.
         if (count == paid->transactions) {
           // The credit shows with the server's whole state.
           if (auto refresh = core::App::Get<game::IAutoRefresh>()) {
             // The check can run many times while it waits, so the refresh is requested only when
             // no request is pending.
             if (!refresh->ForceRefreshRequired()) refresh->SetForceRefreshRequired(true);
           }
           return std::nullopt;
         }
         const game::Resources after = PlayerBalance(user);
         // Exactly one new transaction is accepted: from 3 to 4 passes, while 3 to 5 ends with "2
         // transactions arrived".
         if (count != paid->transactions + 1) {
           return std::to_string(count - paid->transactions) + " transactions arrived";
         }
         // Only a rise in crystals is required. The amount is not compared with the pack, but the
         // label shows the change.
         if (after.Crystals <= paid->before.Crystals) return "the transaction brought no crystals";
         *paidLabel +=
             ": " + BalanceChange(paid->before, after) + ", transactions " + std::to_string(count);
         return "";
       },
       paidLabel});
  // The list is handed over whole, and the snapshots and labels live on through the pointers held
  // by its steps.
  return ScriptedPlayer(output, "economy", std::move(steps));
}

}  // namespace apps
