#pragma once

// The item queries across a composite's storages: each enumeration walks the storages in list
// order and, within one, its items as that storage's item query yields them. A result that names
// an item is a pair (storage wrapper, item); (null, null) stands for none.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/slot_type_id.h"

namespace game {

class IItemsWrapperReadonly;
class InventoryStorageWrapper;
struct BattleTypeParameters;
struct FoodTypeInfo;
struct InventoryItem;
struct InventoryItemType;

class CompositeItemsWrapper final {
 public:
  using StorageList = std::vector<std::shared_ptr<InventoryStorageWrapper>>;
  using ItemPair =
      std::pair<std::shared_ptr<InventoryStorageWrapper>, std::shared_ptr<InventoryItem>>;
  using PairList = std::vector<ItemPair>;
  using TypeValue = std::function<double(const InventoryItemType&)>;
  using FoodValue = std::function<double(const FoodTypeInfo&)>;
  using BattleValue = std::function<double(const BattleTypeParameters&)>;

  // Shares the composite's list, which outlives this object.
  explicit CompositeItemsWrapper(std::shared_ptr<const StorageList> storages)
      : _storages(std::move(storages)) {}

  // The pairs of the storages' item queries of the same names.
  PairList All() const;
  PairList Of(InventoryItemTypeId id) const;
  PairList Of(InventoryItemTypeId id, SlotTypeId at) const;
  PairList At(SlotTypeId slot) const;
  PairList Foods() const;
  PairList Weapons() const;
  PairList Armors() const;
  PairList Pieces(SlotTypeId slot) const;

  // The first storage holding an item of the type, with its first such item.
  ItemPair One(InventoryItemTypeId id) const;
  // The first pair of Foods, Weapons, Armors.
  ItemPair Food() const;
  ItemPair Weapon() const;
  ItemPair Armor() const;
  // The food with the greatest value, among those whose value is not zero within 0.001; the
  // weapon, armour piece or piece for the slot with the greatest value. The first of equal values
  // wins.
  ItemPair Food(const TypeValue& withMax) const;
  ItemPair Food(const FoodValue& withMax) const;
  ItemPair Weapon(const TypeValue& value) const;
  ItemPair Weapon(const BattleValue& value) const;
  ItemPair Armor(const TypeValue& value) const;
  ItemPair Armor(const BattleValue& value) const;
  ItemPair Piece(SlotTypeId slot, const BattleValue& value) const;

  // Some storage holds an item of the type.
  bool Exists(InventoryItemTypeId id) const;
  // The items (not units) in all storages that satisfy the predicate.
  int32_t Count(const std::function<bool(const InventoryItem&)>& predicate) const;

 private:
  PairList Collect(const std::function<std::vector<std::shared_ptr<InventoryItem>>(
                       const IItemsWrapperReadonly&)>& query) const;
  // The candidate with the greatest value of its type row; `dropZero` leaves out values zero
  // within 0.001.
  ItemPair Best(const PairList& candidates, const TypeValue& value, bool dropZero) const;

  std::shared_ptr<const StorageList> _storages;
};

}  // namespace game
