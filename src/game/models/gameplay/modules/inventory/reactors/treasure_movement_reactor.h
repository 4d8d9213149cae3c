#pragma once

// The rules of a treasure chest's storage while the player is in a scene: its Regular slots (the
// loot) open only once the treasure is open; keys go into a closed treasure's Keyhole slots one
// by one up to the counts its type requires, and never swap.

#include <cstdint>

#include "core/app/services.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IGameplayModel;
class InventoryStorageWrapperReadonly;

class TreasureMovementReactor final : public IMovementReactor {
 public:
  explicit TreasureMovementReactor(IGameplayModel& model) : _model(model) {}

  void Validate(const MoveRoute& route, int32_t count, base::DateTime now) const override;
  void Moving(const MoveRoute& /*route*/, int32_t /*count*/) override {}
  void Moved(const MoveRoute& /*route*/, int32_t /*count*/) override {}

  static bool IsTreasure(const SceneObject* sceneObject) noexcept {
    return sceneObject && sceneObject->IsTreasure();
  }
  // 3 "Chest is closed." unless the treasure is open.
  static void EnsureOpened(const SceneObject& treasure);
  // 110 when the treasure's type needs no keys or none of `typeId`; 106 when `count` and the keys
  // of the type already in the Keyhole slots exceed the required count.
  void EnsureKeyFits(const SceneObject& treasure, const InventoryStorageWrapperReadonly& storage,
                     InventoryItemTypeId typeId, int32_t count) const;

 private:
  IGameplayModel& _model;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
