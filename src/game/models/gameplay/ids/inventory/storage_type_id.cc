/*
 * Gives a storage type its printed name by searching a constant table of the named layouts, and
 * prints the number for the rest. The text does not say which enumeration it came from:
 * "Furniture" is also a slot type's name and "Horse" an item type's.
 */
#include "game/models/gameplay/ids/inventory/storage_type_id.h"

#include <string_view>

namespace game {
namespace {

struct NamedStorageType {
  StorageTypeId id;
  std::string_view name;
};

// For the rows from -10 to -2 the slot count in the name is the value plus 11, so -7 is
// FourSlotsRegular; -1 breaks the pattern and is InfiniteRegular.
constexpr NamedStorageType kStorageTypeNames[] = {
    {StorageTypeId::OneSlotRegular, "OneSlotRegular"},
    {StorageTypeId::TwoSlotsRegular, "TwoSlotsRegular"},
    {StorageTypeId::ThreeSlotsRegular, "ThreeSlotsRegular"},
    {StorageTypeId::FourSlotsRegular, "FourSlotsRegular"},
    {StorageTypeId::FiveSlotsRegular, "FiveSlotsRegular"},
    {StorageTypeId::SixSlotsRegular, "SixSlotsRegular"},
    {StorageTypeId::SevenSlotsRegular, "SevenSlotsRegular"},
    {StorageTypeId::EightSlotsRegular, "EightSlotsRegular"},
    {StorageTypeId::NineSlotsRegular, "NineSlotsRegular"},
    {StorageTypeId::InfiniteRegular, "InfiniteRegular"},
    {StorageTypeId::Pockets, "Pockets"},
    {StorageTypeId::Equipment, "Equipment"},
    {StorageTypeId::PlayerCorpse, "PlayerCorpse"},
    {StorageTypeId::Furniture, "Furniture"},
    {StorageTypeId::MobCorpse, "MobCorpse"},
    {StorageTypeId::Treasure, "Treasure"},
    {StorageTypeId::Resource, "Resource"},
    {StorageTypeId::Workshop, "Workshop"},
    {StorageTypeId::Horse, "Horse"},
    {StorageTypeId::SmallChest, "SmallChest"},
    {StorageTypeId::SmallChestLootbox, "SmallChestLootbox"},
    {StorageTypeId::Campfire, "Campfire"},
    {StorageTypeId::ThiefsTable, "ThiefsTable"},
};

}  // namespace

std::string ToString(StorageTypeId id) {
  for (const NamedStorageType& named : kStorageTypeNames) {
    if (named.id == id) return std::string(named.name);
  }
  // Zero has no row and prints as "0"; so does an unnamed type among the named ones, 250001 as
  // "250001".
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
