/*
 * Opens a purchased offer once the server has answered with its rewards. Validate only confirms
 * that the storage holds the offer. Edit looks it up again, removes it, gives up to two prizes and
 * queues the storage's change, all inside ApplySceneReply.
 */
#include "game/models/gameplay/modules/bank_storage/commands/open_purchased_offer_cmd.h"

#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::OpenPurchasedOfferIn, ::game::OpenPurchasedOfferOut);

namespace game {

OpenPurchasedOfferCmd::OpenPurchasedOfferCmd(int64_t purchasedOfferId) {
  _input.PurchasedOfferId = purchasedOfferId;
  SetServerMethod("OpenPurchasedOffer");
}

void OpenPurchasedOfferCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  (void)BankToRead(model).RequiredPurchasedOffer(input.PurchasedOfferId);
}

void OpenPurchasedOfferCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpBankStorageWrapper& bank = BankToEdit(model);
    // Looked up before anything changes, so an offer that is gone by now throws with the storage
    // untouched. The shared pointer also keeps the offer alive through its own removal.
    const std::shared_ptr<PurchasedOffer> offer =
        bank.RequiredPurchasedOffer(input.PurchasedOfferId);
    bank.Remove(*offer);
    // Either prize may be missing from the answer; the offer is used up all the same.
    if (output.Guaranteed) (void)bank.Give(output.Guaranteed, /*report=*/true);
    if (output.Gacha) (void)bank.Give(output.Gacha, /*report=*/true);
    bank.OnChanged.Enqueue();
  });
}

void OpenPurchasedOfferCmd::EditOnFullUserRefresh(IGameplayModel& model, const In& /*input*/,
                                                  const Out& /*output*/) {
  // Neither removes nor gives anything here, only tells listeners that the storage changed.
  BankToEdit(model).OnChanged.Enqueue();
}

}  // namespace game
