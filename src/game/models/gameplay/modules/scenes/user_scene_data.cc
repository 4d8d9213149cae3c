#include "game/models/gameplay/modules/scenes/user_scene_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/modules/inventory/collectors/n_event_collect.h"
#include "game/models/gameplay/modules/scenes/events/n_event_attack_end.h"
#include "game/models/gameplay/modules/scenes/events/n_event_attack_hit.h"
#include "game/models/gameplay/modules/scenes/events/n_event_die.h"
#include "game/models/gameplay/modules/scenes/events/n_event_dismount.h"
#include "game/models/gameplay/modules/scenes/events/n_event_mine.h"
#include "game/models/gameplay/modules/scenes/events/n_event_mined.h"
#include "game/models/gameplay/modules/scenes/events/n_event_mount.h"
#include "game/models/gameplay/modules/scenes/events/n_event_open.h"
#include "game/models/gameplay/modules/scenes/events/n_event_pve_scene_expire.h"
#include "game/models/gameplay/modules/scenes/events/n_event_pve_scenes_group_expired.h"
#include "game/models/gameplay/modules/scenes/events/n_event_recycle.h"
#include "game/models/gameplay/modules/scenes/events/n_event_state_reset.h"
#include "game/models/gameplay/modules/scenes/events/n_event_upgrade.h"
#include "game/models/gameplay/modules/scenes/events/n_event_use.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"
#include "logging/log_manager.h"

JSON_RECORD_DEFINE(game::UserSceneData);

namespace game {
namespace {

logging::ILog& UserSceneDataLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("UserSceneData");
  return log;
}

// What a due record turns into.
enum class SceneEventKind {
  PveSceneExpire,
  PveScenesGroupExpired,
  AttackHit,
  AttackEnd,
  Collect,
  Mine,
  Mined,
  Die,
  Open,
  Use,
  Mount,
  Dismount,
  StateReset,
  Upgrade,
  Recycle,
  UnknownState,
};

// The event kind of an object's current state: its parts tested in this order, the first present
// deciding.
SceneEventKind StateEventKindOf(const SceneObjectState* state) {
  if (!state) return SceneEventKind::UnknownState;
  if (state->AttackHitState) return SceneEventKind::AttackHit;
  if (state->AttackEndState) return SceneEventKind::AttackEnd;
  if (state->CollectState) return SceneEventKind::Collect;
  if (state->MiningState) return SceneEventKind::Mine;
  if (state->MinedState) return SceneEventKind::Mined;
  if (state->DyingState) return SceneEventKind::Die;
  if (state->OpeningState) return SceneEventKind::Open;
  if (state->UsingState) return SceneEventKind::Use;
  if (state->MountState) return SceneEventKind::Mount;
  if (state->DismountState) return SceneEventKind::Dismount;
  if (state->NothingState) return SceneEventKind::StateReset;
  return SceneEventKind::UnknownState;
}

// Whether StateEventKindOf names a kind: any part present. The Nothing part, the one most
// states have, is read first, so a state not yet due costs one part read.
bool IsKnownState(const SceneObjectState* state) {
  return state &&
         (state->NothingState || state->AttackHitState || state->AttackEndState ||
          state->CollectState || state->MiningState || state->MinedState || state->DyingState ||
          state->OpeningState || state->UsingState || state->MountState || state->DismountState);
}

// The search's bound and its candidate; nothing is built until the search ends.
class SceneEventSearch {
 public:
  explicit SceneEventSearch(base::DateTime time) : _bound(time) {}

  base::DateTime Bound() const noexcept { return _bound; }

  void AcceptScene(base::DateTime due, const std::shared_ptr<Scene>& scene) {
    if (Take(due, SceneEventKind::PveSceneExpire)) _scene = &scene;
  }
  void AcceptGroup(base::DateTime due, const std::shared_ptr<ScenesGroup>& group) {
    if (Take(due, SceneEventKind::PveScenesGroupExpired)) _group = &group;
  }
  void AcceptObject(base::DateTime due, SceneEventKind kind, SpSceneWrapper& owner,
                    const std::shared_ptr<SceneObject>& sceneObject) {
    if (!Take(due, kind)) return;
    _owner = &owner;
    _object = &sceneObject;
  }

