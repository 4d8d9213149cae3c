#pragma once

// The id of a static storage type. The fixed layouts are named; the storage types of placeable
// objects and loot boxes (250000 and up) come with the static data and travel as numbers.

#include <cstdint>
#include <string>

namespace game {

enum class StorageTypeId : int32_t {
  OneSlotRegular = -10,
  TwoSlotsRegular = -9,
  ThreeSlotsRegular = -8,
  FourSlotsRegular = -7,
  FiveSlotsRegular = -6,
  SixSlotsRegular = -5,
  SevenSlotsRegular = -4,
  EightSlotsRegular = -3,
  NineSlotsRegular = -2,
  InfiniteRegular = -1,
  Pockets = 1,
  Equipment = 2,
  PlayerCorpse = 3,
  Furniture = 4,
  MobCorpse = 5,
  Treasure = 6,
  Resource = 7,
  Workshop = 8,
  Horse = 100000,
  SmallChest = 250000,
  SmallChestLootbox = 250007,
  Campfire = 250047,
  ThiefsTable = 250078,
};

// The value's name, or its number when it has none.
std::string ToString(StorageTypeId id);

}  // namespace game
