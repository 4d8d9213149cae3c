/*
 * Checks a purchase against the offer, its static price and the balance, then applies the server's
 * reply. Validate leaves the price in _price and Edit subtracts exactly that, so Edit depends on
 * Validate having run on the same command object. Both the normal reply and the full refresh end
 * by queueing the same change events.
 */
#include "game/models/gameplay/modules/offers/commands/buy_resource_offer_cmd.h"

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::BuyResourceOfferIn, ::game::BuyResourceOfferOut);

namespace game {
namespace {

// The three changes a purchase queues, in this order.
void QueueOfferPurchaseChanges(IGameplayModel& model) {
  // A part the model lacks is skipped here without an exception; the other parts still get their
  // event.
  SpUserWrapper& user = model.User();
  if (SpOffersWrapper* offers = user.Offers()) offers->OnChanged.Enqueue();
  if (SpBankStorageWrapper* bank = user.BankStorage()) bank->OnChanged.Enqueue();
  if (SpAccountWrapper* account = user.Account()) account->OnChanged.Enqueue();
}

}  // namespace

BuyResourceOfferCmd::BuyResourceOfferCmd(OfferTypeId typeId, int32_t count,
                                         std::optional<BankTab> tab, const PurchaseReason& reason) {
  _input.OfferTypeId = typeId;
  _input.PurchaseCount = count;
  _input.Tab = tab;
  _input.Reason = reason;
  SetServerMethod("Offers.BuyResourceOffer");
}

void BuyResourceOfferCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const SpOffersWrapper* offers = model.User().Offers();
  const ISpAccountWrapperReadonly* account = model.User().Account();
  if (!offers || !account) throw base::InvalidOperationException("The purchase has no modules.");
  const std::shared_ptr<Offer> offer = offers->Required(input.OfferTypeId);
  const std::shared_ptr<const OfferType> type = Static ? offer->Type(*Static) : nullptr;
  const std::shared_ptr<OfferPrice> price = type ? type->Price(input.PurchaseCount) : nullptr;
  // Missing static data, an unknown type, no price for this count and a price without game
  // currency all end in this one error.
  if (!price || !price->Resources) {
    throw core::LogicException(0, "Offer '{0}' has no appropriate price.", input.OfferTypeId);
  }
  // An absent limit passes any count. With 2 purchases left, a count of 2 passes and 3 is refused.
  if (offer->PurchasesLeft && *offer->PurchasesLeft < input.PurchaseCount) {
    throw core::LogicException(0, "Offer '{0}' has no more usages left.", input.OfferTypeId);
  }
  account->EnsureHasEnough(*price->Resources);
  _price = *price->Resources;
}

void BuyResourceOfferCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpUserWrapper& user = model.User();
    SpAccountWrapper* account = user.Account();
    SpBankStorageWrapper* bank = user.BankStorage();
    // Both parts are checked before the first change, so a missing bank storage cannot leave the
    // price paid and the rewards undelivered.
    if (!account || !bank) throw base::InvalidOperationException("The purchase has no modules.");
    (void)account->Subtract(_price);
    if (output.GivenRewards) {
      for (const auto& given : *output.GivenRewards) {
        // Null entries are skipped, and one entry may carry both an offer and a prize.
        if (!given) continue;
        if (given->Offer) bank->Add(given->Offer);
        if (given->Prize) (void)bank->Give(given->Prize, /*report=*/false);
      }
    }
  });
  QueueOfferPurchaseChanges(model);
}

void BuyResourceOfferCmd::EditOnFullUserRefresh(IGameplayModel& model, const In& /*input*/,
                                                const Out& /*output*/) {
  // Unlike Edit, this neither subtracts the price nor adds rewards; it only announces the changes.
  QueueOfferPurchaseChanges(model);
}

}  // namespace game
