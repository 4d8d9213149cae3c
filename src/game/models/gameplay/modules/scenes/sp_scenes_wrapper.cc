/*
 * Matches the player's scene records (sector, wizard, PvP and PvE) with wrappers and keeps the two
 * in step when the records change. Rebind follows the records. The three fixed kinds get their
 * wrappers there, while a PvE wrapper is made by PveScene when it is first asked for. Both maps
 * are guarded by _wrappersMutex, and wrappers taken out of them are disposed only after the lock
 * is released. Removing a PvE scene first runs SceneRemoving, which still needs the scene's
 * objects and storages, and only then drops the wrapper and the record. Deaths enter through
 * ProcessDying and go on to the statistics and, for the player's kills, to the quest, challenge,
 * faction and alliance trackers.
 */
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"

#include <limits>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/scenes/mob_type_info.h"
#include "game/models/gameplay/modules/scenes/quest_giver_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/shared_game_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SpScenesWrapperLog() {
  // Fetched on the first call and not during static initialisation, whose order across translation
  // units is not fixed.
  static logging::ILog& log = logging::LogManager::GetLogger("SpScenesWrapper");
  return log;
}

}  // namespace

SpScenesWrapper::SpScenesWrapper(IGameplayModel& model, int64_t userId,
                                 const std::shared_ptr<UserGameData>& gameData)
    : SpSharedWrapper(model, gameData),
      _userId(userId),
      _sharedGameData(SharedGameDataOf(gameData)) {
  // Wrappers for the fixed scenes already present are made here. The PvP flag is taken afterwards
  // as the starting point that RefreshPvpScene compares with.
  Rebind();
  _hasPvpScene = PvpRecord() != nullptr;
}

// The maps are emptied and the published pointers cleared before the first Dispose, so a look-up
// made meanwhile does not find a wrapper that is being disposed. Dispose runs without the lock, so
// it may call back into look-ups that take it.
void SpScenesWrapper::ReleaseManaged() {
  std::map<SceneKind, std::shared_ptr<SpSceneWrapper>> fixed;
  std::map<int32_t, std::shared_ptr<SpSceneWrapper>> pve;
  {
    std::lock_guard lock(_wrappersMutex);
    fixed.swap(_fixed);
    pve.swap(_pve);
    PublishFixedLocked();
  }
  for (auto& [kind, wrapper] : fixed) wrapper->Dispose();
  for (auto& [id, wrapper] : pve) wrapper->Dispose();
  SpSharedWrapper::ReleaseManaged();
}

std::shared_ptr<SpSceneWrapper> SpScenesWrapper::NewScene(const std::shared_ptr<Scene>& record,
                                                          SceneKind kind) const {
  return std::make_shared<SpSceneWrapper>(GameplayModel(), _userId, GameData(), _sharedGameData,
                                          record, kind);
}

// Null when the player has no game data or no scene data. Readers here answer that with null or a
// default, while the setters and the two Add methods throw, since there would be nowhere to store
// the value.
UserSceneData* SpScenesWrapper::SceneData() const {
  const auto& data = GameData();
  return data ? data->SceneData.get() : nullptr;
}

std::shared_ptr<Scene> SpScenesWrapper::SectorRecord() const {
  UserSceneData* data = SceneData();
  return data ? data->SectorScene : nullptr;
}

std::shared_ptr<Scene> SpScenesWrapper::WizardRecord() const {
  UserSceneData* data = SceneData();
  return data ? data->WizardScene : nullptr;
}

std::shared_ptr<Scene> SpScenesWrapper::PvpRecord() const {
  UserSceneData* data = SceneData();
  return data ? data->PvpScene : nullptr;
}

// Call it with _wrappersMutex held and after each change to _fixed. The published pointers own
// nothing; the wrappers live through _fixed.
void SpScenesWrapper::PublishFixedLocked() {
  // Each kind stored once, so a reader never sees a held wrapper missing.
  for (const SceneKind kind : {SceneKind::Sector, SceneKind::Wizard, SceneKind::Pvp}) {
    const auto held = _fixed.find(kind);
    // The kind's number is the index into the array. The release order makes a wrapper's contents
    // visible to a reader that loads the pointer with acquire.
    _fixedPublished[static_cast<size_t>(kind)].store(
        held == _fixed.end() ? nullptr : held->second.get(), std::memory_order_release);
  }
}

