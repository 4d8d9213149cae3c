// The storage edits with their exact undo, the puts and withdrawals planned on movement
// simulations, and the composite storages over pockets and backpack.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/withdraw_distribution.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/undo_state.h"
#include "json/json_main.h"
#include "support/inventory_bed.h"

namespace game {
namespace {

// Dictionaries and prices further down write these ids as bare numbers: 3 is wood, 6 is stone, 7
// is arrows. In the bag wood stacks to 50, stone to 20 and arrows to 10, and nearly all the
// expected amounts in the tests rest on those limits.
constexpr auto kOpsWood = static_cast<InventoryItemTypeId>(3);
constexpr auto kOpsStone = static_cast<InventoryItemTypeId>(6);
constexpr auto kOpsArrows = static_cast<InventoryItemTypeId>(7);
// The text TakeEvents gives for one raised storage change. Tests compare whole lists of it, so a
// change raised twice, or not at all, fails as surely as a wrong one.
constexpr const char* kStorageChanged = "InventoryStorageWrapper.OnChanged(IGameplayModelReadonly)";

using Placed = std::vector<std::pair<int32_t, int32_t>>;  // (index, units) in planning order

// The order of the list is kept, so a comparison checks where the plan went first as well as how
// much it moved. Count() here is the units moved, not the resulting stack: topping 8 arrows up to
// 10 gives {index, 2}.
Placed PlacedOf(const std::vector<AffectedItem>& affected) {
  Placed placed;
  for (const AffectedItem& item : affected) placed.emplace_back(item.Index(), item.Count());
  return placed;
}

// Only LogicException is turned into text, as "code message"; an exception of another type passes
// through and fails the test. The fixed text at the end makes a call that did not throw differ
// from every expected refusal.
std::string OpsFailure(const std::function<void()>& call) {
  try {
    call();
  } catch (const core::LogicException& e) {
    return std::to_string(e.Code()) + " " + e.what();
  }
  return "<no failure>";
}

// A storage of `type` with the stacks (index, item type, count[, reserved]).
struct OpsStack {
  int32_t index;
  InventoryItemTypeId type;
  int32_t count;
  // Reserved units lie beside `count`, not inside it, yet they use up the stack's room: 6 arrows
  // with 3 reserved leave room for 1 more in a stack of 10.
  int32_t reserved = 0;
};

// GoogleTest builds a new fixture for each test, so edits to the bed's container do not leak from
// one test to the next. Within one test they stay, which is why some tests undo, reload the
// container or reset its counters by hand.
class StorageOperationsTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  // Makes a new storage on each call and adds the stacks in the order given, which becomes the
  // order of the slots in the record. Item ids are handed out from 1 in that order, so tests name
  // the first stack as item 1. Each Add also raises a change, so a test that checks events drains
  // them with TakeEvents first.
  std::shared_ptr<InventoryStorageWrapper> Filled(StorageTypeId type,
                                                  const std::vector<OpsStack>& stacks) {
    UndoStatePtr<ISharedModel> undo;
    InventoryStorageWrapper& storage = Inventory().NewStorage(type, undo);
    for (const OpsStack& stack : stacks) {
      auto item = RequiredType(stack.type, *statics)->New(stack.count);
      if (stack.reserved > 0) {
        // The reservations are attached before Add, so the stack enters the storage with them
        // already in place. Reservations is itself optional and has to be created before the push.
        item->CraftingInfo = std::make_shared<CraftingObjectInfo>();
        item->CraftingInfo->Reservations.emplace();
        item->CraftingInfo->Reservations->push_back(
            std::make_shared<OrderReservation>(1, stack.reserved));
      }
      (void)storage.Add(item, stack.index);
    }
    // NewStorage answers a plain reference; looking the storage up by its id gives the shared
    // pointer that callers keep.
    return Inventory().Storage(storage.Id());
  }
  // Comparing the serialised record checks everything the JSON carries in one go, the order of the
  // slots included, which a comparison of unit counts would miss.
  std::string StorageJson(const InventoryStorageWrapper& storage) const {
    return json::ToJsonStr(*storage.Storage());
  }
};

// The bag has six Regular slots, indexes 0 to 5. The chest has Regular slots at 0 to 3 and at 9, a
// Keyhole at 4 and nothing at 6, so its indexes are not one unbroken run.
constexpr auto kBag = static_cast<StorageTypeId>(250001);
constexpr auto kChest = static_cast<StorageTypeId>(250000);

// The storage forms read the storage's static type: the chest's keyhole and its stack increase
// for stacking items only; the pockets' plain limits.
TEST_F(StorageOperationsTest, SlotTypesAndStackSizesInAStorageAreThoseOfItsType) {
  const auto chest = Filled(kChest, {{0, kOpsWood, 1}});
  const auto pockets = Inventory().Pockets();
  InventorySlot fifth;
  fifth.Index = 4;
  InventorySlot last;
  last.Index = 9;
  InventorySlot between;
  between.Index = 6;
  EXPECT_TRUE(fifth.IsOfType(SlotTypeId::Keyhole, *chest));
  EXPECT_TRUE(fifth.IsOfType(SlotTypeId::Regular, *pockets)) << "the same index, another type";
  EXPECT_TRUE(last.IsOfType(SlotTypeId::Regular, *chest));
  // A slot that lies in a range of another type answers false, but an index that lies in no range
  // throws. IsOfType can therefore not be used to probe an arbitrary index.
  EXPECT_FALSE(last.IsOfType(SlotTypeId::Keyhole, *chest));
  EXPECT_THROW((void)between.IsOfType(SlotTypeId::Regular, *chest), core::LogicException)
      << "no range of the chest holds 6";

  struct Case {
    InventoryItemTypeId type;
    int32_t inChest;
    int32_t inPockets;
  };
  // The chest adds five to a stack limit, 50 + 5 = 55 for wood and 10 + 5 = 15 for arrows, while
  // type 8, whose limit is 1, stays at 1 in both storages.
  const Case cases[] = {{kOpsWood, 55, 50}, {kOpsArrows, 15, 10}, {InventoryItemTypeId(8), 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.type));
    const auto item = RequiredType(c.type, *statics)->New(1);
    EXPECT_EQ(item->MaxStackSizeIn(*chest, *statics), c.inChest);
    EXPECT_EQ(item->MaxStackSizeIn(*pockets, *statics), c.inPockets);
  }
}

