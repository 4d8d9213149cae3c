/*
 * Replaces an upgraded object with a new one of its next type. OnPostProcess finds both type rows,
 * creates the new object while the old one is still in the scene, and carries over what the old
 * one's kind holds, with MoveItems and UpgradeStable as helpers. Only then does the old object
 * leave and the new one go onto the grid; experience and challenges come last. The order matters
 * because storages are looked up by object and orders refer to objects by id, so both objects are
 * needed during the transfer.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_upgrade.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

NEventUpgrade::NEventUpgrade(base::DateTime time, std::shared_ptr<SceneObject> sceneObject,
                             SpSceneWrapper& scene)
    : NEventBase(time), _object(std::move(sceneObject)), _scene(scene) {
  if (!_object) throw base::ArgumentNullException("sceneObject");
}

std::string NEventUpgrade::ToJson() const {
  return base::Format(R"({{"Event":"Upgrade","ObjectId":{0}}})", _object->Id);
}

void NEventUpgrade::MoveItems(const SceneObject& from, const SceneObject& to,
                              bool withSameSlots) const {
  InventoryWrapper* inventory = _scene.Inventory();
  const auto source = inventory ? inventory->Storage(&from) : nullptr;
  const auto target = inventory ? inventory->Storage(&to) : nullptr;
  // The scene's inventory or either storage may be missing. No item is moved then, and the caller
  // goes on with the rest of the upgrade.
  if (!source || !target) {
    ReportSkippedSceneEventStep("NEventUpgrade", from, _scene, "a storage of the upgrade is gone");
    return;
  }
  (void)source->MoveItemsTo(*target, withSameSlots);
}

// Works in two stages: the new transport and its storage are made first, and the old transport is
// emptied and removed only after that has succeeded. The caller must have checked that the new
// object is a stable, since its stable part is used here without a test.
void NEventUpgrade::UpgradeStable(IGameplayModel& model, const SceneObject& old, SceneObject& made,
                                  const SceneObjectType& newType) const {
  SpUserWrapper& user = model.User();
  SpTransportsWrapper* transports = user.Transports();
  SpInventoryWrapper* inventory = transports ? transports->Inventory() : nullptr;
  const StableTypeInfo* stableType =
      newType.BuildingInfo ? newType.BuildingInfo->StableInfo.get() : nullptr;
  const std::shared_ptr<const TransportType> transportType =
      Static && stableType ? stableType->Transport(*Static) : nullptr;
  StableObjectInfo& stable = *made.BuildingInfo->StableInfo;
  // The old object need not be a stable. The id is empty then, and a failure leaves the new stable
  // with the transport id it was created with.
  const std::optional<int32_t> oldTransportId =
      old.IsStable() ? std::optional<int32_t>(old.BuildingInfo->StableInfo->TransportId)
                     : std::nullopt;
  // Without a new transport the new stable keeps the old one's, which stays where it is.
  const auto keepOldTransport = [&](std::string_view why) {
    if (oldTransportId) stable.TransportId = *oldTransportId;
    ReportSkippedSceneEventStep("NEventUpgrade", old, _scene,
                                std::string("the stable's new transport: ") + std::string(why));
  };
  if (!transports || !inventory || !inventory->Inventory()) {
    keepOldTransport("the transports have no item container");
    return;
  }
  if (!transportType) {
    keepOldTransport("its transport type has no row");
    return;
  }

  const std::shared_ptr<Transport> transport = transportType->AsObject();
  InventoryWrapper::UndoPtr storageUndo;
  try {
    // The storage comes first because its undo can take it back if adding the transport throws.
    // The transport learns its storage id last.
    InventoryStorageWrapper& storage = inventory->NewStorage(transportType->StorageId, storageUndo);
    transports->Add(transport);
    transport->StorageId = storage.Id();
  } catch (const std::exception& e) {
    // Null when no storage was made. Otherwise the new storage is taken back, so that none is left
    // behind without a transport.
    if (storageUndo) storageUndo->Undo(model);
    keepOldTransport(e.what());
    return;
  }
  auto at = std::make_shared<TransportAtSceneState>();
  at->SceneOwner = user.EntityId();
  at->SceneId = _scene.Id();
  (void)transport->Set(std::move(at));
  // Set only once the transport and its storage exist, so the failure paths above never leave the
  // id of a transport that was not added.
  stable.TransportId = transport->Id;

  if (const std::shared_ptr<Transport> oldTransport = transports->One(oldTransportId)) {
    const auto from = inventory->Storage(oldTransport.get());
    const auto to = inventory->Storage(transport.get());
    bool emptied = true;
    if (from && to) {
      try {
        (void)from->MoveItemsTo(*to, /*withSameSlots=*/false);
      } catch (const std::exception& e) {
        ReportSkippedSceneEventStep("NEventUpgrade", old, _scene,
                                    std::string("the old transport's items: ") + e.what());
      }
      // Judged by what is left in the storage and not by whether the move threw: if 3 of 5 items
      // fit, 2 remain and the old transport stays.
      emptied = from->Items().All().empty();
    }
    // A transport whose items found no room stays, so that nothing is lost; the server's state
    // settles it.
    if (emptied) {
      transports->Remove(*oldTransport);
    } else {
      ReportSkippedSceneEventStep("NEventUpgrade", old, _scene,
                                  "the old transport keeps the items that did not fit");
    }
  }
  transports->OnChanged.Enqueue();
}

