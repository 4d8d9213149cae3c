// Item moves between the player's storages outside a scene: stacking, splitting, swapping, the
// refusals in their order, the stack limits across storages, reservations, and the backpack's
// storage following the backpack.
#include "game/models/gameplay/modules/inventory/mover/item_mover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "json/json_main.h"
#include "support/inventory_bed.h"

namespace game {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const base::DateTime kMoverNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

class ItemMoverTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  ItemMoverTest() { SetHero(false); }

  void SetHero(bool dead) {
    data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(
        std::string(R"({"lv":1,"xp":10,"b":{"hp":10,"id":)") + (dead ? "1" : "0") + "}}");
    Rebuild();
  }

  // Validates on the read view, then applies.
  void Move(const MoveRoute& route, std::optional<int32_t> count = std::nullopt) {
    const ItemMover mover(route, count, nullptr);
    mover.Validate(static_cast<const ISharedModelReadonly&>(model), kMoverNow);
    mover.Apply(model, kMoverNow);
  }
  // The refusal of Validate; the container is left as it was.
  core::LogicException Refusal(const MoveRoute& route,
                               std::optional<int32_t> count = std::nullopt) {
    const std::string before = ContainerJson();
    try {
      ItemMover(route, count, nullptr)
          .Validate(static_cast<const ISharedModelReadonly&>(model), kMoverNow);
    } catch (const core::LogicException& e) {
      EXPECT_EQ(ContainerJson(), before);
      return e;
    }
    ADD_FAILURE() << "the move was accepted";
    return core::LogicException(std::string());
  }

  // "type x count" of the item at the index, or "-" for a free slot.
  std::string At(int32_t storage, int32_t index) const {
    const auto item = Inventory().RequiredStorage(storage)->Items().OneAt(index);
    if (!item) return "-";
    return std::to_string(static_cast<int32_t>(item->TypeId)) + "x" + std::to_string(item->Count());
  }
};

