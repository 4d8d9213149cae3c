#pragma once

// What the upgrade screens read of a building's upgrade: the ingredients of its type's upgrade
// row, and the player's model time that an upgrade's progress follows.

#include <cstdint>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class InventoryStorageWrapperReadonly;
enum class InventoryItemTypeId : int32_t;
struct IngredientTypeInfo;
struct SceneObjectType;

// The type's upgrade ingredients in row order; null without an upgrade row or its list.
const std::vector<IngredientTypeInfo>* UpgradeIngredients(const SceneObjectType& type);
// The summed counts of the items of the type in the storage's Upgrade slots.
int64_t UpgradeSupplied(const InventoryStorageWrapperReadonly& storage, InventoryItemTypeId type);

// The player's normalization time; the default time without a player.
base::DateTime ModelTime(const IGameplayModelReadonly& model);

}  // namespace game
