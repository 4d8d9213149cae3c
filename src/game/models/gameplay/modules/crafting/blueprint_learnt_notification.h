#pragma once

// In-game notification that the player learnt a blueprint, or read one already learnt.

#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class BlueprintLearntNotification final : public IGameNotification {
 public:
  BlueprintLearntNotification(game::BlueprintId blueprintId, bool knewBefore)
      : _blueprintId(blueprintId), _knewBefore(knewBefore) {}

  game::BlueprintId BlueprintId() const noexcept { return _blueprintId; }
  // The blueprint was learnt already.
  bool KnewBefore() const noexcept { return _knewBefore; }

 private:
  game::BlueprintId _blueprintId;
  bool _knewBefore;
};

}  // namespace game