TEST_F(ItemMoverTest, StacksSplitsAndTopsUpWithinTheTargetStorageLimit) {
  struct Case {
    const char* name;
    MoveRoute route;
    std::optional<int32_t> count;
    std::string from, to;
  };
  const std::vector<Case> cases = {
      {"three units onto a free slot", {1, 1, 0, 1, 1, 3}, 3, "3x42", "3x3"},
      {"a whole stack into the bag", {1, 1, 1, 1, 3, 1}, std::nullopt, "-", "6x12"},
      {"wood onto the bag's stack up to its limit",
       {1, 1, 0, 1, 3, 0},
       std::nullopt,
       "3x15",
       "3x50"},
      {"more than the stack holds moves the stack", {1, 1, 1, 1, 1, 4}, 50, "-", "6x12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetContainer(test::kInventoryBedContainer);
    Move(c.route, c.count);
    EXPECT_EQ(At(c.route.FromStorageId, c.route.FromIndex), c.from);
    EXPECT_EQ(At(c.route.ToStorageId, c.route.ToIndex), c.to);
  }
}

TEST_F(ItemMoverTest, AUnitMovedToAFreeSlotIsANewItemUnderTheTargetsNextId) {
  Move({1, 1, 0, 1, 1, 3}, 3);
  const auto pockets = Inventory().RequiredStorage(1);
  EXPECT_EQ(pockets->Items().OneAt(3)->Id, 4);
  EXPECT_EQ(pockets->Storage()->NextItemId, 5);
  EXPECT_EQ(pockets->Items().OneAt(0)->Id, 1);
}

TEST_F(ItemMoverTest, SwapsExchangeWholeItemsUnderNewIds) {
  const auto stone = Inventory().RequiredStorage(1)->Items().OneAt(1);
  const auto axe = Inventory().RequiredStorage(2)->Items().OneAt(1);
  // The pockets' axe onto the equipped axe: a full stack of the same type swaps.
  Move({1, 1, 2, 1, 2, 1});
  EXPECT_EQ(Inventory().RequiredStorage(2)->Items().OneAt(1)->EquipmentInfo->Durability, 12);
  EXPECT_EQ(Inventory().RequiredStorage(1)->Items().OneAt(2)->EquipmentInfo->Durability, 7);
  // Stone onto the pockets' axe: another type swaps; both keep their objects.
  Move({1, 1, 1, 1, 1, 2});
  EXPECT_EQ(Inventory().RequiredStorage(1)->Items().OneAt(2), stone);
  EXPECT_EQ(At(1, 1), "8x1");
  EXPECT_EQ(Inventory().RequiredStorage(1)->Items().OneAt(1), axe);
}

TEST_F(ItemMoverTest, RefusalsComeInTheRulesOrder) {
  struct Case {
    const char* name;
    MoveRoute route;
    std::optional<int32_t> count;
    int32_t code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a count below one",
       {1, 1, 0, 1, 1, 3},
       0,
       106,
       "Cannot move item: count must be positive."},
      {"an unknown container",
       {5, 1, 0, 1, 1, 3},
       std::nullopt,
       0,
       "Inventory with id '5' was not found."},
      {"an unknown storage",
       {1, 1, 0, 1, 9, 3},
       std::nullopt,
       0,
       "Storage with id '9' was not found."},
      {"an empty source",
       {1, 1, 4, 1, 1, 3},
       std::nullopt,
       0,
       "Item was not found. [ InventoryId: 1, StorageId: 1, Index: 4 ]"},
      {"the same slot", {1, 1, 0, 1, 1, 0}, std::nullopt, 110, "Cannot move to the same slot."},
      {"stone into the repair slot",
       {1, 1, 1, 1, 2, 2},
       std::nullopt,
       114,
       "Cannot put any items to slot Repair."},
      {"the full bag's backpack away",
       {1, 2, 0, 1, 1, 3},
       std::nullopt,
       111,
       "Backpack is not empty."},
      {"the backpack into its own bag",
       {1, 2, 0, 1, 3, 1},
       std::nullopt,
       110,
       "Cannot move backpack to itself."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::LogicException e = Refusal(c.route, c.count);
    EXPECT_EQ(e.Code(), c.code);
    EXPECT_EQ(std::string(e.what()), c.message);
  }
  // Stone onto the equipped axe: the swap would put stone into the weapon slot.
  const core::LogicException e = Refusal({1, 1, 1, 1, 2, 1});
  EXPECT_EQ(e.Code(), 110);
  EXPECT_THAT(std::string(e.what()), StartsWith("Cannot put "));
}

TEST_F(ItemMoverTest, ADeadHeroMovesNothing) {
  SetHero(true);
  const core::LogicException e = Refusal({1, 1, 0, 1, 1, 3});
  EXPECT_EQ(e.Code(), 351);
  EXPECT_EQ(std::string(e.what()), "Cannot move item: hero is dead.");
}

// Pockets: stone 25 at 0; a chest (storage 4, stack increase 5): stone 25 at 0, wood 3 at 1.
constexpr const char* kMoverChestContainer =
    R"({"i":1,"n":5,"g":{)"
    R"("1":{"i":1,"y":1,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
    R"("s":{"1":{"i":1,"t":6,"s":{"c":18}},"2":{"i":2,"t":3,"s":{"c":5},"r":{"r":[{"o":9,"x":2}]}}}},)"
    R"("4":{"i":4,"y":250000,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
    R"("s":{"1":{"i":1,"t":6,"s":{"c":25}},"2":{"i":2,"t":3,"s":{"c":3}}}}}})";

TEST_F(ItemMoverTest, StackLimitsOfBothStoragesDecideAStackOrASwap) {
  SetContainer(kMoverChestContainer);
  // 25 stone (the chest's limit) onto wood in the pockets, where stone stops at 20: refused.
  const core::LogicException e = Refusal({1, 4, 0, 1, 1, 1});
  EXPECT_EQ(e.Code(), 110);
  EXPECT_THAT(std::string(e.what()), StartsWith("Item cannot be moved. \n From: [ Item: "));
  EXPECT_THAT(std::string(e.what()), HasSubstr("x 25, Index: 0, Storage: "));
  // The same 25 onto the pockets' 18 stone: the pockets take 2.
  Move({1, 4, 0, 1, 1, 0});
  EXPECT_EQ(At(4, 0), "6x23");
  EXPECT_EQ(At(1, 0), "6x20");
}

TEST_F(ItemMoverTest, ReservationsHoldTheirSlotAndRefuseASwap) {
  SetContainer(kMoverChestContainer);
  // The reserved wood swaps with nothing...
  const core::LogicException e = Refusal({1, 1, 1, 1, 1, 0});
  EXPECT_EQ(e.Code(), 105);
  EXPECT_THAT(std::string(e.what()), HasSubstr("item is being crafted."));
  // ...but its units stack away, and the emptied stack keeps its slot for the reservation.
  Move({1, 1, 1, 1, 1, 2});
  EXPECT_EQ(At(1, 1), "3x0");
  EXPECT_EQ(At(1, 2), "3x5");
  // Onto the reserved stack: 3 wood with 2 of the 50 reserved leaves room for all of them.
  Move({1, 4, 1, 1, 1, 1});
  EXPECT_EQ(At(1, 1), "3x3");
}

TEST_F(ItemMoverTest, NothingCarriedIntoAFreeSlotIsRefused) {
  SetContainer(kMoverChestContainer);
  Move({1, 1, 1, 1, 1, 2});  // the reserved stack now holds 0 units
  const core::LogicException e = Refusal({1, 1, 1, 1, 1, 3});
  EXPECT_EQ(e.Code(), 106);
  EXPECT_EQ(std::string(e.what()), "Cannot move item: count must be positive.");
}

TEST_F(ItemMoverTest, ABackpackOwnsAStorageOnlyInASlotItsEquipmentLists) {
  // Empty the bag into the pockets, then take the backpack off.
  Move({1, 3, 0, 1, 1, 3});
  Move({1, 2, 0, 1, 1, 4});
  EXPECT_EQ(Inventory().Storage(3), nullptr);
  const auto backpack = Inventory().RequiredStorage(1)->Items().OneAt(4);
  EXPECT_EQ(backpack->EquipmentInfo->BackpackInfo, nullptr);
  EXPECT_EQ(Inventory().Backpack(), nullptr);
  // The stone swapped onto it carries the backpack, the target's item, to another pocket: still
  // no bag there.
  Move({1, 1, 1, 1, 1, 4});
  EXPECT_EQ(At(1, 4), "6x12");
  EXPECT_EQ(Inventory().RequiredStorage(1)->Items().OneAt(1), backpack);
  EXPECT_EQ(backpack->EquipmentInfo->BackpackInfo, nullptr);
  EXPECT_EQ(Container().NextStorageId, 4);
  // Back into the Backpack slot: a new empty bag under the container's next storage id.
  Move({1, 1, 1, 1, 2, 0});
  const auto bag = Inventory().Backpack();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->Id(), 4);
  EXPECT_TRUE(bag->IsEmpty());
  EXPECT_EQ(Container().NextStorageId, 5);
}

}  // namespace
}  // namespace game
