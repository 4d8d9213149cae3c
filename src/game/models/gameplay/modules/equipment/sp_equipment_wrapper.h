#pragma once

// The hero's equipment, a part of the player's model: the shared equipment rules built for the
// signed-in player.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"

namespace game {

class SpEquipmentWrapper final : public SpSharedWrapper<EquipmentWrapper> {
 public:
  // Of the user id and the record only the model is used; the numbers come from the hero and
  // the static data.
  SpEquipmentWrapper(IGameplayModel& model, int64_t /*userId*/,
                     std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)) {}

 protected:
  std::shared_ptr<const BattleTypeParameters> HeroLevelParameters() const override;
};

}  // namespace game
