#pragma once

// Loot rolled by the server (a treasure's, a mob's) with the item modifications that come with
// it: durability changes of weapons and armour.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id.h"
#include "json/record.h"

namespace game {

class InventoryStorageWrapper;

struct ModificationToken final {
  std::optional<double> DurabilityCoef;  // factor for the item's durability

  int32_t CalcHash() const;

  JSON_RECORD(ModificationToken, JF(DurabilityCoef, "d"));
};

struct WeaponModificationInfo final {
  std::vector<std::shared_ptr<ModificationToken>> Tokens;

  int32_t CalcHash() const;

  JSON_RECORD(WeaponModificationInfo, JF(Tokens, "t"));
};

struct ArmorModificationInfo final {
  std::vector<std::shared_ptr<ModificationToken>> Tokens;

  int32_t CalcHash() const;

  JSON_RECORD(ArmorModificationInfo, JF(Tokens, "t"));
};

// For an item put from a loot's Items: the weapon's change or the armour's, by the item's kind.
struct LootItemModification final {
  std::shared_ptr<WeaponModificationInfo> WeaponInfo;
  std::shared_ptr<ArmorModificationInfo> ArmorInfo;

  int32_t CalcHash() const;

  JSON_RECORD(LootItemModification, JF(WeaponInfo, "w"), JF(ArmorInfo, "a"));
};

struct DurabilityItemModification final {
  int32_t Durability = 0;  // the durability the item gets

  int32_t CalcHash() const;

  JSON_RECORD(DurabilityItemModification, JF(Durability, "v"));
};

// For an item put from one generated entry.
struct ConcreteLootItemModification final {
  std::shared_ptr<DurabilityItemModification> Durability;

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

  // Checks the whole record before anything is put, so a malformed loot puts nothing: a count
  // that is not positive, a missing generated entry, or a null modification within reach of a
  // pairing (a put of n items touches at most n) is a LogicException naming the fault.
  void EnsureIsWellFormed() const;

  // Puts the loot into a storage of the scene and applies its modifications. Built with the
  // storages' put: until then NotSupportedException.
  void PutTo(InventoryStorageWrapper& storage) const;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(GeneratedLoot, JF(Items, "i"), JF(GeneratedItems, "g"), JF(Modifications, "m"));

 private:
  [[noreturn]] static void ThrowModificationIsNull();
};

}  // namespace game
