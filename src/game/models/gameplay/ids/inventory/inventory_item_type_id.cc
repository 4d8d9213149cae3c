/*
 * Gives an item type id its printed name by searching a small table from the front, and falls back
 * to the decimal number for ids that the table does not hold.
 */
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"

#include <string_view>

namespace game {
namespace {

struct NamedItemType {
  InventoryItemTypeId id;
  std::string_view name;
};

// Kept in step with the enumeration by hand: an enumerator without a row here still compiles but
// prints as its number.
constexpr NamedItemType kItemTypeNames[] = {
    {InventoryItemTypeId::Empty, "Empty"},
    {InventoryItemTypeId::InfernalEssense, "InfernalEssense"},
    {InventoryItemTypeId::PineLog, "PineLog"},
    {InventoryItemTypeId::Stone, "Stone"},
    {InventoryItemTypeId::EmptyWaterskin, "EmptyWaterskin"},
    {InventoryItemTypeId::SpiderQueenClaw, "SpiderQueenClaw"},
    {InventoryItemTypeId::Horse, "Horse"},
    {InventoryItemTypeId::Wyvern, "Wyvern"},
    {InventoryItemTypeId::Dragon, "Dragon"},
    {InventoryItemTypeId::Stable2, "Stable2"},
    {InventoryItemTypeId::BasicKey, "BasicKey"},
    {InventoryItemTypeId::CryptKey, "CryptKey"},
    {InventoryItemTypeId::NatureKey, "NatureKey"},
};

}  // namespace

std::string ToString(InventoryItemTypeId id) {
  for (const NamedItemType& named : kItemTypeNames) {
    if (named.id == id) return std::string(named.name);
  }
  // An ordinary result, not an error: 2 prints as "2", while 3 prints as "PineLog".
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
