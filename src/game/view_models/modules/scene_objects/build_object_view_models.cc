/*
 * Turns the state of the current scene and of one scene object into the flags its view shows, in a
 * chain where each Subscribe and Refresh first runs its base's and then adds its own part. The
 * root Refresh resolves the static type, which the derived ones read through Type(), and without a
 * scene it calls the virtual Reset, so the most derived clearing code runs from there. Derived
 * refreshes therefore check the scene and object again after the base call returns. Chests also
 * look up the floor below them, through a table shared by the refreshes of one pass.
 */
#include "game/view_models/modules/scene_objects/build_object_view_models.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/models/commands/error_handle_policy.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/commands/scene_attack_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_target_cmd.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_read_only.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_tile.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/build/build_mode_settings.h"
#include "game/view_models/modules/scene_objects/mob_scene_item_view_model.h"

namespace game {

namespace {

// A coordinate cut toward zero to a whole cell.
int64_t Cut(double coordinate) { return static_cast<int64_t>(std::trunc(coordinate)); }

// The first building (not furniture) of each cell of one scene, in the scene's order, kept for
// one refresh pass: a pass that refreshes many chests walks the scene once, not once a chest.
// An open-addressing table whose room is kept from pass to pass.
class FloorCells {
 public:
  // Answers from the table, rebuilding it first if the pass, the object collection or the static
  // data differs from the last call. The collections are compared by address only, so the pass
  // number is what tells changed contents apart.
  std::optional<int32_t> Find(uint64_t pass, const Scene::Objects& objects, const StaticData* data,
                              int64_t x, int64_t y) {
    if (pass != _pass || &objects != _objects || data != _data) Build(objects, data);
    _pass = pass;
    // Linear probing: a cell pushed off its home slot sits in one of the next slots, so the search
    // goes on until it meets the cell or a free slot. It ends because Build leaves at least half
    // of the slots free.
    for (size_t slot = Home(x, y);; slot = (slot + 1) & _mask) {
      const Cell& cell = _cells[slot];
      if (!cell.used) return std::nullopt;
      if (cell.x == x && cell.y == y) return cell.id;
    }
  }

 private:
  struct Cell {
    int64_t x = 0;
    int64_t y = 0;
    int32_t id = 0;
    bool used = false;
  };

  size_t Home(int64_t x, int64_t y) const noexcept {
    // The unsigned casts make negative coordinates well defined and let the products wrap. The
    // upper half of the mix is used, and the mask then brings it into the table.
    const uint64_t mixed = (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ULL) ^
                           (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4FULL);
    return static_cast<size_t>(mixed >> 32U) & _mask;
  }

  // Fills the table in the scene's order, so for each cell the first matching building wins, just
  // as in the plain walk of FloorUnder. The two must keep the same filters, or a chest's floor
  // would depend on whether a pass is running.
  void Build(const Scene::Objects& objects, const StaticData* data) {
    _objects = &objects;
    _data = data;
    // The size stays a power of two, as the mask in Home and in the probing needs, and is at least
    // twice the object count: 20 objects need 40, so 16 grows to 32 and then to 64.
    size_t size = 16;
    while (size < objects.size() * 2) size *= 2;
    // Clears the cells of the previous pass; the vector keeps its capacity, so a scene of similar
    // size needs no new allocation.
    _cells.assign(size, Cell{});
    _mask = size - 1;
    for (const auto& entry : objects) {
      const std::shared_ptr<game::SceneObject>& other = entry.second;
      if (!other || !other->IsBuilding() || !other->Place) continue;
      const int64_t x = Cut(other->Place->X());
      const int64_t y = Cut(other->Place->Y());
      size_t slot = Home(x, y);
      // Stops at the slot that already holds this cell or at the first free one; the next check
      // tells the two apart.
      while (_cells[slot].used && (_cells[slot].x != x || _cells[slot].y != y)) {
        slot = (slot + 1) & _mask;
      }
      if (_cells[slot].used) continue;  // an earlier building holds the cell
      // Tested last because it needs the type row. Furniture leaves the slot free, so a floor
      // later in the order can still take the cell.
      if (data && other->IsFurniture(*data)) continue;
      _cells[slot] = Cell{x, y, other->Id, true};
    }
  }

