/*
 * Builds new scene objects from a type's row: for the row parts handled here, the object gets its
 * own part with starting values, and where the row lacks one the object's part is left unset.
 * CreateObject reads the row it is called on, while CreatePlayer reads no row and takes the user's
 * id instead. Both move the given place into the object and begin in the state that CreateNothing
 * returns.
 */
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"

namespace game {
namespace {

// Makes a new record on each call, so objects of one type never share health. A row with MaxHealth
// 80 gives Health 80.
std::shared_ptr<BattleObjectParameters> FreshBattleParameters(const BattleTypeParameters& type,
                                                              base::DateTime now) {
  auto parameters = std::make_shared<BattleObjectParameters>();
  parameters->Health = type.MaxHealth;
  parameters->IsDead = false;
  parameters->LastPositionChangedAt = now;
  return parameters;
}

}  // namespace

std::shared_ptr<SceneObject> SceneObjectType::CreateObject(std::shared_ptr<SceneObjectPlace> place,
                                                           base::DateTime now) const {
  auto object = std::make_shared<SceneObject>();
  object->TypeId = Id;
  object->Place = std::move(place);
  object->GraphicInfo = std::make_shared<GraphicObjectInfo>();
  object->StateInfo = std::make_shared<StateObjectInfo>();
  object->StateInfo->CurrentState = SceneObjectState::CreateNothing();
  if (ResourceInfo) {
    object->ResourceInfo = std::make_shared<ResourceObjectInfo>();
    if (ResourceInfo->MiningInfo) {
      auto mining = std::make_shared<MiningObjectInfo>();
      // The row is shared by its objects and stays unchanged, so the countdown lives in the
      // object: TotalChopsCount 5 starts ChopsRemains at 5.
      mining->ChopsRemains = ResourceInfo->MiningInfo->TotalChopsCount;
      mining->ChopsCountByTool.emplace();
      object->ResourceInfo->MiningInfo = std::move(mining);
    }
  }
  if (TreasureInfo) object->TreasureInfo = std::make_shared<TreasureObjectInfo>();
  if (MobInfo) {
    auto mob = std::make_shared<MobObjectInfo>();
    if (MobInfo->BattleParameters) {
      mob->BattleParameters = FreshBattleParameters(*MobInfo->BattleParameters, now);
    } else {
      // A mob gets battle parameters even when its row has none; Health then keeps its default. A
      // building in the same case gets no record at all.
      mob->BattleParameters = std::make_shared<BattleObjectParameters>();
      mob->BattleParameters->LastPositionChangedAt = now;
    }
    // The place parameter was moved from above, so it must be read through the object. The clone
    // keeps the spawn place apart from the object's current one.
    if (object->Place) mob->SpawnPlace = object->Place->Clone();
    object->MobInfo = std::move(mob);
  }
  if (CorpseInfo) object->CorpseInfo = std::make_shared<CorpseObjectInfo>();
  if (BuildingInfo) {
    const BuildingTypeInfo& type = *BuildingInfo;
    auto building = std::make_shared<BuildingObjectInfo>();
    if (type.BattleParameters) {
      building->BattleParameters = FreshBattleParameters(*type.BattleParameters, now);
    }
    if (type.BenchInfo) building->BenchInfo = std::make_shared<BenchObjectInfo>();
    if (type.FacadePartInfo) building->FacadePartInfo = std::make_shared<FacadePartObjectInfo>();
    if (type.TrapInfo) {
      building->TrapInfo = std::make_shared<TrapObjectInfo>();
      // Like ChargesLeft below, this starts at the row's full count and belongs to this object
      // alone.
      building->TrapInfo->AttacksLeft = type.TrapInfo->AttacksCount;
    }
    if (type.SpawnerInfo) {
      building->SpawnerInfo = std::make_shared<SpawnerObjectInfo>();
      building->SpawnerInfo->ChargesLeft = type.SpawnerInfo->ChargesCount;
    }
    if (type.ChestInfo) building->ChestInfo = std::make_shared<ChestObjectInfo>();
    if (type.IterativeWorkstationInfo) {
      building->IterativeWorkstationInfo = std::make_shared<IterativeWorkstationObjectInfo>();
    }
    if (type.RecyclerInfo) building->RecyclerInfo = std::make_shared<RecyclerObjectInfo>();
    if (type.StableInfo) building->StableInfo = std::make_shared<StableObjectInfo>();
    object->BuildingInfo = std::move(building);
  }
  if (TraderInfo) {
    auto trader = std::make_shared<TraderObjectInfo>();
    trader->Packs.emplace();
    trader->Mocks.emplace();
    object->TraderInfo = std::move(trader);
  }
  if (PortalInfo) object->PortalInfo = std::make_shared<PortalObjectInfo>();
  return object;
}

// Unlike CreateObject, it makes no GraphicInfo and needs no time, as no battle parameters are set
// here.
std::shared_ptr<SceneObject> SceneObjectType::CreatePlayer(
    int64_t userId, std::shared_ptr<SceneObjectPlace> place) {
  auto object = std::make_shared<SceneObject>();
  object->TypeId = SceneObjectTypeId::Player;
  object->Place = std::move(place);
  object->PlayerInfo = std::make_shared<PlayerObjectInfo>();
  object->PlayerInfo->UserId = userId;
  object->StateInfo = std::make_shared<StateObjectInfo>();
  object->StateInfo->CurrentState = SceneObjectState::CreateNothing();
  return object;
}

}  // namespace game
