/*
 * Takes a purchased offer whose time has run out from the bank storage, matched by object; a
 * player without that storage is skipped.
 */
#include "game/models/gameplay/modules/bank_storage/events/n_event_purchased_offer_expired.h"

#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void NEventPurchasedOfferExpired::OnPostProcess(IGameplayModel& model,
                                                base::DateTime /*fromDate*/) {
  if (auto* bank = model.User().BankStorage()) bank->Remove(*_offer);
}

}  // namespace game
