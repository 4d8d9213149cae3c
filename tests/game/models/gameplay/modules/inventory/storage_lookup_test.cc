// The storage record's look-ups (the slot of an index, the slot of an item, the stacks of a type)
// against a walk of the record's lists, after every edit, undo, merge and copy; and the plans
// that walk only the stacks of their type against the walk over every slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_index.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/undo_state.h"
#include "json/json_main.h"
#include "support/inventory_bed.h"

namespace game {
namespace {

constexpr auto kLookupWood = static_cast<InventoryItemTypeId>(3);
constexpr auto kLookupStone = static_cast<InventoryItemTypeId>(6);
constexpr auto kLookupArrows = static_cast<InventoryItemTypeId>(7);
constexpr InventoryItemTypeId kLookupTypes[] = {kLookupWood, kLookupStone, kLookupArrows};
// Regular 0-3, Keyhole 4, Regular 8-9.
constexpr auto kLookupChest = static_cast<StorageTypeId>(250000);

// The position of the first listed slot the test matches; -1 for none.
template <class TMatch>
int32_t ListedPosition(const InventoryStorage& record, TMatch match) {
  for (size_t position = 0; position < record.Slots.size(); ++position) {
    if (record.Slots[position] && match(*record.Slots[position])) {
      return static_cast<int32_t>(position);
    }
  }
  return -1;
}

// The walk's answer, or the failure's code and text.
template <class TCall>
std::string LookupOutcome(TCall call) {
  try {
    std::string visited;
    for (const int32_t index : call()) visited += std::to_string(index) + " ";
    return visited;
  } catch (const core::LogicException& e) {
    return std::to_string(e.Code()) + " " + e.what();
  }
}

class StorageLookupTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  std::shared_ptr<InventoryStorageWrapper> NewChest() {
    UndoStatePtr<ISharedModel> undo;
    const int32_t id = Inventory().NewStorage(kLookupChest, undo).Id();
    return Inventory().Storage(id);
  }

  std::shared_ptr<InventoryItem> NewItem(InventoryItemTypeId type, int32_t count) const {
    return RequiredType(type, *statics)->New(count);
  }

