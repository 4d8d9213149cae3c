/*
 * Builds the tooltip's data, joining description lines into one text, and compares and hashes it
 * by value. Equality and hash cover the same six fields; a field added to the hash must be added
 * to the equality too, or equal objects could hash differently.
 */
#include "game/view_models/common/description_tooltip_data.h"

#include <functional>
#include <utility>

namespace game {

namespace {

// Lines "a" and "b" give "a\nb"; no lines give an empty text. The flag, rather than a test for
// empty text, keeps the break after an empty first line: "" and "x" give "\nx".
std::string JoinLines(DescriptionTooltipData::Lines lines) {
  std::string joined;
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) joined += '\n';
    joined += line;
    first = false;
  }
  return joined;
}

// std::hash promises equal results only within one run of the program, so the value must not be
// stored or sent.
uint32_t Hash(const std::string& text) {
  return text.empty() ? 0u : static_cast<uint32_t>(std::hash<std::string>{}(text));
}

// An absent value and 0 both hash to 0; only the equality tells them apart.
uint32_t Hash(const std::optional<int32_t>& value) {
  return value ? static_cast<uint32_t>(*value) : 0u;
}

}  // namespace

DescriptionTooltipData::DescriptionTooltipData(std::string header, std::string description)
    : Header(std::move(header)), Description(std::move(description)) {}

DescriptionTooltipData::DescriptionTooltipData(std::optional<int32_t> inventoryItemTypeId,
                                               std::string header, Lines description)
    : DescriptionTooltipData(inventoryItemTypeId, std::move(header), false, description) {}

DescriptionTooltipData::DescriptionTooltipData(std::optional<int32_t> inventoryItemTypeId,
                                               std::string header, bool compareWithEquipment,
                                               Lines description)
    : InventoryItemTypeId(inventoryItemTypeId),
      Header(std::move(header)),
      Description(JoinLines(description)),
      CompareWithEquipment(compareWithEquipment) {}

DescriptionTooltipData::DescriptionTooltipData(int32_t ownerSceneObjectId,
                                               std::optional<int32_t> inventoryItemTypeId,
                                               bool compareWithEquipment, std::string header,
                                               std::optional<int32_t> durability, Lines description)
    : OwnerSceneObjectId(ownerSceneObjectId),
      InventoryItemTypeId(inventoryItemTypeId),
      Header(std::move(header)),
      Description(JoinLines(description)),
      Durability(durability),
      CompareWithEquipment(compareWithEquipment) {}

bool DescriptionTooltipData::EqualsImpl(const DescriptionTooltipData& other) const {
  return Header == other.Header && Description == other.Description &&
         OwnerSceneObjectId == other.OwnerSceneObjectId &&
         InventoryItemTypeId == other.InventoryItemTypeId &&
         CompareWithEquipment == other.CompareWithEquipment && Durability == other.Durability;
}

// Unsigned arithmetic lets the products wrap, where signed overflow would be undefined. With empty
// texts, owner 5, item type 7, no comparison and no durability, the steps give 0, 0, 5, 1985 ^ 7 =
// 1990, 790030 and 313641910.
int32_t DescriptionTooltipData::GetHashCodeImpl() const {
  uint32_t hash = Hash(Header);
  hash = (hash * 397u) ^ Hash(Description);
  hash = (hash * 397u) ^ static_cast<uint32_t>(OwnerSceneObjectId);
  hash = (hash * 397u) ^ Hash(InventoryItemTypeId);
  hash = (hash * 397u) ^ (CompareWithEquipment ? 1u : 0u);
  hash = (hash * 397u) ^ Hash(Durability);
  return static_cast<int32_t>(hash);
}

}  // namespace game
