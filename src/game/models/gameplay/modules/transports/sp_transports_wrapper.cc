/*
 * Answers questions about the player's transports and edits them in place in the shared game data
 * record. Reads go through All, which yields an empty list when the data is absent, so the lookups
 * and totals built on it need no null checks of their own. Edits such as Mount, Add and Remove go
 * through Data, which throws when the transports part is missing. Questions about travel, stables
 * and mounting also consult the map, the scenes and the model clock through the user wrapper.
 */
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"

#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The transports' container of the record (a UserGameData); none without the transports' part.
const std::shared_ptr<InventoryContainer>& TransportsContainer(const void* record) {
  // The static empty pointer lets the function return a reference even when the record has no
  // transports part.
  static const std::shared_ptr<InventoryContainer> kNone;
  const auto* data = static_cast<const UserGameData*>(record);
  return data->TransportData ? data->TransportData->Inventory : kNone;
}

}  // namespace

void ITransportsWrapperReadonly::EnsureIsMounted() const {
  if (!IsMounted()) throw core::LogicException("Invalid transport state: must be mounted.");
}

void ITransportsWrapperReadonly::EnsureIsDismounted() const {
  if (IsMounted()) throw core::LogicException("Invalid transport state: must be dismounted.");
}

SpTransportsWrapper::SpTransportsWrapper(IGameplayModel& model,
                                         std::shared_ptr<UserGameData> gameData)
    : SpSharedWrapper(model, std::move(gameData)) {
  // The Wrapper:: qualifier is needed because this class has its own Add, for transports, which
  // hides the base one. The container is given as a source function instead of a pointer, so it is
  // found again if the part in the record is replaced.
  _inventory = Wrapper::Add(std::make_shared<SpInventoryWrapper>(
      model, InventoryContainerSource(GameData(), TransportsContainer)));
}

const std::vector<std::shared_ptr<Transport>>& SpTransportsWrapper::All() const {
  // One static empty list gives the returned reference something lasting to point at when any
  // level of the data is absent.
  static const std::vector<std::shared_ptr<Transport>> kNone;
  const auto& data = GameData();
  if (!data || !data->TransportData || !data->TransportData->Transports) return kNone;
  return *data->TransportData->Transports;
}

bool SpTransportsWrapper::IsMounted() const {
  const auto& data = GameData();
  return data && data->TransportData && data->TransportData->MountedTransportId.has_value();
}

std::shared_ptr<Transport> SpTransportsWrapper::MountedTransport() const {
  // The id is passed as an optional, so this calls the inherited One overload that the header
  // brings in with its using declaration. If the id is not in the list, IsMounted is true although
  // no transport is found here.
  return IsMounted() ? One(GameData()->TransportData->MountedTransportId) : nullptr;
}

void SpTransportsWrapper::Dismount() const {
  const auto& data = GameData();
  // Unlike Mount, this does not go through Data: without a transports part there is nothing to
  // clear, and the call quietly does nothing.
  if (data && data->TransportData) data->TransportData->MountedTransportId.reset();
}

std::shared_ptr<Transport> SpTransportsWrapper::One(const SceneObject* sceneObject) const {
  // IsStable has to hold before the next line, which follows BuildingInfo and StableInfo without
  // checking them.
  if (!sceneObject || !sceneObject->IsStable()) return nullptr;
  return One(sceneObject->BuildingInfo->StableInfo->TransportId);
}

bool SpTransportsWrapper::CanReach(const Transport& transport) const {
  const auto& data = GameData();
  const UserMapData* map = data ? data->MapData.get() : nullptr;
  if (!map) return false;
  // A transport with a scene place is judged by that place alone. If the hero's outside state is
  // at scene 5 of the same owner, a transport standing at scene 5 is reachable and one at scene 6
  // is not, whatever the moving state says.
  if (transport.AtSceneState) {
    const auto& in = map->InSceneState;
    const auto& out = map->OutSceneState;
    return (in && transport.IsLocatedAt(in->SceneOwner, in->SceneId)) ||
           (out && transport.IsLocatedAt(out->SceneOwner, out->SceneId));
  }
  // Without a scene place, the transport must be moving and also be the one named by the hero's
  // own trip; another moving transport is out of reach.
  return transport.IsMoving() && map->MovingState && map->MovingState->TransportId == transport.Id;
}

std::vector<std::shared_ptr<Transport>> SpTransportsWrapper::Active() const {
  std::vector<std::shared_ptr<Transport>> active;
  for (const auto& transport : All()) {
    if (transport && transport->IsActive()) active.push_back(transport);
  }
  return active;
}

