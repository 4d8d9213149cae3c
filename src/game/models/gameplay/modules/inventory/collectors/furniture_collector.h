#pragma once

// Collects a piece of furniture of the player's camp: the object leaves the scene and comes back
// as an item of its type's inventory representation in the scene's furniture storage, keeping a
// spawner's remaining charges.

#include "game/models/gameplay/modules/inventory/collectors/item_collector.h"

namespace game {

class FurnitureCollector final : public ItemCollector {
 public:
  // The object's static type is furniture.
  bool CanCollect(const SceneObject& obj) const override;
  // 109 "Cannot collect: no free slots found." without a free Furniture slot in the scene's
  // furniture storage; then the scene's removal check's error. No distance check.
  void Validate(const IGameplayModelReadonly& model, const ISpSceneWrapperReadonly& scene,
                const SceneObject& sceneObject, const SceneObjectPlace* playerPlace) const override;
  // When the free slot is gone by now, the object stays, an InventoryFullNotification is queued
  // and a warning logged.
  void Collect(IGameplayModel& model, SceneWrapper& scene, SceneObject& obj,
               base::DateTime now) override;
};

}  // namespace game
