#pragma once

// Collects a PvP chest standing in a raided camp: it becomes one chest item in the player's
// pockets or backpack that records the defender, its expiry and the goods the chest's storage
// held, and the chest object leaves the scene.

#include "game/models/gameplay/modules/inventory/collectors/item_collector.h"

namespace game {

class PvpChestCollector final : public ItemCollector {
 public:
  // The object's static type is a PvP chest.
  bool CanCollect(const SceneObject& obj) const override;
  // In order: the distance to the player at playerPlace (150); code 0 "Couldn't find inventory
  // representation for [ {0} ]." without a representation; 109 "Couldn't pickup [ {0} ]: there is
  // no free space." when the pockets and backpack cannot take one; 116 "Couldn't pickup [ {0} ]:
  // hero already has [ {1} ]." while they hold the raids' PlayerChestsLimit chests already.
  void Validate(const IGameplayModelReadonly& model, const ISpSceneWrapperReadonly& scene,
                const SceneObject& sceneObject, const SceneObjectPlace* playerPlace) const override;
  // Without an own raid to name the defender, or when the chest no longer fits (then with an
  // InventoryFullNotification), the chest stays in the scene and a warning is logged.
  void Collect(IGameplayModel& model, SceneWrapper& scene, SceneObject& obj,
               base::DateTime now) override;
};

}  // namespace game