double SpTransportsWrapper::TotalEnergy() const {
  double total = 0;
  for (const auto& transport : Active()) {
    // An active transport without an energy part adds nothing here, yet its type's cap still
    // counts in TotalMaxEnergy. Two active transports with caps 100 and 50, where only the first
    // has energy, 30, give 30 of 150.
    if (transport->EnergyInfo) total += transport->EnergyInfo->Energy;
  }
  return total;
}

double SpTransportsWrapper::TotalMaxEnergy() const {
  double total = 0;
  for (const auto& transport : Active()) total += MaxEnergyOf(*transport);
  return total;
}

double SpTransportsWrapper::MaxEnergyOf(const Transport& transport) const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  // Unloaded static data is treated like a missing type row, so the cap is 0 and nothing is
  // thrown.
  const auto type = data ? transport.Type(*data) : nullptr;
  return type && type->EnergyInfo ? type->EnergyInfo->MaxEnergy : 0;
}

std::vector<std::shared_ptr<Transport>> SpTransportsWrapper::At(EntityId owner,
                                                                int32_t sceneId) const {
  std::vector<std::shared_ptr<Transport>> at;
  for (const auto& transport : All()) {
    if (transport && transport->IsLocatedAt(owner, sceneId)) at.push_back(transport);
  }
  return at;
}

std::shared_ptr<Transport> SpTransportsWrapper::One(int32_t id) const {
  for (const auto& transport : All()) {
    // The first match wins. The null check is needed because the list may hold empty entries,
    // which the other loops over All skip as well.
    if (transport && transport->Id == id) return transport;
  }
  return nullptr;
}

UserTransportData& SpTransportsWrapper::Data() const {
  const auto& data = GameData();
  if (!data || !data->TransportData) {
    throw base::InvalidOperationException("The player's data has no transports part.");
  }
  return *data->TransportData;
}

UndoStatePtr<ISharedModel> SpTransportsWrapper::Mount(int32_t id) const {
  // The id is not checked against the list, so a caller that needs an existing transport has to
  // call Required first.
  UserTransportData& data = Data();
  // The undo reaches the part through the root record, which a merge never replaces.
  auto undo = UndoState::Shared<std::optional<int32_t>>(
      data.MountedTransportId,
      [root = GameData()](ISharedModel&, const std::optional<int32_t>& old) {
        if (root->TransportData) root->TransportData->MountedTransportId = old;
      });
  // Written only after the undo has been given the previous value, which is an empty optional if
  // nothing was mounted.
  data.MountedTransportId = id;
  return undo;
}

std::vector<std::shared_ptr<Transport>> SpTransportsWrapper::Of(TransportTypeId typeId) const {
  std::vector<std::shared_ptr<Transport>> of;
  for (const auto& transport : All()) {
    if (transport && transport->TypeId == typeId) of.push_back(transport);
  }
  return of;
}

Transport& SpTransportsWrapper::Required(int32_t id) const {
  const auto transport = One(id);
  if (!transport) throw core::LogicException("Transport with id '{0}' was not found.", id);
  // The reference outlives the local pointer because the list still owns the transport; it is good
  // only until the transport is removed.
  return *transport;
}

void SpTransportsWrapper::Add(const std::shared_ptr<Transport>& transport) const {
  if (!transport) throw base::ArgumentNullException("transport");
  UserTransportData& data = Data();
  const int32_t id = data.NextTransportId;
  // Checked before any write, so a clash leaves the transport, the counter and the list unchanged.
  if (Exists(id)) {
    throw base::InvalidOperationException(
        base::Format("The transports already hold a transport with id '{0}'.", id));
  }
  transport->Id = id;
  // With NextTransportId at 7, the new transport gets id 7 and the counter becomes 8. Remove does
  // not lower the counter, so Add does not hand out a removed transport's id again.
  data.NextTransportId = id + 1;
  if (!data.Transports) data.Transports.emplace();
  data.Transports->push_back(transport);
}

void SpTransportsWrapper::Remove(const Transport& transport) const {
  UserTransportData& data = Data();
  // The storage goes first because StorageId is read from the transport, and the list may hold its
  // last owner: after the erase the reference could dangle. Without a container this step is
  // skipped and the transport is still removed.
  if (_inventory && _inventory->Inventory()) (void)_inventory->RemoveStorage(transport.StorageId);
  if (!data.Transports) return;
  auto& list = *data.Transports;
  std::erase_if(list, [&transport](const std::shared_ptr<Transport>& held) {
    // Compares addresses, not ids, so a copy with the same id does not match any entry.
    return held.get() == &transport;
  });
}

