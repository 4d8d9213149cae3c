#pragma once

// An item: one stack of units of one item type in one slot of a storage, with the parts that its
// kind has (the crafting reservations on the stack, the stack count, durability and backpack link,
// the goods of a stolen PvP chest, a toolbox's power, a spawner's charges). Item ids are unique
// only within their storage: an item moved to another storage gets a new id there.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
class InventoryStorageWrapper;
class InventoryStorageWrapperReadonly;
class SpUserWrapper;
struct InventoryItem;
struct InventoryItemType;
struct InventoryStorageType;

struct OrderReservation final {
  int32_t OrderId = 0;  // the crafting order
  // Units reserved for the order: they take stack room but join Count only when it completes.
  int32_t ReservedCount = 0;

  OrderReservation() = default;
  OrderReservation(int32_t orderId, int32_t count) : OrderId(orderId), ReservedCount(count) {}

  int32_t CalcHash() const;

  JSON_RECORD(OrderReservation, JF(OrderId, "o"), JF(ReservedCount, "x"));
};

struct CraftingObjectInfo final {
  // The units still being produced into the stack, per crafting order.
  std::optional<std::vector<std::shared_ptr<OrderReservation>>> Reservations;

  int32_t CalcHash() const;

  JSON_RECORD(CraftingObjectInfo, JF(Reservations, "r"));
};

struct StorableObjectInfo final {
  int32_t Count = 0;  // units in the stack

  int32_t CalcHash() const { return Count; }

  JSON_RECORD(StorableObjectInfo, JF(Count, "c"));
};

struct BackpackObjectInfo final {
  int32_t StorageId = 0;  // the backpack's storage, in the container that holds the item

  int32_t CalcHash() const { return StorageId; }

  JSON_RECORD(BackpackObjectInfo, JF(StorageId, "s"));
};

struct EquipmentObjectInfo final {
  std::optional<int32_t> Durability;                 // absent for equipment without wear
  std::shared_ptr<BackpackObjectInfo> BackpackInfo;  // set while a backpack owns a storage

  bool IsBackpack() const noexcept { return BackpackInfo != nullptr; }

  int32_t CalcHash() const;

  JSON_RECORD(EquipmentObjectInfo, JF(Durability, "s"), JF(BackpackInfo, "b"));
};

// The goods of a PvP chest taken in a raid, and when the chest expires.
struct PvpChestInfo final {
  struct StolenItem final {
    InventoryItemTypeId TypeId{};
    int32_t Count = 0;
    std::optional<double> DurabilityCoef;  // of the maximum, 0 to 1; absent without durability

    StolenItem() = default;
    // One good recorded from an item: its type, its count and its durability percent / 100.
    // LogicException "Item type '{0}' was not found." for an item with durability whose type has
    // no row.
    StolenItem(const InventoryItem& item, const IStaticDataService& service);

    int32_t CalcHash() const;

    JSON_RECORD(StolenItem, JF(TypeId, "t"), JF(Count, "c"), JF(DurabilityCoef, "d"));
  };

  int64_t StolenFromUserId = 0;  // the raid's defender
  std::optional<std::vector<std::shared_ptr<StolenItem>>> Items;
  // The moment the chest was taken plus its type's ExpirationTimeMinutes.
  base::DateTime WillExpireAt;

  bool IsExpired(base::DateTime now) const noexcept { return WillExpireAt <= now; }

  // Unpacks the goods into the storage's regular slots in list order; what does not fit is
  // dropped. A single placed unit with wear gets the stolen share of the new maximum. Keeps no
  // undo state.
  void PutItemsTo(InventoryStorageWrapper& storage, const IStaticDataService& service) const;

  // By content: the item's hash takes the chest in.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(PvpChestInfo, JF(StolenFromUserId, "u"), JF(Items, "i"), JF(WillExpireAt, "w"));
};

struct ToolboxObjectInfo final {
  int32_t Power = 0;  // remaining repair power

  // By content: the item's hash takes the toolbox in.
  int32_t CalcHash() const { return Power; }

  JSON_RECORD(ToolboxObjectInfo, JF(Power, "p"));
};

// The charges of a spawner object taken into the inventory, put back on it when it is placed.
struct SpawnerItemInfo final {
  int32_t ChargesLeft = 0;

  JSON_RECORD(SpawnerItemInfo, JF(ChargesLeft, "s"));
};

struct InventoryItem final {
  int32_t Id = 0;  // unique within its storage
  InventoryItemTypeId TypeId{};
  std::shared_ptr<CraftingObjectInfo> CraftingInfo;
  std::shared_ptr<StorableObjectInfo> StorableInfo;
  std::shared_ptr<EquipmentObjectInfo> EquipmentInfo;
  std::shared_ptr<PvpChestInfo> PvpChest;
  std::shared_ptr<ToolboxObjectInfo> ToolboxInfo;
  std::shared_ptr<SpawnerItemInfo> Spawner;
  // A crafting order completed into the stack: placing such furniture counts for quests.
  bool IsFreshlyCrafted = false;

  // The units of the stack; 1 without a storable part.
  int32_t Count() const noexcept { return StorableInfo ? StorableInfo->Count : 1; }
  // The units reserved by crafting orders; 0 without a crafting part or a list.
  int32_t ReservedCount() const noexcept;
  bool IsBeingCrafted() const noexcept {
    return CraftingInfo && CraftingInfo->Reservations && !CraftingInfo->Reservations->empty();
  }
  // A durability below 1; equipment without wear never breaks.
  bool IsBroken() const noexcept {
    return EquipmentInfo && EquipmentInfo->Durability && *EquipmentInfo->Durability < 1;
  }
  bool IsPvpChest() const noexcept { return PvpChest != nullptr; }
  bool IsSpawner() const noexcept { return Spawner != nullptr; }

  // The static row of TypeId, or null.
  std::shared_ptr<const InventoryItemType> Type(const IStaticDataService& service) const;
  // The units per slot of the type in a storage of `storageType`. LogicException of code 0 when
  // the type has no row ("Item type '{0}' was not found.") or no storable part ("Item type '{0}'
  // is not storable.").
  int32_t MaxStackSizeIn(const InventoryStorageType& storageType,
                         const IStaticDataService& service) const;
  // The same in the storage's static type (its LogicException without a row).
  int32_t MaxStackSizeIn(const InventoryStorageWrapperReadonly& storage,
                         const IStaticDataService& service) const;
  // Durability over the type's MaxDurability, times 100; absent unless both are set (and the
  // maximum is above 0). LogicException "Item type '{0}' was not found." when the item has a
  // durability and its type no row.
  std::optional<double> DurabilityPercent(const IStaticDataService& service) const;
  // The same over the row of the item's type, which the caller found.
  std::optional<double> DurabilityPercent(const InventoryItemType& type) const;

  // Merges a server copy in place: the scalars, and the parts taken over by reference.
  void Update(SpUserWrapper& user, InventoryItem& other);

  // Id, TypeId, the parts but the spawner, IsFreshlyCrafted.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(InventoryItem, JF(Id, "i"), JF(TypeId, "t"), JF(CraftingInfo, "r"),
                   JF(StorableInfo, "s"), JF(EquipmentInfo, "e"), JF(PvpChest, "v"),
                   JF(ToolboxInfo, "x"), JF(Spawner, "w"), JF(IsFreshlyCrafted, "f"));
};

}  // namespace game
