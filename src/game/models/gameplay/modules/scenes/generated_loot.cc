#include "game/models/gameplay/modules/scenes/generated_loot.h"

#include <algorithm>
#include <vector>

#include "base/format.h"
#include "core/app/services.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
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

// The items a put touched, in order.
std::vector<std::shared_ptr<InventoryItem>> TouchedItems(const PutResult& result) {
  std::vector<std::shared_ptr<InventoryItem>> items;
  items.reserve(result.Affected->size());
  for (const AffectedItem& affected : *result.Affected) {
    if (const auto& item = affected.InventoryRepresentation()) items.push_back(item);
  }
  return items;
}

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
  if (item.EquipmentInfo) item.EquipmentInfo->Durability = Durability;
}

void ConcreteLootItemModification::Apply(InventoryItem& item) const {
  if (Durability) Durability->Apply(item);
}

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

void GeneratedLoot::PutTo(InventoryStorageWrapper& storage) const {
  EnsureIsWellFormed();
  const auto staticData = core::PullRequired<IStaticDataService>().Get();
  if (Items) {
    for (const auto& [typeId, count] : *Items) {
      RequiredType(static_cast<InventoryItemTypeId>(typeId), *staticData);
    }
    for (const auto& [typeId, count] : *Items) {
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
  for (const auto& item : *GeneratedItems) RequiredType(item->TypeId, *staticData);
  for (const auto& entry : *GeneratedItems) {
    PutResult result;
    storage.Put(entry->TypeId, entry->Count, result);
    ApplyModifications(
        TouchedItems(result), entry->Modifications,
        [](const std::shared_ptr<InventoryItem>& item,
           const ConcreteLootItemModification& modification) { modification.Apply(*item); });
  }
}

void GeneratedLoot::ThrowModificationIsNull() {
  throw core::LogicException("Modification is null.");
}

}  // namespace game
