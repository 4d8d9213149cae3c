// The player's PvE scenes and groups, the PvP scene's wrapper, the current scene's relatives and
// the player's data the scenes keep.
#include <limits>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {
namespace {

UserSceneData& RequiredSceneData(UserSceneData* data) {
  if (!data) throw base::InvalidOperationException("The player's data has no scene part.");
  return *data;
}

}  // namespace

int32_t SpScenesWrapper::NextSceneId() const { return RequiredSceneData(SceneData()).NextSceneId; }

void SpScenesWrapper::SetNextSceneId(int32_t value) {
  RequiredSceneData(SceneData()).NextSceneId = value;
}

std::shared_ptr<UserCorpseLocation> SpScenesWrapper::CorpseLocation() const {
  UserSceneData* data = SceneData();
  return data ? data->CorpseLocation : nullptr;
}

void SpScenesWrapper::SetCorpseLocation(std::shared_ptr<UserCorpseLocation> value) {
  RequiredSceneData(SceneData()).CorpseLocation = std::move(value);
}

std::optional<base::DateTime> SpScenesWrapper::BedLastUseTime() const {
  UserSceneData* data = SceneData();
  return data ? data->BedLastUseTime : std::nullopt;
}

void SpScenesWrapper::SetBedLastUseTime(std::optional<base::DateTime> value) {
  RequiredSceneData(SceneData()).BedLastUseTime = value;
}

void SpScenesWrapper::OnCreated() {
  if (SpSceneWrapper* sector = Sector()) sector->OnCreated();
}

SpSceneWrapper* SpScenesWrapper::One(int32_t sceneId) const {
  return One(EntityId::User(_userId), sceneId);
}

SpSceneWrapper& SpScenesWrapper::Required(int32_t sceneId) const {
  return Required(EntityId::User(_userId), sceneId);
}

SpSceneWrapper* SpScenesWrapper::TryGetPveScene(int32_t sceneId) const {
  UserSceneData* data = SceneData();
  if (!data || !data->PveScenes) return nullptr;
  for (const auto& scene : *data->PveScenes) {
    if (scene && scene->Id == sceneId) return PveScene(scene);
  }
  return nullptr;
}

bool SpScenesWrapper::IsCurrent(const ISceneWrapperReadonly* scene) const {
  const SpSceneWrapper* current = Current();
  return scene && current && scene->Id() == current->Id();
}

bool SpScenesWrapper::IsOwnSector(int32_t sceneId) const {
  const SpSceneWrapper* sector = Sector();
  return sector && sector->Id() == sceneId;
}

SpSceneWrapper* SpScenesWrapper::CurrentEntrance() const {
  SpSceneWrapper* current = Current();
  if (!current) return nullptr;
  const auto& data = GameData();
  const EntityId owner = data->MapData->InSceneState->SceneOwner;
  const std::shared_ptr<ScenesGroup> group = Group(owner, current->GroupId());
  return group ? One(owner, group->EntranceId) : current;
}

std::shared_ptr<SceneObject> SpScenesWrapper::Object(const SceneWrapper& scene, int32_t inventoryId,
                                                     int32_t storageId) const {
  SpUserWrapper& user = GameplayModel().User();
  const SpTransportsWrapper* transports = user.Transports();
  const SpInventoryWrapper* transportInventory = transports ? transports->Inventory() : nullptr;
  const auto transportContainer =
      transportInventory ? transportInventory->Inventory() : std::shared_ptr<InventoryContainer>();
  if (transportContainer && transportContainer->Id == inventoryId) return scene.Player(_userId);
  return scene.Object(inventoryId, storageId);
}

void SpScenesWrapper::AddPveScene(const std::shared_ptr<Scene>& scene) {
  if (!scene) throw base::ArgumentNullException("scene");
  UserSceneData& data = RequiredSceneData(SceneData());
  if (!data.PveScenes) data.PveScenes.emplace();
  data.PveScenes->Add(scene);
}

void SpScenesWrapper::AddPveScene(const std::shared_ptr<Scene>& scene, const Vec2IntRef& position) {
  AddPveScene(scene);
  const auto& data = GameData();
  if (!data->MapData) throw base::InvalidOperationException("A PvE scene's place needs the map.");
  data->MapData->ScenePositions.Set(scene->Id, UserScenePosition::MakeVirtual(position.Clone()));
}

std::shared_ptr<ScenesGroup> SpScenesWrapper::Group(EntityId owner,
                                                    std::optional<int32_t> id) const {
  return id ? Group(owner, *id) : nullptr;
}

std::shared_ptr<ScenesGroup> SpScenesWrapper::Group(EntityId owner, int32_t id) const {
  if (owner != EntityId::User(_userId)) return nullptr;
  UserSceneData* data = SceneData();
  if (!data || !data->PveGroups) return nullptr;
  for (const auto& group : *data->PveGroups) {
    if (group && group->Id == id) return group;
  }
  return nullptr;
}

std::shared_ptr<ScenesGroup> SpScenesWrapper::GroupOf(const ISpSceneWrapperReadonly* scene) const {
  return GroupOf(EntityId::User(_userId), scene);
}

std::shared_ptr<ScenesGroup> SpScenesWrapper::GroupOf(EntityId owner,
                                                      const ISpSceneWrapperReadonly* scene) const {
  return scene ? Group(owner, scene->GroupId()) : nullptr;
}

void SpScenesWrapper::Add(EntityId owner, const std::shared_ptr<ScenesGroup>& group) {
  if (!group) throw base::ArgumentNullException("group");
  if (owner != EntityId::User(_userId)) return;
  UserSceneData& data = RequiredSceneData(SceneData());
  if (data.NextGroupId == std::numeric_limits<int32_t>::max()) {
    throw core::LogicException("Group id {0} is the last one; no further group can be made.",
                               data.NextGroupId);
  }
  group->Id = data.NextGroupId++;
  if (!data.PveGroups) data.PveGroups.emplace();
  data.PveGroups->Add(group);
}

void SpScenesWrapper::EnsureHasNoPvpScene() const {
  if (const SpSceneWrapper* pvp = PvpScene()) {
    throw core::LogicException("Expected no PvP scene but got scene with [ {0} ] id.", pvp->Id());
  }
}

void SpScenesWrapper::ClearPvpScene() {
  SpSceneWrapper* pvp = PvpScene();
  if (!pvp) return;
  const EntityId user = EntityId::User(_userId);
  const int32_t id = pvp->Id();
  SceneRemoving(user, id);
  if (SpMapWrapper* map = GameplayModel().User().Map()) map->SceneRemoving(user, id);
  std::shared_ptr<SpSceneWrapper> dropped;
  {
    std::lock_guard lock(_wrappersMutex);
    if (const auto held = _fixed.find(SceneKind::Pvp); held != _fixed.end()) {
      dropped = std::move(held->second);
      _fixed.erase(held);
    }
  }
  if (dropped) dropped->Dispose();
  _hasPvpScene = false;  // a later refresh that wraps the record again announces it
  OnChanged.Enqueue();
}

}  // namespace game