TEST_F(StorageOperationsTest, AddRemoveAndSubtractEditExactlyAndUndoExactly) {
  const auto bag = Filled(kBag, {{0, kOpsWood, 5}, {1, kOpsStone, 5}, {2, kOpsArrows, 3}});
  // With three items the next id would be 4. Moving the counter to 7 lets the checks tell an id
  // taken from the counter apart from one worked out from the number of items.
  bag->Data().NextItemId = 7;
  const std::string before = StorageJson(*bag);
  (void)TakeEvents();

  // Add: the next item id, the slot appended, the counter grown; the undo gives all back.
  auto item = RequiredType(kOpsStone, *statics)->New(2);
  // Add overwrites the id in the caller's own item, 42 becoming 7, and its undo must put 42 back
  // there too. The storage's JSON would not show that, so it is checked on the item.
  item->Id = 42;
  auto undo = bag->Add(item, 3);
  EXPECT_EQ(item->Id, 7);
  EXPECT_EQ(bag->Data().NextItemId, 8);
  EXPECT_EQ(bag->Data().Slots.back()->Index, 3);
  EXPECT_EQ(OpsFailure([&] { (void)bag->Add(item, 3); }),
            "110 Slot with index '3' is already occupied.");
  undo->Undo(model);
  EXPECT_EQ(item->Id, 42);
  EXPECT_EQ(StorageJson(*bag), before);
  // One change comes from the Add and one from its undo. The refused Add in between therefore
  // raised nothing, as a third entry would break the comparison.
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{kStorageChanged, kStorageChanged}));

  // Remove of the second of three slots puts it back second.
  EXPECT_EQ(bag->Remove(99), UndoState::EmptyShared());
  // The argument is an item id, so 2 is the stone at index 1. An id that is not held gives the
  // shared empty undo here, whereas Subtract throws for one.
  undo = bag->Remove(2);
  EXPECT_EQ(bag->Data().Slots.size(), 2u);
  undo->Undo(model);
  EXPECT_EQ(StorageJson(*bag), before);

  // Subtract: zero, the three refusals, a part, the whole stack.
  (void)TakeEvents();
  // Zero units are a valid request that changes nothing: the shared empty undo comes back and no
  // event is raised. A negative amount, or more than is present, is refused with code 106, and an
  // unknown item id with code 0.
  EXPECT_EQ(bag->Subtract(1, 0), UndoState::EmptyShared());
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(OpsFailure([&] { (void)bag->Subtract(1, -1); }), "106 Invalid items amount: -1.");
  EXPECT_EQ(OpsFailure([&] { (void)bag->Subtract(1, 6); }),
            "106 Invalid items amount. Specified: 6, present: 5.");
  EXPECT_EQ(OpsFailure([&] { (void)bag->Subtract(9, 1); }), "0 Item with id '9' was not found.");
  undo = bag->Subtract(1, 2);
  EXPECT_EQ(bag->Items().Required(1)->Count(), 3);
  // SaveTo joins this undo to the earlier one, so a single Undo takes back both steps. The stack
  // goes 5 - 2 = 3, then 3 - 3 = 0, where item and slot disappear, and the undo must bring back
  // the slot as well as the 5 units.
  UndoState::SaveTo(bag->Subtract(1, 3), undo);
  EXPECT_EQ(bag->Items().One(1), nullptr);
  EXPECT_EQ(bag->Slots().One(0), nullptr);
  undo->Undo(model);
  EXPECT_EQ(StorageJson(*bag), before);

  // Reserved units keep an emptied stack in its slot.
  const auto reserved = Filled(kBag, {{0, kOpsWood, 5, 2}});
  (void)reserved->Subtract(1, 5);
  // Count() leaves out the reserved units, so a stack can read 0 and still hold the 2 that an
  // order has claimed. Code that frees slots must not go by Count() alone.
  EXPECT_EQ(reserved->Items().Required(1)->Count(), 0);
  EXPECT_TRUE(reserved->Slots().Exists(0));

  // An item without a stack part: 1 removes it, 2 is refused.
  auto loose = RequiredType(kOpsWood, *statics)->New(1);
  // Without StorableInfo the item has no count to lower, so it can only be taken whole: 1 removes
  // the item with its slot and any larger amount is an error.
  loose->StorableInfo.reset();
  (void)reserved->Add(loose, 1);
  EXPECT_EQ(OpsFailure([&] { (void)reserved->Subtract(loose->Id, 2); }),
            "106 Item is not stackable, but specified count was: 2.");
  (void)reserved->Subtract(loose->Id, 1);
  EXPECT_FALSE(reserved->Slots().Exists(1));
}

// Each row goes through the full cycle: plan on a simulation, check that the record is untouched,
// apply, count the units, undo, and compare with the start. The planned order is part of what is
// promised, since it decides which stacks and slots change.
TEST_F(StorageOperationsTest, PutsAndWithdrawalsFollowThePlannedOrder) {
  struct Case {
    const char* name;
    std::vector<OpsStack> stacks;
    bool put;
    InventoryItemTypeId type;
    int32_t count;
    // What the plan managed, which may be less than `count`. A shortfall does not throw; it shows
    // only in this number and in the false answer of CanPut or CanWithdraw.
    int32_t done;
    Placed placed;
  };
  // Arrows stack to 10 in the bag; stone to 20.
  const Case cases[] = {
      {"put: stacks topped up, then free slots",
       {{0, kOpsArrows, 8}, {1, kOpsStone, 4}, {2, kOpsArrows, 9}},
       true,
       kOpsArrows,
       7,
       7,
       {{0, 2}, {2, 1}, {3, 4}}},
      {"put: reserved units take room",
       {{0, kOpsArrows, 6, 3}},
       true,
       kOpsArrows,
       7,
       7,
       {{0, 1}, {1, 6}}},
      {"put: what fits of 30 stone",
       {{0, kOpsStone, 15}, {1, kOpsWood, 1}, {2, kOpsWood, 1}, {3, kOpsWood, 1}, {4, kOpsWood, 1}},
       true,
       kOpsStone,
       30,
       25,
       {{0, 5}, {5, 20}}},
      {"withdraw: smallest stacks first, equal ones in slot order",
       {{0, kOpsArrows, 10}, {1, kOpsArrows, 3}, {2, kOpsArrows, 3}},
       false,
       kOpsArrows,
       5,
       5,
       {{1, 3}, {2, 2}}},
      {"withdraw: reserved units are never taken",
       {{0, kOpsArrows, 4, 3}},
       false,
       kOpsArrows,
       5,
       4,
       {{0, 4}}},
  };
  // Traced by hand, the first put gives 2 to the stack of 8 and 1 to the stack of 9, and the other
  // 4 open slot 3. With 3 of 10 reserved, a stack of 6 takes 1 and a new one takes 6. Of 30 stone,
  // 5 fill the stack of 15 and 20 fill the last free slot, so 5 find no room. Withdrawing 5 arrows
  // empties a stack of 3, takes 2 from the next and leaves the stack of 10 alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bag = Filled(kBag, c.stacks);
    const std::string before = StorageJson(*bag);
    // The simulation collects movements over the bag's current content, and the record is written
    // only by Apply.
    MovementSimulation simulation = bag->AsSimulation();
    int32_t done = 0;
    Placed placed;
    if (c.put) {
      const PutResult result = PutDistribution(c.type, c.count).Simulate(simulation, *statics);
      done = result.Distributed;
      placed = PlacedOf(*result.Affected);
      // These questions go to the bag, not to the simulation, so the units already planned above
      // do not count against them. CanPut wants room for the whole count, while CanPutAny is
      // content with room for some.
      EXPECT_EQ(bag->CanPut(c.type, c.count), c.done == c.count);
      EXPECT_TRUE(bag->CanPutAny(c.type, SlotTypeId::Regular));
    } else {
      const WithdrawResult result = WithdrawDistribution(c.type, c.count).Simulate(simulation);
      done = result.Withdrawn;
      placed = PlacedOf(*result.AffectedItems);
      EXPECT_EQ(bag->CanWithdraw(c.type, c.count, SlotTypeId::Regular), c.done == c.count);
    }
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(placed, c.placed);
    EXPECT_EQ(StorageJson(*bag), before);  // planning changes nothing
    const auto undo = simulation.Apply();
    int32_t units = 0;
    for (const auto& item : bag->Items().Of(c.type)) units += item->Count();
    int32_t had = 0;
    for (const OpsStack& stack : c.stacks) had += stack.type == c.type ? stack.count : 0;
    // Both sides leave reserved units out: `had` sums only the plain counts, as Count() does. In
    // the row with 4 free and 3 reserved arrows this gives 4 - 4 = 0 although the stack is still
    // there.
    EXPECT_EQ(units, c.put ? had + c.done : had - c.done);
    undo->Undo(model);
    EXPECT_EQ(StorageJson(*bag), before);
  }
}