  std::unique_ptr<INEvent<IGameplayModel>> Build() const {
    if (!_found) return nullptr;
    switch (_kind) {
      case SceneEventKind::PveSceneExpire:
        return std::make_unique<NEventPveSceneExpire>(_bound, *_scene);
      case SceneEventKind::PveScenesGroupExpired:
        return std::make_unique<NEventPveScenesGroupExpired>(_bound, *_group);
      case SceneEventKind::AttackHit:
        return std::make_unique<NEventAttackHit>(_bound, *_owner, *_object);
      case SceneEventKind::AttackEnd:
        return std::make_unique<NEventAttackEnd>(_bound, *_object);
      case SceneEventKind::Collect:
        return std::make_unique<NEventCollect>(_bound, *_owner, *_object);
      case SceneEventKind::Mine:
        return std::make_unique<NEventMine>(_bound, *_owner, *_object);
      case SceneEventKind::Mined:
        return std::make_unique<NEventMined>(_bound, *_owner, *_object);
      case SceneEventKind::Die:
        return std::make_unique<NEventDie>(_bound, *_owner, *_object);
      case SceneEventKind::Open:
        return std::make_unique<NEventOpen>(_bound, *_owner, *_object);
      case SceneEventKind::Use:
        return std::make_unique<NEventUse>(_bound, *_owner, *_object);
      case SceneEventKind::Mount:
        return std::make_unique<NEventMount>(_bound, *_object);
      case SceneEventKind::Dismount:
        return std::make_unique<NEventDismount>(_bound, *_object);
      case SceneEventKind::StateReset:
        return std::make_unique<NEventStateReset>(_bound, *_object);
      case SceneEventKind::Upgrade:
        return std::make_unique<NEventUpgrade>(_bound, *_object, *_owner);
      case SceneEventKind::Recycle:
        return std::make_unique<NEventRecycle>(_bound, *_owner, *_object);
      default:
        return nullptr;
    }
  }

 private:
  // Accepts at or before the bound: the earliest wins, and of equal times the one taken last.
  bool Take(base::DateTime due, SceneEventKind kind) {
    if (due > _bound) return false;
    _bound = due;
    _kind = kind;
    _found = true;
    _scene = nullptr;
    _group = nullptr;
    _owner = nullptr;
    _object = nullptr;
    return true;
  }

  base::DateTime _bound;
  bool _found = false;
  SceneEventKind _kind = SceneEventKind::UnknownState;
  const std::shared_ptr<Scene>* _scene = nullptr;
  const std::shared_ptr<ScenesGroup>* _group = nullptr;
  SpSceneWrapper* _owner = nullptr;
  const std::shared_ptr<SceneObject>* _object = nullptr;
};

}  // namespace

void UserSceneData::Update(SpUserWrapper& user, UserSceneData& other) {
  using UpdatableExtensions::Update;
  using UpdatableExtensions::UpdateAll;
  NextSceneId = other.NextSceneId;
  NextGroupId = other.NextGroupId;
  StartPlayerPlace = other.StartPlayerPlace;
  Update(user, SectorScene, std::move(other.SectorScene));
  Update(user, WizardScene, std::move(other.WizardScene));
  Update(user, PvpScene, std::move(other.PvpScene));
  UpdateAll(user, PveScenes, std::move(other.PveScenes));
  UpdateAll(user, PveGroups, std::move(other.PveGroups));
  CorpseLocation = other.CorpseLocation;
  if (SpScenesWrapper* scenes = user.Scenes()) scenes->RefreshPvpScene();
}

