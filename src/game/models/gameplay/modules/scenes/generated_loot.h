#pragma once

// Loot rolled by the server (a treasure's, a mob's) with the item modifications that come with
// it: durability changes of weapons and armour.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
class InventoryStorageWrapper;
struct InventoryItem;
struct InventoryItemType;

struct ModificationToken final {
  std::optional<double> DurabilityCoef;  // factor for the item's durability

  // With a factor and an item of equipment with a durability: the durability becomes factor
  // times durability, truncated toward zero and never below 0.
  void Apply(InventoryItem& item) const;

  int32_t CalcHash() const;

  JSON_RECORD(ModificationToken, JF(DurabilityCoef, "d"));
};

struct WeaponModificationInfo final {
  std::vector<std::shared_ptr<ModificationToken>> Tokens;

  // Whether the type's equipment part is a weapon.
  static bool CanBeAppliedOn(const InventoryItemType& type);
  // Applies every token in order to an item of a type it can be applied on; false, changing
  // nothing, on any other.
  bool Apply(InventoryItem& item, const IStaticDataService& staticData) const;

  int32_t CalcHash() const;

  JSON_RECORD(WeaponModificationInfo, JF(Tokens, "t"));
};

struct ArmorModificationInfo final {
  std::vector<std::shared_ptr<ModificationToken>> Tokens;

  // Whether the type's equipment part is armour.
  static bool CanBeAppliedOn(const InventoryItemType& type);
  bool Apply(InventoryItem& item, const IStaticDataService& staticData) const;

  int32_t CalcHash() const;

  JSON_RECORD(ArmorModificationInfo, JF(Tokens, "t"));
};

// For an item put from a loot's Items: the weapon's change or the armour's, by the item's kind.
struct LootItemModification final {
  std::shared_ptr<WeaponModificationInfo> WeaponInfo;
  std::shared_ptr<ArmorModificationInfo> ArmorInfo;

  // The weapon modification's result when there is one, else the armour modification's, else
  // false: only one of the two is ever applied.
  bool Apply(InventoryItem& item, const IStaticDataService& staticData) const;

  int32_t CalcHash() const;

  JSON_RECORD(LootItemModification, JF(WeaponInfo, "w"), JF(ArmorInfo, "a"));
};

struct DurabilityItemModification final {
  int32_t Durability = 0;  // the durability the item gets

  // Sets the durability of an item of equipment.
  void Apply(InventoryItem& item) const;

  int32_t CalcHash() const;

  JSON_RECORD(DurabilityItemModification, JF(Durability, "v"));
};

// For an item put from one generated entry.
struct ConcreteLootItemModification final {
  std::shared_ptr<DurabilityItemModification> Durability;

  void Apply(InventoryItem& item) const;

  int32_t CalcHash() const;

  JSON_RECORD(ConcreteLootItemModification, JF(Durability, "d"));
};

struct GeneratedLootItem final {
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;
  std::optional<std::vector<std::shared_ptr<ConcreteLootItemModification>>> Modifications;

  int32_t CalcHash() const;

  JSON_RECORD(GeneratedLootItem, JF(TypeId, "i"), JF(Count, "c"), JF(Modifications, "o"));
};

struct GeneratedLoot final {
  using ItemCounts = base::Dictionary<int32_t, int32_t>;  // item type id to count
  template <class TModification>
  using ModificationList = std::optional<std::vector<std::shared_ptr<TModification>>>;

  std::optional<ItemCounts> Items;
  std::optional<std::vector<std::shared_ptr<GeneratedLootItem>>> GeneratedItems;
  ModificationList<LootItemModification> Modifications;  // for the items put from Items

  // Pairs the items a put touched, in order, with the modifications in order until either runs
  // out, calling apply(item, modification) on each pair. Nothing for a missing or empty list;
  // LogicException "Modification is null." for a null modification met in a pair.
  template <class TItems, class TModification, class TApply>
  static void ApplyModifications(TItems&& touched,
                                 const ModificationList<TModification>& modifications,
                                 TApply&& apply) {
    if (!modifications || modifications->empty()) return;
    size_t index = 0;
    for (auto&& item : touched) {
      if (index == modifications->size()) return;
      const auto& modification = (*modifications)[index++];
      if (!modification) ThrowModificationIsNull();
      apply(item, *modification);
    }
  }

  // Checks the entries of the list that is put: a count that is not positive or a missing
  // generated entry is a LogicException naming the fault (the modifications need the storage:
  // PutTo checks them on a plan of its puts).
  void EnsureIsWellFormed() const;

  // Puts the items (Items when present, else the generated items) into the storage, each entry
  // followed by its modifications paired with the items its put touched. The whole record is
  // checked first (EnsureIsWellFormed, the item types, the modifications the pairings reach), so
  // a malformed loot puts nothing. A failure of the storage's put passes through.
  void PutTo(InventoryStorageWrapper& storage) const;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(GeneratedLoot, JF(Items, "i"), JF(GeneratedItems, "g"), JF(Modifications, "m"));

 private:
  [[noreturn]] static void ThrowModificationIsNull();
};

}  // namespace game