TEST_F(StorageOperationsTest, PlansWalkTheRecordsSlotsInItsOrderWithGapsAndRepeatedIndexes) {
  struct Case {
    const char* name;
    std::vector<OpsStack> stacks;  // added in this order: the record lists them so
    // Add refuses an occupied index, so a record that lists one index twice can only be built by
    // writing to its data directly.
    bool repeatFirst;              // a second slot of the first stack's index, holding stone
    bool put;
    int32_t count;
    Placed placed;
  };
  // Arrows stack to 10 in the bag's six slots.
  const Case cases[] = {
      {"put: stacks in the record's order, then free slots by index",
       {{4, kOpsArrows, 8}, {0, kOpsArrows, 9}, {2, kOpsStone, 1}},
       false,
       true,
       7,
       {{4, 2}, {0, 1}, {1, 4}}},
      {"withdraw: equal weights keep the record's order",
       {{4, kOpsArrows, 8}, {0, kOpsArrows, 8}, {2, kOpsStone, 1}},
       false,
       false,
       12,
       {{4, 8}, {0, 4}}},
      {"put: ascending indexes with gaps",
       {{0, kOpsArrows, 8}, {3, kOpsArrows, 9}},
       false,
       true,
       7,
       {{0, 2}, {3, 1}, {1, 4}}},
      {"put: an index listed twice shows its first slot at each visit",
       {{0, kOpsArrows, 8}},
       true,
       true,
       3,
       {{0, 2}, {1, 1}}},
  };
  // In the first row the stack at index 4 is topped up before the one at 0, because the record
  // lists it first: 2 + 1, then 4 into index 1, the lowest free one. In the second, two stacks of
  // 8 weigh the same, so 8 come from index 4 and 4 from index 0. In the last, index 0 takes 2, its
  // second visit finds the same full stack, and the third arrow goes to index 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bag = Filled(kBag, c.stacks);
    if (c.repeatFirst) {
      auto stone = RequiredType(kOpsStone, *statics)->New(1);
      stone->Id = 77;
      // Writing the item and its slot straight into the data goes round Add, with 77 well clear of
      // the ids Add has given out. The stone sits behind the arrows at the same index, where a
      // lookup by index does not see it.
      bag->Data().Items.Add(77, stone);
      auto slot = std::make_shared<InventorySlot>();
      slot->Index = c.stacks.front().index;
      slot->ItemId = 77;
      bag->Data().Slots.push_back(slot);
    }
    MovementSimulation simulation = bag->AsSimulation();
    const Placed placed =
        c.put ? PlacedOf(
                    *PutDistribution(kOpsArrows, c.count).Simulate(simulation, *statics).Affected)
              : PlacedOf(
                    *WithdrawDistribution(kOpsArrows, c.count).Simulate(simulation).AffectedItems);
    EXPECT_EQ(placed, c.placed);
    // The plan's slots read what it planned; a slot it did not touch reads the record.
    for (const auto& [index, units] : c.placed) {
      // The plan is not applied in this test, so the bag still shows the amounts from before it. A
      // free index, or one with another type, counts as 0 arrows held.
      const auto item = bag->Items().OneAt(index);
      const int32_t had = item && item->TypeId == kOpsArrows ? item->Count() : 0;
      EXPECT_EQ(simulation.At(index).Count, c.put ? had + units : had - units) << index;
    }
    // Index 5 is free and outside the plan in every row, so the simulation must show it as empty.
    EXPECT_EQ(simulation.At(5), ItemMock::Empty);
  }
}

// The walk for one type must answer as the full walk does when filtered by that type. The hard
// cases are slots whose type differs between record and plan, since a walk that trusted the
// record's types would pass them by.
TEST_F(StorageOperationsTest, AWalkOfOneItemTypeFindsWhatTheFullWalkFindsOfItWhateverThePlan) {
  using Plan = std::function<void(MovementSimulation&)>;
  struct Case {
    const char* name;
    Plan plan;
    Placed expected;  // (index, simulated count) of the arrows, in walk order
  };
  const Case cases[] = {
      {"nothing planned", [](MovementSimulation&) {}, {{0, 4}, {2, 9}}},
      {"another type's stack planned",
       [](MovementSimulation& simulation) {
         (void)WithdrawDistribution(kOpsStone, 2).Simulate(simulation);
       },
       {{0, 4}, {2, 9}}},
      {"the type's stacks topped up, then a free slot filled",
       [this](MovementSimulation& simulation) {
         (void)PutDistribution(kOpsArrows, 12).Simulate(simulation, *statics);
       },
       {{0, 10}, {2, 10}, {3, 5}}},
      {"another type's slot emptied, then filled with the type",
       [this](MovementSimulation& simulation) {
         (void)WithdrawDistribution(kOpsStone, 5).Simulate(simulation);
         (void)PutDistribution(kOpsArrows, 10).Simulate(simulation, *statics);
       },
       {{0, 10}, {1, 3}, {2, 10}}},
  };
  // In the third row 12 arrows go 6, 1 and 5, so slot 3 holds arrows that the record does not know
  // of. In the last, taking all 5 stone empties slot 1, and 10 arrows go 6, 1 and then 3 into it.
  // The walk reports slots by index, not in the order they were planned.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bag = Filled(kBag, {{0, kOpsArrows, 4}, {1, kOpsStone, 5}, {2, kOpsArrows, 9}});
    MovementSimulation simulation = bag->AsSimulation();
    c.plan(simulation);
    Placed typed;
    simulation.FilledSlots(SlotTypeId::Regular, kOpsArrows,
                           [&typed](int32_t index, const ItemMock& content) {
                             typed.emplace_back(index, content.Count);
                             return true;
                           });
    Placed full;
    simulation.FilledSlots(SlotTypeId::Regular, [&full](int32_t index, const ItemMock& content) {
      if (content.TypeId == kOpsArrows) full.emplace_back(index, content.Count);
      return true;
    });
    EXPECT_EQ(typed, full);
    EXPECT_EQ(typed, c.expected);
  }
}

