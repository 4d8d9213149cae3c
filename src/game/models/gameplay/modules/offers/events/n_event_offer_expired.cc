/*
 * Removes the event's offer from the player's list, or does nothing when the model has no offers
 * part.
 */
#include "game/models/gameplay/modules/offers/events/n_event_offer_expired.h"

#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void NEventOfferExpired::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  if (auto* offers = model.User().Offers()) offers->Remove(*_offer);
}

}  // namespace game
