/*
 * Describes the records that an adviser trigger is read into from JSON. A trigger holds a flat
 * list of nodes, and a node holds an inversion flag and an optional record for each kind of
 * condition, which gives that condition its parameters. The conditions keep the trigger alive and
 * point straight into its tree, so the tree must not change once conditions are built on it.
 */
#pragma once

// An adviser hint's trigger from the static data: its id, text, display time, priority and its
// condition tree in array form (node 0 the root; the operands of the And or Or node at i are the
// nodes at 2i + 1 and 2i + 2). Each node sets one condition record; Not inverts its result.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"
#include "json/record.h"

namespace game {

// Energy is read from the map, the other kinds from the hero. ParameterValue throws on a number
// outside this list, so a new kind needs a case there too.
enum class HeroParameterKindId : int32_t {
  Health = 0,
  Thirst = 1,
  Hunger = 2,
  Curse = 3,
  Energy = 4
};

// Flags: 3 is less-or-equal.
enum class ComparisonKindId : int32_t { Less = 1, Equal = 2, Greater = 4 };

// Has no fields because its presence says it all; the operands follow from the node's index. For
// node 3 they are nodes 7 and 8.
struct BinaryWizardTrigger final {
  JSON_RECORD_DECL(BinaryWizardTrigger);
};

// Each limit is compared with less-than: PerPlayer 3 passes after 0, 1 or 2 exposures and fails
// after 3. PerScene matters only while the hero is inside a scene.
struct ExposureTriggerInfo final {
  int32_t PerSession = 0;
  int32_t PerPlayer = 0;
  int32_t PerScene = 0;
  int32_t Completions = 0;

  JSON_RECORD_DECL(ExposureTriggerInfo, JF(PerSession, "s"), JF(PerPlayer, "p"), JF(PerScene, "e"),
                   JF(Completions, "c"));
};

struct LevelTriggerInfo final {
  int32_t Min = 0;
  int32_t Max = 0;  // excluded

  JSON_RECORD_DECL(LevelTriggerInfo, JF(Min, "n"), JF(Max, "x"));
};

struct ParameterTriggerInfo final {
  ComparisonKindId Comparison{};
  HeroParameterKindId Parameter{};
  // Compared as a double, where Equal allows a difference below 0.001.
  double Value = 0;

  JSON_RECORD_DECL(ParameterTriggerInfo, JF(Comparison, "c"), JF(Parameter, "p"), JF(Value, "v"));
};

// Count is a minimum over the pockets, backpack and equipment together.
struct ItemTriggerInfo final {
  InventoryItemTypeId Item{};
  int32_t Count = 0;

  JSON_RECORD_DECL(ItemTriggerInfo, JF(Item, "i"), JF(Count, "c"));
};

struct SceneTriggerInfo final {
  std::vector<int32_t> Scenes;  // scene type ids
  // Without a value, being in a listed scene is enough; with one, the stay must have lasted at
  // least that long.
  std::optional<base::TimeSpan> AfterStayingFor;

  JSON_RECORD_DECL(SceneTriggerInfo, JF(Scenes, "e"), JF(AfterStayingFor, "f"));
};

struct NearbyTriggerInfo final {
  // An absent list matches no object, so the condition is then false before Not is applied.
  std::optional<std::vector<int32_t>> Objects;  // scene object type ids
  double Distance = 0;                          // scene cells

  JSON_RECORD_DECL(NearbyTriggerInfo, JF(Objects, "o"), JF(Distance, "d"));
};

struct RecipeTriggerInfo final {
  int32_t RecipeId = 0;

  JSON_RECORD_DECL(RecipeTriggerInfo, JF(RecipeId, "r"));
};

// Count is a minimum for the objects placed in the sector, whereas SceneObjectsCountTriggerInfo
// wants an exact number in the current scene.
struct BuildingTriggerInfo final {
  SceneObjectTypeId BuildingId{};
  int32_t Count = 0;

  JSON_RECORD_DECL(BuildingTriggerInfo, JF(BuildingId, "s"), JF(Count, "c"));
};

struct GlobalCooldownTriggerInfo final {
  base::TimeSpan Time;

  JSON_RECORD_DECL(GlobalCooldownTriggerInfo, JF(Time, "d"));
};

// The treasure must hold exactly Count units: a Count of 2 fails with 3 present.
struct TreasureLootTriggerItemCheck final {
  InventoryItemTypeId ItemTypeId{};
  int32_t Count = 0;

