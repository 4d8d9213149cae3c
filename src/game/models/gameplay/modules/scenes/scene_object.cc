/*
 * Merges an incoming copy of a scene object into the held one, answers questions about its kind
 * and battle numbers, and hashes it. Update works by exchange: it hands each part to TakeOverPart,
 * and parts with child records bring one of the Adopt functions, which carry the exchange further
 * down. CalcHash covers the id and the same fields that Update exchanges. The kind tests go
 * through Type to the static row, while GetBattleParameters looks at the live parts only.
 */
#include "game/models/gameplay/modules/scenes/scene_object.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/part_take_over.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SceneObject);

namespace game {

bool SceneObject::IsCurrentPlayer(const SpUserWrapper& user) const {
  return IsCurrentPlayer(user.EntityId().Id);
}

// Without a scene section the result is null too, and no lookup is made.
std::shared_ptr<const SceneObjectType> SceneObject::Type(const StaticData& staticData) const {
  return staticData.UserScene ? staticData.UserScene->Object(TypeId) : nullptr;
}

// In this and the next three tests a null row ends the && early, so false can mean either another
// kind or a type without a row.
bool SceneObject::IsFurniture(const StaticData& staticData) const {
  const auto type = Type(staticData);
  return type && type->IsFurniture();
}

bool SceneObject::IsDecor(const StaticData& staticData) const {
  const auto type = Type(staticData);
  return type && type->IsDecor();
}

bool SceneObject::IsPvpChest(const StaticData& staticData) const {
  const auto type = Type(staticData);
  return type && type->IsPvpChest();
}

bool SceneObject::IsQuestGiver(const StaticData& staticData) const {
  const auto type = Type(staticData);
  return type && type->IsQuestGiver();
}

// The first matching branch decides: a mob part without numbers goes straight to the throw, even
// if a building part has some. The method is const but returns the live record for writing,
// because constness does not pass through the shared pointers.
BattleObjectParameters& SceneObject::GetBattleParameters(UserWrapper& user) const {
  if (IsCurrentPlayer(user.EntityId().Id)) {
    if (UserHeroWrapper* hero = user.Hero()) return hero->BattleParameters();
  } else if (MobInfo) {
    if (MobInfo->BattleParameters) return *MobInfo->BattleParameters;
  } else if (BuildingInfo) {
    if (BuildingInfo->BattleParameters) return *BuildingInfo->BattleParameters;
  }
  throw core::LogicException("SceneObject not contains battle parameters");
}

namespace {

// The held parts exchange values with the incoming ones in place down to their leaves where no one
// else holds them (part_take_over.h): a merge of an object that kept its kind keeps every record it
// has, and the incoming copy is left with the object's former values.
void AdoptObjectState(SceneObjectState& held, SceneObjectState& incoming) noexcept {
  using UpdatableExtensions::Child;
  UpdatableExtensions::AdoptRecord(
      held, incoming, Child(&SceneObjectState::NothingState),
      Child(&SceneObjectState::AttackHitState), Child(&SceneObjectState::AttackEndState),
      Child(&SceneObjectState::CollectState), Child(&SceneObjectState::DyingState),
      Child(&SceneObjectState::OpeningState), Child(&SceneObjectState::UsingState),
      Child(&SceneObjectState::MiningState), Child(&SceneObjectState::MinedState),
      Child(&SceneObjectState::MountState), Child(&SceneObjectState::DismountState));
}

// The next state wraps its SceneObjectState in a record of its own, so it needs one more level of
// exchange before AdoptObjectState can run on it.
void AdoptStateInfo(StateObjectInfo& held, StateObjectInfo& incoming) noexcept {
  using UpdatableExtensions::Child;
  UpdatableExtensions::AdoptRecord(
      held, incoming, Child(&StateObjectInfo::CurrentState, AdoptObjectState),
      Child(&StateObjectInfo::NextState,
            [](NextSceneObjectState& to, NextSceneObjectState& from) noexcept {
              UpdatableExtensions::AdoptRecord(
                  to, from, Child(&NextSceneObjectState::State, AdoptObjectState));
            }));
}

void AdoptMobInfo(MobObjectInfo& held, MobObjectInfo& incoming) noexcept {
  using UpdatableExtensions::Child;
  UpdatableExtensions::AdoptRecord(held, incoming, Child(&MobObjectInfo::BattleParameters),
                                   Child(&MobObjectInfo::SpawnPlace), Child(&MobObjectInfo::Loot));
}

// Lists the same nine sub-parts as BuildingObjectInfo::CalcHash and the JSON declaration; a new
// sub-part has to be added in all three places.
void AdoptBuildingInfo(BuildingObjectInfo& held, BuildingObjectInfo& incoming) noexcept {
  using UpdatableExtensions::Child;
  UpdatableExtensions::AdoptRecord(
      held, incoming, Child(&BuildingObjectInfo::BattleParameters),
      Child(&BuildingObjectInfo::FacadePartInfo), Child(&BuildingObjectInfo::BenchInfo),
      Child(&BuildingObjectInfo::TrapInfo), Child(&BuildingObjectInfo::ChestInfo),
      Child(&BuildingObjectInfo::IterativeWorkstationInfo),
      Child(&BuildingObjectInfo::RecyclerInfo), Child(&BuildingObjectInfo::StableInfo),
      Child(&BuildingObjectInfo::SpawnerInfo));
}

void AdoptResourceInfo(ResourceObjectInfo& held, ResourceObjectInfo& incoming) noexcept {
  UpdatableExtensions::AdoptRecord(held, incoming,
                                   UpdatableExtensions::Child(&ResourceObjectInfo::MiningInfo));
}

}  // namespace

// The caller pairs the two objects by id, as the ids are not compared here. Afterwards the new
// values must be read from this object, because `other` holds the former ones.
void SceneObject::Update(SpUserWrapper& /*user*/, SceneObject& other) {
  using UpdatableExtensions::TakeOverPart;
  // Raised on every merge, even one that brings equal values, and raised again when a second merge
  // undoes the first.
  RaiseSceneObjectsRevision();
  // A swap and not an assignment, so the old type survives in `other`: held 5 and incoming 7
  // become 7 and 5, and merging `other` again restores 5.
  std::swap(TypeId, other.TypeId);
  TakeOverPart(Place, other.Place);
  TakeOverPart(GraphicInfo, other.GraphicInfo);
  TakeOverPart(StorageInfo, other.StorageInfo);
  // The third argument is the exchange for a part with child records, letting values trade places
  // inside the children as well.
  TakeOverPart(StateInfo, other.StateInfo, AdoptStateInfo);
  TakeOverPart(ResourceInfo, other.ResourceInfo, AdoptResourceInfo);
  TakeOverPart(TreasureInfo, other.TreasureInfo);
  TakeOverPart(MobInfo, other.MobInfo, AdoptMobInfo);
  TakeOverPart(CorpseInfo, other.CorpseInfo);
  TakeOverPart(PlayerInfo, other.PlayerInfo);
  TakeOverPart(BuildingInfo, other.BuildingInfo, AdoptBuildingInfo);
  TakeOverPart(TraderInfo, other.TraderInfo);
}

// Given equal ids, a merge leaves this object with the hash the incoming one had, and `other` with
// the former hash. A field added to Update belongs here too, or that no longer holds.
int32_t SceneObject::CalcHash() const {
  return core::Hash::Of(Id)
      .With(TypeId)
      .With(Place)
      .With(GraphicInfo)
      .With(StorageInfo)
      .With(StateInfo)
      .With(ResourceInfo)
      .With(TreasureInfo)
      .With(MobInfo)
      .With(CorpseInfo)
      .With(PlayerInfo)
      .With(BuildingInfo)
      .With(TraderInfo);
}

}  // namespace game
