/*
 * Records a showing in the offers part and packs the action's id and time for sending.
 */
#include "game/models/gameplay/modules/offers/commands/preliminary_ultra_offer_shown_action.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void PreliminaryUltraOfferShownAction::Validate(const IGameplayModelReadonly& /*model*/) const {}

void PreliminaryUltraOfferShownAction::Apply(IGameplayModel& model) {
  SpOffersWrapper* offers = model.User().Offers();
  // Thrown before either write, so the time and the count change together or not at all.
  if (!offers) throw base::InvalidOperationException("The player's model has no offers.");
  offers->SetLastUltraShownTime(Time());
  offers->SetUltraShows(offers->UltraShows() + 1);
}

PreliminaryActionDto PreliminaryUltraOfferShownAction::ToDto() const {
  PreliminaryActionDto dto;
  dto.Id = Id();
  dto.Time = Time();
  // The record has no values to fill in; its presence alone marks the kind of action.
  dto.UltraOfferShown = PreliminaryUltraOfferShownActionDto{};
  return dto;
}

}  // namespace game
