#pragma once

// The player's shop offers: the read-only queries and the few edits of the offers part. The edits
// keep no undo state.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper_readonly.h"

namespace game {

class SpOffersWrapper : public SpOffersWrapperReadonly {
 public:
  SpOffersWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : SpOffersWrapperReadonly(model, userId, std::move(gameData)) {}

  // The counters of the premium offer; the part is made when absent.
  void SetLastUltraShownTime(std::optional<base::DateTime> value);
  void SetUltraShows(int32_t value);
  // Takes that very offer out of the list; raises no event.
  void Remove(const Offer& offer);
  // Queues a TriggerOfferAddedNotification when the offer's static type is a triggered one.
  void NotifyIfTrigger(const Offer& offer);
};

}  // namespace game
