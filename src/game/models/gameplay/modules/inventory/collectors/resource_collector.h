#pragma once

// Collects a resource lying in the scene: its items go to the equipment's belt, then to the
// pockets and backpack; what does not fit is lost. The hero gains the resource's experience and
// spends the gathering hunger, and the trackers are told.

#include <memory>

#include "game/models/gameplay/modules/inventory/collectors/item_collector.h"

namespace game {

class InventoryStorageWrapperReadonly;

class ResourceCollector final : public ItemCollector {
 public:
  // The object's static type is a resource that is not a mine.
  bool CanCollect(const SceneObject& obj) const override;
  // The distance to the player at playerPlace (150); then 109 "Cannot collect resources: no free
  // space found." unless the pockets and backpack, or the equipment's Belt slots, take at least
  // part of the resource's items.
  void Validate(const IGameplayModelReadonly& model, const ISpSceneWrapperReadonly& scene,
                const SceneObject& sceneObject, const SceneObjectPlace* playerPlace) const override;
  void Collect(IGameplayModel& model, SceneWrapper& scene, SceneObject& obj,
               base::DateTime now) override;

  // The storage's type has a range of Belt slots.
  static bool HasBelt(const InventoryStorageWrapperReadonly* storage);
};

}  // namespace game
