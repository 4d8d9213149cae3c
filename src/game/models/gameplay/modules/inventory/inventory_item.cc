/*
 * Computes what an item derives from its parts and its static type, unpacks the goods of a stolen
 * chest, and merges and hashes items. Wear makes a round trip here: recording a good turns
 * durability into a fraction of the type's maximum, and unpacking applies that fraction to the
 * item placed in the storage. Parts are optional throughout, and a missing one mostly means a
 * neutral answer such as zero or an absent value, while the stack size needs a storable type and
 * throws without one.
 */
#include "game/models/gameplay/modules/inventory/inventory_item.h"

#include <algorithm>
#include <cmath>

#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/inventory/affected_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::PvpChestInfo);
JSON_RECORD_DEFINE(game::InventoryItem);

namespace game {

int32_t OrderReservation::CalcHash() const { return core::Hash::Of(OrderId).With(ReservedCount); }

int32_t CraftingObjectInfo::CalcHash() const { return core::Hash::Of(Reservations); }

int32_t EquipmentObjectInfo::CalcHash() const {
  return core::Hash::Of(Durability).With(BackpackInfo);
}

PvpChestInfo::StolenItem::StolenItem(const InventoryItem& item, const IStaticDataService& service)
    : TypeId(item.TypeId), Count(item.Count()) {
  // The percent runs on a scale of 100 and the coefficient on a scale of 1: a durability of 45
  // with a maximum of 60 gives 75 percent and is stored as 0.75. Without a percent the coefficient
  // stays absent, which PutItemsTo reads as no wear to restore.
  if (const std::optional<double> percent = item.DurabilityPercent(service)) {
    DurabilityCoef = *percent / 100;
  }
}

int32_t PvpChestInfo::StolenItem::CalcHash() const {
  return core::Hash::Of(TypeId).With(Count).With(DurabilityCoef);
}

void PvpChestInfo::PutItemsTo(InventoryStorageWrapper& storage,
                              const IStaticDataService& service) const {
  if (!Items) return;
  for (const std::shared_ptr<StolenItem>& good : *Items) {
    if (!good) continue;
    // A fresh result for each good, so that Affected names only the slots this good went to.
    PutResult result;
    // The unpacking is final: the undo state is dropped.
    (void)storage.Put(good->TypeId, good->Count, SlotTypeId::Regular, result);
    // Decided by the units placed, not by the good's Count: if 3 units were stolen and only one
    // fits, that one still gets its wear. With several units placed there is no single item to
    // give the share to, so they stay as Put made them.
    if (result.Distributed != 1 || result.Affected->empty()) continue;
    const std::shared_ptr<const InventoryItemType> type = AsType(good->TypeId, service);
    if (!type || !type->EquipmentInfo || !type->EquipmentInfo->MaxDurability) continue;
    // A coefficient outside 0..1 is bounded; a missing or NaN one leaves the item new.
    if (!good->DurabilityCoef || std::isnan(*good->DurabilityCoef)) continue;
    // The NaN test above must come first, because std::clamp compares with less-than and would let
    // a NaN through.
    const double coef = std::clamp(*good->DurabilityCoef, 0.0, 1.0);
    const std::shared_ptr<InventoryItem> item =
        storage.Items().OneAt(result.Affected->front().Index());
    if (!item || !item->EquipmentInfo || !item->EquipmentInfo->Durability) continue;
    // The share is taken of the durability that the placed item already has: 0.75 of 40 leaves 30.
    item->EquipmentInfo->Durability = TruncateToInt32(*item->EquipmentInfo->Durability * coef);
  }
}

int32_t PvpChestInfo::CalcHash() const {
  return core::Hash::Of(StolenFromUserId).With(Items).With(WillExpireAt);
}

int32_t InventoryItem::ReservedCount() const noexcept {
  if (!CraftingInfo || !CraftingInfo->Reservations) return 0;
  uint32_t sum = 0;  // 32-bit wrap-around, as the counts of the model
  for (const auto& reservation : *CraftingInfo->Reservations) {
    // Unsigned addition wraps by definition, where a signed overflow would be undefined behaviour.
    // Null entries add nothing, so reservations of 3, null and 5 give 8.
    if (reservation) sum += static_cast<uint32_t>(reservation->ReservedCount);
  }
  return static_cast<int32_t>(sum);
}

std::shared_ptr<const InventoryItemType> InventoryItem::Type(
    const IStaticDataService& service) const {
  return AsType(TypeId, service);
}

int32_t InventoryItem::MaxStackSizeIn(const InventoryStorageType& storageType,
                                      const IStaticDataService& service) const {
  // RequiredType throws for a type without a row, whereas Type answers null, so the row can be
  // used below without a test.
  const std::shared_ptr<const InventoryItemType> type = RequiredType(TypeId, service);
  if (!type->StorableInfo) throw core::LogicException("Item type '{0}' is not storable.", TypeId);
  return type->StorableInfo->MaxStackSizeIn(&storageType);
}

int32_t InventoryItem::MaxStackSizeIn(const InventoryStorageWrapperReadonly& storage,
                                      const IStaticDataService& service) const {
  return MaxStackSizeIn(storage.Type(), service);
}

std::optional<double> InventoryItem::DurabilityPercent(const IStaticDataService& service) const {
  // Tested here as well as in the overload, so that an item without durability gets its absent
  // answer before a missing row could throw.
  if (!EquipmentInfo || !EquipmentInfo->Durability) return std::nullopt;
  return DurabilityPercent(*RequiredType(TypeId, service));
}

std::optional<double> InventoryItem::DurabilityPercent(const InventoryItemType& type) const {
  if (!EquipmentInfo || !EquipmentInfo->Durability) return std::nullopt;
  if (!type.EquipmentInfo || !type.EquipmentInfo->MaxDurability) return std::nullopt;
  const int32_t max = *type.EquipmentInfo->MaxDurability;
  if (max <= 0) return std::nullopt;  // no type with wear has a maximum of 0
  // Both operands become double first, since integer division would turn 45 of 60 into 0 instead
  // of 75.
  return static_cast<double>(*EquipmentInfo->Durability) / static_cast<double>(max) * 100;
}

void InventoryItem::Update(SpUserWrapper& /*user*/, InventoryItem& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  // Only the pointers are copied, so after the merge both items share the same part objects and a
  // change made through one shows in the other. A part that the copy lacks becomes null here too.
  CraftingInfo = other.CraftingInfo;
  StorableInfo = other.StorableInfo;
  EquipmentInfo = other.EquipmentInfo;
  PvpChest = other.PvpChest;
  ToolboxInfo = other.ToolboxInfo;
  // The server may change a spawner's charges too; the part is not hashed.
  Spawner = other.Spawner;
  IsFreshlyCrafted = other.IsFreshlyCrafted;
}

int32_t InventoryItem::CalcHash() const {
  return core::Hash::Of(Id)
      .With(TypeId)
      .With(CraftingInfo)
      .With(StorableInfo)
      .With(EquipmentInfo)
      .With(PvpChest)
      .With(ToolboxInfo)
      .With(IsFreshlyCrafted);
}

}  // namespace game