  JSON_RECORD_DECL(TreasureLootTriggerItemCheck, JF(ItemTypeId, "i"), JF(Count, "c"));
};

struct TreasureLootTriggerEmptyCheck final {
  JSON_RECORD_DECL(TreasureLootTriggerEmptyCheck);
};

// EmptyCheck takes precedence when both checks are present; with neither, the condition is false
// before Not.
struct TreasureLootTriggerInfo final {
  SceneObjectTypeId TypeId{};
  std::optional<TreasureLootTriggerItemCheck> ItemCheck;
  std::optional<TreasureLootTriggerEmptyCheck> EmptyCheck;

  JSON_RECORD_DECL(TreasureLootTriggerInfo, JF(TypeId, "t"), JF(ItemCheck, "i"),
                   JF(EmptyCheck, "e"));
};

struct EquippedTriggerEmptyCheck final {
  int32_t SlotTypeId = 0;

  JSON_RECORD_DECL(EquippedTriggerEmptyCheck, JF(SlotTypeId, "i"));
};

struct EquippedTriggerItemCheck final {
  InventoryItemTypeId ItemTypeId{};

  JSON_RECORD_DECL(EquippedTriggerItemCheck, JF(ItemTypeId, "i"));
};

// EmptyCheck is looked at first here as well, and ItemCheck is then ignored.
struct EquippedTriggerInfo final {
  std::optional<EquippedTriggerEmptyCheck> EmptyCheck;
  std::optional<EquippedTriggerItemCheck> ItemCheck;

  JSON_RECORD_DECL(EquippedTriggerInfo, JF(EmptyCheck, "e"), JF(ItemCheck, "i"));
};

struct SceneObjectsCountTriggerInfo final {
  SceneObjectTypeId TypeId{};
  int32_t Count = 0;

  JSON_RECORD_DECL(SceneObjectsCountTriggerInfo, JF(TypeId, "t"), JF(Count, "c"));
};

struct WizardTriggerNode final {
  // Applied by WizardTriggerCondition after the record's own test. It also makes Reachable answer
  // true without asking that test.
  bool Not = false;
  std::optional<BinaryWizardTrigger> And;
  std::optional<BinaryWizardTrigger> Or;
  std::optional<ExposureTriggerInfo> ExposureInfo;
  std::optional<LevelTriggerInfo> LevelInfo;
  std::optional<ParameterTriggerInfo> ParameterInfo;
  std::optional<ItemTriggerInfo> ItemInfo;
  std::optional<SceneTriggerInfo> SceneInfo;
  std::optional<NearbyTriggerInfo> NearbyInfo;
  std::optional<RecipeTriggerInfo> RecipeInfo;
  std::optional<BuildingTriggerInfo> BuildingInfo;
  std::optional<GlobalCooldownTriggerInfo> GlobalCooldownInfo;
  std::optional<TreasureLootTriggerInfo> TreasureLootInfo;
  std::optional<EquippedTriggerInfo> EquippedInfo;
  std::optional<SceneObjectsCountTriggerInfo> SceneObjectsCount;

  JSON_RECORD_DECL(WizardTriggerNode, JF(Not, "n"), JF(And, "a"), JF(Or, "o"),
                   JF(ExposureInfo, "e"), JF(LevelInfo, "l"), JF(ParameterInfo, "p"),
                   JF(ItemInfo, "t"), JF(SceneInfo, "s"), JF(NearbyInfo, "r"), JF(RecipeInfo, "i"),
                   JF(BuildingInfo, "u"), JF(GlobalCooldownInfo, "g"), JF(TreasureLootInfo, "m"),
                   JF(EquippedInfo, "z"), JF(SceneObjectsCount, "k"));
};

struct WizardTrigger final {
  WizardTriggerId Id{};
  // A node's place in the list is its place in the tree, so gaps must be kept. For A and (B or C)
  // the order is And, A, Or, two unused nodes at 3 and 4, then B and C at 5 and 6.
  std::vector<WizardTriggerNode> Tree;
  std::optional<base::TimeSpan> ExposureTime;  // how long the hint stays shown
  int32_t Priority = 0;
  std::shared_ptr<LocalizedText> Description;

  JSON_RECORD_DECL(WizardTrigger, JF(Id, "i"), JF(Tree, "n"), JF(ExposureTime, "s"),
                   JF(Priority, "p"), JF(Description, "d"));
};

}  // namespace game
