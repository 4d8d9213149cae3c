#pragma once

// The id of an item type. `Empty` stands for the absence of an item; the few other names are
// fixed points of the tables, and every other value comes with the static data and travels and
// prints as its number.

#include <cstdint>
#include <string>

namespace game {

enum class InventoryItemTypeId : int32_t {
  Empty = 0,
  InfernalEssense = 1,
  PineLog = 3,
  Stone = 6,
  EmptyWaterskin = 23,
  SpiderQueenClaw = 182,
  Horse = 350001,
  Wyvern = 350002,
  Dragon = 350003,
  Stable2 = 375001,
  BasicKey = 400000,
  CryptKey = 400001,
  NatureKey = 400002,
};

// The value's name, or its number when it has none.
std::string ToString(InventoryItemTypeId id);

}  // namespace game
