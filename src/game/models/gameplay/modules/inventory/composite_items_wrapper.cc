/*
 * Answers item queries over several storages by asking each storage's own item query and pairing
 * every hit with the storage it came from. The list queries all go through Collect; the plain
 * single forms take the front of such a list, and the forms with a value function hand the list to
 * Best, which scores each item's static type. The Impl methods run the concrete query of the same
 * name and convert its pairs to the read-only form. The storage list is shared with the composite
 * and nothing is cached, so each call reads the storages listed at that moment.
 */
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"

#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"

namespace game {
namespace {

// The value of a type's equipment battle parameters; 0 without them.
CompositeItemsWrapper::TypeValue BattleValueOf(const CompositeItemsWrapper::BattleValue& value) {
  // The returned function holds its own copy of `value`, so it does not depend on the caller's
  // reference staying alive.
  return [value](const InventoryItemType& type) {
    return type.EquipmentInfo && type.EquipmentInfo->BattleParameters
               ? value(*type.EquipmentInfo->BattleParameters)
               : 0.0;
  };
}

// The empty check is needed because front() on an empty vector is undefined; the default pair is
// (null, null).
CompositeItemsWrapper::ItemPair FirstPairOf(const CompositeItemsWrapper::PairList& pairs) {
  return pairs.empty() ? CompositeItemsWrapper::ItemPair() : pairs.front();
}

}  // namespace

// Hits stay grouped by storage: if storage A yields a1 and a2 and storage B yields b1, the result
// is (A, a1), (A, a2), (B, b1). Each pair shares ownership of its storage wrapper and item, so it
// stays usable after the composite is gone.
CompositeItemsWrapper::PairList CompositeItemsWrapper::Collect(
    const std::function<std::vector<std::shared_ptr<InventoryItem>>(const IItemsWrapperReadonly&)>&
        query) const {
  PairList pairs;
  for (const auto& storage : *_storages) {
    const IItemsWrapperReadonly& items = storage->Items();
    // The query returns its vector by value, so moving the pointers out empties only that
    // temporary, never the storage's own data.
    for (auto& item : query(items)) pairs.emplace_back(storage, std::move(item));
  }
  return pairs;
}

CompositeItemsWrapper::PairList CompositeItemsWrapper::All() const {
  return Collect([](const IItemsWrapperReadonly& items) { return items.All(); });
}

CompositeItemsWrapper::PairList CompositeItemsWrapper::Of(InventoryItemTypeId id) const {
  return Collect([id](const IItemsWrapperReadonly& items) { return items.Of(id); });
}

CompositeItemsWrapper::PairList CompositeItemsWrapper::Of(InventoryItemTypeId id,
                                                          SlotTypeId at) const {
  return Collect([id, at](const IItemsWrapperReadonly& items) { return items.Of(id, at); });
}

CompositeItemsWrapper::PairList CompositeItemsWrapper::At(SlotTypeId slot) const {
  return Collect([slot](const IItemsWrapperReadonly& items) { return items.At(slot); });
}

CompositeItemsWrapper::PairList CompositeItemsWrapper::Foods() const {
  return Collect([](const IItemsWrapperReadonly& items) { return items.Foods(); });
}

CompositeItemsWrapper::PairList CompositeItemsWrapper::Weapons() const {
  return Collect([](const IItemsWrapperReadonly& items) { return items.Weapons(); });
}

CompositeItemsWrapper::PairList CompositeItemsWrapper::Armors() const {
  return Collect([](const IItemsWrapperReadonly& items) { return items.Armors(); });
}

CompositeItemsWrapper::PairList CompositeItemsWrapper::Pieces(SlotTypeId slot) const {
  return Collect([slot](const IItemsWrapperReadonly& items) { return items.Pieces(slot); });
}

// Returns at the first hit, so later storages are not asked and no list is built, unlike taking
// the front of Of(id).
CompositeItemsWrapper::ItemPair CompositeItemsWrapper::One(InventoryItemTypeId id) const {
  for (const auto& storage : *_storages) {
    if (auto item = storage->Items().One(id)) return {storage, std::move(item)};
  }
  return {};
}

// Builds the full food list before taking its front. Storage order decides: any food in the first
// storage comes before all foods of the second.
CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Food() const { return FirstPairOf(Foods()); }

CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Weapon() const {
  return FirstPairOf(Weapons());
}

CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Armor() const {
  return FirstPairOf(Armors());
}

// One pass that keeps the leader so far. With values 3, 5, 5 the second candidate wins, because
// the third is not strictly greater.
CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Best(const PairList& candidates,
                                                            const TypeValue& value,
                                                            bool dropZero) const {
  ItemPair best;
  double bestValue = 0;
  for (const ItemPair& candidate : candidates) {
    const auto type = candidate.second->Type(candidate.first->StaticService());
    // An item whose static type is not found cannot be scored; it is passed over and the search
    // goes on.
    if (!type) continue;
    const double current = value(*type);
    // Only values near zero are dropped, not negative ones: a lone candidate worth -2 still wins,
    // while a lone one worth 0 leaves (null, null).
    if (dropZero && IsZero(current)) continue;
    // The test for an empty `best` lets the first scored candidate in whatever its value. Without
    // it, values -4 and -1 would both lose to the initial 0; with it, -4 enters first and -1 then
    // replaces it.
    if (!best.second || current > bestValue) {
      best = candidate;
      bestValue = current;
    }
  }
  return best;
}

// The result can be (null, null) even when Foods() is not empty, namely when every food scores
// zero.
CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Food(const TypeValue& withMax) const {
  return Best(Foods(), withMax, /*dropZero=*/true);
}

CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Food(const FoodValue& withMax) const {
  return Food(TypeValue([withMax](const InventoryItemType& type) {
    // A type without food data scores 0.0, which the called overload then drops, so it can never
    // be the answer.
    return type.FoodInfo ? withMax(*type.FoodInfo) : 0.0;
  }));
}

// Zero scores stay in the running, so if all weapons score 0 the first one whose type is found is
// returned.
CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Weapon(const TypeValue& value) const {
  return Best(Weapons(), value, /*dropZero=*/false);
}

// A weapon without battle parameters scores 0 and still competes; it would beat one whose value is
// -1.
CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Weapon(const BattleValue& value) const {
  return Weapon(BattleValueOf(value));
}

CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Armor(const TypeValue& value) const {
  return Best(Armors(), value, /*dropZero=*/false);
}

CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Armor(const BattleValue& value) const {
  return Armor(BattleValueOf(value));
}

// The slot filter runs first, so values are compared only among pieces for that slot. As with
// weapons, a zero score does not exclude a piece.
CompositeItemsWrapper::ItemPair CompositeItemsWrapper::Piece(SlotTypeId slot,
                                                             const BattleValue& value) const {
  return Best(Pieces(slot), BattleValueOf(value), /*dropZero=*/false);
}

bool CompositeItemsWrapper::Exists(InventoryItemTypeId id) const {
  for (const auto& storage : *_storages) {
    if (storage->Items().Exists(id)) return true;
  }
  return false;
}

int32_t CompositeItemsWrapper::Count(
    const std::function<bool(const InventoryItem&)>& predicate) const {
  int32_t count = 0;
  for (const auto& storage : *_storages) {
    for (const auto& item : storage->Items().All()) {
      // Each item adds 1 however many units it holds: stacks of 20 and 5 that both match give 2.
      // The pointer is dereferenced unchecked, so All() must yield no null items.
      if (predicate(*item)) ++count;
    }
  }
  return count;
}

// The storage pointer converts to its const read view and still shares ownership; the item pointer
// passes unchanged, and (null, null) stays (null, null). The conversion needs the full wrapper
// type, which the header only forward-declares.
ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::ReadonlyOf(
    const ItemPair& pair) {
  return {pair.first, pair.second};
}

// Vectors of different pair types do not convert to each other, so the range constructor converts
// element by element and keeps the order.
ICompositeItemsWrapperReadonly::ReadonlyPairList CompositeItemsWrapper::ReadonlyOf(
    const PairList& pairs) {
  return ReadonlyPairList(pairs.begin(), pairs.end());
}

// All() here is the concrete method, which hides the base one of the same name. Calling the base
// form would lead straight back to this override and recurse without end; the same holds for the
// other Impl methods.
ICompositeItemsWrapperReadonly::ReadonlyPairList CompositeItemsWrapper::AllImpl() const {
  return ReadonlyOf(All());
}

ICompositeItemsWrapperReadonly::ReadonlyPairList CompositeItemsWrapper::OfImpl(
    InventoryItemTypeId id) const {
  return ReadonlyOf(Of(id));
}

ICompositeItemsWrapperReadonly::ReadonlyPairList CompositeItemsWrapper::OfImpl(
    InventoryItemTypeId id, SlotTypeId at) const {
  return ReadonlyOf(Of(id, at));
}

ICompositeItemsWrapperReadonly::ReadonlyPairList CompositeItemsWrapper::AtImpl(
    SlotTypeId slot) const {
  return ReadonlyOf(At(slot));
}

ICompositeItemsWrapperReadonly::ReadonlyPairList CompositeItemsWrapper::FoodsImpl() const {
  return ReadonlyOf(Foods());
}

ICompositeItemsWrapperReadonly::ReadonlyPairList CompositeItemsWrapper::WeaponsImpl() const {
  return ReadonlyOf(Weapons());
}

ICompositeItemsWrapperReadonly::ReadonlyPairList CompositeItemsWrapper::ArmorsImpl() const {
  return ReadonlyOf(Armors());
}

ICompositeItemsWrapperReadonly::ReadonlyPairList CompositeItemsWrapper::PiecesImpl(
    SlotTypeId slot) const {
  return ReadonlyOf(Pieces(slot));
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::OneImpl(
    InventoryItemTypeId id) const {
  return ReadonlyOf(One(id));
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::FoodImpl() const {
  return ReadonlyOf(Food());
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::WeaponImpl() const {
  return ReadonlyOf(Weapon());
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::ArmorImpl() const {
  return ReadonlyOf(Armor());
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::FoodImpl(
    const TypeValue& withMax) const {
  return ReadonlyOf(Food(withMax));
}

// `withMax` already has the exact function type, so overload resolution picks the food form, with
// its 0.0 for types without food data.
ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::FoodImpl(
    const FoodValue& withMax) const {
  return ReadonlyOf(Food(withMax));
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::WeaponImpl(
    const TypeValue& value) const {
  return ReadonlyOf(Weapon(value));
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::WeaponImpl(
    const BattleValue& value) const {
  return ReadonlyOf(Weapon(value));
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::ArmorImpl(
    const TypeValue& value) const {
  return ReadonlyOf(Armor(value));
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::ArmorImpl(
    const BattleValue& value) const {
  return ReadonlyOf(Armor(value));
}

ICompositeItemsWrapperReadonly::ReadonlyPair CompositeItemsWrapper::PieceImpl(
    SlotTypeId slot, const BattleValue& value) const {
  return ReadonlyOf(Piece(slot, value));
}

}  // namespace game
