#pragma once

// A static item type: its id, its place in a chain of levels, what it becomes in a scene, the
// parts that say what its items can do, and its texts. Filled by the JSON reader and never
// changed afterwards; the factory New makes the items of the type.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
struct BankItemType;
struct InventoryItem;
struct SceneObjectType;

struct InventoryItemType final {
  InventoryItemTypeId Id{};
  std::optional<InventoryItemCategory> Category;  // repair category of equipment
  std::optional<InventoryItemTypeId> NextId;      // the next level of the same item
  std::optional<InventoryItemTypeId> PreviousId;  // the previous level
  // The scene object type the item becomes when placed in a scene.
  std::optional<SceneObjectTypeId> SceneRepresentationId;
  std::shared_ptr<StorableTypeInfo> StorableInfo;
  std::shared_ptr<RecyclingTypeInfo> RecyclingInfo;
  std::shared_ptr<FoodTypeInfo> FoodInfo;
  std::shared_ptr<EquipmentTypeInfo> EquipmentInfo;
  std::shared_ptr<KeyTypeInfo> KeyInfo;
  std::shared_ptr<BlueprintTypeInfo> BlueprintInfo;
  std::shared_ptr<inventory::PvpChestTypeInfo> PvpChestInfo;
  std::shared_ptr<ScrollTypeInfo> ScrollInfo;
  std::shared_ptr<ToolboxTypeInfo> ToolboxInfo;
  std::shared_ptr<TreasureMapTypeInfo> TreasureMapInfo;
  std::shared_ptr<FactionNoteTypeInfo> FactionNoteInfo;
  std::shared_ptr<FactionReputationMedalTypeInfo> FactionReputationMedal;
  std::shared_ptr<LocalizedText> Name;
  std::shared_ptr<LocalizedText> Description;

  bool IsFood() const noexcept { return FoodInfo != nullptr; }
  bool IsEquipment() const noexcept { return EquipmentInfo != nullptr; }
  bool IsKey() const noexcept { return KeyInfo != nullptr; }
  bool IsBlueprint() const noexcept { return BlueprintInfo != nullptr; }
  bool IsPvpChest() const noexcept { return PvpChestInfo != nullptr; }
  bool IsScroll() const noexcept { return ScrollInfo != nullptr; }
  bool IsToolbox() const noexcept { return ToolboxInfo != nullptr; }
  bool IsTreasureMap() const noexcept { return TreasureMapInfo != nullptr; }
  bool IsFactionNote() const noexcept { return FactionNoteInfo != nullptr; }
  bool IsFactionReputationMedal() const noexcept { return FactionReputationMedal != nullptr; }
  bool HasNextLevel() const noexcept { return NextId.has_value(); }
  bool HasPreviousLevel() const noexcept { return PreviousId.has_value(); }

  // The first good of the static bank, in list order, whose inventory data names this type; null
  // when there is none.
  std::shared_ptr<const BankItemType> BankRepresentation(const IStaticDataService& service) const;
  // The row of SceneRepresentationId; null when it is not set or has no row.
  std::shared_ptr<const SceneObjectType> SceneRepresentation(
      const IStaticDataService& service) const;
  // The rows of NextId and PreviousId; null when the id is not set or has no row.
  std::shared_ptr<const InventoryItemType> NextLevel(const IStaticDataService& service) const;
  std::shared_ptr<const InventoryItemType> PreviousLevel(const IStaticDataService& service) const;

  // The level chain. A link to a missing row, or back to a row already passed, ends the walk
  // there (an error is logged once per static data set), so every walk ends.
  // The steps along PreviousId down to the first level: 0 for a first level.
  int32_t Level(const IStaticDataService& service) const;
  // Whether `id` is a level below (along PreviousId) or above (along NextId) this one.
  bool HasPreviousLevelOf(InventoryItemTypeId id, const IStaticDataService& service) const;
  bool HasNextLevelOf(InventoryItemTypeId id, const IStaticDataService& service) const;

  // The recycling part's SoftCurrency (0 without one) times the coefficient (1 when absent), to
  // the nearest integer with halves away from zero, and never below 0.
  int32_t SoftCurrencyPrice(std::optional<double> coefficient = std::nullopt) const;

  // A new item of the type, with id 0 (its storage gives the id when it is added) and the parts
  // the type calls for: a stack of `count` units (without a storable part the item counts 1), the
  // durability of a new item, an empty PvP chest, a toolbox's full power.
  std::shared_ptr<InventoryItem> New(int32_t count) const;

  JSON_RECORD_DECL(InventoryItemType, JF(Id, "i"), JF(Category, "c"), JF(NextId, "x"),
                   JF(PreviousId, "p"), JF(SceneRepresentationId, "e"), JF(StorableInfo, "t"),
                   JF(RecyclingInfo, "y"), JF(FoodInfo, "f"), JF(EquipmentInfo, "q"),
                   JF(KeyInfo, "k"), JF(BlueprintInfo, "b"), JF(PvpChestInfo, "v"),
                   JF(ScrollInfo, "s"), JF(ToolboxInfo, "o"), JF(TreasureMapInfo, "m"),
                   JF(FactionNoteInfo, "a"), JF(FactionReputationMedal, "r"), JF(Name, "n"),
                   JF(Description, "d"));
};

}  // namespace game
