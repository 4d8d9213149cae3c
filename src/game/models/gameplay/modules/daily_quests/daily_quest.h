#pragma once

// One active daily quest and its progress records, one record per kind. A progress step changes
// one count and answers the state that writes the old count back; the state holds its record
// weakly, so a record a full update has dropped is left alone. Counts add with saturation at the
// 32-bit bounds and pass the requirement freely; a NaN amount of seconds adds nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_ids.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game::ChallengeProgress {
class FieldSteps;
}  // namespace game::ChallengeProgress

namespace game {

class SpUserWrapper;
struct BeOnlineQuestTypeInfo;
struct BuildFurnitureQuestTypeInfo;
struct CollectResourcesQuestTypeInfo;
struct CraftQuestTypeInfo;
struct DailyQuestType;
struct KillQuestTypeInfo;
struct LootQuestTypeInfo;
struct StaticDailyQuestData;

struct CollectedResourceInfo final : std::enable_shared_from_this<CollectedResourceInfo> {
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(CollectedResourceInfo, JF(TypeId, "i"), JF(Count, "c"));
};

struct BuiltFurnitureInfo final : std::enable_shared_from_this<BuiltFurnitureInfo> {
  SceneObjectTypeId TypeId{};
  int32_t Count = 0;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(BuiltFurnitureInfo, JF(TypeId, "i"), JF(Count, "c"));
};

struct KilledInfo final : std::enable_shared_from_this<KilledInfo> {
  SceneObjectTypeId TypeId{};
  int32_t Count = 0;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(KilledInfo, JF(TypeId, "i"), JF(Count, "c"));
};

struct CraftedItemInfo final : std::enable_shared_from_this<CraftedItemInfo> {
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(CraftedItemInfo, JF(TypeId, "i"), JF(Count, "c"));
};

// The list kinds: IsCompleted holds when every entry has counted the requirement of its type (an
// empty list is completed; a type the requirement lacks throws its lookup's LogicException). A
// step adds to the first entry of the type; none answers the empty undo state. Given `steps`, a
// step is recorded there and answers the empty state.
struct CollectResourcesQuestInfo final {
  std::vector<std::shared_ptr<CollectedResourceInfo>> CollectedResources;

  bool IsCompleted(const CollectResourcesQuestTypeInfo& requirement) const;
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackCollectedResources(
      InventoryItemTypeId typeId, int32_t count, ChallengeProgress::FieldSteps* steps = nullptr);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(CollectResourcesQuestInfo, JF(CollectedResources, "i"));
};

struct BeOnlineQuestInfo final : std::enable_shared_from_this<BeOnlineQuestInfo> {
  double Seconds = 0;

  bool IsCompleted(const BeOnlineQuestTypeInfo& requirement) const;
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackOnline(
      double seconds, ChallengeProgress::FieldSteps* steps = nullptr);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(BeOnlineQuestInfo, JF(Seconds, "s"));
};

struct BuildFurnitureQuestInfo final {
  std::vector<std::shared_ptr<BuiltFurnitureInfo>> Buildings;

  bool IsCompleted(const BuildFurnitureQuestTypeInfo& requirement) const;
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackBuiltFurniture(
      SceneObjectTypeId typeId, int32_t count, ChallengeProgress::FieldSteps* steps = nullptr);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(BuildFurnitureQuestInfo, JF(Buildings, "b"));
};

struct KillQuestInfo final {
  std::vector<std::shared_ptr<KilledInfo>> KilledCreatures;

  bool IsCompleted(const KillQuestTypeInfo& requirement) const;
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackKill(
      SceneObjectTypeId typeId, int32_t count, ChallengeProgress::FieldSteps* steps = nullptr);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(KillQuestInfo, JF(KilledCreatures, "k"));
};

struct CraftQuestInfo final {
  std::vector<std::shared_ptr<CraftedItemInfo>> CraftedItems;

  bool IsCompleted(const CraftQuestTypeInfo& requirement) const;
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackCraft(
      InventoryItemTypeId typeId, int32_t count, ChallengeProgress::FieldSteps* steps = nullptr);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(CraftQuestInfo, JF(CraftedItems, "i"));
};

struct LootQuestInfo final : std::enable_shared_from_this<LootQuestInfo> {
  int32_t Times = 0;

  bool IsCompleted(const LootQuestTypeInfo& requirement) const;
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackLoot(
      int32_t times, ChallengeProgress::FieldSteps* steps = nullptr);
  int32_t CalcHash() const { return Times; }

  JSON_RECORD_DECL(LootQuestInfo, JF(Times, "t"));
};

// One active quest: exactly one progress record is set, and it tells the quest's kind.
struct DailyQuest final {
  int32_t Id = 0;  // given by the server; the key within the active quests
  int32_t TypeId = 0;
  bool IsRewardTaken = false;
  std::shared_ptr<CollectResourcesQuestInfo> CollectResourcesInfo;
  std::shared_ptr<BeOnlineQuestInfo> BeOnlineInfo;
  std::shared_ptr<BuildFurnitureQuestInfo> BuildFurnitureInfo;
  std::shared_ptr<KillQuestInfo> KillInfo;
  std::shared_ptr<CraftQuestInfo> CraftInfo;
  std::shared_ptr<LootQuestInfo> LootInfo;

  bool IsCollectResources() const noexcept { return CollectResourcesInfo != nullptr; }
  bool IsBeOnline() const noexcept { return BeOnlineInfo != nullptr; }
  bool IsBuildFurniture() const noexcept { return BuildFurnitureInfo != nullptr; }
  bool IsKill() const noexcept { return KillInfo != nullptr; }
  bool IsCraft() const noexcept { return CraftInfo != nullptr; }
  bool IsLoot() const noexcept { return LootInfo != nullptr; }

  // The quest's type (GetQuestType's LogicException when the index lacks it).
  std::shared_ptr<const DailyQuestType> Type(const StaticDailyQuestData& data) const;
  // Against the requirement of its type at the rank, decided by the first progress record set
  // (collect, online, build, kill, craft, loot); a quest without one is never completed, nor is a
  // quest whose type has no row at the rank. The lookups' LogicExceptions propagate.
  bool IsCompleted(const StaticDailyQuestData& data, DailyQuestRankTypeId rank) const;
  // As IsCompleted; none where a lookup fails (an unknown type, a missing requirement entry).
  std::optional<bool> TryIsCompleted(const StaticDailyQuestData& data,
                                     DailyQuestRankTypeId rank) const;

  // Copies every field; the progress records are taken by reference.
  void Update(SpUserWrapper& user, DailyQuest& other);
  // Id, TypeId, IsRewardTaken, then the six progress records in declaration order.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(DailyQuest, JF(Id, "i"), JF(TypeId, "t"), JF(IsRewardTaken, "r"),
                   JF(CollectResourcesInfo, "c"), JF(BeOnlineInfo, "o"),
                   JF(BuildFurnitureInfo, "b"), JF(KillInfo, "k"), JF(CraftInfo, "f"),
                   JF(LootInfo, "l"));
};

}  // namespace game
