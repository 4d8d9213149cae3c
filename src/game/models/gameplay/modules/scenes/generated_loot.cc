/*
 * Puts server-rolled loot into a storage and changes the durability of the items each put touched.
 * PutTo drives the work: it checks the record, plans every put on a simulation, and only then
 * starts the real puts, following each one with its modifications. Modifications are paired with
 * touched items by position, so the order of both lists matters. Loot from Items gets factors that
 * depend on the item's type, while generated entries set a fixed durability.
 */
#include "game/models/gameplay/modules/scenes/generated_loot.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/format.h"
#include "core/app/services.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

// Pairs with JSON_RECORD_DECL in the header; the smaller records there use JSON_RECORD and need no
// definition here.
JSON_RECORD_DEFINE(game::GeneratedLoot);

namespace game {

namespace {

// The modifications a pairing with `touched` items reaches (the first `touched` of the list) must
// all be present; those beyond are never met.
template <class TModification>
void EnsureReachedPresent(const GeneratedLoot::ModificationList<TModification>& modifications,
                          size_t touched) {
  if (!modifications) return;
  // With 3 modifications and 2 touched items the reach is 2, so a null third modification is
  // accepted; with 5 touched items it is 3, and the last two items stay unmodified.
  const size_t reach = std::min(modifications->size(), touched);
  for (size_t i = 0; i < reach; ++i) {
    if (!(*modifications)[i]) throw core::LogicException("Modification is null.");
  }
}

// How many items the put of an entry will touch, planned on `plan`, which keeps it for the next
// entry's plan as the puts follow one another. The modifications applied between two puts change
// durabilities only, never where a put goes. A type without its row fails as the put would.
size_t PlannedTouches(MovementSimulationReadonly& plan, InventoryItemTypeId typeId, int32_t count,
                      const IStaticDataService& staticData) {
  return PutDistribution(typeId, count)
      .Slots(SlotTypeId::Regular)
      .Simulate(plan, staticData)
      .Affected->size();
}

// Zero is refused as well as negative counts: type 12 with count 0 fails with "Loot item '12' has
// an invalid count: 0."
void EnsurePositive(int32_t typeId, int32_t count) {
  if (count < 1) {
    throw core::LogicException("Loot item '{0}' has an invalid count: {1}.", typeId, count);
  }
}

// The items a put touched, in order.
std::vector<std::shared_ptr<InventoryItem>> TouchedItems(const PutResult& result) {
  std::vector<std::shared_ptr<InventoryItem>> items;
  items.reserve(result.Affected->size());
  for (const AffectedItem& affected : *result.Affected) {
    // An affected entry without an item is left out, so the list can be shorter than Affected but
    // never longer. The later items then move up and take earlier modifications.
    if (const auto& item = affected.InventoryRepresentation()) items.push_back(item);
  }
  return items;
}

// Returns whether the item's type matched, not whether a durability changed: a matching item with
// an empty token list still gives true. Null tokens are skipped, unlike null modifications, which
// throw.
template <class TModification>
bool ApplyTokensIfFor(const std::vector<std::shared_ptr<ModificationToken>>& tokens,
                      InventoryItem& item, const IStaticDataService& staticData) {
  const auto type = item.Type(staticData);
  if (!type || !TModification::CanBeAppliedOn(*type)) return false;
  for (const auto& token : tokens) {
    if (token) token->Apply(item);
  }
  return true;
}

}  // namespace

void ModificationToken::Apply(InventoryItem& item) const {
  if (!DurabilityCoef || !item.EquipmentInfo || !item.EquipmentInfo->Durability) return;
  // Truncation happens at every token, so the order of tokens can change the result: from 75,
  // factors 0.5 then 2 give 37 and then 74, while 2 then 0.5 give 150 and then 75. A negative
  // factor ends at 0 through the max below.
  const int32_t durability = TruncateToInt32(*DurabilityCoef * *item.EquipmentInfo->Durability);
  item.EquipmentInfo->Durability = std::max(durability, 0);
}

bool WeaponModificationInfo::CanBeAppliedOn(const InventoryItemType& type) {
  return type.EquipmentInfo && type.EquipmentInfo->IsWeapon();
}

bool WeaponModificationInfo::Apply(InventoryItem& item,
                                   const IStaticDataService& staticData) const {
  return ApplyTokensIfFor<WeaponModificationInfo>(Tokens, item, staticData);
}

bool ArmorModificationInfo::CanBeAppliedOn(const InventoryItemType& type) {
  return type.EquipmentInfo && type.EquipmentInfo->IsArmor();
}

bool ArmorModificationInfo::Apply(InventoryItem& item, const IStaticDataService& staticData) const {
  return ApplyTokensIfFor<ArmorModificationInfo>(Tokens, item, staticData);
}

bool LootItemModification::Apply(InventoryItem& item, const IStaticDataService& staticData) const {
  if (WeaponInfo) return WeaponInfo->Apply(item, staticData);
  if (ArmorInfo) return ArmorInfo->Apply(item, staticData);
  return false;
}

void DurabilityItemModification::Apply(InventoryItem& item) const {
  // Unlike a token, this replaces the value without reading the old one, so equipment that had no
  // durability gets one, and no lower bound is applied.
  if (item.EquipmentInfo) item.EquipmentInfo->Durability = Durability;
}

void ConcreteLootItemModification::Apply(InventoryItem& item) const {
  if (Durability) Durability->Apply(item);
}

// Each CalcHash here takes the same fields, in the same order, as the type's JSON record; a field
// added to one has to be added to the other to keep them in step.
int32_t ModificationToken::CalcHash() const { return core::Hash::Of(DurabilityCoef); }

int32_t WeaponModificationInfo::CalcHash() const { return core::HashBuilder().With(Tokens); }

int32_t ArmorModificationInfo::CalcHash() const { return core::HashBuilder().With(Tokens); }

int32_t LootItemModification::CalcHash() const {
  return core::Hash::Of(WeaponInfo).With(ArmorInfo);
}

int32_t DurabilityItemModification::CalcHash() const { return core::Hash::Of(Durability); }

int32_t ConcreteLootItemModification::CalcHash() const { return core::Hash::Of(Durability); }

int32_t GeneratedLootItem::CalcHash() const {
  return core::Hash::Of(TypeId).With(Count).With(Modifications);
}

int32_t GeneratedLoot::CalcHash() const {
  return core::HashBuilder().With(Items).With(GeneratedItems).With(Modifications);
}

void GeneratedLoot::EnsureIsWellFormed() const {
  // Only one list is put: Items when present, else the generated items.
  if (Items) {
    for (const auto& [typeId, count] : *Items) EnsurePositive(typeId, count);
    // The presence of Items decides, not its size: an empty Items still wins, and GeneratedItems
    // is then neither checked nor put.
    return;
  }
  if (!GeneratedItems) return;
  for (size_t i = 0; i < GeneratedItems->size(); ++i) {
    const auto& item = (*GeneratedItems)[i];
    if (!item) throw core::LogicException("Loot item at position {0} is missing.", i);
    EnsurePositive(static_cast<int32_t>(item->TypeId), item->Count);
  }
}

void GeneratedLoot::PutTo(InventoryStorageWrapper& storage) const {
  // Must come first: the loops over GeneratedItems below dereference each entry without a null
  // check and rely on this call having thrown for a missing one.
  EnsureIsWellFormed();
  const auto staticData = core::PullRequired<IStaticDataService>().Get();
  // Before the first put, the puts are planned in order on one simulation of the storage: every
  // item type must be known, and every modification that a pairing will reach present.
  MovementSimulationReadonly plan = std::as_const(storage).AsSimulation();
  if (Items) {
    // All entries of Items share one modification list, and each entry starts again at its
    // beginning. If the first put touches 2 items and the second 1, the first modification is used
    // for both entries and a third is never reached.
    for (const auto& [typeId, count] : *Items) {
      EnsureReachedPresent(
          Modifications,
          PlannedTouches(plan, static_cast<InventoryItemTypeId>(typeId), count, *staticData));
    }
    for (const auto& [typeId, count] : *Items) {
      // A fresh result for each entry keeps the pairing to the items touched by this put alone.
      PutResult result;
      storage.Put(static_cast<InventoryItemTypeId>(typeId), count, result);
      ApplyModifications(TouchedItems(result), Modifications,
                         [&](const std::shared_ptr<InventoryItem>& item,
                             const LootItemModification& modification) {
                           modification.Apply(*item, *staticData);
                         });
    }
    return;
  }
  if (!GeneratedItems) return;
  // This loop has to finish before the next one starts; merged into it, a bad later entry would be
  // found only after earlier ones were already in the storage.
  for (const auto& item : *GeneratedItems) {
    EnsureReachedPresent(item->Modifications,
                         PlannedTouches(plan, item->TypeId, item->Count, *staticData));
  }
  for (const auto& entry : *GeneratedItems) {
    PutResult result;
    storage.Put(entry->TypeId, entry->Count, result);
    // Each generated entry brings its own modification list, and the item's type is not consulted,
    // so no static data is needed here.
    ApplyModifications(
        TouchedItems(result), entry->Modifications,
        [](const std::shared_ptr<InventoryItem>& item,
           const ConcreteLootItemModification& modification) { modification.Apply(*item); });
  }
}

// Kept out of the header so that the ApplyModifications template can throw without the header
// including the exception's definition.
void GeneratedLoot::ThrowModificationIsNull() {
  throw core::LogicException("Modification is null.");
}

}  // namespace game
