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

// Looks up the player's scenes by id, tells which one is current, and takes down the PvP scene's
// wrapper. Lookups without an owner use the signed-in player. Reads of the scene data yield null
// when that part is absent, while writes throw. The PvP teardown must clean up first, then
// unpublish the wrapper, then dispose it.
UserSceneData& RequiredSceneData(UserSceneData* data) {
  if (!data) throw base::InvalidOperationException("The player's data has no scene part.");
  return *data;
}

}  // namespace

std::shared_ptr<UserCorpseLocation> SpScenesWrapper::CorpseLocation() const {
  UserSceneData* data = SceneData();
  return data ? data->CorpseLocation : nullptr;
}

void SpScenesWrapper::SetCorpseLocation(std::shared_ptr<UserCorpseLocation> value) {
  RequiredSceneData(SceneData()).CorpseLocation = std::move(value);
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
  // Null entries are skipped, and the first record with the id wins if several share it.
  for (const auto& scene : *data->PveScenes) {
    if (scene && scene->Id == sceneId) return PveScene(scene);
  }
  return nullptr;
}

bool SpScenesWrapper::IsCurrent(const ISceneWrapperReadonly* scene) const {
  // The wrapper itself: a PvP scene may share the sector's id (see Current).
  const ISceneWrapperReadonly* current = Current();
  // Without the null checks, a missing scene would equal a missing current scene, and
  // IsSectorCurrent would be true with neither present.
  return scene && current && scene == current;
}

bool SpScenesWrapper::IsOwnSector(int32_t sceneId) const {
  const SpSceneWrapper* sector = Sector();
  // Compares ids, unlike IsCurrent: if the sector and the PvP scene both have id 5, this is true
  // for 5 even while the player stands in the PvP scene.
  return sector && sector->Id() == sceneId;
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
  // Both clean-ups run while the wrapper is still registered, since SceneRemoving looks the scene
  // up by id and throws when it finds none.
  SceneRemoving(user, id);
  if (SpMapWrapper* map = GameplayModel().User().Map()) map->SceneRemoving(user, id);
  // Declared outside the locked block so that the wrapper outlives its removal from the map and is
  // disposed after the mutex is released.
  std::shared_ptr<SpSceneWrapper> dropped;
  {
    std::lock_guard lock(_wrappersMutex);
    if (const auto held = _fixed.find(SceneKind::Pvp); held != _fixed.end()) {
      dropped = std::move(held->second);
      _fixed.erase(held);
      // Must follow the erase under the same lock: Fixed reads the published raw pointer without
      // locking and would otherwise keep returning the disposed wrapper.
      PublishFixedLocked();
    }
  }
  if (dropped) dropped->Dispose();
  _hasPvpScene = false;  // a later refresh that wraps the record again announces it
  OnChanged.Enqueue();
}

}  // namespace game