UndoStatePtr<ISharedModel> SpTransportsWrapper::MoveOut(const ISceneWrapperReadonly& currentScene,
                                                        EntityId owner, int32_t sceneId) const {
  UndoStatePtr<ISharedModel> undo = UndoState::EmptyShared();
  // At returns its own vector, so changing a transport's place inside the loop does not disturb
  // the iteration. If nothing stands there, the empty undo is returned.
  for (const auto& transport : At(owner, currentScene.Id())) {
    // Each transport gets its own place object; sharing one would tie their positions together.
    auto at = std::make_shared<TransportAtSceneState>();
    at->SceneOwner = owner;
    at->SceneId = sceneId;
    UndoState::SaveTo(transport->Set(std::move(at)), undo);
  }
  return undo;
}

std::shared_ptr<SceneObject> SpTransportsWrapper::Stable(const ISceneWrapperReadonly& scene,
                                                         const Transport& transport) const {
  const Scene::Objects* objects = scene.Objects();
  if (!objects) return nullptr;
  for (const auto& [id, sceneObject] : *objects) {
    if (sceneObject && sceneObject->IsStable() &&
        sceneObject->BuildingInfo->StableInfo->TransportId == transport.Id) {
      return sceneObject;
    }
  }
  return nullptr;
}

bool SpTransportsWrapper::IsBeingUpgraded(const ISceneWrapperReadonly& scene,
                                          const Transport& transport) const {
  // A transport without a stable in this scene passes null on, which the other overload answers
  // with false.
  return IsBeingUpgraded(Stable(scene, transport).get());
}

bool SpTransportsWrapper::IsBeingUpgraded(const SceneObject* sceneObject) const {
  if (!sceneObject || !sceneObject->SaleableInfo || !sceneObject->SaleableInfo->UpgradeInfo) {
    return false;
  }
  const SpUserNormalizationWrapper* normalization = GameplayModel().User().Normalization();
  if (!normalization) {
    throw base::InvalidOperationException("The player's model has no normalization module.");
  }
  // The comparison is strict: an upgrade that finishes exactly at the model time no longer counts
  // as running. The clock is the normalization's, not the device's.
  return sceneObject->SaleableInfo->UpgradeInfo->Finish > normalization->Time();
}

std::shared_ptr<Transport> SpTransportsWrapper::Pick(const Vec2IntRef& from,
                                                     const Vec2IntRef& to) const {
  SpUserWrapper& user = GameplayModel().User();
  const SpMapWrapper* map = user.Map();
  const SpScenesWrapper* scenes = user.Scenes();
  if (!map || !scenes) {
    throw base::InvalidOperationException("Picking a transport needs the player's map and scenes.");
  }
  const UserMapStateOutScene& out = map->Require(&SpMapWrapperReadonly::OutSceneState);
  const SpSceneWrapper& scene = scenes->Required(out.SceneOwner, out.SceneId);
  // Candidates are tried in list order and the first that passes is returned, with no search for a
  // better one.
  for (const auto& transport : At(out.SceneOwner, out.SceneId)) {
    // A transport without its type row cannot be measured: it is never picked.
    const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
    if (!data || !transport->Type(*data)) continue;
    if (!map->CanReach(from, to, transport.get())) continue;
    if (IsBeingUpgraded(scene, *transport)) continue;
    // In the sector with an inactive A listed before an active B, both otherwise fit, B is
    // returned; in any other scene A would be.
    if (!scene.IsSector() || transport->IsActive()) return transport;
  }
  return nullptr;
}

bool SpTransportsWrapper::CanMountOn(const ISpSceneWrapperReadonly& scene) const {
  if (scene.IsSector()) return false;
  SpUserWrapper& user = GameplayModel().User();
  const SpScenesWrapper* scenes = user.Scenes();
  // The group is looked up among the player's own scenes, whoever owns the given scene.
  const std::shared_ptr<ScenesGroup> group =
      scenes ? scenes->Group(EntityId::User(scenes->UserId()), scene.GroupId()) : nullptr;
  // A scene without a group allows mounting, and so does a model without a scenes module. In a
  // group whose EntranceId is 12, scene 12 allows it and scene 13 does not.
  return !group || scene.Id() == group->EntranceId;
}

}  // namespace game
