/*
 * Merges an incoming offers part into the held one, reporting list changes through the user's
 * offers wrapper, and picks the offer whose expiry normalization must handle next.
 */
#include "game/models/gameplay/modules/offers/user_offers_data.h"

#include <utility>

#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/offers/events/n_event_offer_expired.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserOffersData);

namespace game {

void UserOffersData::Update(SpUserWrapper& user, UserOffersData& other) {
  UpdatableExtensions::UpdateAll<SpUserWrapper, Offer>(
      user, Offers, std::move(other.Offers),
      [](const Offer& a, const Offer& b) { return a.TypeId == b.TypeId; },
      [](SpUserWrapper& owner, const std::shared_ptr<Offer>& added) {
        // Without an offers wrapper the list is still merged, but no notice goes out.
        if (auto* offers = owner.Offers()) {
          offers->NotifyIfTrigger(*added);
          offers->OnChanged.Enqueue();
        }
      },
      [](SpUserWrapper& owner, const std::shared_ptr<Offer>& /*removed*/) {
        if (auto* offers = owner.Offers()) offers->OnChanged.Enqueue();
      });
  LastUltraShownTime = other.LastUltraShownTime;
  UltraShows = other.UltraShows;
}

std::unique_ptr<INEvent<IGameplayModel>> UserOffersData::GetNextEvent(IGameplayModel& /*model*/,
                                                                      base::DateTime time) {
  if (!Offers) return nullptr;
  std::shared_ptr<Offer> earliest;
  for (const auto& offer : *Offers) {
    // An expiry equal to `time` is already due; offers with no ExpireTime never expire here.
    if (!offer || !offer->ExpireTime || *offer->ExpireTime > time) continue;
    // The strict comparison keeps the first of equals: with expiries 5, 3, 3 and time 4, the first
    // 3 is chosen.
    if (!earliest || *offer->ExpireTime < *earliest->ExpireTime) earliest = offer;
  }
  if (!earliest) return nullptr;
  // Copied out first, since `earliest` is moved away on the next line.
  const base::DateTime due = *earliest->ExpireTime;
  return std::make_unique<NEventOfferExpired>(due, std::move(earliest));
}

}  // namespace game
