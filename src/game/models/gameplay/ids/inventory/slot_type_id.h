#pragma once

// The kind of a slot of a storage: which items it accepts and what moving into it does.

#include <cstdint>
#include <string>

namespace game {

enum class SlotTypeId : int32_t {
  Regular = 0,
  Crafting = 1,
  Furniture = 3,
  Keyhole = 4,
  Upgrade = 5,
  Toolbox = 6,
  Repair = 7,
  PvpChestStore = 8,
  PvpChestOpen = 9,
  Backpack = 100,
  Chest = 101,
  Legs = 102,
  Head = 103,
  Gloves = 104,
  Feet = 105,
  Weapon = 106,
  Belt = 107,
  TransportBackpack = 200,
  Saddle = 201,
  Horseshoes = 202,
  Box = 203,
  Fuel = 204,
  HorsePvpChest = 205,
};

// The value's name, or its number when it has none.
std::string ToString(SlotTypeId id);

}  // namespace game
