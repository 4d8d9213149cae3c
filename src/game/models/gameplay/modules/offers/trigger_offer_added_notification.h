#pragma once

// In-game notification that a triggered offer was added to the player's offers.

#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class TriggerOfferAddedNotification final : public IGameNotification {
 public:
  explicit TriggerOfferAddedNotification(OfferTypeId typeId) : _typeId(typeId) {}

  OfferTypeId TypeId() const noexcept { return _typeId; }

 private:
  OfferTypeId _typeId;
};

}  // namespace game
