#pragma once

// The player's raid state, writable: the changes the raid commands, the map and the revival make.

#include <cstdint>
#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class SpRaidsWrapper : public SpRaidsWrapperReadonly {
 public:
  SpRaidsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : SpRaidsWrapperReadonly(model, userId, std::move(gameData)) {}

  using SpRaidsWrapperReadonly::Orders;
  using SpRaidsWrapperReadonly::StolenItems;
  SpRaidsOrdersWrapper& Orders() noexcept { return WritableOrders(); }
  SpStolenItemsWrapper& StolenItems() noexcept { return WritableStolenItems(); }

  // The hero's arrival at the raided scene: the hero's object is made at the out-of-scene
  // player place, the hero enters the scene and mounts the first transport standing there. The
  // map's state error when the hero does not stand on the map, the scenes' Required when the
  // scene is not the player's. No undo: it runs when the journey's time has come.
  void Arrive();
  // Clears the report; the undo state puts it back. Nothing without a report.
  [[nodiscard]] UndoStatePtr<IGameplayModel> ReadReport();

  // The end of the player's raid at `now`: the hero leaves the PvP scene for the map and the PvP
  // scene is cleared. Nothing without a PvP scene.
  void FinishRaid(base::DateTime now);
  // Clears the raid's outcome; the raids part carries none yet.
  void ResetRaid() {}
};

}  // namespace game
