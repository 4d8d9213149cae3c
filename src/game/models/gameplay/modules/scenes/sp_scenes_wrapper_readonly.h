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
#include "game/models/gameplay/modules/scenes/scenes_wrapper_readonly.h"

namespace game {

class IGameplayModelReadonly;
class ISceneWrapperReadonly;
class ISpSceneWrapperReadonly;
struct Scene;
struct SceneObject;
struct ScenesGroup;
struct UserCorpseLocation;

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
  // Where the corpse of the player's last death lies; null when none does.
  virtual std::shared_ptr<UserCorpseLocation> CorpseLocation() const = 0;
  // When the player last used a bed; none before the first use.
  virtual std::optional<base::DateTime> BedLastUseTime() const = 0;

  // The player's home sector, onboarding scene and PvP scene; null while the player has none.
  virtual const ISpSceneWrapperReadonly* Sector() const = 0;
  virtual const ISpSceneWrapperReadonly* Wizard() const = 0;
  virtual const ISpSceneWrapperReadonly* PvpScene() const = 0;
  // The sector, the onboarding scene, the PvP scene and the PvE scenes, in this order, each
  // when present.
  virtual std::vector<const ISpSceneWrapperReadonly*> All() const = 0;
  // The owner's scene with that id; null for another owner or an unknown id.
  virtual const ISpSceneWrapperReadonly* One(EntityId owner, int32_t sceneId) const = 0;
  // The scene the player is in; null while travelling, outside a scene or with a form open.
  virtual const ISpSceneWrapperReadonly* Current() const = 0;
  // Current(), or LogicException (code 0) "Current scene was not found.".
  virtual const ISpSceneWrapperReadonly& CurrentRequired() const = 0;
  // One(owner, sceneId), or LogicException (code 0) "Scene [ {0} ] of [ {1} ] was not found."
  // with the id and the owner.
  virtual const ISpSceneWrapperReadonly& Required(EntityId owner, int32_t sceneId) const = 0;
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

  // Whether the owner's scene may go now: the player's map position does not involve it.
  virtual bool CanBeRemoved(EntityId owner, const Scene& scene) const = 0;
  // Whether none of the group's scenes is involved in the player's map position.
  virtual bool CanBeRemoved(EntityId owner, const ScenesGroup& group) const = 0;
  // The owner's PvE group of the id; none for another owner, without an id or groups.
  virtual std::shared_ptr<ScenesGroup> Group(EntityId owner, std::optional<int32_t> id) const = 0;
  virtual std::shared_ptr<ScenesGroup> Group(EntityId owner, int32_t id) const = 0;
  // The group the scene names, the signed-in player's or the owner's; none for no scene.
  virtual std::shared_ptr<ScenesGroup> GroupOf(const ISceneWrapperReadonly* scene) const = 0;
  virtual std::shared_ptr<ScenesGroup> GroupOf(EntityId owner,
                                               const ISceneWrapperReadonly* scene) const = 0;
  // LogicException (code 0) "Expected no PvP scene but got scene with [ {0} ] id." while the
  // player has a PvP scene.
  virtual void EnsureHasNoPvpScene() const = 0;
};

}  // namespace game