int32_t UserSceneData::CalcHash() const {
  return core::Hash::Of(NextSceneId)
      .With(NextGroupId)
      .With(StartPlayerPlace)
      .With(SectorScene)
      .With(WizardScene)
      .With(PvpScene)
      .With(PveScenes);
}

std::unique_ptr<INEvent<IGameplayModel>> UserSceneData::GetNextEvent(IGameplayModel& model,
                                                                     base::DateTime time) {
  SpUserWrapper& user = model.User();
  SpScenesWrapper* scenes = user.Scenes();
  if (!scenes) return nullptr;
  const EntityId self = user.EntityId();
  SceneEventSearch search(time);
  // Runs end through the player's recycling; without it they wait.
  const bool recycles = user.Recycling() != nullptr;
  if (PveScenes) {
    for (const auto& scene : *PveScenes) {
      if (!scene || scene->IsInGroup() || !scenes->CanBeRemoved(self, *scene)) continue;
      if (scene->ActiveUntil) search.AcceptScene(*scene->ActiveUntil, scene);
    }
  }
  if (PveGroups) {
    for (const auto& group : *PveGroups) {
      if (!group || !group->ActiveUntil || *group->ActiveUntil > search.Bound()) continue;
      if (scenes->CanBeRemoved(self, *group)) search.AcceptGroup(*group->ActiveUntil, group);
    }
  }
  const auto examine = [&](SpSceneWrapper& scene) {
    const Scene::Objects* objects = scene.Objects();
    if (!objects) return;
    for (const auto& [id, sceneObject] : *objects) {
      if (!sceneObject) continue;
      if (const StateObjectInfo* state = sceneObject->StateInfo.get(); state && state->NextState) {
        // The kind only counts for a candidate the search takes; an unknown state is reported
        // at every search, due or not.
        const SceneObjectState* current = state->CurrentState.get();
        const base::DateTime due = state->NextState->FromTime;
        if (due > search.Bound()) {
          if (!IsKnownState(current)) ReportUnknownState(scene, sceneObject);
        } else if (const SceneEventKind kind = StateEventKindOf(current);
                   kind == SceneEventKind::UnknownState) {
          ReportUnknownState(scene, sceneObject);
        } else {
          search.AcceptObject(due, kind, scene, sceneObject);
        }
      }
      if (const SaleableObjectInfo* saleable = sceneObject->SaleableInfo.get();
          saleable && saleable->UpgradeInfo) {
        search.AcceptObject(saleable->UpgradeInfo->Finish, SceneEventKind::Upgrade, scene,
                            sceneObject);
      }
      if (const BuildingObjectInfo* building = sceneObject->BuildingInfo.get();
          recycles && building && building->RecyclerInfo && building->RecyclerInfo->Progress) {
        search.AcceptObject(building->RecyclerInfo->Progress->Until, SceneEventKind::Recycle, scene,
                            sceneObject);
      }
    }
  };
  SpSceneWrapper* current = scenes->Current();
  if (current) examine(*current);
  if (SpSceneWrapper* sector = scenes->Sector();
      sector && !(current && current->Id() == sector->Id())) {
    examine(*sector);
  }
  return search.Build();
}

void UserSceneData::ReportUnknownState(const SpSceneWrapper& scene,
                                       const std::shared_ptr<SceneObject>& sceneObject) {
  for (const auto& logged : UnknownStatesLogged) {
    if (!logged.owner_before(sceneObject) && !sceneObject.owner_before(logged)) return;
  }
  std::erase_if(UnknownStatesLogged, [](const auto& logged) { return logged.expired(); });
  UnknownStatesLogged.push_back(sceneObject);
  UserSceneDataLog().ErrorFormat(
      "Unknown state of object {0} ({1}) in scene {2}: its timed state is passed over, a full "
      "refresh is required",
      sceneObject->Id, sceneObject->TypeId, scene.Id());
  if (auto autoRefresh = core::Pull<IAutoRefresh>().Get())
    autoRefresh->SetForceRefreshRequired(true);
}

}  // namespace game
