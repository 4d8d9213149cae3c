#pragma once

// The thief's table of the current scene as the raid bench screens read it: the object, the
// scene's inventory and the table's storage in it, each null where the model holds none.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/gameplay_model.h"

namespace game {

class IInventoryWrapperReadonly;
class InventoryStorageWrapperReadonly;
struct SceneObject;

struct ThiefsTableRead {
  std::shared_ptr<SceneObject> object;
  const IInventoryWrapperReadonly* container = nullptr;
  std::shared_ptr<const InventoryStorageWrapperReadonly> storage;
};

// The table with the object id in the player's current scene; empty parts without a player, a
// current scene or an object of that id.
ThiefsTableRead ReadThiefsTable(const IGameplayModelReadonly& model, int32_t objectId);

}  // namespace game