// The count-only forms against the planning one, on twin simulations: Withdrawable answers the
// Withdrawn of Simulate without planning, Plan plans what Simulate plans and answers its count.
TEST_F(StorageOperationsTest, TheWithdrawalsCountingFormsAnswerAndPlanWhatThePlanningOneDoes) {
  using Plan = std::function<void(MovementSimulation&)>;
  struct Case {
    const char* name;
    std::vector<OpsStack> stacks;
    bool repeatFirst;  // a second slot of the first stack's index, holding 5 arrows
    // Run on both twins, so that the forms are also compared when the simulation already differs
    // from the record.
    Plan before;       // planned on both twins first
    int32_t count;
  };
  const Plan nothing = [](MovementSimulation&) {};
  const Case cases[] = {
      {"more than held",
       {{0, kOpsArrows, 4}, {1, kOpsStone, 5}, {2, kOpsArrows, 9}},
       false,
       nothing,
       20},
      {"less than held, from several stacks",
       {{0, kOpsArrows, 4}, {2, kOpsArrows, 3}},
       false,
       nothing,
       6},
      {"exactly what is held", {{0, kOpsArrows, 4}, {2, kOpsArrows, 3}}, false, nothing, 7},
      {"none asked", {{0, kOpsArrows, 4}}, false, nothing, 0},
      {"a negative count", {{0, kOpsArrows, 4}}, false, nothing, -3},
      {"reserved units and an emptied stack",
       {{0, kOpsArrows, 0, 2}, {1, kOpsArrows, 6, 4}},
       false,
       nothing,
       8},
      {"an index listed twice", {{0, kOpsArrows, 4}, {3, kOpsArrows, 2}}, true, nothing, 9},
      {"after a plan of the type",
       {{0, kOpsArrows, 4}, {2, kOpsArrows, 9}},
       false,
       [](MovementSimulation& simulation) {
         (void)WithdrawDistribution(kOpsArrows, 5).Simulate(simulation);
       },
       8},
      {"after a put into free slots",
       {{0, kOpsArrows, 4}},
       false,
       [this](MovementSimulation& simulation) {
         (void)PutDistribution(kOpsArrows, 14).Simulate(simulation, *statics);
       },
       17},
  };
  // Some rows sit right on a limit. After 5 of 13 arrows are planned away, 8 are left and 8 are
  // asked. After 14 are put beside 4, 18 are held and 17 are asked. With index 0 listed twice,
  // adding up what each visit shows would count its 4 arrows double, which the planning form does
  // not do once they are planned away. For zero and negative counts the forms only have to agree.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bag = Filled(kBag, c.stacks);
    if (c.repeatFirst) {
      auto arrows = RequiredType(kOpsArrows, *statics)->New(5);
      arrows->Id = 77;
      bag->Data().Items.Add(77, arrows);
      auto slot = std::make_shared<InventorySlot>();
      slot->Index = c.stacks.front().index;
      slot->ItemId = 77;
      bag->Data().Slots.push_back(slot);
    }
    // Two simulations are needed because planning changes what later reads of the same simulation
    // see: Simulate runs on one, Withdrawable and then Plan on the other.
    MovementSimulation planned = bag->AsSimulation();
    MovementSimulation counted = bag->AsSimulation();
    c.before(planned);
    c.before(counted);
    const int32_t withdrawable =
        WithdrawDistribution::Withdrawable(counted, kOpsArrows, c.count, SlotTypeId::Regular);
    // At this point both twins hold just the movements of `before`, so a difference in size would
    // mean that Withdrawable had planned something.
    EXPECT_EQ(counted.Movements().size(), planned.Movements().size()) << "nothing planned";
    const WithdrawResult result = WithdrawDistribution(kOpsArrows, c.count).Simulate(planned);
    EXPECT_EQ(withdrawable, result.Withdrawn);
    // Plan takes pointers to the simulations and writes its movements into them, so `counted`
    // catches up with `planned` here.
    EXPECT_EQ(WithdrawDistribution::Plan({&counted}, kOpsArrows, c.count, SlotTypeId::Regular),
              result.Withdrawn);
    EXPECT_EQ(counted.Movements().size(), planned.Movements().size());
    // Equal totals could still come from different stacks, so all six slots of the bag are
    // compared one by one.
    for (int32_t index = 0; index < 6; ++index) {
      EXPECT_EQ(counted.At(index), planned.At(index)) << index;
    }
  }
  const auto bag = Filled(kBag, {{0, kOpsArrows, 4}, {2, kOpsArrows, 3}});
  // The two stacks hold 4 + 3 = 7 arrows, so 7 is the last count that can be met. They lie in
  // Regular slots, and a withdrawal limited to Crafting slots finds none of them.
  EXPECT_TRUE(bag->CanWithdraw(kOpsArrows, 7, SlotTypeId::Regular));
  EXPECT_FALSE(bag->CanWithdraw(kOpsArrows, 8, SlotTypeId::Regular));
  EXPECT_FALSE(bag->CanWithdraw(kOpsArrows, 1, SlotTypeId::Crafting));
}

TEST_F(StorageOperationsTest, APlanOfManyIndexesKeepsEachIndexsActionsTogetherInPlanningOrder) {
  const auto bag = Filled(kBag, {});
  MovementSimulation simulation = bag->AsSimulation();
  // Indexes 39 down to 0 planned first, each a new entry, then each again: a later action joins
  // its index's entry, however many entries the plan has by then.
  constexpr int32_t kIndexes = 40;
  // Movements added by hand are not checked against the storage: most of the 40 indexes lie
  // outside the bag's six slots, and up to 40 units go into one slot although arrows stack to 10.
  // That is fine here because the plan is not applied.
  for (int32_t index = kIndexes - 1; index >= 0; --index) {
    simulation.Movement(index, AddMovementAction(kOpsArrows, index + 1, *statics));
  }
  for (int32_t index = 0; index < kIndexes; ++index) {
    simulation.Movement(index, SubtractMovementAction(1));
  }
  ASSERT_EQ(simulation.Movements().size(), static_cast<size_t>(kIndexes));
  for (size_t entry = 0; entry < simulation.Movements().size(); ++entry) {
    const auto& [index, actions] = simulation.Movements()[entry];
    // Entries stay in the order in which their index was first planned, so entry 0 is index 39 and
    // entry 39 is index 0. The second pass ran upwards, which would show if a later action moved
    // its entry.
    EXPECT_EQ(index, kIndexes - 1 - static_cast<int32_t>(entry));
    EXPECT_EQ(actions.size(), 2u) << index;
  }
  EXPECT_EQ(simulation.At(0), ItemMock::Empty) << "one unit added, one taken";
  for (int32_t index = 1; index < kIndexes; ++index) {
    // Index + 1 units were added and 1 taken, so each index reads its own number, with 0 reserved.
    // Index 0 ends at no units and has to equal the empty slot, its item type gone as well.
    EXPECT_EQ(simulation.At(index), (ItemMock{kOpsArrows, index, 0})) << index;
  }
  EXPECT_EQ(simulation.At(kIndexes), ItemMock::Empty);
}

TEST_F(StorageOperationsTest, OneSimulationSeesItsOwnPlansAndAnEmptyPlanStillRaisesTheChange) {
  const auto bag = Filled(kBag, {{0, kOpsArrows, 4}, {1, kOpsStone, 1}});
  MovementSimulation simulation = bag->AsSimulation();
  // The whole stack withdrawn: its slot counts as empty for the put after it.
  EXPECT_EQ(WithdrawDistribution(kOpsArrows, 4).Simulate(simulation).Withdrawn, 4);
  const PutResult put = PutDistribution(kOpsStone, 25).Simulate(simulation, *statics);
  // The stone in slot 1 goes from 1 to 20 with 19 units, and the last 6 go to slot 0. That slot
  // comes second although its index is lower, because existing stacks are filled before free
  // slots.
  EXPECT_EQ(PlacedOf(*put.Affected), (Placed{{1, 19}, {0, 6}}));
  (void)simulation.Apply();
  EXPECT_EQ(bag->Items().OneAt(0)->TypeId, kOpsStone);
  EXPECT_EQ(bag->Items().OneAt(0)->Count(), 6);
  // This has to be read after Apply: until then slot 0 still holds the arrows, and the stone stack
  // planned for it does not exist.
  EXPECT_EQ(put.Affected->back().InventoryRepresentation(), bag->Items().OneAt(0));

  (void)TakeEvents();
  MovementSimulation nothing = bag->AsSimulation();
  (void)nothing.Apply();
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{kStorageChanged});
  // An empty slot and a stack of another type get the largest int32 value, which puts them behind
  // every real candidate when the smallest weight goes first.
  EXPECT_EQ(WithdrawDistribution::Weigh(ItemMock::Empty, kOpsWood), 2147483647);
  EXPECT_EQ(WithdrawDistribution::Weigh(ItemMock{kOpsStone, 3, 0}, kOpsWood), 2147483647);
  // No units but 2 reserved still means occupied; a slot like this must not be offered as free.
  EXPECT_FALSE((ItemMock{kOpsStone, 0, 2}).IsEmpty());

  // Stone 20 and 6 are held now, no arrows.
  auto wanted = [&](const std::vector<std::pair<InventoryItemTypeId, int32_t>>& entries) {
    base::Dictionary<InventoryItemTypeId, int32_t> items;
    for (const auto& [type, count] : entries) items.Add(type, count);
    return bag->CanWithdraw(items, SlotTypeId::Regular);
  };
  // The slots hold 20 + 6 = 26 stone, so 26 can be met and 27 cannot. One type that is missing
  // fails the whole request, and an empty request can always be met.
  EXPECT_TRUE(wanted({{kOpsStone, 26}}));
  EXPECT_FALSE(wanted({{kOpsStone, 27}}));
  EXPECT_FALSE(wanted({{kOpsStone, 1}, {kOpsArrows, 1}}));
  EXPECT_TRUE(
      bag->CanWithdraw(base::Dictionary<InventoryItemTypeId, int32_t>(), SlotTypeId::Regular));
}

