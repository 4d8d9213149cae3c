#pragma once

// What the upgrade screens read of a building's upgrade: the ingredients of its type's upgrade
// row, and the player's model time that an upgrade's progress follows.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class InventoryStorageWrapperReadonly;
enum class InventoryItemTypeId : int32_t;
struct IngredientTypeInfo;
struct SceneObject;
struct SceneObjectType;

// A building of the current scene with its type and its storage in the scene inventory; the
// parts the model does not hold are empty.
struct SceneBuilding {
  std::shared_ptr<SceneObject> object;
  std::shared_ptr<const SceneObjectType> type;
  int32_t containerId = 0;
  std::shared_ptr<const InventoryStorageWrapperReadonly> storage;
};
SceneBuilding ReadSceneBuilding(const IGameplayModelReadonly& model,
                                const IStaticDataService& statics, int32_t objectId);

// The type's upgrade ingredients in row order; null without an upgrade row or its list.
const std::vector<IngredientTypeInfo>* UpgradeIngredients(const SceneObjectType& type);
// The summed counts of the items of the type in the storage's Upgrade slots.
int64_t UpgradeSupplied(const InventoryStorageWrapperReadonly& storage, InventoryItemTypeId type);

// The player's normalization time; the default time without a player.
base::DateTime ModelTime(const IGameplayModelReadonly& model);

}  // namespace game
