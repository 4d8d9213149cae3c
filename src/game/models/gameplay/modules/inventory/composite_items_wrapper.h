#pragma once

// The item queries across a composite's storages: each enumeration walks the storages in list
// order and, within one, its items as that storage's item query yields them. A result that names
// an item is a pair (storage wrapper, item); (null, null) stands for none.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"

namespace game {

class IItemsWrapperReadonly;
class InventoryStorageWrapper;
class InventoryStorageWrapperReadonly;
struct BattleTypeParameters;
struct FoodTypeInfo;
struct InventoryItem;
struct InventoryItemType;

// What readers see of the item queries: the same queries, the pairs naming the storages' read
// views.
class ICompositeItemsWrapperReadonly {
 public:
  using ReadonlyPair = std::pair<std::shared_ptr<const InventoryStorageWrapperReadonly>,
                                 std::shared_ptr<InventoryItem>>;
  using ReadonlyPairList = std::vector<ReadonlyPair>;
  using TypeValue = std::function<double(const InventoryItemType&)>;
  using FoodValue = std::function<double(const FoodTypeInfo&)>;
  using BattleValue = std::function<double(const BattleTypeParameters&)>;

  virtual ~ICompositeItemsWrapperReadonly() = default;

  ReadonlyPairList All() const { return AllImpl(); }
  ReadonlyPairList Of(InventoryItemTypeId id) const { return OfImpl(id); }
  ReadonlyPairList Of(InventoryItemTypeId id, SlotTypeId at) const { return OfImpl(id, at); }
  ReadonlyPairList At(SlotTypeId slot) const { return AtImpl(slot); }
  ReadonlyPairList Foods() const { return FoodsImpl(); }
  ReadonlyPairList Weapons() const { return WeaponsImpl(); }
  ReadonlyPairList Armors() const { return ArmorsImpl(); }
  ReadonlyPairList Pieces(SlotTypeId slot) const { return PiecesImpl(slot); }
  ReadonlyPair One(InventoryItemTypeId id) const { return OneImpl(id); }
  ReadonlyPair Food() const { return FoodImpl(); }
  ReadonlyPair Weapon() const { return WeaponImpl(); }
  ReadonlyPair Armor() const { return ArmorImpl(); }
  ReadonlyPair Food(const TypeValue& withMax) const { return FoodImpl(withMax); }
  ReadonlyPair Food(const FoodValue& withMax) const { return FoodImpl(withMax); }
  ReadonlyPair Weapon(const TypeValue& value) const { return WeaponImpl(value); }
  ReadonlyPair Weapon(const BattleValue& value) const { return WeaponImpl(value); }
  ReadonlyPair Armor(const TypeValue& value) const { return ArmorImpl(value); }
  ReadonlyPair Armor(const BattleValue& value) const { return ArmorImpl(value); }
  ReadonlyPair Piece(SlotTypeId slot, const BattleValue& value) const {
    return PieceImpl(slot, value);
  }

  virtual bool Exists(InventoryItemTypeId id) const = 0;
  virtual int32_t Count(const std::function<bool(const InventoryItem&)>& predicate) const = 0;

 protected:
  virtual ReadonlyPairList AllImpl() const = 0;
  virtual ReadonlyPairList OfImpl(InventoryItemTypeId id) const = 0;
  virtual ReadonlyPairList OfImpl(InventoryItemTypeId id, SlotTypeId at) const = 0;
  virtual ReadonlyPairList AtImpl(SlotTypeId slot) const = 0;
  virtual ReadonlyPairList FoodsImpl() const = 0;
  virtual ReadonlyPairList WeaponsImpl() const = 0;
  virtual ReadonlyPairList ArmorsImpl() const = 0;
  virtual ReadonlyPairList PiecesImpl(SlotTypeId slot) const = 0;
  virtual ReadonlyPair OneImpl(InventoryItemTypeId id) const = 0;
  virtual ReadonlyPair FoodImpl() const = 0;
  virtual ReadonlyPair WeaponImpl() const = 0;
  virtual ReadonlyPair ArmorImpl() const = 0;
  virtual ReadonlyPair FoodImpl(const TypeValue& withMax) const = 0;
  virtual ReadonlyPair FoodImpl(const FoodValue& withMax) const = 0;
  virtual ReadonlyPair WeaponImpl(const TypeValue& value) const = 0;
  virtual ReadonlyPair WeaponImpl(const BattleValue& value) const = 0;
  virtual ReadonlyPair ArmorImpl(const TypeValue& value) const = 0;
  virtual ReadonlyPair ArmorImpl(const BattleValue& value) const = 0;
  virtual ReadonlyPair PieceImpl(SlotTypeId slot, const BattleValue& value) const = 0;
};

class CompositeItemsWrapper final : public ICompositeItemsWrapperReadonly {
 public:
  using StorageList = std::vector<std::shared_ptr<InventoryStorageWrapper>>;
  using ItemPair =
      std::pair<std::shared_ptr<InventoryStorageWrapper>, std::shared_ptr<InventoryItem>>;
  using PairList = std::vector<ItemPair>;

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
  bool Exists(InventoryItemTypeId id) const override;
  // The items (not units) in all storages that satisfy the predicate.
  int32_t Count(const std::function<bool(const InventoryItem&)>& predicate) const override;

 protected:
  ReadonlyPairList AllImpl() const override;
  ReadonlyPairList OfImpl(InventoryItemTypeId id) const override;
  ReadonlyPairList OfImpl(InventoryItemTypeId id, SlotTypeId at) const override;
  ReadonlyPairList AtImpl(SlotTypeId slot) const override;
  ReadonlyPairList FoodsImpl() const override;
  ReadonlyPairList WeaponsImpl() const override;
  ReadonlyPairList ArmorsImpl() const override;
  ReadonlyPairList PiecesImpl(SlotTypeId slot) const override;
  ReadonlyPair OneImpl(InventoryItemTypeId id) const override;
  ReadonlyPair FoodImpl() const override;
  ReadonlyPair WeaponImpl() const override;
  ReadonlyPair ArmorImpl() const override;
  ReadonlyPair FoodImpl(const TypeValue& withMax) const override;
  ReadonlyPair FoodImpl(const FoodValue& withMax) const override;
  ReadonlyPair WeaponImpl(const TypeValue& value) const override;
  ReadonlyPair WeaponImpl(const BattleValue& value) const override;
  ReadonlyPair ArmorImpl(const TypeValue& value) const override;
  ReadonlyPair ArmorImpl(const BattleValue& value) const override;
  ReadonlyPair PieceImpl(SlotTypeId slot, const BattleValue& value) const override;

 private:
  static ReadonlyPair ReadonlyOf(const ItemPair& pair);
  static ReadonlyPairList ReadonlyOf(const PairList& pairs);
  PairList Collect(const std::function<std::vector<std::shared_ptr<InventoryItem>>(
                       const IItemsWrapperReadonly&)>& query) const;
  // The candidate with the greatest value of its type row; `dropZero` leaves out values zero
  // within 0.001.
  ItemPair Best(const PairList& candidates, const TypeValue& value, bool dropZero) const;

  std::shared_ptr<const StorageList> _storages;
};

}  // namespace game
