#pragma once

// The signed-in player's scenes and the state that spans them. The scene wrappers refer to the
// records of the player's data: the sector, onboarding and PvP scenes are wrapped at once, a PvE
// scene when it is first looked up; a wrapper follows its record across full updates. The attack
// and building targets are transient: kept in memory, never in the player's data. Every call runs
// under the model's edit guard (reads under its read guard).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/ids/hero/death_reason_id.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/normalizer.h"

namespace game {

class ISharedGameData;
class Vec2IntRef;
struct Scene;
struct UserMapData;
struct ScenesGroup;
struct UserCorpseLocation;
struct UserSceneData;

class SpScenesWrapper final : public SpSharedWrapper<ScenesWrapper>,
                              public virtual ISpScenesWrapperReadonly {
 public:
  SpScenesWrapper(IGameplayModel& model, int64_t userId,
                  const std::shared_ptr<UserGameData>& gameData);

  int64_t UserId() const noexcept { return _userId; }

  const game::HarvestTarget& HarvestTarget() const override { return _harvestTarget; }
  void SetHarvestTarget(const game::HarvestTarget& value) { _harvestTarget = value; }
  const game::HarvestTarget& SecondaryHarvestTarget() const override {
    return _secondaryHarvestTarget;
  }
  void SetSecondaryHarvestTarget(const game::HarvestTarget& value) {
    _secondaryHarvestTarget = value;
  }
  std::optional<int32_t> AttackTargetId() const override { return _attackTargetId; }
  void SetAttackTargetId(std::optional<int32_t> value) noexcept { _attackTargetId = value; }
  std::optional<int32_t> BuildingTargetId() const override { return _buildingTargetId; }
  void SetBuildingTargetId(std::optional<int32_t> value) noexcept { _buildingTargetId = value; }
  // The id of the player's next new scene, on the record.
  int32_t NextSceneId() const;
  void SetNextSceneId(int32_t value);
  // When the player last used a bed; none before the first use. Kept by merges.
  std::optional<base::DateTime> BedLastUseTime() const override;
  void SetBedLastUseTime(std::optional<base::DateTime> value);
  // Empties the four targets; raises no event.
  void ClearTargets() noexcept {
    _harvestTarget = {};
    _secondaryHarvestTarget = {};
    _attackTargetId.reset();
    _buildingTargetId.reset();
  }

  // The scene part of the player's data; null without one.
  UserSceneData* Data() const { return SceneData(); }
  std::shared_ptr<UserCorpseLocation> CorpseLocation() const override;
  void SetCorpseLocation(std::shared_ptr<UserCorpseLocation> value);

  SpSceneWrapper* Sector() const override { return Fixed(SceneKind::Sector); }
  SpSceneWrapper* Wizard() const override { return Fixed(SceneKind::Wizard); }
  SpSceneWrapper* PvpScene() const override { return Fixed(SceneKind::Pvp); }
  std::vector<const ISpSceneWrapperReadonly*> All() const override;
  SpSceneWrapper* One(EntityId owner, int32_t sceneId) const override;
  // One with the signed-in player as the owner.
  SpSceneWrapper* One(int32_t sceneId) const;
  // The PvE scene's wrapper, made (and its availability computed) on first use; null when the
  // player has no PvE scene of the id.
  SpSceneWrapper* TryGetPveScene(int32_t sceneId) const;
  // The scene of the map's in-scene state, as One finds it; none while a form is open. The PvP
  // scene comes first: it may carry the id of the sector, which the player is then not in.
  SpSceneWrapper* Current() const override;
  SpSceneWrapper& CurrentRequired() const override;
  std::shared_ptr<SceneObject> Object(const ISceneWrapperReadonly& scene, int32_t inventoryId,
                                      int32_t storageId) const override;
  // Whether both are there and the scene is the current scene's wrapper.
  bool IsCurrent(const ISceneWrapperReadonly* scene) const;
  bool IsOwnSector(int32_t sceneId) const override;
  bool IsSectorCurrent() const override { return IsCurrent(Sector()); }
  bool IsWizardCurrent() const override { return IsCurrent(Wizard()); }
  bool IsPvpCurrent() const override { return IsCurrent(PvpScene()); }
  std::shared_ptr<ScenesGroup> Group(EntityId owner, int32_t id) const override;
  // Where leaving the current scene comes out: its group's entrance scene, or the current scene
  // itself outside a group; none without a current scene.
  SpSceneWrapper* CurrentEntrance() const;
  // AddPveScene(scene), and the scene's map position becomes a virtual one at `position`.
  void AddPveScene(const std::shared_ptr<Scene>& scene, const Vec2IntRef& position);
  SpSceneWrapper& Required(EntityId owner, int32_t sceneId) const override;
  SpSceneWrapper& Required(int32_t sceneId) const;

  bool CanBeRemoved(EntityId owner, const Scene& scene) const override;
  bool CanBeRemoved(EntityId owner, const ScenesGroup& group) const override;
  std::shared_ptr<ScenesGroup> Group(EntityId owner, std::optional<int32_t> id) const override;
  std::shared_ptr<ScenesGroup> GroupOf(const ISceneWrapperReadonly* scene) const override;
  std::shared_ptr<ScenesGroup> GroupOf(EntityId owner,
                                       const ISceneWrapperReadonly* scene) const override;
  // Stores the signed-in player's new group under the next group id; nothing for another owner.
  // LogicException (code 0), before any change, when the counter is exhausted.
  void Add(EntityId owner, const std::shared_ptr<ScenesGroup>& group);
  // Appends a PvE scene to the player's data (creating the list when absent); its wrapper is made
  // when it is first looked up. ArgumentNullException for no scene.
  void AddPveScene(const std::shared_ptr<Scene>& scene);

  // Whether the map's position names the owner's scene: standing in it, outside it, or travelling
  // from or to it; false without a map part.
  static bool Involves(const UserMapData* map, EntityId owner, int32_t sceneId);
  // Removes a PvE scene of the player: SceneRemoving and the map's clean-up, then its wrapper and
  // every scene of the id in the PvE list; raises OnChanged. Required's LogicException, before
  // anything changes, when the player has no scene of the id.
  void RemovePveScene(int32_t id);
  // Removes every PvE group with the group's id; nothing for another owner or without groups.
  void Remove(EntityId owner, const ScenesGroup& group);
  // The clean-up before a scene of the owner goes: the player's corpse lying in it is removed
  // with its location, the keys in its treasures' keyholes are added to the bank as their bank
  // goods, and the adventure quests its quest givers offer are closed. Required's LogicException
  // when there is no such scene.
  void SceneRemoving(EntityId owner, int32_t sceneId);

  // Removes the player's last corpse from the scene that holds it and forgets it. A corpse whose
  // scene or object is gone is only forgotten, with a warning. Not undoable.
  void TryRemoveLastCorpse();

  void EnsureHasNoPvpScene() const override;
  // Drops the PvP scene's wrapper after the scene's and the map's clean-up, and raises
  // OnChanged; the record's PvP scene stays. Nothing without a PvP wrapper.
  void ClearPvpScene();

  // After a merge of the scene data: points every wrapper at its scene's record (dropping those
  // whose scene is gone) and follows the PvP scene, raising OnChanged when it came or went.
  void RefreshPvpScene();

  // The dying of the base, then the death statistics.
  void ProcessDying(SceneWrapper& scene, SceneObject& target, const SceneObject* killer,
                    base::DateTime now) override;
  using ScenesWrapper::ProcessDying;

  // Counts the target's death in the player's statistics under its reason, when it has one.
  // InvalidOperationException when the player's model has no statistics (or, for a reason
  // without a killer, no hero).
  void UpdateDeathStatistics(SceneWrapper& scene, const SceneObject& target,
                             const SceneObject* killer);
  // Only the signed-in player's object dies for a reason: Fight with a killer; without one, the
  // hero's hunger and thirst that are zero (within 0.001), none when neither is.
  std::optional<DeathReasonId> GetDeathReason(const SceneObject& target,
                                              const SceneObject* killer) const;

  // Called once every wrapper of the player exists: the sector's availability is computed.
  void OnCreated();

 protected:
  // Disposes the scene wrappers.
  void ReleaseManaged() override;

  std::vector<const ISceneWrapperReadonly*> AllImpl() const override;
  const ISceneWrapperReadonly* CurrentImpl() const override { return Current(); }
  const ISceneWrapperReadonly* OneImpl(EntityId owner, int32_t sceneId) const override {
    return One(owner, sceneId);
  }
  EntityId OwnerImpl() const override { return EntityId::User(_userId); }

 private:
  std::shared_ptr<SpSceneWrapper> NewScene(const std::shared_ptr<Scene>& record,
                                           SceneKind kind) const;
  UserSceneData* SceneData() const;
  std::shared_ptr<Scene> SectorRecord() const;
  std::shared_ptr<Scene> WizardRecord() const;
  std::shared_ptr<Scene> PvpRecord() const;
  // The wrapper of a fixed scene; null without a record. Read without the lock, as _fixed
  // published it last.
  SpSceneWrapper* Fixed(SceneKind kind) const {
    return _fixedPublished[static_cast<size_t>(kind)].load(std::memory_order_acquire);
  }
  // Under the lock, after each change of _fixed: its wrappers published for Fixed.
  void PublishFixedLocked();
  // The PvE scene's wrapper, made on first use.
  SpSceneWrapper* PveScene(const std::shared_ptr<Scene>& record) const;
  // Under the edit guard: each wrapper over its scene's current record, its grid and attackers
  // rebuilt from the record (merged in place or new). A record of another scene (another id or
  // type) gets a new wrapper, as a scene that appears does, and OnChanged is raised; the
  // wrappers of scenes that are gone or replaced are disposed.
  void Rebind();
  // Whether a wrapper was replaced.
  bool RebindLocked(std::vector<std::shared_ptr<SpSceneWrapper>>& dropped);
  // The player's corpse, when it lies in the scene: removed from it and its location cleared.
  void TryRemoveCorpse(EntityId owner, SpSceneWrapper& scene);
  // The player's kill of a mob: the daily quests and the challenges count it.
  void TrackKill(SceneWrapper& scene, const SceneObject& target, const SceneObject& killer);
  // Each key in a keyhole slot of a treasure whose type takes keys goes to the bank storage as
  // the first bank good that stands for its item type, with its count; a key without such a good
  // is skipped. The keys stay in the scene's storages.
  void MoveKeysToBank(EntityId owner, SpSceneWrapper& scene);
  // Closes the adventure quests of the scene's quest givers.
  void RemoveAdventureQuests(SpSceneWrapper& scene);

  const int64_t _userId;
  const std::shared_ptr<ISharedGameData> _sharedGameData;  // given to every scene wrapper
  game::HarvestTarget _harvestTarget;
  game::HarvestTarget _secondaryHarvestTarget;
  std::optional<int32_t> _attackTargetId;
  std::optional<int32_t> _buildingTargetId;
  // Readers under the model's read guard may make a PvE wrapper at once, hence the lock; the
  // records change only under the edit guard, where Rebind follows them.
  mutable std::mutex _wrappersMutex;  // guards _fixed and _pve
  std::map<SceneKind, std::shared_ptr<SpSceneWrapper>> _fixed;
  // _fixed's wrappers by kind, which _fixed keeps alive; the sector is looked up several times
  // at every normalization step.
  std::array<std::atomic<SpSceneWrapper*>, 4> _fixedPublished{};
  mutable std::map<int32_t, std::shared_ptr<SpSceneWrapper>> _pve;  // by scene id
  bool _hasPvpScene = false;                                        // as last refreshed
};

}  // namespace game
