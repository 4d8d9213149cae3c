#pragma once

// What readers of the model see of the signed-in player's scenes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/models/gameplay/modules/scenes/scenes_wrapper.h"

namespace game {

class IGameplayModelReadonly;
class ISceneWrapperReadonly;
class ISpSceneWrapperReadonly;
struct SceneObject;

class ISpScenesWrapperReadonly : public virtual IScenesWrapperReadonly {
 public:
  // Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"ScenesWrapper.OnChanged"};
  mutable core::Event<IGameplayModelReadonly> OnTargetsChanged{"ScenesWrapper.OnTargetsChanged"};
  // An object of the current scene was moved by the position action.
  mutable core::Event<IGameplayModelReadonly> OnHouseStateChange{
      "ScenesWrapper.OnHouseStateChange"};
  // One object of the player's scenes changed.
  mutable core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>> OnObjectChanged{
      "ScenesWrapper.OnObjectChanged"};

  // The objects the automatic gathering aims at.
  virtual const game::HarvestTarget& HarvestTarget() const = 0;
  virtual const game::HarvestTarget& SecondaryHarvestTarget() const = 0;
  virtual std::optional<int32_t> AttackTargetId() const = 0;
  virtual std::optional<int32_t> BuildingTargetId() const = 0;

  // The player's home sector; null while the player's data has none.
  virtual const ISpSceneWrapperReadonly* Sector() const = 0;
  // The sector, the onboarding scene, the PvP scene and the PvE scenes, in this order, each
  // when present.
  virtual std::vector<const ISpSceneWrapperReadonly*> All() const = 0;
  // The owner's scene with that id; null for another owner or an unknown id.
  virtual const ISpSceneWrapperReadonly* One(EntityId owner, int32_t sceneId) const = 0;
  // The scene the player is in; null while travelling, outside a scene or with a form open.
  virtual const ISpSceneWrapperReadonly* Current() const = 0;
  // The object of the scene that owns a storage: the player's object (Player() of the scene) for
  // the player's own and the transports' containers; otherwise the first object whose storage
  // part names the storage id. Null when none does.
  virtual std::shared_ptr<SceneObject> Object(const ISceneWrapperReadonly& scene,
                                              int32_t inventoryId, int32_t storageId) const = 0;
  // Whether the id is the sector's, and whether the sector, onboarding or PvP scene is current.
  virtual bool IsOwnSector(int32_t sceneId) const = 0;
  virtual bool IsSectorCurrent() const = 0;
  virtual bool IsWizardCurrent() const = 0;
  virtual bool IsPvpCurrent() const = 0;
};

}  // namespace game