TEST_F(StorageOperationsTest, AFailingPlanLeavesNothingApplied) {
  const auto bag = Filled(kBag, {{0, kOpsArrows, 4}});
  const std::string before = StorageJson(*bag);
  MovementSimulation simulation = bag->AsSimulation();
  // Planning succeeds: 6 arrows top up the stack of 4 and 6 are meant for a new stack. The failure
  // comes only in Apply, which needs an item id for that new stack.
  EXPECT_EQ(PutDistribution(kOpsArrows, 12).Simulate(simulation, *statics).Distributed, 12);
  // A counter left behind by server data: the new stack's id is taken, after the top-up.
  bag->Data().NextItemId = 1;
  EXPECT_THROW((void)simulation.Apply(), base::InvalidOperationException);
  // The test moved the counter itself, so it puts it back before comparing; Apply has to restore
  // only what it changed.
  bag->Data().NextItemId = 2;
  EXPECT_EQ(StorageJson(*bag), before);
}

TEST_F(StorageOperationsTest, AFailingPlanIsTakenBackAlsoIntoASinkThatRecordsNothing) {
  std::vector<std::string> queued;
  // The recording run must come first, because its events are kept in `queued` as the yardstick
  // for the run with the empty sink.
  for (const bool records : {true, false}) {
    SCOPED_TRACE(records ? "a recording sink" : "an empty sink");
    // Stone taken from slot 1, the arrows' stack at 0 topped up, then a new stack whose id is
    // taken: the two actions before the failing one are taken back.
    const auto bag = Filled(kBag, {{0, kOpsArrows, 4}, {1, kOpsStone, 5}});
    const std::string before = StorageJson(*bag);
    MovementSimulation simulation = bag->AsSimulation();
    EXPECT_EQ(WithdrawDistribution(kOpsStone, 2).Simulate(simulation).Withdrawn, 2);
    EXPECT_EQ(PutDistribution(kOpsArrows, 12).Simulate(simulation, *statics).Distributed, 12);
    const int32_t next = bag->Data().NextItemId;
    bag->Data().NextItemId = 1;
    (void)TakeEvents();
    // A default sink keeps the undo steps and an Empty one drops them. Apply therefore cannot lean
    // on the caller's sink to roll back a failure, and the loop checks that both kinds end the
    // same way.
    UndoSink<ISharedModel> undo =
        records ? UndoSink<ISharedModel>() : UndoSink<ISharedModel>::Empty();
    EXPECT_THROW(simulation.Apply(undo), base::InvalidOperationException);
    EXPECT_EQ(undo.Take(), nullptr) << "a failing apply records nothing";
    // The counter is restored by hand because the test broke it on purpose; whatever else differs
    // from `before` would be left over from the failed Apply.
    bag->Data().NextItemId = next;
    EXPECT_EQ(StorageJson(*bag), before);
    if (records) {
      queued = TakeEvents();
      EXPECT_FALSE(queued.empty());
    } else {
      EXPECT_EQ(TakeEvents(), queued) << "the same changes queued and taken back";
    }
  }
}

TEST_F(StorageOperationsTest, ACompositePutFailingInALaterStorageUndoesTheEarlierOnes) {
  PutResult filler;
  (void)Inventory().Pockets()->Put(kOpsArrows, 20, filler);  // the pockets' slots 3 and 4
  // Taken after the filler put, so the arrows belong to the expected state. They close the last
  // free pocket slots, which forces the new wood stack into the bag: 60 - 5 - 30 leaves 25 for it.
  // Storage 3 is the bag, where id 1 already belongs to its wood.
  const std::string before = ContainerJson();
  // Wood 60: the pockets' stack +5, the bag's +30, then a new stack in the bag, whose id is taken.
  Container().Storages[3]->NextItemId = 1;
  EXPECT_THROW((void)Inventory().PocketsWithBackpack()->Put(kOpsWood, 60),
               base::InvalidOperationException);
  Container().Storages[3]->NextItemId = 2;
  EXPECT_EQ(ContainerJson(), before);

  // The same into a sink: the pockets' top-up is taken back whether the sink records or not.
  for (const bool records : {true, false}) {
    SCOPED_TRACE(records ? "a recording sink" : "an empty sink");
    Container().Storages[3]->NextItemId = 1;
    UndoSink<ISharedModel> undo =
        records ? UndoSink<ISharedModel>() : UndoSink<ISharedModel>::Empty();
    PutResult result;
    EXPECT_THROW(
        Inventory().PocketsWithBackpack()->Put(kOpsWood, 60, SlotTypeId::Regular, result, undo),
        base::InvalidOperationException);
    // The exception is the caller's only sign of failure. A sink holding steps already rolled back
    // would undo them a second time.
    EXPECT_EQ(undo.Take(), nullptr) << "a failing put records nothing";
    Container().Storages[3]->NextItemId = 2;
    EXPECT_EQ(ContainerJson(), before);
  }
}

TEST_F(StorageOperationsTest, ACompositeChangeIntoAnEmptySinkChangesAndQueuesAsARecordingOne) {
  // Over pockets and bag: wood 60 puts into both (the bag's new stack last), wood 50 and stone 3
  // are withdrawn from both, and a shortfall takes nothing.
  base::Dictionary<int32_t, int32_t> both;
  both.Add(static_cast<int32_t>(kOpsWood), 50);
  both.Add(static_cast<int32_t>(kOpsStone), 3);
  base::Dictionary<int32_t, int32_t> tooMany;
  tooMany.Add(static_cast<int32_t>(kOpsWood), 1000);
  // Each change returns whether it went as expected, so the shortfall turns its answer round: 1000
  // wood is far more than is held, and the refused TryWithdraw counts as success.
  const std::vector<std::pair<std::string, std::function<bool(UndoSink<ISharedModel>&)>>> changes{
      {"put",
       [&](UndoSink<ISharedModel>& undo) {
         PutResult result;
         Inventory().PocketsWithBackpack()->Put(kOpsWood, 60, SlotTypeId::Regular, result, undo);
         return result.Distributed == 60;
       }},
      {"withdrawal",
       [&](UndoSink<ISharedModel>& undo) {
         return Inventory().PocketsWithBackpack()->TryWithdraw(both, SlotTypeId::Regular, undo);
       }},
      {"shortfall",
       [&](UndoSink<ISharedModel>& undo) {
         return !Inventory().PocketsWithBackpack()->TryWithdraw(tooMany, SlotTypeId::Regular, undo);
       }},
  };
  const std::string before = ContainerJson();
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    (void)TakeEvents();
    UndoSink<ISharedModel> recording;
    EXPECT_TRUE(change(recording));
    const std::string after = ContainerJson();
    const std::vector<std::string> queued = TakeEvents();
    // Take may answer null for a change that recorded nothing, hence the guard. After the undo the
    // same change runs again from the same start, which is what makes its JSON and events
    // comparable with the first run.
    if (const UndoStatePtr<ISharedModel> state = recording.Take()) state->Undo(model);
    EXPECT_EQ(ContainerJson(), before);

    (void)TakeEvents();
    UndoSink<ISharedModel> none = UndoSink<ISharedModel>::Empty();
    EXPECT_TRUE(change(none));
    EXPECT_EQ(none.Take(), nullptr);
    EXPECT_EQ(ContainerJson(), after);
    EXPECT_EQ(TakeEvents(), queued);
    // After a run with an empty sink there is nothing to undo, so the container is loaded afresh.
    // The ASSERT stops the test here, as the next change would otherwise be measured from a wrong
    // start.
    SetContainer(test::kInventoryBedContainer);
    ASSERT_EQ(ContainerJson(), before);
  }
}