// Returns the wrapper held for the record's id, or makes it. The pointer is borrowed from _pve and
// ends with the entry, so do not keep it across Rebind or RemovePveScene.
SpSceneWrapper* SpScenesWrapper::PveScene(const std::shared_ptr<Scene>& record) const {
  SpSceneWrapper* made = nullptr;
  {
    std::lock_guard lock(_wrappersMutex);
    // Indexing inserts an empty entry for a new id, and it is filled under the same lock, so two
    // threads cannot make two wrappers for one scene.
    auto& wrapper = _pve[record->Id];
    if (wrapper) return wrapper.get();
    wrapper = NewScene(record, SceneKind::Pve);
    made = wrapper.get();
  }
  // Called only by the thread that made the wrapper, and after the lock is released, so OnCreated
  // may look up scenes itself.
  made->OnCreated();
  return made;
}

// Brings the wrappers in line with the current records. Dropped ones are collected under the lock
// and disposed after it. OnChanged is raised only when a held wrapper gave way to one of another
// scene; a first wrapper or a vanished record raises nothing here, and RefreshPvpScene covers that
// for the PvP scene.
void SpScenesWrapper::Rebind() {
  std::vector<std::shared_ptr<SpSceneWrapper>> dropped;
  bool replaced = false;
  {
    std::lock_guard lock(_wrappersMutex);
    replaced = RebindLocked(dropped);
  }
  for (const auto& wrapper : dropped) wrapper->Dispose();
  if (replaced) OnChanged.Enqueue();
}

// Needs _wrappersMutex held. Returns true only for a replacement and leaves the disposal of
// whatever it adds to dropped to the caller.
bool SpScenesWrapper::RebindLocked(std::vector<std::shared_ptr<SpSceneWrapper>>& dropped) {
  bool replaced = false;
  // A record of another scene (a new one, or the held one merged into another) gets a wrapper of
  // its own, so nothing looked up for the old scene (its type, its attackers) outlives it; a
  // record merged in place keeps its wrapper, whose indexes follow the merged objects; a new
  // record of the same scene is re-pointed.
  auto follow = [this, &dropped, &replaced](std::shared_ptr<SpSceneWrapper>& wrapper,
                                            const std::shared_ptr<Scene>& record, SceneKind kind) {
    if (!wrapper) {
      wrapper = NewScene(record, kind);
    } else if (!wrapper->IsOfScene(*record)) {
      dropped.push_back(std::exchange(wrapper, NewScene(record, kind)));
      replaced = true;
    } else if (wrapper->Data() == record) {
      wrapper->RebuildIndexes();
    } else {
      wrapper->SetData(record);
    }
  };
  auto followFixed = [this, &dropped, &follow](SceneKind kind,
                                               const std::shared_ptr<Scene>& record) {
    // A record that is gone takes its wrapper with it but does not count as a replacement.
    if (!record) {
      if (const auto held = _fixed.find(kind); held != _fixed.end()) {
        dropped.push_back(held->second);
        _fixed.erase(held);
      }
      return;
    }
    // For a kind not held yet, indexing creates an empty pointer, which follow then fills with a
    // new wrapper.
    follow(_fixed[kind], record, kind);
  };
  followFixed(SceneKind::Sector, SectorRecord());
  followFixed(SceneKind::Wizard, WizardRecord());
  followFixed(SceneKind::Pvp, PvpRecord());
  // Published before the lock is released, and so before Rebind disposes the old wrappers.
  PublishFixedLocked();
  UserSceneData* data = SceneData();
  // Only PvE wrappers that already exist are followed, each matched to its record by id. A record
  // without a wrapper waits until PveScene is asked for it.
  for (auto it = _pve.begin(); it != _pve.end();) {
    std::shared_ptr<Scene> record;
    if (data && data->PveScenes) {
      for (const auto& scene : *data->PveScenes) {
        if (scene && scene->Id == it->first) {
          record = scene;
          break;
        }
      }
    }
    if (!record) {
      dropped.push_back(it->second);
      // Erasing gives the next iterator, so this path must skip the increment at the end of the
      // loop.
      it = _pve.erase(it);
      continue;
    }
    follow(it->second, record, SceneKind::Pve);
    ++it;
  }
  return replaced;
}

