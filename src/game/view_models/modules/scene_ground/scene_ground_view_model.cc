/*
 * Keeps the per-kind object maps in step with the current scene. Subscribe picks the models whose
 * changes matter; Refresh walks the scene's objects once, puts each into the list of every kind it
 * matches, and then syncs the maps with those lists. The flag _subscribedWithoutScene passes word
 * from Subscribe to Refresh that a scene appearing later still has to be subscribed to.
 */
#include "game/view_models/modules/scene_ground/scene_ground_view_model.h"

#include <functional>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& GroundLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SceneGroundViewModel");
  return log;
}

using Objects = std::vector<std::shared_ptr<SceneObject>>;

// Dereferences without a test, so null objects must be filtered out first, as Refresh does.
int32_t GroundKeyOf(const std::shared_ptr<SceneObject>& object) { return object->Id; }

// The list is the whole wanted content of the map, not a set of changes.
template <class TViewModel>
void SyncGround(core::Map<int32_t, TViewModel>& map,
                const core::GuardRef<IGameplayModelReadonly>& guard, const Objects& objects) {
  core::MapSetterExtensions::Set(map, guard, GroundKeyOf, objects);
}

}  // namespace

void SceneGroundViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  // Drops entries left from an earlier showing; a later Refresh fills the maps again.
  Clear();
}

void SceneGroundViewModel::Clear() {
  GroundLog().Info("Start clearing scene objects");
  Players.Clear();
  Resources.Clear();
  Chests.Clear();
  Mobs.Clear();
  Buildings.Clear();
  Furniture.Clear();
  Spawners.Clear();
  Traps.Clear();
  Decorations.Clear();
  Portals.Clear();
  QuestGivers.Clear();
}

void SceneGroundViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                     core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  _subscribedWithoutScene = scene == nullptr;
  if (scene) subscriber.Enable(scene->OnChanged());
  // Followed even without a current scene, so a change here can bring the refresh that notices a
  // new one.
  if (scenes) subscriber.Enable(scenes->OnChanged);
  if (const SpMapWrapperReadonly* map = user.Map()) subscriber.Enable(map->OnChanged);
  // Refresh does nothing while a form is open, so the forms' change is needed to catch up once it
  // closes.
  if (const auto* forms = user.OpenedForms()) subscriber.Enable(forms->OnChanged);
}

void SceneGroundViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  // This return comes before the scene test, so an open form also keeps the maps from being
  // cleared when there is no scene.
  if (const auto* forms = user.OpenedForms(); forms && !forms->Get().empty()) return;
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) {
    Clear();
    return;
  }
  if (_subscribedWithoutScene) {
    // The current scene's own changes are followed from the next refresh on.
    _subscribedWithoutScene = false;
    // Refresh does not stop here: the maps are filled now from the scene already found.
    MarkAsDirtyAndResubscribe();
  }

  Objects players, resources, chests, mobs, buildings, furniture, spawners, traps, decorations,
      portals, questGivers;
  // Without static data no object has a type, so the seven lists that depend on the type stay
  // empty, while players, resources, chests and mobs are still sorted.
  const auto data = _static->Data();
  if (const Scene::Objects* objects = scene->Objects()) {
    for (const auto& [id, object] : *objects) {
      if (!object) continue;
      if (object->IsPlayer()) players.push_back(object);
      if (object->IsResource()) resources.push_back(object);
      if (object->IsTreasure() || object->IsCorpse()) chests.push_back(object);
      if (object->IsMob()) mobs.push_back(object);
      // A type the static data lacks is in none of the type's maps.
      const auto type = data ? object->Type(*data) : nullptr;
      if (!type) continue;
      // The tests are separate, not an else chain. A type that is both furniture and a trap goes
      // to traps and to neither buildings nor furniture; a building that is also a spawner but not
      // furniture goes to both buildings and spawners.
      if (type->IsBuilding() && !type->IsFurniture()) buildings.push_back(object);
      if (type->IsFurniture() && !type->IsTrap() && !type->IsSpawner()) {
        furniture.push_back(object);
      }
      if (type->IsSpawner()) spawners.push_back(object);
      if (type->IsTrap()) traps.push_back(object);
      if (type->IsDecor()) decorations.push_back(object);
      if (type->IsPortal()) portals.push_back(object);
      if (type->IsQuestGiver()) questGivers.push_back(object);
    }
  }
  // Each map is synced even with an empty list, since that is how the last object of a kind leaves
  // its map.
  SyncGround(Players, guard, players);
  SyncGround(Resources, guard, resources);
  SyncGround(Chests, guard, chests);
  SyncGround(Mobs, guard, mobs);
  SyncGround(Buildings, guard, buildings);
  SyncGround(Furniture, guard, furniture);
  SyncGround(Spawners, guard, spawners);
  SyncGround(Traps, guard, traps);
  SyncGround(Decorations, guard, decorations);
  SyncGround(Portals, guard, portals);
  SyncGround(QuestGivers, guard, questGivers);
}

}  // namespace game
