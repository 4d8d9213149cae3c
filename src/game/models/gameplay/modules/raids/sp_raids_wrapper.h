#pragma once

// The player's raids.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpRaidsWrapper : public UserGameplayWrapper {
 public:
  SpRaidsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The hero's arrival at the raided scene: the hero's object is made at the out-of-scene
  // player place, the hero enters the scene and mounts the first transport standing there. The
  // map's state error when the hero does not stand on the map, the scenes' Required when the
  // scene is not the player's. No undo: it runs when the journey's time has come.
  void Arrive();
  // The chest-opening orders.
  SpRaidsOrdersWrapper& Orders() noexcept { return _orders; }

 private:
  SpRaidsOrdersWrapper _orders;
};

}  // namespace game