// Lists the sector, wizard and PvP scenes and then the PvE scenes in record order. The PvE part
// goes by the records, because _pve holds only what was asked for before; listing therefore
// creates the missing wrappers.
std::vector<const ISpSceneWrapperReadonly*> SpScenesWrapper::All() const {
  std::vector<const ISpSceneWrapperReadonly*> all;
  for (SpSceneWrapper* fixed : {Sector(), Wizard(), PvpScene()}) {
    if (fixed) all.push_back(fixed);
  }
  if (UserSceneData* data = SceneData(); data && data->PveScenes) {
    for (const auto& scene : *data->PveScenes) {
      if (scene) all.push_back(PveScene(scene));
    }
  }
  return all;
}

std::vector<const ISceneWrapperReadonly*> SpScenesWrapper::AllImpl() const {
  const std::vector<const ISpSceneWrapperReadonly*> own = All();
  // A vector of derived pointers does not convert to a vector of base pointers, so the elements
  // are converted one by one.
  return {own.begin(), own.end()};
}

// Finds a scene of this player by id, and gives null for any other owner. A PvE match may create
// the wrapper. If two scenes share an id, the order of the checks decides.
SpSceneWrapper* SpScenesWrapper::One(EntityId owner, int32_t sceneId) const {
  if (owner != EntityId::User(_userId)) return nullptr;
  // In turn, so that the sector, the usual answer, takes one look-up.
  const auto is = [sceneId](const SpSceneWrapper* fixed) {
    return fixed && fixed->Id() == sceneId;
  };
  if (SpSceneWrapper* sector = Sector(); is(sector)) return sector;
  if (SpSceneWrapper* wizard = Wizard(); is(wizard)) return wizard;
  if (SpSceneWrapper* pvp = PvpScene(); is(pvp)) return pvp;
  if (UserSceneData* data = SceneData(); data && data->PveScenes) {
    for (const auto& scene : *data->PveScenes) {
      if (scene && scene->Id == sceneId) return PveScene(scene);
    }
  }
  return nullptr;
}

// Gives the scene the player is in. While any form is open, or the map has no in-scene state,
// there is no current scene and the result is null.
SpSceneWrapper* SpScenesWrapper::Current() const {
  const auto& data = GameData();
  if (!data || !data->MapData || !data->MapData->InSceneState) return nullptr;
  if (data->OpenedFormsData && data->OpenedFormsData->Forms &&
      !data->OpenedFormsData->Forms->empty()) {
    return nullptr;
  }
  const UserMapStateInScene& state = *data->MapData->InSceneState;
  // A PvP scene is another player's, so its id may be the sector's. The player holds one only
  // while raiding, and is then never inside the own sector: the PvP scene is the one meant.
  if (SpSceneWrapper* pvp = PvpScene();
      pvp && pvp->Id() == state.SceneId && state.SceneOwner == EntityId::User(_userId)) {
    // With a sector and a PvP scene that both have id 3, One would return the sector for this
    // state; checking here first gives the PvP scene.
    return pvp;
  }
  return One(state.SceneOwner, state.SceneId);
}

SpSceneWrapper& SpScenesWrapper::CurrentRequired() const {
  SpSceneWrapper* scene = Current();
  if (!scene) ThrowNoCurrentScene();
  return *scene;
}

// The player is involved with a scene when inside it, outside at it, or moving from or to it. On
// the way from scene 4 to scene 7, both count. Without map data no scene is involved.
bool SpScenesWrapper::Involves(const UserMapData* map, EntityId owner, int32_t sceneId) {
  if (!map) return false;
  const auto& in = map->InSceneState;
  const auto& out = map->OutSceneState;
  const auto& moving = map->MovingState;
  return (in && in->SceneOwner == owner && in->SceneId == sceneId) ||
         (out && out->SceneOwner == owner && out->SceneId == sceneId) ||
         (moving && ((moving->FromSceneOwner == owner && moving->FromSceneId == sceneId) ||
                     (moving->ToSceneOwner == owner && moving->ToSceneId == sceneId)));
}

