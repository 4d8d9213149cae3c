#include "game/models/gameplay/modules/scenes/user_scene_data.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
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
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/scene_timed_edits.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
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
  // An object's timed state of a known kind, read from its current state when the event is
  // built: the search compares times only.
  TimedState,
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
  bool AcceptObject(base::DateTime due, SceneEventKind kind, SpSceneWrapper& owner,
                    const std::shared_ptr<SceneObject>& sceneObject) {
    if (!Take(due, kind)) return false;
    _owner = &owner;
    _object = &sceneObject;
    return true;
  }

  // Whether two searches found the same candidate.
  bool FoundAsIn(const SceneEventSearch& other) const noexcept {
    return _found == other._found &&
           (!_found ||
            (_bound == other._bound && _kind == other._kind && _scene == other._scene &&
             _group == other._group && _owner == other._owner && _object == other._object));
  }

  std::unique_ptr<INEvent<IGameplayModel>> Build() const {
    if (!_found) return nullptr;
    const SceneEventKind kind = _kind == SceneEventKind::TimedState
                                    ? StateEventKindOf((*_object)->StateInfo->CurrentState.get())
                                    : _kind;
    switch (kind) {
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

// The scenes whose objects a search walks: the current one, then the sector unless it is the
// current one; and whether runs end (they do only through the player's recycling).
struct SearchedScenes {
  SpSceneWrapper* Current = nullptr;
  const Scene::Objects* CurrentObjects = nullptr;
  SpSceneWrapper* Sector = nullptr;
  const Scene::Objects* SectorObjects = nullptr;
  bool Recycles = false;

  bool operator==(const SearchedScenes&) const = default;
};

// An object's own candidate, as the search takes its parts one after another: its timed state,
// then its upgrade, then its run; the earliest, of equal times the later. Kind UnknownState:
// nothing timed.
struct ObjectDue {
  base::DateTime Due;
  SceneEventKind Kind = SceneEventKind::UnknownState;
  bool UnknownState = false;  // a next state over a state with no known part
};

ObjectDue DueOf(const SceneObject& sceneObject, bool recycles) {
  ObjectDue found;
  const auto take = [&found](base::DateTime due, SceneEventKind kind) {
    if (found.Kind != SceneEventKind::UnknownState && due > found.Due) return;
    found.Due = due;
    found.Kind = kind;
  };
  if (const StateObjectInfo* state = sceneObject.StateInfo.get(); state && state->NextState) {
    if (IsKnownState(state->CurrentState.get())) {
      take(state->NextState->FromTime, SceneEventKind::TimedState);
    } else {
      found.UnknownState = true;
    }
  }
  if (const SaleableObjectInfo* saleable = sceneObject.SaleableInfo.get();
      saleable && saleable->UpgradeInfo) {
    take(saleable->UpgradeInfo->Finish, SceneEventKind::Upgrade);
  }
  if (const BuildingObjectInfo* building = sceneObject.BuildingInfo.get();
      recycles && building && building->RecyclerInfo && building->RecyclerInfo->Progress) {
    take(building->RecyclerInfo->Progress->Until, SceneEventKind::Recycle);
  }
  return found;
}

// One walked object's candidate, kept for the next searches of the pass.
struct KeptObject {
  base::DateTime Due;
  SceneEventKind Kind = SceneEventKind::UnknownState;
  uint32_t Leaf = 0;  // its leaf of the tournament; kNoLeaf when nothing was timed at the walk
  SpSceneWrapper* Owner = nullptr;
  const std::shared_ptr<SceneObject>* Object = nullptr;  // the scene's own entry

  static constexpr uint32_t kNoLeaf = UINT32_MAX;
};

// The candidates of the searched scenes' objects in the walk's order, as the pass's last walk
// found them and the events since then that named their one object left them. Trusted while
// the pass, the scenes' object lists (SceneObjectsRevision) and the searched scenes are as they
// were and every event since the walk named the one object whose timed parts it writes. A walk
// that reported an unknown state keeps nothing, since every search reports it again.
struct KeptSearch {
  uint64_t Pass = 0;
  uint64_t Revision = 0;
  uint64_t Event = 0;
  SearchedScenes Scenes;
  std::vector<KeptObject> Objects;
  // A tournament over the objects that had something timed at the walk, one leaf each in the
  // walk's order (most objects have nothing timed): node i >= 1 holds the time and position that
  // win among its two children (nodes 2i and 2i + 1; the leaves from Leaves on), the earlier
  // time winning and of equal times the later leaf, as the search takes them. A leaf whose
  // object has nothing timed now, or none past the last, holds MaxValue.
  struct Node {
    int64_t Ticks = 0;
    uint32_t Position = 0;
  };
  std::vector<Node> Tournament;
  size_t Leaves = 0;

  static constexpr uint32_t kNoPosition = UINT32_MAX;

  static int64_t TicksOf(const KeptObject& object) noexcept {
    return object.Kind == SceneEventKind::UnknownState ? base::DateTime::MaxTicks
                                                       : object.Due.Ticks();
  }
  void BuildTournament() {
    size_t timed = 0;
    for (KeptObject& object : Objects) {
      object.Leaf = object.Kind == SceneEventKind::UnknownState ? KeptObject::kNoLeaf
                                                                : static_cast<uint32_t>(timed++);
    }
    Leaves = 1;
    while (Leaves < timed) Leaves *= 2;
    Tournament.assign(2 * Leaves, Node{base::DateTime::MaxTicks, kNoPosition});
    for (size_t position = 0; position < Objects.size(); ++position) {
      const KeptObject& object = Objects[position];
      if (object.Leaf == KeptObject::kNoLeaf) continue;
      Tournament[Leaves + object.Leaf] = Node{TicksOf(object), static_cast<uint32_t>(position)};
    }
    for (size_t node = Leaves - 1; node >= 1; --node) {
      const Node& left = Tournament[2 * node];
      const Node& right = Tournament[2 * node + 1];
      Tournament[node] = right.Ticks <= left.Ticks ? right : left;
    }
  }
  // Replays the matches on the path from the leaf up: the climbing winner stays at hand, so each
  // match reads only its sibling, which the path does not change.
  void UpdateTournament(uint32_t leaf, int64_t ticks, uint32_t position) {
    Node* nodes = Tournament.data();
    size_t node = Leaves + leaf;
    nodes[node] = Node{ticks, position};
    for (; node > 1; node /= 2) {
      const int64_t siblingTicks = nodes[node ^ 1].Ticks;
      const uint32_t siblingPosition = nodes[node ^ 1].Position;
      // A left sibling (node odd) wins only when earlier, a right one also at the same time:
      // one comparison either way (no time is near the end of int64_t), without a branch on the
      // side.
      const bool wins = siblingTicks < ticks + static_cast<int64_t>((node & 1) ^ 1);
      ticks = wins ? siblingTicks : ticks;
      position = wins ? siblingPosition : position;
      nodes[node / 2].Ticks = ticks;
      nodes[node / 2].Position = position;
    }
  }
  size_t Last = 0;  // the position the last search took: most often the next event's object
};

thread_local KeptSearch tKept;

std::atomic<bool> gKeptSearchChecked{false};

// Whether the kept candidates serve a search of `searched` now, once brought up to the event
// processed since they were kept.
bool KeptObjectsServe(const SearchedScenes& searched) {
  KeptSearch& kept = tKept;
  const uint64_t pass = CurrentNormalizationPass();
  if (pass == 0 || kept.Pass != pass || kept.Revision != SceneObjectsRevision() ||
      kept.Scenes != searched) {
    return false;
  }
  const uint64_t event = CurrentNormalizationEvent();
  if (kept.Event == event) return true;
  if (kept.Event + 1 != event) return false;
  const SceneObject* only = TimedEditsOnlyOf(pass, event);
  if (!only) return false;
  size_t position = kept.Last;
  if (position >= kept.Objects.size() || kept.Objects[position].Object->get() != only) {
    position = 0;
    while (position < kept.Objects.size() && kept.Objects[position].Object->get() != only) {
      ++position;
    }
  }
  // An object outside the searched scenes changes none of their candidates.
  if (position < kept.Objects.size()) {
    const ObjectDue due = DueOf(*only, searched.Recycles);
    // An unknown state is reported by a walk, in the walk's order.
    if (due.UnknownState) return false;
    KeptObject& object = kept.Objects[position];
    if (object.Leaf == KeptObject::kNoLeaf) {
      // Something timed now, and no leaf for it: a walk again.
      if (due.Kind != SceneEventKind::UnknownState) return false;
    } else {
      object.Due = due.Due;
      object.Kind = due.Kind;
      kept.UpdateTournament(object.Leaf, KeptSearch::TicksOf(object),
                            static_cast<uint32_t>(position));
    }
  }
  kept.Event = event;
  return true;
}

void AcceptKeptObjects(SceneEventSearch& search) {
  KeptSearch& kept = tKept;
  if (kept.Tournament.size() < 2) return;
  const KeptSearch::Node best = kept.Tournament[1];
  if (best.Ticks == base::DateTime::MaxTicks) {
    // A candidate at the last instant is not told from nothing timed by the tournament.
    for (size_t position = 0; position < kept.Objects.size(); ++position) {
      const KeptObject& object = kept.Objects[position];
      if (object.Kind != SceneEventKind::UnknownState &&
          search.AcceptObject(object.Due, object.Kind, *object.Owner, *object.Object)) {
        kept.Last = position;
      }
    }
    return;
  }
  const KeptObject& object = kept.Objects[best.Position];
  if (search.AcceptObject(object.Due, object.Kind, *object.Owner, *object.Object)) {
    kept.Last = best.Position;
  }
}

// Walks the searched scenes' objects into the search, handing each object with an unknown state
// to `report`: each object's timed state, then its upgrade, then its run.
template <typename Report>
void WalkObjects(const SearchedScenes& searched, SceneEventSearch& search, Report&& report) {
  const auto walk = [&](SpSceneWrapper& scene, const Scene::Objects* objects) {
    if (!objects) return;
    for (const auto& [id, sceneObject] : *objects) {
      if (!sceneObject) continue;
      if (const StateObjectInfo* state = sceneObject->StateInfo.get(); state && state->NextState) {
        if (IsKnownState(state->CurrentState.get())) {
          search.AcceptObject(state->NextState->FromTime, SceneEventKind::TimedState, scene,
                              sceneObject);
        } else {
          report(scene, sceneObject);
        }
      }
      if (const SaleableObjectInfo* saleable = sceneObject->SaleableInfo.get();
          saleable && saleable->UpgradeInfo) {
        search.AcceptObject(saleable->UpgradeInfo->Finish, SceneEventKind::Upgrade, scene,
                            sceneObject);
      }
      if (const BuildingObjectInfo* building = sceneObject->BuildingInfo.get();
          searched.Recycles && building && building->RecyclerInfo &&
          building->RecyclerInfo->Progress) {
        search.AcceptObject(building->RecyclerInfo->Progress->Until, SceneEventKind::Recycle, scene,
                            sceneObject);
      }
    }
  };
  if (searched.Current) walk(*searched.Current, searched.CurrentObjects);
  if (searched.Sector) walk(*searched.Sector, searched.SectorObjects);
}

// Walks as WalkObjects does and keeps the objects' candidates for the pass; nothing when an
// object was reported.
template <typename Report>
void WalkAndKeepObjects(const SearchedScenes& searched, SceneEventSearch& search, Report&& report) {
  KeptSearch& kept = tKept;
  kept.Objects.clear();
  bool reported = false;
  const auto walk = [&](SpSceneWrapper& scene, const Scene::Objects* objects) {
    if (!objects) return;
    for (const auto& [id, sceneObject] : *objects) {
      if (!sceneObject) continue;
      const ObjectDue due = DueOf(*sceneObject, searched.Recycles);
      if (due.UnknownState) {
        report(scene, sceneObject);
        reported = true;
      }
      if (due.Kind != SceneEventKind::UnknownState) {
        search.AcceptObject(due.Due, due.Kind, scene, sceneObject);
      }
      kept.Objects.push_back(
          KeptObject{due.Due, due.Kind, KeptObject::kNoLeaf, &scene, &sceneObject});
    }
  };
  if (searched.Current) walk(*searched.Current, searched.CurrentObjects);
  if (searched.Sector) walk(*searched.Sector, searched.SectorObjects);
  if (reported) return;
  kept.BuildTournament();
  kept.Pass = CurrentNormalizationPass();
  kept.Revision = SceneObjectsRevision();
  kept.Event = CurrentNormalizationEvent();
  kept.Scenes = searched;
  kept.Last = 0;
}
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

// Within a normalization pass, the objects' candidates a walk found are kept and taken again
// while the object lists and the searched scenes are as they were and each event since named
// the one object whose timed parts it writes (scene_timed_edits.h); otherwise the objects are
// walked again. The scenes and groups are looked at every time.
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
  SpSceneWrapper* current = scenes->Current();
  SpSceneWrapper* sector = scenes->Sector();
  if (sector && current && current->Id() == sector->Id()) sector = nullptr;
  const SearchedScenes searched{current, current ? current->Objects() : nullptr, sector,
                                sector ? sector->Objects() : nullptr, recycles};
  const auto report = [this](SpSceneWrapper& scene,
                             const std::shared_ptr<SceneObject>& sceneObject) {
    ReportUnknownState(scene, sceneObject);
  };
  if (!KeptObjectsServe(searched)) {
    tKept.Pass = 0;
    // Kept when the event just processed named its one object, as the next such event lets them
    // serve again; the events of other parts (an effect's tick) name none, and keeping at each
    // of them would only cost.
    const uint64_t pass = CurrentNormalizationPass();
    if (TimedEditsOnlyOf(pass, CurrentNormalizationEvent())) {
      WalkAndKeepObjects(searched, search, report);
    } else {
      WalkObjects(searched, search, report);
    }
  } else if (gKeptSearchChecked.load(std::memory_order_relaxed)) {
    SceneEventSearch walked = search;
    WalkObjects(searched, walked, report);
    AcceptKeptObjects(search);
    if (!search.FoundAsIn(walked)) {
      throw base::InvalidOperationException(
          "The scene objects' kept candidates found another event than a walk of the objects.");
    }
  } else {
    AcceptKeptObjects(search);
  }
  return search.Build();
}

void SetKeptSceneEventSearchChecked(bool checked) noexcept {
  gKeptSearchChecked.store(checked, std::memory_order_relaxed);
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