  uint64_t _pass = 0;
  const Scene::Objects* _objects = nullptr;
  const StaticData* _data = nullptr;
  std::vector<Cell> _cells;
  size_t _mask = 0;
};

}  // namespace

// ---- BuildObjectViewModelBase ----

void BuildObjectViewModelBase::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                         core::GuardRef<IGameplayModelReadonly> guard) {
  SceneItemViewModel::Subscribe(subscriber, guard);
  const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model());
  if (!scene) return;
  // The filter admits both sides of a change of target. When the target moves from object 5 to
  // object 8, object 8 matches by id and object 5 passes because it is still Selected, so it can
  // clear the flag; the others are not concerned.
  subscriber.Enable(scene->OnBuildTargetChanged(),
                    [this](const std::shared_ptr<game::SceneObject>& target) {
                      if (!ReferencedId()) return false;
                      if (target && target->Id == *ReferencedId()) return true;
                      return Selected.Value();
                    });
}

void BuildObjectViewModelBase::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  SceneItemViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = CurrentScene(model);
  if (!scene) {
    // A virtual call: it reaches the Reset of the actual class, which clears its own members and
    // those of its bases.
    Reset(guard);
    return;
  }
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  if (!object) return;
  const auto data = Static->Data();
  // Held as a shared pointer so the row stays alive for the derived refreshes that read it through
  // Type().
  _type = data ? object->Type(*data) : nullptr;
  const bool missing = _type == nullptr;
  // Set marks the nested view model dirty on each call, so it is called only when the type goes
  // missing or comes back.
  if (missing != _hiddenForMissingType) {
    _hiddenForMissingType = missing;
    BuildMode->Set(missing);
  }
  // The id alone is not enough: the target must also be an existing building, so one that is not
  // leaves the object unselected.
  Selected.Set(scene->IsExistingBuildingTarget() && scene->BuildTargetId() == object->Id);
  IsUserInOwnSector.Set(scene->IsSector());
  const auto raidsSettings = _serverSettings->Get<RaidsSettings>();
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  IsOnPvpScene.Set(raidsSettings && raidsSettings->Enabled && raids && raids->Enabled() &&
                   raids->IsRaiding());
  // Without a type or a place no covered area can be computed, and GridRect keeps its last value.
  if (_type && object->Place) {
    const SceneGridReadOnly covered = scene->Grid().SubGrid(*_type, *object->Place);
    GridRect.Set(MapRectStruct(covered.X(), SaturatingToInt32(covered.Right()), covered.Y(),
                               SaturatingToInt32(covered.Bottom())));
  }
}

void BuildObjectViewModelBase::Reset(core::GuardRef<IGameplayModelReadonly> guard) {
  SceneItemViewModel::Reset(guard);
  Selected.Set(false);
  IsUserInOwnSector.Set(false);
}

// CanBeSelected is the value from the last refresh of BuildMode; the scene is not asked again
// here.
void BuildObjectViewModelBase::OnClick() {
  if (!BuildMode->CanBeSelected.Value()) return;
  std::optional<int32_t> id;
  {
    // The guard lives only in this block. The id is copied out so that the command runs after the
    // guard is released and no reference to the object is used outside it.
    const auto guard = GuardService->ReadOrUseCurrent();
    const std::shared_ptr<game::SceneObject>& object = Object(guard);
    if (object) id = object->Id;
  }
  if (!id) return;
  auto cmd = std::make_shared<SetBuildTargetCmd>(id, true, false);
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  cmd->Execute();
}

bool BuildObjectViewModelBase::CheckIsInClosedSpace(core::GuardRef<IGameplayModelReadonly> guard,
                                                    const SceneObjectPlace* place) {
  const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model());
  // Applies the same room rule as the mobs, so objects and mobs in one closed room are hidden or
  // shown alike.
  return scene && MobSceneItemViewModel::CheckFloorInClosedSpace(*scene, place);
}

// ---- BuildingSceneItemViewModel ----

void BuildingSceneItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  BuildObjectViewModelBase::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = CurrentScene(model);
  if (!scene) return;
  subscriber.Enable(model.User().Scenes()->OnHouseStateChange);
  subscriber.Enable(scene->OnChanged());
  // Unlike the base's subscription this one has no filter: hiding the walls depends on the scene's
  // build mode, not on whether this building is the target.
  subscriber.Enable(scene->OnBuildTargetChanged());
}

void BuildingSceneItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  BuildObjectViewModelBase::Refresh(guard);
  const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model());
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  if (!scene || !object) return;
  const SceneObjectType* type = Type().get();
  // Stays null for a building that is not a facade part or whose type is unknown; such a building
  // is neither a wall nor a floor below.
  const FacadePartTypeInfo* facade =
      type && type->BuildingInfo ? type->BuildingInfo->FacadePartInfo.get() : nullptr;
  const bool inSector = scene->IsSector();
  // Walls disappear only in the player's sector, with the WithoutWalls setting on and a build mode
  // active. Once the mode has no value, the next refresh shows them again.
  const bool hideWalls =
      inSector &&
      HasBuildModeSetting(scene->BuildModeSettings(), BuildModeSettings::WithoutWalls) &&
      scene->BuildMode().has_value();
  const bool isWall = facade && facade->IsWall();
  IsWall.Set(isWall);
  // The sector and floor tests come first, so the room lookup runs only for floors outside the
  // home sector.
  NeedShowRoof.Set(!inSector && facade && facade->IsFloor() &&
                   CheckIsInClosedSpace(guard, object->Place.get()));
  IsPlayerSceneOwner.Set(inSector);
  // Passed on to BuildMode below, so a hidden wall is also neither matched nor selectable.
  const bool hidden = hideWalls && isWall;
  IsHideInBuildMode.Set(hidden);
  // An object of a type the data lacks stays unselectable (set so by the base).
  BuildMode->Set(hidden || type == nullptr);
}

void BuildingSceneItemViewModel::Reset(core::GuardRef<IGameplayModelReadonly> guard) {
  BuildObjectViewModelBase::Reset(guard);
  IsWall.Set(false);
  NeedShowRoof.Set(false);
  IsPlayerSceneOwner.Set(false);
}

// ---- HiddenBuildObjectViewModel ----

void HiddenBuildObjectViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  BuildObjectViewModelBase::Subscribe(subscriber, guard);
  if (const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model())) {
    subscriber.Enable(scene->OnChanged());
  }
}

void HiddenBuildObjectViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  BuildObjectViewModelBase::Refresh(guard);
  const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model());
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  if (!object) return;
  // The scene may be missing here, since the base returns normally after its reset; the flag then
  // ends false. In the home sector the room is not looked up at all.
  NeedHideInClosedSpace.Set(scene && !scene->IsSector() &&
                            CheckIsInClosedSpace(guard, object->Place.get()));
}

void HiddenBuildObjectViewModel::Reset(core::GuardRef<IGameplayModelReadonly> guard) {
  BuildObjectViewModelBase::Reset(guard);
  NeedHideInClosedSpace.Set(false);
}

// ---- ChestSceneItemViewModel ----

std::optional<int32_t> ChestSceneItemViewModel::FloorUnder(const ISpSceneWrapperReadonly& scene,
                                                           const StaticData* data,
                                                           const SceneObjectPlace* place) {
  const Scene::Objects* objects = scene.Objects();
  if (!objects || !place) return std::nullopt;
  // Adding 0.5 before the cut moves a chest to the nearest cell for positive coordinates: 3.4
  // becomes 3.9 and gives 3, while 3.5 becomes 4.0 and gives 4. Buildings are cut without the
  // shift, so one at 4.2 is on cell 4 and matches the second chest.
  const int64_t x = Cut(place->X() + 0.5);
  const int64_t y = Cut(place->Y() + 0.5);
  // Within a refresh pass the model stands still: the pass's table answers.
  if (const uint64_t pass = core::CurrentRefreshPass(); pass != 0) {
    // One table per thread, kept between calls: the first chest of a pass builds it and the others
    // only look up their cell.
    thread_local FloorCells cells;
    return cells.Find(pass, *objects, data, x, y);
  }
  // Outside a pass the number is 0, which can't tell whether a kept table is stale, so the scene
  // is walked afresh up to the first match.
  for (const auto& entry : *objects) {
    const std::shared_ptr<game::SceneObject>& other = entry.second;
    if (!other || !other->IsBuilding() || !other->Place) continue;
    if (Cut(other->Place->X()) != x || Cut(other->Place->Y()) != y) continue;
    // The type row is read only for the buildings on the cell: a walk over every object's row
    // would cost a lookup per object of the scene at each refresh.
    if (data && other->IsFurniture(*data)) continue;
    return other->Id;
  }
  return std::nullopt;
}

void ChestSceneItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  HiddenBuildObjectViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = CurrentScene(model);
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  if (!object) return;
  const SceneObjectType* type = Type().get();
  bool emptyCorpse = false;
  // The player's corpse never counts as empty. For other corpses a storage that can't be found
  // also leaves the flag false, so only a storage that exists and is empty sets it.
  if (scene && type && type->IsCorpse() && type->Id != SceneObjectTypeId::PlayerCorpse &&
      object->StateInfo && object->StorageInfo && scene->Inventory()) {
    const auto storage = scene->Inventory()->Storage(object->StorageInfo->StorageId);
    emptyCorpse = storage && storage->IsEmpty();
  }
  IsEmptyCorpse.Set(emptyCorpse);
  if (!scene) return;
  OnFloorId.Set(FloorUnder(*scene, Static->Data().get(), object->Place.get()));
}

// ---- FurnitureViewModel ----

void FurnitureViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  HiddenBuildObjectViewModel::Subscribe(subscriber, guard);
  if (const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model())) {
    subscriber.Enable(scene->OnChanged());
  }
}

void FurnitureViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  HiddenBuildObjectViewModel::Refresh(guard);
  const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model());
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  if (!scene || !object) return;
  // Handed over for furniture of any type; the nested view model itself resets when the object has
  // no bench part.
  BenchCrafting->Set(guard, object);
  // An object without a place counts as not on a floor, and the grid is not asked.
  IsOnFloor.Set(object->Place &&
                SceneGridTileExtensions::HasFloor(scene->Grid().Tile(*object->Place)));
}

void FurnitureViewModel::Reset(core::GuardRef<IGameplayModelReadonly> guard) {
  HiddenBuildObjectViewModel::Reset(guard);
  IsOnFloor.Set(false);
  BenchCrafting->Reset();
}

void FurnitureViewModel::OnDamage(const AttackInteraction& interaction) {
  // The callbacks hold a weak reference, so a running command neither keeps the view model alive
  // nor touches it once it is gone.
  std::weak_ptr<ViewModel> weak = weak_from_this();
  const auto inProcess = [weak](bool value) {
    if (auto self = weak.lock()) {
      // The cast holds because the weak pointer was taken from this very object.
      static_cast<FurnitureViewModel&>(*self).TrapExecuteInProcess.Set(value);
    }
  };
  auto cmd = std::make_shared<SceneAttackCmd>();
  // The places are cloned because the interaction is only borrowed for the call. Execute comes
  // last in the chain, so the owner, target, callbacks and error policy are in place before the
  // command starts.
  cmd->SetOwner(interaction.OwnerId, interaction.OwnerPlace.Clone())
      .SetTarget(interaction.TargetId, interaction.TargetPlace.Clone())
      .IfStarting([inProcess] { inProcess(true); })
      .IfFinished([inProcess] { inProcess(false); })
      .SetErrorPolicy(core::ErrorHandlePolicy::Silent)
      .Execute();
}

// ---- SpawnerViewModel ----

void SpawnerViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  FurnitureViewModel::Refresh(guard);
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  if (!object) return;
  const SpawnerObjectInfo* spawner =
      object->BuildingInfo ? object->BuildingInfo->SpawnerInfo.get() : nullptr;
  // An object with no spawner part is inactive with 0 charges. With 3 charges left the spawner is
  // active; at 0 it is not.
  IsActive.Set(spawner && spawner->ChargesLeft > 0);
  ChargesLeft.Set(spawner ? spawner->ChargesLeft : 0);
}

}  // namespace game