bool SpScenesWrapper::CanBeRemoved(EntityId owner, const Scene& scene) const {
  const auto& data = GameData();
  return !Involves(data ? data->MapData.get() : nullptr, owner, scene.Id);
}

// One involved scene is enough to keep the whole group; a group without a scene list can be
// removed.
bool SpScenesWrapper::CanBeRemoved(EntityId owner, const ScenesGroup& group) const {
  if (!group.Scenes) return true;
  const auto& data = GameData();
  const UserMapData* map = data ? data->MapData.get() : nullptr;
  for (const auto& [node, sceneId] : *group.Scenes) {
    if (Involves(map, owner, sceneId)) return false;
  }
  return true;
}

// Without scene data the numbering starts at 1. Reading does not advance the counter; the caller
// stores the next value through SetNextSceneId.
int32_t SpScenesWrapper::NextSceneId() const {
  const UserSceneData* data = SceneData();
  return data ? data->NextSceneId : 1;
}

void SpScenesWrapper::SetNextSceneId(int32_t value) {
  UserSceneData* data = SceneData();
  if (!data) throw base::InvalidOperationException("The player's data has no scenes.");
  data->NextSceneId = value;
}

std::optional<base::DateTime> SpScenesWrapper::BedLastUseTime() const {
  const UserSceneData* data = SceneData();
  return data ? data->BedLastUseTime : std::nullopt;
}

void SpScenesWrapper::SetBedLastUseTime(std::optional<base::DateTime> value) {
  UserSceneData* data = SceneData();
  if (!data) throw base::InvalidOperationException("The player's data has no scenes.");
  data->BedLastUseTime = value;
}

std::shared_ptr<ScenesGroup> SpScenesWrapper::Group(EntityId owner,
                                                    std::optional<int32_t> id) const {
  if (!id || owner != EntityId::User(_userId)) return nullptr;
  const UserSceneData* data = SceneData();
  if (!data || !data->PveGroups) return nullptr;
  return data->PveGroups->Get(*id);
}

std::shared_ptr<ScenesGroup> SpScenesWrapper::GroupOf(const ISceneWrapperReadonly* scene) const {
  return GroupOf(EntityId::User(_userId), scene);
}

// A null scene, or one that is not an own scene, fails the cast and has no group. The owner is
// checked in Group.
std::shared_ptr<ScenesGroup> SpScenesWrapper::GroupOf(EntityId owner,
                                                      const ISceneWrapperReadonly* scene) const {
  const auto* own = dynamic_cast<const ISpSceneWrapperReadonly*>(scene);
  return own ? Group(owner, own->GroupId()) : nullptr;
}

// Gives the group its id and stores it; another owner's group is ignored without an error and
// keeps its id.
void SpScenesWrapper::Add(EntityId owner, const std::shared_ptr<ScenesGroup>& group) {
  if (owner != EntityId::User(_userId)) return;
  UserSceneData* data = SceneData();
  if (!data) throw base::InvalidOperationException("The player's data has no scenes.");
  // Tested before the id is handed out, because incrementing the largest int32_t would overflow.
  // That largest value is therefore never given to a group.
  if (data->NextGroupId == std::numeric_limits<int32_t>::max()) {
    throw core::LogicException("Group id {0} is the last one.", data->NextGroupId);
  }
  // The group takes the present value and the counter moves on: with NextGroupId at 5 the group
  // becomes 5 and the next one 6.
  group->Id = data->NextGroupId++;
  if (!data->PveGroups) data->PveGroups.emplace();
  data->PveGroups->Add(group);
}

