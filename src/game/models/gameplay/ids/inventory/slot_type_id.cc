/*
 * Gives a slot type its printed name through a linear search of a constant table, with the decimal
 * number as the answer for a value outside it.
 */
#include "game/models/gameplay/ids/inventory/slot_type_id.h"

#include <string_view>

namespace game {
namespace {

struct NamedSlotType {
  SlotTypeId id;
  std::string_view name;
};

// Each enumerator has one row. The rows are matched by id and not by position, so gaps in the
// numbering, such as 2 or 10 to 99, need no filler.
constexpr NamedSlotType kSlotTypeNames[] = {
    {SlotTypeId::Regular, "Regular"},
    {SlotTypeId::Crafting, "Crafting"},
    {SlotTypeId::Furniture, "Furniture"},
    {SlotTypeId::Keyhole, "Keyhole"},
    {SlotTypeId::Upgrade, "Upgrade"},
    {SlotTypeId::Toolbox, "Toolbox"},
    {SlotTypeId::Repair, "Repair"},
    {SlotTypeId::PvpChestStore, "PvpChestStore"},
    {SlotTypeId::PvpChestOpen, "PvpChestOpen"},
    {SlotTypeId::Backpack, "Backpack"},
    {SlotTypeId::Chest, "Chest"},
    {SlotTypeId::Legs, "Legs"},
    {SlotTypeId::Head, "Head"},
    {SlotTypeId::Gloves, "Gloves"},
    {SlotTypeId::Feet, "Feet"},
    {SlotTypeId::Weapon, "Weapon"},
    {SlotTypeId::Belt, "Belt"},
    {SlotTypeId::TransportBackpack, "TransportBackpack"},
    {SlotTypeId::Saddle, "Saddle"},
    {SlotTypeId::Horseshoes, "Horseshoes"},
    {SlotTypeId::Box, "Box"},
    {SlotTypeId::Fuel, "Fuel"},
    {SlotTypeId::HorsePvpChest, "HorsePvpChest"},
};

}  // namespace

std::string ToString(SlotTypeId id) {
  for (const NamedSlotType& named : kSlotTypeNames) {
    if (named.id == id) return std::string(named.name);
  }
  // Reached by a number cast to the enumeration without a name: 2 gives "2", while 3 gives
  // "Furniture".
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
