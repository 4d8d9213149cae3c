#pragma once

// The data of the game's general tooltip: a header, a description and, for an item, the item's
// type with its parameters. Description lines are joined with "\n".

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/view_models/navigation/tooltip_data_base.h"

namespace game {

class DescriptionTooltipData : public core::TooltipDataBase<DescriptionTooltipData> {
 public:
  using Lines = std::initializer_list<std::string_view>;

  DescriptionTooltipData() = default;
  DescriptionTooltipData(std::string header, std::string description);
  DescriptionTooltipData(std::optional<int32_t> inventoryItemTypeId, std::string header,
                         Lines description);
  DescriptionTooltipData(std::optional<int32_t> inventoryItemTypeId, std::string header,
                         bool compareWithEquipment, Lines description);
  DescriptionTooltipData(int32_t ownerSceneObjectId, std::optional<int32_t> inventoryItemTypeId,
                         bool compareWithEquipment, std::string header,
                         std::optional<int32_t> durability, Lines description);

  // The scene object the tooltip was opened for; 0 when none.
  int32_t OwnerSceneObjectId = 0;
  // The item type described, when the tooltip is for an item.
  std::optional<int32_t> InventoryItemTypeId;
  std::string Header;
  std::string Description;
  std::optional<int32_t> Durability;
  bool CompareWithEquipment = false;

 protected:
  bool EqualsImpl(const DescriptionTooltipData& other) const override;
  // Header's hash, then each of Description, OwnerSceneObjectId, InventoryItemTypeId,
  // CompareWithEquipment and Durability folded in as hash * 397 ^ field (0 for empty or absent).
  int32_t GetHashCodeImpl() const override;
};

}  // namespace game