// Stores the record only. It assigns no id, makes no wrapper and raises no event; the wrapper
// comes with the first look-up.
void SpScenesWrapper::AddPveScene(const std::shared_ptr<Scene>& scene) {
  if (!scene) throw base::ArgumentNullException("scene");
  UserSceneData* data = SceneData();
  if (!data) throw base::InvalidOperationException("The player's data has no scenes.");
  if (!data->PveScenes) data->PveScenes.emplace();
  data->PveScenes->Add(scene);
}

// Finds the object behind an inventory. The player's own inventory and the transports' one both
// belong to the player's object, and storageId is not looked at for them. Any other inventory is
// resolved to the scene object with that storage id.
std::shared_ptr<SceneObject> SpScenesWrapper::Object(const ISceneWrapperReadonly& scene,
                                                     int32_t inventoryId, int32_t storageId) const {
  const auto& data = GameData();
  const bool own = data && data->InventoryData && data->InventoryData->Inventory &&
                   data->InventoryData->Inventory->Id == inventoryId;
  const bool transports = data && data->TransportData && data->TransportData->Inventory &&
                          data->TransportData->Inventory->Id == inventoryId;
  if (own || transports) return scene.Player();
  return scene.Object([storageId](const SceneObject& so) {
    return so.StorageInfo && so.StorageInfo->StorageId == storageId;
  });
}

SpSceneWrapper& SpScenesWrapper::Required(EntityId owner, int32_t sceneId) const {
  SpSceneWrapper* scene = One(owner, sceneId);
  if (!scene) ThrowSceneNotFound(owner, sceneId);
  return *scene;
}

// Removes a PvE scene in a fixed order. The map is checked before anything changes, then the
// scene's contents are settled and the map is told while the scene can still be found, and only
// then do the wrapper and the record go.
void SpScenesWrapper::RemovePveScene(int32_t id) {
  const EntityId user = EntityId::User(_userId);
  SpMapWrapper* map = GameplayModel().User().Map();
  if (!map) throw base::InvalidOperationException("Removing a scene needs the player's map.");
  // Throws for an unknown id, before the wrapper or the record is touched. Its look-up also makes
  // a PvE wrapper if there was none yet.
  SceneRemoving(user, id);
  map->SceneRemoving(user, id);
  std::shared_ptr<SpSceneWrapper> dropped;
  {
    std::lock_guard lock(_wrappersMutex);
    if (const auto held = _pve.find(id); held != _pve.end()) {
      dropped = held->second;
      _pve.erase(held);
    }
  }
  // Disposed outside the lock, as in Rebind. The local pointer has kept the wrapper alive since it
  // left the map.
  if (dropped) dropped->Dispose();
  if (UserSceneData* data = SceneData(); data && data->PveScenes) {
    data->PveScenes->RemoveAll(
        [id](const std::shared_ptr<Scene>& scene) { return scene->Id == id; });
  }
  OnChanged.Enqueue();
}

// Removes the group's record only; the scenes listed in it are not touched here.
void SpScenesWrapper::Remove(EntityId owner, const ScenesGroup& group) {
  if (owner != EntityId::User(_userId)) return;
  UserSceneData* data = SceneData();
  if (!data || !data->PveGroups) return;
  // Copied because the argument may be the very group that RemoveAll is about to release.
  const int32_t id = group.Id;
  data->PveGroups->RemoveAll(
      [id](const std::shared_ptr<ScenesGroup>& held) { return held->Id == id; });
}

// Settles what would be lost or left dangling with the scene: the corpse and its stored location,
// unused keys, and quests given by its objects. It must run while the scene's objects and storages
// are still there.
void SpScenesWrapper::SceneRemoving(EntityId owner, int32_t sceneId) {
  SpSceneWrapper& scene = Required(owner, sceneId);
  TryRemoveCorpse(owner, scene);
  MoveKeysToBank(owner, scene);
  RemoveAdventureQuests(scene);
}