  // Every look-up the wrappers and simulations make, against a walk of the record's lists.
  static void ExpectLookupsFollowTheLists(const InventoryStorageWrapper& storage) {
    const InventoryStorage& record = *storage.Storage();
    std::set<int32_t> indexes = {-1, 5, 7, 12, 5001};
    std::set<int32_t> itemIds = {0, 999};
    for (const auto& slot : record.Slots) {
      if (!slot) continue;
      indexes.insert(slot->Index);
      itemIds.insert(slot->ItemId);
    }
    // The walks' items: per position, the item of the first slot of its index.
    const auto itemsWalked = record.Lookup.List(record).items;
    ASSERT_EQ(itemsWalked.size(), record.Slots.size());
    for (size_t position = 0; position < record.Slots.size(); ++position) {
      const auto& slot = record.Slots[position];
      std::shared_ptr<InventoryItem> item;
      if (slot) {
        const int32_t first = ListedPosition(
            record, [&](const InventorySlot& listed) { return listed.Index == slot->Index; });
        record.Items.TryGetValue(record.Slots[static_cast<size_t>(first)]->ItemId, item);
      }
      EXPECT_EQ(itemsWalked[position], item.get()) << "position " << position;
      EXPECT_EQ(record.Lookup.ItemAt(record, position), item.get()) << "position " << position;
    }
    // The listing: each position's slot as the list holds it, and whether an index repeats.
    const InventoryStorageIndex::Listing listing = record.Lookup.List(record);
    ASSERT_EQ(listing.indexes.size(), record.Slots.size());
    ASSERT_EQ(listing.itemIds.size(), record.Slots.size());
    ASSERT_EQ(listing.items.size(), record.Slots.size());
    std::set<int32_t> listedIndexes;
    bool repeated = false;
    for (size_t position = 0; position < record.Slots.size(); ++position) {
      SCOPED_TRACE("position " + std::to_string(position));
      const auto& slot = record.Slots[position];
      EXPECT_EQ(listing.indexes[position], slot ? slot->Index : InventoryStorageIndex::kNoSlot);
      EXPECT_EQ(listing.itemIds[position], slot ? slot->ItemId : 0);
      EXPECT_EQ(listing.items[position], itemsWalked[position]);
      if (slot && !listedIndexes.insert(slot->Index).second) repeated = true;
    }
    EXPECT_EQ(listing.repeated, repeated);
    const MovementSimulationReadonly simulation = std::as_const(storage).AsSimulation();
    for (const int32_t index : indexes) {
      SCOPED_TRACE("index " + std::to_string(index));
      const int32_t listed =
          ListedPosition(record, [&](const InventorySlot& slot) { return slot.Index == index; });
      const auto expected = listed < 0 ? nullptr : record.Slots[static_cast<size_t>(listed)];
      EXPECT_EQ(storage.Slots().One(index), expected);
      std::shared_ptr<InventoryItem> item;
      if (expected) record.Items.TryGetValue(expected->ItemId, item);
      EXPECT_EQ(storage.Items().OneAt(index), item);
      const ItemMock initial =
          item ? ItemMock{item->TypeId, item->Count(), item->ReservedCount()} : ItemMock::Empty;
      EXPECT_EQ(simulation.Initial(index), initial);
    }
    for (const int32_t id : itemIds) {
      SCOPED_TRACE("item " + std::to_string(id));
      const int32_t listed =
          ListedPosition(record, [&](const InventorySlot& slot) { return slot.ItemId == id; });
      const auto expected = listed < 0 ? nullptr : record.Slots[static_cast<size_t>(listed)];
      InventoryItem probe;
      probe.Id = id;
      EXPECT_EQ(storage.Slots().One(&probe), expected);
      EXPECT_EQ(storage.Items().IndexOf(id), expected ? expected->Index : -1);
    }
    std::optional<int32_t> free;
    for (const int32_t index : storage.Type().SlotsOf(SlotTypeId::Regular)) {
      if (ListedPosition(record, [&](const InventorySlot& slot) { return slot.Index == index; }) <
          0) {
        free = index;
        break;
      }
    }
    EXPECT_EQ(storage.Slots().FreeIndex(SlotTypeId::Regular), free);
    // The free-slot walk takes the indexes whose content is empty, in the slot order.
    std::vector<int32_t> empty;
    for (const int32_t index : storage.Type().SlotsOf(SlotTypeId::Regular)) {
      if (simulation.At(index).IsEmpty()) empty.push_back(index);
    }
    std::vector<int32_t> walked;
    simulation.EmptySlots(SlotTypeId::Regular, [&](int32_t index, const ItemMock& /*content*/) {
      walked.push_back(index);
      return true;
    });
    EXPECT_EQ(walked, empty);
    for (const InventoryItemTypeId type : kLookupTypes) {
      SCOPED_TRACE("type " + ToString(type));
      // The stacks of the type in list order: the slots whose index's first slot holds one.
      std::vector<int32_t> ofType;
      for (size_t position = 0; position < record.Slots.size(); ++position) {
        const auto& slot = record.Slots[position];
        if (!slot) continue;
        const int32_t first = ListedPosition(
            record, [&](const InventorySlot& listed) { return listed.Index == slot->Index; });
        std::shared_ptr<InventoryItem> item;
        record.Items.TryGetValue(record.Slots[static_cast<size_t>(first)]->ItemId, item);
        if (item && item->TypeId == type) ofType.push_back(static_cast<int32_t>(position));
      }
      EXPECT_EQ(record.Lookup.PositionsOf(record, type), ofType);
      const auto everySlot = [&] {
        std::vector<int32_t> visited;
        simulation.FilledSlots(SlotTypeId::Regular, [&](int32_t index, const ItemMock& content) {
          if (content.TypeId == type) visited.push_back(index);
          return true;
        });
        return visited;
      };
      const auto stacksOfType = [&] {
        std::vector<int32_t> visited;
        simulation.FilledSlots(SlotTypeId::Regular, type,
                               [&](int32_t index, const ItemMock& /*content*/) {
                                 visited.push_back(index);
                                 return true;
                               });
        return visited;
      };
      EXPECT_EQ(LookupOutcome(stacksOfType), LookupOutcome(everySlot));
    }
  }
};

TEST_F(StorageLookupTest, RandomEditsUndoMergesAndCopiesKeepTheLookUpsOnTheLists) {
  const auto chest = NewChest();
  InventoryStorage& record = chest->Data();
  std::mt19937 random(20270101);
  const auto pick = [&](int32_t count) {
    return static_cast<int32_t>(random() % static_cast<uint32_t>(count));
  };
  std::vector<UndoStatePtr<ISharedModel>> undos;
  const int32_t regular[] = {0, 1, 2, 3, 8, 9};
  for (int32_t step = 0; step < 400; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int32_t kind = pick(11);
    std::vector<int32_t> ids;
    for (const auto& slot : record.Slots) {
      if (slot) ids.push_back(slot->ItemId);
    }
    if (kind <= 2) {
      const int32_t index = regular[pick(6)];
      if (!chest->Slots().One(index)) {
        undos.push_back(chest->Add(NewItem(kLookupTypes[pick(3)], 1 + pick(5)), index));
      }
    } else if (kind == 3 && !ids.empty()) {
      undos.push_back(
          chest->Remove(ids[static_cast<size_t>(pick(static_cast<int32_t>(ids.size())))]));
    } else if (kind == 4 && !ids.empty()) {
      const auto item =
          chest->Items().One(ids[static_cast<size_t>(pick(static_cast<int32_t>(ids.size())))]);
      if (item) undos.push_back(chest->Subtract(item, pick(2) == 0 ? item->Count() : 1));
    } else if (kind == 5 && !undos.empty()) {
      // A tail of the edits taken back, the latest first.
      for (int32_t undone = 1 + pick(3); undone > 0 && !undos.empty(); --undone) {
        undos.back()->Undo(model);
        undos.pop_back();
      }
    } else if (kind == 6) {
      // A server copy merged in: the list reordered, an item's type changed in place, and now and
      // then a slot far beyond the others (a sparse list) or an index listed twice.
      auto incoming = json::FromJsonStr<InventoryStorage>(json::ToJsonStr(record));
      ASSERT_TRUE(incoming);
      std::shuffle(incoming->Slots.begin(), incoming->Slots.end(), random);
      for (auto& [id, item] : incoming->Items) {
        if (item && pick(3) == 0) item->TypeId = kLookupTypes[pick(3)];
      }
      if (pick(4) == 0 && !incoming->Slots.empty()) {
        auto far = std::make_shared<InventorySlot>(*incoming->Slots.front());
        far->Index = pick(2) == 0 ? 5001 : incoming->Slots.back()->Index;
        incoming->Slots.push_back(far);
      }
      record.Update(*player, *incoming);
      // Undo states of edits before a merge do not apply to the merged record.
      undos.clear();
    } else if (kind == 7) {
      // A slot outside every range fails the slot type's test part way through the list.
      try {
        chest->Clear(SlotTypeId::Regular);
      } catch (const core::LogicException&) {
      }
      undos.clear();
    } else if (kind == 10 && ids.size() >= 2) {
      // Edits in a row before any look-up, as a swap makes them: two slots out, both back at
      // each other's index, then one more stack on a free slot.
      const auto first = chest->Items().One(ids.front());
      const auto second = chest->Items().One(ids.back());
      if (first && second && first != second) {
        const int32_t firstIndex = chest->Items().IndexOf(first->Id);
        const int32_t secondIndex = chest->Items().IndexOf(second->Id);
        undos.push_back(chest->Remove(*first));
        undos.push_back(chest->Remove(*second));
        // An index or an id listed twice may keep a slot there.
        if (!chest->Slots().One(secondIndex)) undos.push_back(chest->Add(first, secondIndex));
        if (!chest->Slots().One(firstIndex)) undos.push_back(chest->Add(second, firstIndex));
      }
      if (const auto free = chest->Slots().FreeIndex(SlotTypeId::Regular)) {
        undos.push_back(chest->Add(NewItem(kLookupTypes[pick(3)], 1), *free));
      }
    } else if (kind == 8) {
      // A copy starts without the original's tables; changing it leaves the original alone.
      InventoryStorage copy = record;
      auto slot = std::make_shared<InventorySlot>();
      slot->Index = 7;
      copy.Slots.push_back(slot);
      EXPECT_EQ(copy.Lookup.PositionOf(copy, 7), static_cast<int32_t>(copy.Slots.size()) - 1);
      EXPECT_EQ(record.Lookup.PositionOf(record, 7), -1);
    } else {
      // A slot appended by hand, without a report (the longer list is seen) or with one after a
      // stack taken out; its index may be listed already.
      const bool reported = pick(2) == 0;
      if (reported && !ids.empty()) (void)chest->Remove(ids.front());
      auto item = NewItem(kLookupStone, 1);
      item->Id = 500 + step;
      record.Items.Add(item->Id, item);
      auto slot = std::make_shared<InventorySlot>();
      slot->Index = regular[pick(6)];
      slot->ItemId = item->Id;
      record.Slots.push_back(slot);
      if (reported) record.Lookup.OnSlotAppended(record);
      undos.clear();
    }
    ExpectLookupsFollowTheLists(*chest);
    if (HasFailure()) return;
  }
}

TEST_F(StorageLookupTest, AMergeThatKeepsTheListsShapeStillMovesTheLookUps) {
  const auto chest = NewChest();
  (void)chest->Add(NewItem(kLookupWood, 5), 0);
  (void)chest->Add(NewItem(kLookupStone, 5), 1);
  ExpectLookupsFollowTheLists(*chest);
  // The same slots and items by count, the slots swapped and the wood now arrows: only the
  // merge's report tells the look-ups.
  InventoryStorage& record = chest->Data();
  const std::shared_ptr<InventoryItem> wood = chest->Items().OneAt(0);
  auto incoming = json::FromJsonStr<InventoryStorage>(json::ToJsonStr(record));
  ASSERT_TRUE(incoming);
  std::swap(incoming->Slots[0]->Index, incoming->Slots[1]->Index);
  incoming->Items[wood->Id]->TypeId = kLookupArrows;
  record.Update(*player, *incoming);
  EXPECT_EQ(chest->Items().OneAt(1), wood);
  EXPECT_EQ(wood->TypeId, kLookupArrows);
  ExpectLookupsFollowTheLists(*chest);
  MovementSimulation simulation = chest->AsSimulation();
  EXPECT_EQ(LookupOutcome([&] { return simulation.FilledSlots(SlotTypeId::Regular); }), "1 0 ");
}

// A slot whose stack the plan takes out is free to the walk, and so is an item of the empty type
// with no units; a stack of a type, planned or not, is not.
TEST_F(StorageLookupTest, TheFreeSlotWalkReadsThePlanAndTheEmptyType) {
  const auto chest = NewChest();
  (void)chest->Add(NewItem(kLookupWood, 5), 0);
  (void)chest->Add(NewItem(kLookupStone, 5), 1);
  (void)chest->Add(NewItem(kLookupWood, 5), 8);
  InventoryStorage& record = chest->Data();
  auto nothing = std::make_shared<InventoryItem>();
  nothing->Id = 40;
  nothing->TypeId = InventoryItemTypeId::Empty;
  nothing->StorableInfo = std::make_shared<StorableObjectInfo>();
  nothing->StorableInfo->Count = 0;
  record.Items.Add(40, nothing);
  auto slot = std::make_shared<InventorySlot>();
  slot->Index = 2;
  slot->ItemId = 40;
  record.Slots.push_back(slot);
  record.Lookup.Reset();
  ExpectLookupsFollowTheLists(*chest);

  MovementSimulation simulation = chest->AsSimulation();
  simulation.Movement(0, SubtractMovementAction(5));
  simulation.Movement(3, AddMovementAction(kLookupStone, 2, *statics));
  std::vector<int32_t> walked;
  simulation.EmptySlots(SlotTypeId::Regular, [&](int32_t index, const ItemMock& content) {
    EXPECT_TRUE(content.IsEmpty()) << index;
    walked.push_back(index);
    return true;
  });
  EXPECT_EQ(walked, (std::vector<int32_t>{0, 2, 9}));
}

TEST_F(StorageLookupTest, TheStacksWalkFailsAsTheFullWalkForASlotOutsideEveryRange) {
  const auto chest = NewChest();
  (void)chest->Add(NewItem(kLookupWood, 5), 1);
  (void)chest->Add(NewItem(kLookupStone, 5), 0);
  ExpectLookupsFollowTheLists(*chest);
  // Index 6 lies in no range of the chest: the walk over every slot fails at it, whichever
  // type the plan is for.
  InventoryStorage& record = chest->Data();
  auto item = NewItem(kLookupStone, 1);
  item->Id = 40;
  record.Items.Add(40, item);
  auto slot = std::make_shared<InventorySlot>();
  slot->Index = 6;
  slot->ItemId = 40;
  record.Slots.push_back(slot);
  record.Lookup.Reset();
  ExpectLookupsFollowTheLists(*chest);
  const MovementSimulationReadonly simulation = std::as_const(*chest).AsSimulation();
  EXPECT_EQ(LookupOutcome([&] {
              std::vector<int32_t> visited;
              simulation.FilledSlots(SlotTypeId::Regular, kLookupWood,
                                     [&](int32_t index, const ItemMock& /*content*/) {
                                       visited.push_back(index);
                                       return true;
                                     });
              return visited;
            }),
            "110 Range with index '6' was not found.");
}

}  // namespace
}  // namespace game