TEST_F(StorageOperationsTest, MovingEveryItemTakesABackpacksContentFirstAndKeepsSlotsWhenAsked) {
  const std::string before = ContainerJson();
  const auto chest = Filled(kChest, {{0, kOpsStone, 1}});
  const auto equipment = Inventory().Equipment();
  // Equipment index 0 is taken in the chest: the backpack goes to the first free Regular index.
  auto undo = equipment->MoveItemsTo(*chest, SlotTypeId::Regular, /*withSameSlots=*/true);
  EXPECT_TRUE(equipment->IsEmpty());
  EXPECT_FALSE(Container().Storages.ContainsKey(3));  // the bag's storage is gone
  std::vector<std::pair<int32_t, InventoryItemTypeId>> slots;
  for (const auto& slot : chest->Data().Slots) {
    slots.emplace_back(slot->Index, chest->Items().Required(slot->ItemId)->TypeId);
  }
  // The bag's wood first (keeping no index), then the backpack, then the axe, whose index 1 the
  // wood took.
  EXPECT_EQ(slots, (std::vector<std::pair<int32_t, InventoryItemTypeId>>{
                       {0, kOpsStone},
                       {1, kOpsWood},
                       {2, static_cast<InventoryItemTypeId>(9)},
                       {3, static_cast<InventoryItemTypeId>(8)}}));
  // The bag's storage was emptied and removed by the move, so the moved backpack may no longer
  // point to it. The undo below has to bring back the storage and the link together.
  EXPECT_EQ(chest->Items().OneAt(2)->EquipmentInfo->BackpackInfo, nullptr);
  undo->Undo(model);
  (void)Inventory().RemoveStorage(chest->Id());
  // Making the chest moved the storage counter on, and removing the chest does not move it back.
  // The bed's own storages are 1 to 3, so the counter returns to 4 before the comparison.
  Container().NextStorageId = 4;
  EXPECT_EQ(ContainerJson(), before);
  EXPECT_EQ(Inventory().Backpack()->Items().CountOf(kOpsWood), 20);

  // A link back into the storage being walked is no link: the walk ends.
  Container().Storages[2]->Items[1]->EquipmentInfo->BackpackInfo->StorageId = 2;
  const auto target = Filled(kChest, {});
  (void)equipment->MoveItemsTo(*target, SlotTypeId::Regular, false);
  // Just the backpack and the axe arrive. Storage 3 is no longer linked to the backpack, so its
  // wood stays behind.
  EXPECT_EQ(target->Items().All().size(), 2u);

  // Clear keeps no undo and takes the linked storages along.
  SetContainer(test::kInventoryBedContainer);
  // The argument limits Clear to Backpack slots: the backpack goes with its linked storage 3, and
  // the axe's slot is the one left. The container was reloaded because the link had been bent
  // above.
  Inventory().Equipment()->Clear(SlotTypeId::Backpack);
  EXPECT_FALSE(Container().Storages.ContainsKey(3));
  EXPECT_EQ(Inventory().Equipment()->Data().Slots.size(), 1u);
}

// Each edit that changes the container queues a change (bare wear and a bare link excepted); the
// undo in reverse queues its own and gives back the records, the hash and a wrapper cache that
// names exactly the records' storages, keeping the wrappers of storages that never left.
TEST_F(StorageOperationsTest, RandomEditsUndoneInReverseGiveTheContainerBack) {
  // The fixed seed gives the same edits on each run, so the round and step in a failure's trace
  // can be reached again.
  std::mt19937 random(20261230);
  const InventoryItemTypeId kinds[] = {kOpsWood, kOpsStone, kOpsArrows};
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    SetContainer(test::kInventoryBedContainer);
    const std::string before = ContainerJson();
    const int32_t hash = Container().CalcHash();
    // Kept across the whole round, so the end can check that the cache still gives these very
    // wrappers and not new ones over the same records.
    const auto heldPockets = Inventory().Pockets();
    const auto heldEquipment = Inventory().Equipment();
    (void)TakeEvents();
    UndoStatePtr<ISharedModel> undo = UndoState::EmptyShared();
    for (int step = 0; step < 16; ++step) {
      SCOPED_TRACE(step);
      // Looked up again at each step, because an earlier edit may have removed the bag's storage,
      // and a composite made before that would still list it.
      const auto pockets = Inventory().Pockets();
      const auto equipment = Inventory().Equipment();
      const auto composite = Inventory().PocketsWithBackpack();
      const InventoryItemTypeId kind = kinds[random() % 3];
      const int32_t count = static_cast<int32_t>(random() % 30) + 1;
      const std::string stepBefore = ContainerJson();
      const uint32_t edit = random() % 9;
      bool queuesOnChange = true;
      switch (edit) {
        case 0:
          UndoState::SaveTo(composite->Put(kind, count), undo);
          break;
        case 1: {
          IngredientsTypeInfo price;
          price.With(static_cast<int32_t>(kind), count);
          UndoState::SaveTo(composite->Withdraw(price, SlotTypeId::Regular), undo);
          break;
        }
        case 2:
          if (const auto item = pockets->Items().One(kind)) {
            // Subtract throws for more than is present, so the random count is cut down to what
            // the stack holds.
            UndoState::SaveTo(pockets->Subtract(item, std::min(count, item->Count())), undo);
          }
          break;
        case 3: {
          UndoStatePtr<ISharedModel> added = UndoState::EmptyShared();
          InventoryStorageWrapper& bag = Inventory().NewStorage(kBag, added);
          // The new storage's undo is saved before that of the move. Undone in reverse, the items
          // go back to the pockets first and the storage they lay in is removed after that.
          UndoState::SaveTo(added, undo);
          UndoState::SaveTo(pockets->MoveItemsTo(bag, SlotTypeId::Regular, false), undo);
          break;
        }
        case 4:
          if (const auto removed = Inventory().RemoveStorage(3)) UndoState::SaveTo(removed, undo);
          break;
        case 5:
          if (const auto index = pockets->Slots().FreeIndex(SlotTypeId::Regular)) {
            const int32_t units = std::min(count, 10);  // within every kind's stack limit
            UndoState::SaveTo(pockets->Add(RequiredType(kind, *statics)->New(units), *index), undo);
          }
          break;
        case 6: {
          const auto stacks = pockets->Items().All();
          if (!stacks.empty()) {
            UndoState::SaveTo(pockets->Remove(*stacks[random() % stacks.size()]), undo);
          }
          break;
        }
        case 7:
          // Clearing a link alone queues nothing; removing the linked storage does.
          if (const auto backpack = equipment->Items().OneAt(SlotTypeId::Backpack)) {
            // Has to be read before the removal, which takes storage 3 away. If an earlier edit
            // has already removed that storage, only the link is cleared and no event is due.
            queuesOnChange = Container().Storages.ContainsKey(3);
            UndoState::SaveTo(Inventory().RemoveStorageOf(*backpack), undo);
          }
          break;
        default:
          // Wear alone queues nothing (its callers raise the change); a broken item's removal does.
          if (const auto axe = pockets->Items().One(static_cast<InventoryItemTypeId>(8))) {
            UndoState::SaveTo(Inventory().ReduceDurability(*pockets, axe), undo);
            // Read after ReduceDurability, since it is that call that may wear the axe out and so
            // remove it.
            queuesOnChange = axe->IsBroken();
          }
          break;
      }
      const std::vector<std::string> queued = TakeEvents();
      // The check works one way only: a changed container must have raised an event, while an
      // event without a visible change is accepted.
      if (ContainerJson() != stepBefore && queuesOnChange) {
        EXPECT_FALSE(queued.empty()) << "edit " << edit << " queued no change";
      }
    }
    const std::string edited = ContainerJson();
    undo->Undo(model);
    EXPECT_EQ(ContainerJson(), before);
    EXPECT_EQ(Container().CalcHash(), hash);
    const std::vector<std::string> undoQueued = TakeEvents();
    // The queue was drained after each step, so `undoQueued` holds events of the undo alone.
    // Rounds whose edits left the container as it was are not required to raise any.
    if (edited != before) {
      EXPECT_FALSE(undoQueued.empty()) << "the undo queued no change";
    }
    EXPECT_EQ(Inventory().Pockets(), heldPockets);
    EXPECT_EQ(Inventory().Equipment(), heldEquipment);
    const auto storages = Inventory().Storages();
    ASSERT_EQ(storages.size(), Container().Storages.size());
    for (const auto& storage : storages) {
      EXPECT_FALSE(storage->IsDisposed());
      // The wrapper must refer to the very record object the container holds. A wrapper left on an
      // old copy could show equal content now and miss every later edit.
      EXPECT_EQ(storage->Storage(), Container().Storages[storage->Id()]);
      EXPECT_EQ(Inventory().Storage(storage->Id()), storage);
    }
    // Storages made during the round have ids from 4 on, at most one per step. With the counter
    // back at 4 the loop covers ids 4 to 19, one for each of the 16 steps.
    for (int32_t id = 4; id < Container().NextStorageId + 16; ++id) {
      EXPECT_EQ(Inventory().Storage(id), nullptr) << id;
    }
  }
}