// Keys still lying in the keyholes of the scene's treasures go to the bank. They are credited
// without being withdrawn from the storage, so this must run once per scene, just before its
// removal. Without static data or bank tables nothing is moved.
void SpScenesWrapper::MoveKeysToBank(EntityId /*owner*/, SpSceneWrapper& scene) {
  const Scene::Objects* objects = scene.Objects();
  InventoryWrapper* inventory = scene.Inventory();
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!objects || !inventory || !data || !data->Bank) return;
  SpBankStorageWrapper* bank = GameplayModel().User().BankStorage();
  if (!bank) throw base::InvalidOperationException("The player's model has no bank storage.");
  for (const auto& [id, object] : *objects) {
    if (!object || !object->IsTreasure()) continue;
    const auto type = object->Type(*data);
    if (!type || !type->TreasureInfo || !type->TreasureInfo->RequiredKeys) continue;
    const auto storage = inventory->Storage(object.get());
    if (!storage) continue;
    ISlotsWrapperReadonly::SlotList keyholes;
    try {
      keyholes = storage->Slots().Of(SlotTypeId::Keyhole);
    } catch (const core::LogicException& e) {
      // A storage the tables cannot lay out holds no keys to count; the scene still goes.
      SpScenesWrapperLog().WarnFormat("The keys of treasure {0} in scene {1} were not counted: {2}",
                                      object->Id, scene.Id(), e.what());
      continue;
    }
    for (const auto& slot : keyholes) {
      const auto key = storage->Items().OneAt(slot.get());
      if (!key) continue;
      const BankItemType* good = nullptr;
      // The first bank row whose inventory item is the key's type is credited with the whole
      // stack, so 3 keys in a slot add 3 of that good. A key without such a row is not credited.
      for (const auto& row : data->Bank->Items) {
        if (row && row->InventoryData && row->InventoryData->ItemTypeId == key->TypeId) {
          good = row.get();
          break;
        }
      }
      if (good) (void)bank->Add(good->Id, key->Count(), std::nullopt);
    }
  }
}

// Acts only if the recorded corpse lies in this player's scene with this id. A body that is
// missing from the scene is logged and does not stop the removal.
void SpScenesWrapper::TryRemoveCorpse(EntityId owner, SpSceneWrapper& scene) {
  UserSceneData* data = SceneData();
  if (!data || !data->CorpseLocation) return;
  const EntityId user = EntityId::User(_userId);
  const UserCorpseLocation& corpse = *data->CorpseLocation;
  if (corpse.SceneOwner != user || owner != user || corpse.SceneId != scene.Id()) return;
  if (const auto body = scene.Object(corpse.SceneObjectId)) {
    (void)scene.RemoveObject(body);
  } else {
    SpScenesWrapperLog().WarnFormat("The last corpse {0} is no longer in scene {1}.",
                                    corpse.SceneObjectId, corpse.SceneId);
  }
  // Cleared whether or not the body was found, so the location does not point into a removed
  // scene. It comes last because corpse refers to this very value.
  data->CorpseLocation.reset();
}

void SpScenesWrapper::RemoveAdventureQuests(SpSceneWrapper& scene) {
  const Scene::Objects* objects = scene.Objects();
  if (!objects) return;
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data || !data->UserScene) return;
  // The givers are gathered first and their quests removed after the loop, so whatever
  // RemoveQuests changes cannot disturb the walk over the objects.
  std::vector<std::shared_ptr<const SceneObjectType>> givers;
  for (const auto& [id, object] : *objects) {
    if (!object) continue;
    auto type = data->UserScene->Object(*object);
    if (type && type->IsQuestGiver()) givers.push_back(std::move(type));
  }
  for (const auto& giver : givers) (void)giver->QuestGiver->RemoveQuests(GameplayModel().User());
}

// Rebind announces a PvP scene replaced by another, but not one that appears or disappears. That
// is found here by comparing with the stored flag: going from none to one raises the event below,
// while swapping one for another returns early because Rebind has already raised it.
void SpScenesWrapper::RefreshPvpScene() {
  Rebind();
  const bool hasPvpScene = PvpRecord() != nullptr;
  if (hasPvpScene == _hasPvpScene) return;
  _hasPvpScene = hasPvpScene;
  OnChanged.Enqueue();
}

