#include "game/models/gameplay/modules/scenes/generated_loot.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::GeneratedLoot);

namespace game {

namespace {

// The modifications a put of `count` items can reach must all be present.
template <class TModification>
void EnsureReachablePresent(const GeneratedLoot::ModificationList<TModification>& modifications,
                            int32_t count) {
  if (!modifications) return;
  const size_t reach = std::min(modifications->size(), static_cast<size_t>(count));
  for (size_t i = 0; i < reach; ++i) {
    if (!(*modifications)[i]) throw core::LogicException("Modification is null.");
  }
}

void EnsurePositive(int32_t typeId, int32_t count) {
  if (count < 1) {
    throw core::LogicException("Loot item '{0}' has an invalid count: {1}.", typeId, count);
  }
}

}  // namespace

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
    for (const auto& [typeId, count] : *Items) {
      EnsurePositive(typeId, count);
      EnsureReachablePresent(Modifications, count);
    }
    return;
  }
  if (!GeneratedItems) return;
  for (size_t i = 0; i < GeneratedItems->size(); ++i) {
    const auto& item = (*GeneratedItems)[i];
    if (!item) throw core::LogicException("Loot item at position {0} is missing.", i);
    EnsurePositive(static_cast<int32_t>(item->TypeId), item->Count);
    EnsureReachablePresent(item->Modifications, item->Count);
  }
}

void GeneratedLoot::ThrowModificationIsNull() {
  throw core::LogicException("Modification is null.");
}

void GeneratedLoot::PutTo(InventoryStorageWrapper& /*storage*/) const {
  throw base::NotSupportedException("Putting loot into a storage is not built yet.");
}

}  // namespace game