TEST_F(StorageOperationsTest, CompositesPlanOverAllTheirStoragesInListOrder) {
  // Pockets with one free slot; the bag holds wood 20 (a partial stack).
  Container().Storages[1]->Items[3]->TypeId = kOpsArrows;  // the axe's slot holds arrows now
  (void)Inventory().Pockets()->Add(RequiredType(kOpsArrows, *statics)->New(1), 3);
  const auto composite = Inventory().PocketsWithBackpack();
  PutResult result;
  (void)composite->Put(kOpsWood, 5, result);
  std::vector<std::pair<int32_t, int32_t>> touched;  // (storage, index)
  for (const AffectedItem& item : *result.Affected) {
    touched.emplace_back(item.Storage().Id(), item.Index());
  }
  // The pockets' wood (45 of 50) first, then the bag's stack: no free slot is used.
  EXPECT_EQ(touched, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  EXPECT_EQ(Inventory().Pockets()->Items().CountOf(kOpsWood), 50);
  (void)composite->Put(kOpsWood, 40, result);
  // All partial stacks across the storages come before any free slot. The pockets' wood is full at
  // 50, so the bag's stack takes 30 to reach 50, and only then do the last 10 go back to the
  // pockets' free slot.
  EXPECT_EQ(result.Distributed, 40);
  EXPECT_EQ(Inventory().Backpack()->Items().CountOf(kOpsWood), 50);
  EXPECT_EQ(Inventory().Pockets()->Items().CountOf(kOpsWood), 60);  // 10 in the free pocket slot

  // Pairs compete for the same room; each alone fits.
  const auto fresh = Filled(kBag, {});
  const auto two = InventoryStorageWrapperExtensions::AsComposite({fresh});
  EXPECT_TRUE(two->CanPut(kOpsStone, 120));
  // Six slots of 20 hold exactly 120 stone. The pairs are planned one after the other against the
  // same room, so the second finds none, though 1 stone alone would fit.
  EXPECT_FALSE(two->CanPut({{6, 120}, {6, 1}}));
  EXPECT_TRUE(two->CanPutAny(kOpsStone));

  // TryWithdraw all or nothing; Withdraw takes what it can.
  SetContainer(test::kInventoryBedContainer);
  const auto pockets = Inventory().PocketsWithBackpack();
  const std::string before = ContainerJson();
  base::Dictionary<int32_t, int32_t> items;
  items.Add(3, 5);
  items.Add(6, 13);
  UndoStatePtr<ISharedModel> state;
  // There is enough wood for the 5 asked but not enough stone for the 13. The shortage of one type
  // cancels the whole withdrawal, and the wood stays where it is.
  EXPECT_FALSE(pockets->TryWithdraw(items, SlotTypeId::Regular, state));
  EXPECT_EQ(state, UndoState::EmptyShared());
  EXPECT_EQ(ContainerJson(), before);
  IngredientsTypeInfo price;
  price.With(3, 50).With(7, 1);
  EXPECT_FALSE(pockets->CanWithdraw(price, SlotTypeId::Regular));
  // The same price that CanWithdraw has just refused is taken as far as it goes: of 50 wood the
  // pockets give 45 and the bag 5, leaving 15 there. The arrow, which is not held, is passed over
  // without an error.
  state = pockets->Withdraw(price, SlotTypeId::Regular);
  // The pockets give all they can before the bag is asked.
  EXPECT_EQ(Inventory().Pockets()->Items().CountOf(kOpsWood), 0);
  EXPECT_EQ(Inventory().Backpack()->Items().CountOf(kOpsWood), 15);
  state->Undo(model);
  EXPECT_EQ(ContainerJson(), before);

  // The item queries and free slots across the storages.
  EXPECT_EQ(pockets->Items().Count([](const InventoryItem&) { return true; }), 4);
  // Queries on a composite answer pairs of storage and item, or storage and index, because an item
  // id or a slot index alone means nothing across several storages. Where more than one storage
  // matches, the earlier in the list wins.
  EXPECT_EQ(pockets->Items().One(kOpsWood).first->Id(), 1);
  EXPECT_EQ(pockets->Slots().FreeIndex(SlotTypeId::Regular).second, 3);
  EXPECT_EQ(pockets->One(3)->Id(), 3);
  EXPECT_EQ(pockets->One(StorageTypeId::Pockets)->Id(), 1);
  EXPECT_EQ(pockets->Items().Weapon().second->Id, 3);
  (void)Inventory().Pockets()->Put(kOpsArrows, 20, result);  // pockets 3 and 4 full
  EXPECT_EQ(pockets->Slots().FreeIndex(SlotTypeId::Regular).first->Id(), 3);
  EXPECT_EQ(pockets->Slots().FreeIndex(SlotTypeId::Regular).second, 1);
}

TEST_F(StorageOperationsTest, TheReadViewOfACompositeGrowsTheSameCompositeAndNamesItsStorages) {
  const auto composite = InventoryStorageWrapperExtensions::AsComposite({Inventory().Pockets()});
  ICompositeStorageWrapperReadonly& view = *composite;
  const std::shared_ptr<const InventoryStorageWrapperReadonly> bag = Inventory().Backpack();
  // The addresses are compared because With extends the composite in place and returns it, not a
  // copy. A null storage is ignored, so a caller may pass on the result of a lookup that found
  // none.
  EXPECT_EQ(&view.With(bag), &view);
  EXPECT_EQ(&view.With(nullptr), &view);
  ASSERT_EQ(composite->All().size(), 2u);  // the class sees the storage added through the view
  EXPECT_EQ(composite->All()[1], Inventory().Backpack());
  EXPECT_EQ(view.One(3), bag);
  EXPECT_EQ(view.One(StorageTypeId::Pockets), Inventory().Pockets());
  EXPECT_EQ(view.One(99), nullptr);

  // Pockets wood 45 of 50 and 2 free slots, bag wood 20 of 50 and 5 free slots.
  EXPECT_TRUE(view.CanPut(kOpsWood, 35 + 50 * 7));
  // The partial stacks have room for 5 + 30 = 35 and the seven free slots for 350, so 385 wood
  // fits and one more does not. For withdrawals the limit is what is held, 45 + 20 = 65.
  EXPECT_FALSE(view.CanPut(kOpsWood, 35 + 50 * 7 + 1));
  EXPECT_TRUE(view.CanPutAny(kOpsStone));
  EXPECT_TRUE(view.CanWithdraw(IngredientsTypeInfo().With(3, 65), SlotTypeId::Regular));
  EXPECT_FALSE(view.CanWithdraw(IngredientsTypeInfo().With(3, 66), SlotTypeId::Regular));

  const ICompositeItemsWrapperReadonly& items = view.Items();
  const auto wood = items.Of(kOpsWood);
  ASSERT_EQ(wood.size(), 2u);
  EXPECT_EQ(wood[0].first, Inventory().Pockets());
  EXPECT_EQ(wood[1].first, bag);
  // One is overloaded: a plain number is an item id inside one storage, while an
  // InventoryItemTypeId finds an item of that type.
  EXPECT_EQ(wood[1].second, Inventory().Backpack()->Items().One(1));
  EXPECT_EQ(items.Weapon().second, Inventory().Pockets()->Items().One(3));
  // Finding nothing gives a pair with a null storage rather than an exception, so callers must
  // check it before use.
  EXPECT_EQ(items.One(kOpsArrows).first, nullptr);
  EXPECT_TRUE(items.Exists(kOpsStone));
  EXPECT_EQ(items.Count([](const InventoryItem& item) { return item.TypeId == kOpsWood; }), 2);

  PutResult arrows;
  (void)Inventory().Pockets()->Put(kOpsArrows, 20, arrows);  // pockets 3 and 4 full
  const auto free = view.Slots().FreeIndex(SlotTypeId::Regular);
  EXPECT_EQ(free.first, bag);
  EXPECT_EQ(free.second, 1);
  EXPECT_FALSE(view.Slots().FreeExists(SlotTypeId::Backpack));
}

TEST_F(StorageOperationsTest, TheBestFoodIsTheFirstOfTheGreatestNonZeroValue) {
  const auto cheese = static_cast<InventoryItemTypeId>(11);
  const auto bread = static_cast<InventoryItemTypeId>(12);
  const auto first = Filled(kBag, {{0, bread, 1}, {1, cheese, 1}});
  const auto second = Filled(kBag, {{0, cheese, 2}});
  const auto composite = InventoryStorageWrapperExtensions::With(first, second);
  // The cheese in both storages has the same value, and the one in the earlier storage is
  // returned. The bread in slot 0 comes before it but does not win, so the value decides first and
  // the order only breaks ties.
  const auto health = composite->Items().Food(CompositeItemsWrapper::FoodValue(
      [](const FoodTypeInfo& food) { return food.HealthRecovery; }));
  EXPECT_EQ(health.first, first);
  EXPECT_EQ(health.second->TypeId, cheese);
  const auto curse = composite->Items().Food(CompositeItemsWrapper::FoodValue(
      [](const FoodTypeInfo& food) { return food.CurseRecovery; }));
  // Neither food has a value for this measure. Zero does not count as a best, so the answer is a
  // null pair and not simply the first food found.
  EXPECT_EQ(curse.first, nullptr);
  EXPECT_EQ(curse.second, nullptr);
  EXPECT_EQ(composite->Items().Food().second->TypeId, bread);
  composite->With(nullptr);
  EXPECT_EQ(composite->All().size(), 2u);
}

TEST_F(StorageOperationsTest, APvpChestUnpacksInOrderAndScalesOnlyASinglePlacedWornItem) {
  constexpr auto kAxe = static_cast<InventoryItemTypeId>(8);  // stack 1, durability 40
  const auto bag = Filled(kBag, {{5, kOpsWood, 45}});         // Regular 0-5
  const auto good = [](InventoryItemTypeId type, int32_t count, std::optional<double> coef) {
    auto stolen = std::make_shared<PvpChestInfo::StolenItem>();
    stolen->TypeId = type;
    stolen->Count = count;
    stolen->DurabilityCoef = coef;
    return stolen;
  };
  PvpChestInfo chest;
  // An absent list is allowed and leaves the bag as it was, with its one stack of wood.
  chest.PutItemsTo(*bag, *statics);  // no list: nothing
  EXPECT_EQ(bag->Data().Items.Count(), 1);

  chest.Items.emplace();
  chest.Items->push_back(good(kAxe, 1, 0.33));   // 13.2 truncated
  chest.Items->push_back(good(kAxe, 1, 1.7));    // bounded to the maximum
  chest.Items->push_back(good(kAxe, 1, -0.25));  // bounded to 0
  chest.Items->push_back(good(kAxe, 1, std::numeric_limits<double>::quiet_NaN()));
  chest.Items->push_back(good(kAxe, 1, std::nullopt));
  // The order matters: the five axes before it have taken slots 0 to 4, so the wood can only fill
  // its stack from 45 to 50, and 7 units are dropped. Placed first, those 7 would have taken a
  // free slot from an axe.
  chest.Items->push_back(good(kOpsWood, 12, std::nullopt));  // 5 onto the stack, the rest lost
  chest.Items->push_back(good(kAxe, 1, 0.5));                // no room left
  chest.PutItemsTo(*bag, *statics);

  struct Slot {
    int32_t index;
    InventoryItemTypeId type;
    int32_t count;
    std::optional<int32_t> durability;
  };
  // The durability is the coefficient times 40, cut to a whole number and kept within 0 to 40:
  // 0.33 gives 13.2 and so 13, 1.7 would give 68 and stops at 40, and -0.25 stops at 0. NaN and a
  // missing coefficient leave the new item's 40. The last axe finds no room and is dropped without
  // an error.
  const Slot kExpected[] = {{0, kAxe, 1, 13}, {1, kAxe, 1, 40}, {2, kAxe, 1, 0},
                            {3, kAxe, 1, 40}, {4, kAxe, 1, 40}, {5, kOpsWood, 50, std::nullopt}};
  EXPECT_EQ(bag->Data().Items.Count(), 6);
  for (const Slot& slot : kExpected) {
    SCOPED_TRACE(slot.index);
    const auto item = bag->Items().OneAt(slot.index);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->TypeId, slot.type);
    EXPECT_EQ(item->Count(), slot.count);
    EXPECT_EQ(item->EquipmentInfo ? item->EquipmentInfo->Durability : std::nullopt,
              slot.durability);
  }

  // Two units placed at once keep the new durability.
  const auto chestStorage = Filled(kChest, {});
  PvpChestInfo pair;
  pair.Items.emplace();
  // The axe stacks to 1, so two units land in two slots. The coefficient applies only when a
  // single item was placed, so both keep 40 where 0.5 would have made it 20.
  pair.Items->push_back(good(kAxe, 2, 0.5));
  pair.PutItemsTo(*chestStorage, *statics);
  ASSERT_EQ(chestStorage->Data().Items.Count(), 2);
  for (const int32_t index : {0, 1}) {
    EXPECT_EQ(chestStorage->Items().OneAt(index)->EquipmentInfo->Durability, 40);
  }
}

}  // namespace
}  // namespace game
