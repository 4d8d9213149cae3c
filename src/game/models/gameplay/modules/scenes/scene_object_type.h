#pragma once

// The static row of one kind of scene object: a bag of optional type-info parts (which parts are
// present says what the object is, each part carries the numbers of that aspect) and the links
// to the next and previous level of the same object. Rows come with the static data's scene
// section and never change once it is published; they are held as std::shared_ptr<const ...>.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/mob_type_info.h"
#include "game/models/gameplay/modules/scenes/quest_giver_type.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_levels.h"
#include "game/models/gameplay/modules/scenes/trader_type_info.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
struct SceneObject;
struct SceneObjectPlace;

struct SceneObjectType final {
  SceneObjectTypeId Id{};
  std::optional<SceneObjectTypeId> NextTypeId;       // the next level of this object
  std::optional<SceneObjectTypeId> PreviousTypeId;   // the previous level
  std::optional<int32_t> InventoryRepresentationId;  // the item type standing for the object
  std::shared_ptr<DescriptionTypeInfo> DescriptionInfo;
  std::shared_ptr<StorageTypeInfo> StorageInfo;
  std::shared_ptr<SaleableTypeInfo> SaleableInfo;
  std::shared_ptr<PlaceRequirementsTypeInfo> PlaceRequirementsInfo;
  std::shared_ptr<PhysicsTypeInfo> PhysicsInfo;
  std::shared_ptr<FurnitureTypeInfo> FurnitureInfo;
  std::shared_ptr<ResourceTypeInfo> ResourceInfo;
  std::shared_ptr<TreasureTypeInfo> TreasureInfo;
  std::shared_ptr<MobTypeInfo> MobInfo;
  std::shared_ptr<CorpseTypeInfo> CorpseInfo;
  std::shared_ptr<PlayerTypeInfo> PlayerInfo;
  std::shared_ptr<BuildingTypeInfo> BuildingInfo;
  std::shared_ptr<DecorTypeInfo> DecorInfo;
  std::shared_ptr<TraderTypeInfo> TraderInfo;
  std::shared_ptr<PortalTypeInfo> PortalInfo;
  std::shared_ptr<QuestGiverType> QuestGiver;
  std::shared_ptr<ThiefsTableTypeInfo> ThiefsTableInfo;
  bool CanBeRemoved = false;  // the player may remove the object

  bool IsResource() const noexcept { return ResourceInfo != nullptr; }
  bool IsTreasure() const noexcept { return TreasureInfo != nullptr; }
  bool IsMob() const noexcept { return MobInfo != nullptr; }
  bool IsCorpse() const noexcept { return CorpseInfo != nullptr; }
  bool IsPlayer() const noexcept { return PlayerInfo != nullptr; }
  bool IsBuilding() const noexcept { return BuildingInfo != nullptr; }
  bool IsDecor() const noexcept { return DecorInfo != nullptr; }
  bool IsTrader() const noexcept { return TraderInfo != nullptr; }
  bool IsPortal() const noexcept { return PortalInfo != nullptr; }
  bool IsQuestGiver() const noexcept { return QuestGiver != nullptr; }
  bool IsFurniture() const noexcept { return FurnitureInfo != nullptr; }
  bool IsThiefsTable() const noexcept { return ThiefsTableInfo != nullptr; }
  bool IsMiningResource() const noexcept { return ResourceInfo && ResourceInfo->IsMine(); }
  bool IsBench() const noexcept { return BuildingInfo && BuildingInfo->IsBench(); }
  bool IsChest() const noexcept { return BuildingInfo && BuildingInfo->IsChest(); }
  bool IsFacadePart() const noexcept { return BuildingInfo && BuildingInfo->IsFacadePart(); }
  bool IsTrap() const noexcept { return BuildingInfo && BuildingInfo->IsTrap(); }
  bool IsIterativeWorkstation() const noexcept {
    return BuildingInfo && BuildingInfo->IsIterativeWorkstation();
  }
  bool IsRecycler() const noexcept { return BuildingInfo && BuildingInfo->IsRecycler(); }
  bool IsSpawner() const noexcept { return BuildingInfo && BuildingInfo->IsSpawner(); }
  bool IsPvpChest() const noexcept { return BuildingInfo && BuildingInfo->IsPvpChest(); }
  bool IsStable() const noexcept { return BuildingInfo && BuildingInfo->IsStable(); }

  // The row of NextTypeId in the current static data; null when the id is not set (and, after
  // the section's warning, when it names no row).
  std::shared_ptr<const SceneObjectType> NextType(const IStaticDataService& service) const;
  // The rows below this one, nearest first, and above it, nearest first; each step looks its
  // row up anew. A walk ends at a link that is not set, after the section's warning at a link
  // to a missing row, and, with an error logged once per type, where a chain comes back to a row
  // it has passed.
  SceneObjectTypeLevels PreviousLevels(const IStaticDataService& service) const;
  SceneObjectTypeLevels NextLevels(const IStaticDataService& service) const;
  // Whether a row with that id is among PreviousLevels or NextLevels.
  bool HasPreviousLevel(const IStaticDataService& service, SceneObjectTypeId typeId) const;
  bool HasNextLevel(const IStaticDataService& service, SceneObjectTypeId typeId) const;

  // The mob part's numbers, else the building part's (null for a building part without them);
  // LogicException "SceneObject not contains battle parameters" with neither part.
  const BattleTypeParameters* GetBattleParameters() const;

  // A fresh object of this type at the place itself (not a copy), idle, with the parts its row
  // asks for filled from the row's numbers (live battle numbers at full health, changed at now);
  // its id is the scene's to give, and the scene adds its storage.
  std::shared_ptr<SceneObject> CreateObject(std::shared_ptr<SceneObjectPlace> place,
                                            base::DateTime now) const;
  // The body of the user's hero at the place, idle; no row is read.
  static std::shared_ptr<SceneObject> CreatePlayer(int64_t userId,
                                                   std::shared_ptr<SceneObjectPlace> place);

  // LogicException (Generic_ObjectInvalidState) unless Id is typeId.
  void EnsureIs(SceneObjectTypeId typeId) const;
  // LogicException (Generic_ObjectTypeMismatch) unless the predicate holds for this row; a
  // predicate may be a member such as &SceneObjectType::IsBench.
  template <class TPredicate>
  void Ensure(TPredicate&& predicate) const {
    if (!std::invoke(predicate, *this)) ThrowTypeMismatch();
  }

  JSON_RECORD_DECL(SceneObjectType, JF(Id, "i"), JF(NextTypeId, "nl"), JF(PreviousTypeId, "pl"),
                   JF(InventoryRepresentationId, "n"), JF(DescriptionInfo, "de"),
                   JF(StorageInfo, "st"), JF(SaleableInfo, "sa"), JF(PlaceRequirementsInfo, "pr"),
                   JF(PhysicsInfo, "py"), JF(FurnitureInfo, "f"), JF(ResourceInfo, "r"),
                   JF(TreasureInfo, "t"), JF(MobInfo, "m"), JF(CorpseInfo, "c"),
                   JF(PlayerInfo, "x"), JF(BuildingInfo, "b"), JF(DecorInfo, "d"),
                   JF(TraderInfo, "e"), JF(PortalInfo, "p"), JF(QuestGiver, "q"),
                   JF(ThiefsTableInfo, "h"), JF(CanBeRemoved, "a"));

 private:
  [[noreturn]] void ThrowTypeMismatch() const;
};

}  // namespace game
