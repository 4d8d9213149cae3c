#pragma once

// One object of a scene: its id, type and place, and the optional info parts that say what it
// is (scene_object_info.h) with its two-step state (scene_object_state.h). A merge takes over
// the incoming parts, so the parts are held by reference and may be shared by events and undo
// states.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "json/record.h"

namespace game {

struct SceneObjectAvailability;
struct SceneObjectType;
struct StaticData;
class SpUserWrapper;
class UserWrapper;

struct SceneObject final {
  SceneObject() = default;

  int32_t Id = 0;  // within its scene
  SceneObjectTypeId TypeId{};
  std::shared_ptr<SceneObjectPlace> Place;
  std::shared_ptr<GraphicObjectInfo> GraphicInfo;
  std::shared_ptr<StorageObjectInfo> StorageInfo;
  std::shared_ptr<StateObjectInfo> StateInfo = std::make_shared<StateObjectInfo>();
  std::shared_ptr<SaleableObjectInfo> SaleableInfo;
  std::shared_ptr<ResourceObjectInfo> ResourceInfo;
  std::shared_ptr<TreasureObjectInfo> TreasureInfo;
  std::shared_ptr<MobObjectInfo> MobInfo;
  std::shared_ptr<CorpseObjectInfo> CorpseInfo;
  std::shared_ptr<PlayerObjectInfo> PlayerInfo;
  std::shared_ptr<BuildingObjectInfo> BuildingInfo;
  std::shared_ptr<TraderObjectInfo> TraderInfo;
  std::shared_ptr<PortalObjectInfo> PortalInfo;
  // The client's status of a resource; never serialized, kept by merges.
  std::shared_ptr<SceneObjectAvailability> Availability;

  // Kind tests on the parts.
  bool IsResource() const noexcept { return ResourceInfo != nullptr; }
  bool IsTreasure() const noexcept { return TreasureInfo != nullptr; }
  bool IsMob() const noexcept { return MobInfo != nullptr; }
  bool IsCorpse() const noexcept { return CorpseInfo != nullptr; }
  bool IsPlayer() const noexcept { return PlayerInfo != nullptr; }
  bool IsBuilding() const noexcept { return BuildingInfo != nullptr; }
  bool IsPortal() const noexcept { return PortalInfo != nullptr; }
  // A building with the sub-part of that name.
  bool IsBench() const noexcept { return BuildingInfo && BuildingInfo->BenchInfo; }
  bool IsChest() const noexcept { return BuildingInfo && BuildingInfo->ChestInfo; }
  bool IsFacadePart() const noexcept { return BuildingInfo && BuildingInfo->FacadePartInfo; }
  bool IsTrap() const noexcept { return BuildingInfo && BuildingInfo->TrapInfo; }
  bool IsIterativeWorkstation() const noexcept {
    return BuildingInfo && BuildingInfo->IterativeWorkstationInfo;
  }
  bool IsRecycler() const noexcept { return BuildingInfo && BuildingInfo->RecyclerInfo; }
  bool IsSpawner() const noexcept { return BuildingInfo && BuildingInfo->SpawnerInfo; }
  bool IsStable() const noexcept { return BuildingInfo && BuildingInfo->StableInfo; }

  // The object's static row, looked up by TypeId in the scene section; null (after the section's
  // warning) when the type has none.
  std::shared_ptr<const SceneObjectType> Type(const StaticData& staticData) const;
  // Kind tests on the static row; false without one.
  bool IsFurniture(const StaticData& staticData) const;
  bool IsDecor(const StaticData& staticData) const;
  bool IsPvpChest(const StaticData& staticData) const;
  bool IsQuestGiver(const StaticData& staticData) const;

  // The object is the hero of the user with this id.
  bool IsCurrentPlayer(int64_t userId) const noexcept {
    return PlayerInfo && PlayerInfo->UserId == userId;
  }
  bool IsCurrentPlayer(const SpUserWrapper& user) const;

  // The current player's object: the hero's; else the mob part's; else the building part's.
  // LogicException "SceneObject not contains battle parameters" otherwise (another player's
  // body, or a part without its numbers).
  BattleObjectParameters& GetBattleParameters(UserWrapper& user) const;

  // Takes over the incoming type, place and parts and leaves `other` with the held ones: an
  // exchange that cannot fail, so merging `other` back the same way undoes it. The id and the
  // saleable, portal and availability parts stay as held.
  void Update(SpUserWrapper& user, SceneObject& other);

  // Without the saleable and portal parts (and the availability).
  int32_t CalcHash() const;

  JSON_RECORD_DECL(SceneObject, JF(Id, "i"), JF(TypeId, "t"), JF(Place, "p"), JF(GraphicInfo, "g"),
                   JF(StorageInfo, "st"), JF(StateInfo, "si", json::default_when_absent),
                   JF(SaleableInfo, "sa"), JF(ResourceInfo, "r"), JF(TreasureInfo, "tr"),
                   JF(MobInfo, "m"), JF(CorpseInfo, "c"), JF(PlayerInfo, "x"),
                   JF(BuildingInfo, "b"), JF(TraderInfo, "d"), JF(PortalInfo, "o"));

 private:
  // The reader's instance: a state is made only for a text without one.
  explicit SceneObject(json::ForRead) : StateInfo(nullptr) {}
};

}  // namespace game