void NEventUpgrade::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto oldType = data && data->UserScene ? data->UserScene->Object(*_object) : nullptr;
  // Each missing link (static data, scene data, the old row, its next id, the next row) gives
  // null, so the one test below covers them all. An old row with next id 12 but no row 12 ends
  // there too.
  const auto newType = oldType && oldType->NextTypeId && data->UserScene
                           ? data->UserScene->Object(*oldType->NextTypeId)
                           : nullptr;
  if (!newType) {
    // Without a next level the upgrade can never end; the server's state puts it right.
    ReportSkippedSceneEventStep("NEventUpgrade", *_object, _scene,
                                oldType && !oldType->NextTypeId
                                    ? "Object cannot be upgraded. NextId is null!"
                                    : "the next level has no row");
    // Just the upgrade part is dropped: the object stays in the scene, and nothing is created,
    // moved or rewarded.
    if (_object->SaleableInfo) _object->SaleableInfo->UpgradeInfo.reset();
    AnnounceSceneObject(model, _object);
    return;
  }
  // The event's own pointer keeps the old object alive, so this reference stays valid after the
  // object has left the scene.
  SceneObject& old = *_object;
  std::shared_ptr<SceneObject> created;
  (void)_scene.CreateObject(*newType, old.Place, created);
  SceneObject& made = *created;
  // Either pointer can be null for an object without a building part, so they are dereferenced
  // only after a check of the object's kind.
  BuildingObjectInfo* oldBuilding = old.BuildingInfo.get();
  BuildingObjectInfo* newBuilding = made.BuildingInfo.get();

  if (old.IsChest() && made.IsChest()) {
    MoveItems(old, made, /*withSameSlots=*/true);
    newBuilding->ChestInfo->Name = oldBuilding->ChestInfo->Name;
  }
  if (old.IsBench() && made.IsBench()) {
    MoveItems(old, made, /*withSameSlots=*/false);
    newBuilding->BenchInfo->OrderId = oldBuilding->BenchInfo->OrderId;
    newBuilding->BenchInfo->RecipeId = oldBuilding->BenchInfo->RecipeId;
    if (CraftingWrapper* crafting = model.User().Crafting()) {
      for (const auto& order : crafting->Orders()) {
        // An order names its bench by id, so it has to be moved to the new bench before the old
        // one goes. The loop ends at the first match, which assumes one order per bench.
        if (order && order->BenchId == old.Id) {
          order->OnBench(made.Id);
          // The new bench's storage is the order's only source and target.
          if (InventoryWrapper* inventory = _scene.Inventory()) {
            const CraftingOrder::StorageList storages{inventory->Storage(&made)};
            order->Source(*inventory, storages).Target(*inventory, storages);
          }
          break;
        }
      }
    }
  }
  // The new side is judged by its type row, so the recycler part of the created object is tested
  // separately before it is written to.
  if (old.IsRecycler() && newType->IsRecycler() && newBuilding && newBuilding->RecyclerInfo) {
    const RecyclerObjectInfo& from = *oldBuilding->RecyclerInfo;
    RecyclerObjectInfo& to = *newBuilding->RecyclerInfo;
    // Builds the list on a copy, with absent offers taken as empty. Offers 3 and 5 with an
    // additional 8 become 3, 5, 8; duplicates are not filtered out.
    std::vector<int32_t> offers = from.Offers.value_or(std::vector<int32_t>());
    const UpgradeObjectInfo* upgrade =
        old.SaleableInfo ? old.SaleableInfo->UpgradeInfo.get() : nullptr;
    if (upgrade && upgrade->AdditionalRecyclerOffers) {
      offers.insert(offers.end(), upgrade->AdditionalRecyclerOffers->begin(),
                    upgrade->AdditionalRecyclerOffers->end());
    }
    to.Offers = std::move(offers);
    // Progress is taken over as it stands, so the upgrade does not restart a run that is under
    // way.
    to.Progress = from.Progress;
    to.SoftCurrency = from.SoftCurrency;
    MoveItems(old, made, /*withSameSlots=*/false);
  }
  if (made.IsStable()) UpgradeStable(model, old, made, *newType);
  // The kind is matched by prototype and not by one exact type id, because the levels of an object
  // have type ids of their own.
  if (Static && HasSamePrototype(SceneObjectTypeId::ThiefsTable, old.TypeId, *Static)) {
    MoveItems(old, made, /*withSameSlots=*/false);
    SpRaidsWrapper* raids = model.User().Raids();
    SpSceneWrapper* sector = model.User().Scenes() ? model.User().Scenes()->Sector() : nullptr;
    if (raids && sector) {
      for (const auto& order : raids->Orders().All()) {
        if (order && order->TableId == old.Id) {
          // The order keeps its own start time, so the time already spent still counts on the new
          // table. The static data cannot be null here, since the new type was found through it.
          order->On(*sector, made, order->StartedAt, *data);
          break;
        }
      }
    }
  }

  (void)_scene.RemoveObject(_object);
  // The new object goes onto the grid after the old one has left the scene, because both have the
  // same place.
  _scene.Grid().Place(made);

  SpUserWrapper& user = model.User();
  if (newType->SaleableInfo && newType->SaleableInfo->Experience > 0) {
    if (SpUserHeroWrapper* hero = user.Hero()) {
      double gained = 0;
      (void)hero->Gain(newType->SaleableInfo->Experience, gained);
    }
  }
  if (SpChallengesWrapper* challenges = user.Challenges()) {
    // The id is copied into the callback, which therefore holds no reference to the new object.
    const SceneObjectTypeId built = made.TypeId;
    (void)challenges->Track([built](Tracking& tracking) { return tracking.Built(built); });
  }
}

}  // namespace game
