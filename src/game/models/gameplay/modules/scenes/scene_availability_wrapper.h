#pragma once

// The availability of a scene's resources for the player: whether there is room for a
// resource's loot in the pockets and the backpack and, for a mine, whether the player owns one of
// its instruments. Views grey out resources by it. One per scene wrapper, a child of it.
//
// The inventory facts are gathered by UpdateAll and kept until the next UpdateAll; Update of one
// object uses them. Runs under the model's edit guard, on the thread that holds it.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "game/models/gameplay/modules/scenes/scene_availability.h"
#include "game/models/gameplay/modules/scenes/scene_object_availability.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class InventoryStorageWrapperReadonly;
class SpSceneWrapper;
struct SceneObject;
struct StaticData;

class SceneAvailabilityReadonly : public UserGameplayWrapper {
 public:
  // The scene wrapper it belongs to; ObjectDisposedException once released.
  const SpSceneWrapper& Scene() const;
  // Resources have an availability; every other object is always available.
  static bool CanProcess(const SceneObject& sceneObject) noexcept;

 protected:
  SceneAvailabilityReadonly(IGameplayModel& model, int64_t userId,
                            std::shared_ptr<UserGameData> gameData, SpSceneWrapper& scene)
      : UserGameplayWrapper(model, userId, std::move(gameData)), _scene(&scene) {}

  void ReleaseManaged() override;
  SpSceneWrapper* SceneOrNull() const noexcept { return _scene; }

 private:
  SpSceneWrapper* _scene;
};

class SceneAvailability final : public SceneAvailabilityReadonly, public ISceneAvailability {
 public:
  SceneAvailability(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData,
                    SpSceneWrapper& scene)
      : SceneAvailabilityReadonly(model, userId, std::move(gameData), scene) {}

  // Gathers the inventory facts anew, then updates every object of the scene.
  void UpdateAll() override;
  // Gives a resource its status (a record when it has none); when the status changes, the
  // player's scenes raise OnObjectChanged with the object. Other objects are left alone. Before
  // the first UpdateAll the facts are gathered first.
  void Update(const std::shared_ptr<SceneObject>& sceneObject);

  // The status the facts give the object now; Available for anything but a resource.
  SceneObjectAvailabilityStatus StatusOf(const SceneObject& sceneObject) const;

 private:
  void BuildInventoryFacts();
  // The room in the occupied regular slots by item type, and the empty regular slots, of one
  // storage.
  void AddRoomOf(const InventoryStorageWrapperReadonly* storage, const StaticData& staticData);
  void AddItemTypesOf(const InventoryStorageWrapperReadonly* storage);

  bool _hasFacts = false;
  std::unordered_set<int32_t> _inventoryItemTypes;             // the item types the player owns
  std::unordered_map<int32_t, int64_t> _availableCellsByType;  // room in partly filled stacks
  int64_t _emptySlots = 0;
};

}  // namespace game