void SpScenesWrapper::ProcessDying(SceneWrapper& scene, SceneObject& target,
                                   const SceneObject* killer, base::DateTime now) {
  // The base handling goes first, so if it throws, no death or kill is counted.
  ScenesWrapper::ProcessDying(scene, target, killer, now);
  UpdateDeathStatistics(scene, target, killer);
}

// Counts two separate things: a mob killed by this player goes to the trackers, and this player's
// own death goes to the statistics. For any other target GetDeathReason gives nothing and the
// method ends there.
void SpScenesWrapper::UpdateDeathStatistics(SceneWrapper& scene, const SceneObject& target,
                                            const SceneObject* killer) {
  if (killer && killer->IsCurrentPlayer(_userId) && target.IsMob())
    TrackKill(scene, target, *killer);
  const std::optional<DeathReasonId> reason = GetDeathReason(target, killer);
  if (!reason) return;
  StatsWrapper* stats = GameplayModel().User().Stats();
  if (!stats) {
    throw base::InvalidOperationException("Death statistics need the player's statistics.");
  }
  // The reason's number is the key under which one death is added.
  stats->Track(&StatsWrapper::Deaths, static_cast<int32_t>(*reason), 1);
}

// Reports one kill to each tracker the player has. A target without a type row or mob data is
// reported to none of them.
void SpScenesWrapper::TrackKill(SceneWrapper& scene, const SceneObject& target,
                                const SceneObject& killer) {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto type = data ? target.Type(*data) : nullptr;
  if (!type || !type->MobInfo) return;
  // Daily quests and challenges count by prototype, so mob types that share one count together.
  // Factions and the alliance get the target's own type id below.
  const SceneObjectTypeId prototype = type->MobInfo->PrototypeId;
  std::optional<InventoryItemTypeId> weapon;
  // The weapon is known only while the killer's current state is an attack hit; otherwise the
  // challenges receive no weapon.
  if (const auto& state = killer.StateInfo ? killer.StateInfo->CurrentState : nullptr;
      state && state->AttackHitState) {
    weapon = state->AttackHitState->WeaponTypeId;
  }
  SpUserWrapper& user = GameplayModel().User();
  if (DailyQuestsWrapper* quests = user.DailyQuests()) (void)quests->TrackKill(prototype, 1);
  if (SpChallengesWrapper* challenges = user.Challenges()) {
    (void)challenges->Track(
        [&](Tracking& tracking) { return tracking.Killed(scene, prototype, weapon); });
  }
  const SceneObjectTypeId killed = target.TypeId;
  if (SpFactionsWrapper* factions = user.Factions()) {
    (void)factions->Track(
        [killed](SpFactionsWrapper::PointsTrack& track) { return track.Kill(killed, 1); });
  }
  // The alliance wrapper may exist for a player who is in no alliance, so membership is checked
  // before the missions are used.
  if (SpUserAllianceWrapper* alliance = user.Alliance(); alliance && alliance->InAlliance()) {
    (void)alliance->Missions().Track(
        [killed](SpUserAllianceMissionsWrapper::PointsTrack& track) { return track.Kill(killed); });
  }
}

// Only this player's death has a reason. A killer outranks hunger and thirst: a starving player
// who is killed counts as Fight.
std::optional<DeathReasonId> SpScenesWrapper::GetDeathReason(const SceneObject& target,
                                                             const SceneObject* killer) const {
  if (!target.IsCurrentPlayer(_userId)) return std::nullopt;
  if (killer) return DeathReasonId::Fight;
  const SpUserHeroWrapper* hero = GameplayModel().User().Hero();
  if (!hero) throw base::InvalidOperationException("Death statistics need the player's hero.");
  const bool hungry = IsZero(hero->Hunger());
  const bool thirsty = IsZero(hero->Thirst());
  // The joint case must be tested first, or it would be taken for plain hunger. With hunger at 0
  // and thirst at 12 the result is Hunger; with both above zero there is no reason and the death
  // is not counted.
  if (hungry && thirsty) return DeathReasonId::HungerAndThirst;
  if (hungry) return DeathReasonId::Hunger;
  if (thirsty) return DeathReasonId::Thirst;
  return std::nullopt;
}

}  // namespace game
