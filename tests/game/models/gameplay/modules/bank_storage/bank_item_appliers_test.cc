// Stored inventory goods moved into the player's pockets and backpack, one stack per application,
// and furniture into the home sector's furniture storage all at once: the durability share of an
// entry, the undo, the checks before any change, and the goods no applier takes.
#include "game/models/gameplay/modules/bank_storage/bank_item_appliers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/inventory_bed.h"
#include "support/inventory_scene_bed.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// These ids match bank rows added by the fixture below: 70 leads to item 7, and -1 is the good
// that error texts call 'SoftCurrency'.
constexpr auto kArrowGood = static_cast<BankItemTypeId>(70);
constexpr auto kCoinGood = static_cast<BankItemTypeId>(-1);

class BankItemAppliersTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  BankItemAppliersTest() {
    // The bed's statics with a bank: arrows (item 7, stack 10), the axe (item 8, durability 40)
    // and soft currency.
    std::string withBank = test::kInventoryBedStatics;
    // Inserted right after the opening brace of the JSON object, so the new text has to end with a
    // comma to join the keys that follow.
    withBank.insert(1, R"("d":{"i":[{"i":70,"v":{"i":7}},{"i":80,"v":{"i":8}},)"
                       R"({"i":-1,"r":{"r":{"t":1}}}]},)");
    statics->Set(test::ReadStaticData(withBank));
  }
  void HoldBank(const char* bank) {
    // Replaces the whole bank. In "b" an entry has its id in "i", the good in "t", the count in
    // "c" and an optional durability share in "d". The "i" form further down holds counts per
    // good, without entry ids.
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(bank);
  }
  SpBankStorageWrapper& Bank() { return *player->BankStorage(); }
  // The bed's container with the pockets' two free slots holding stones (20) and `arrows` arrows,
  // and, with `bagFull`, the bag's five free slots holding stones.
  static std::string CrowdedContainer(int32_t arrows, bool bagFull) {
    std::string text = test::kInventoryBedContainer;
    // Slots 3 and 4 point to items 11 and 12, which the next replacement adds to the item table.
    // The two edits belong together, or the slots would name items that do not exist.
    Replace(text, R"({"i":2,"m":3}],)", R"({"i":2,"m":3},{"i":3,"m":11},{"i":4,"m":12}],)");
    Replace(text, R"("3":{"i":3,"t":8,"s":{"c":1},"e":{"s":12}}}},)",
            R"("3":{"i":3,"t":8,"s":{"c":1},"e":{"s":12}},"11":{"i":11,"t":6,"s":{"c":20}},)"
            R"("12":{"i":12,"t":7,"s":{"c":)" +
                std::to_string(arrows) + "}}}},");
    if (bagFull) {
      std::string slots = R"({"i":0,"m":1})";
      std::string items = R"("1":{"i":1,"t":3,"s":{"c":20}})";
      // Slot 0 already holds item 1, so slots 1 to 5 get items 2 to 6: the item id is the slot
      // index plus one.
      for (int32_t index = 1; index < 6; ++index) {
        const std::string id = std::to_string(index + 1);
        slots += R"(,{"i":)" + std::to_string(index) + R"(,"m":)" + id + "}";
        items += R"(,")" + id + R"(":{"i":)" + id + R"(,"t":6,"s":{"c":20}})";
      }
      Replace(text, R"("t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":20}}}})",
              R"("t":[)" + slots + R"(],"s":{)" + items + "}}");
    }
    return text;
  }
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // A failed assertion returns from this helper alone. The test is marked as failed, but the
    // caller goes on with the text unchanged.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  // The arrows' stacks of a storage of the player's container, as counts.
  template <class TStoragePtr>
  static std::vector<int32_t> ArrowStacks(const TStoragePtr& storage) {
    std::vector<int32_t> counts;
    for (const auto& item : storage->Items().Of(static_cast<InventoryItemTypeId>(7))) {
      counts.push_back(item->Count());
    }
    return counts;
  }
  // The stacks of the item type in the pockets, as counts.
  std::vector<int32_t> PocketStacks(int32_t itemType) {
    std::vector<int32_t> counts;
    for (const auto& item :
         Inventory().Pockets()->Items().Of(static_cast<InventoryItemTypeId>(itemType))) {
      counts.push_back(item->Count());
    }
    return counts;
  }
};

TEST_F(BankItemAppliersTest, OneApplicationMovesOneStackIntoAFreePocketSlot) {
  HoldBank(R"({"n":5,"b":[{"i":4,"t":70,"c":25}]})");
  const std::string before = ContainerJson();
  // Applying by good takes one full stack of 10 out of the 25 and leaves 15 in the bank. The undo
  // has to restore both sides.
  auto undo = Bank().Apply(kArrowGood);
  EXPECT_EQ(PocketStacks(7), (std::vector<int32_t>{10}));
  EXPECT_EQ(Bank().CountOf(kArrowGood), 15) << "the rest waits for later applications";
  ASSERT_NE(undo, nullptr);
  undo->Undo(model);
  EXPECT_EQ(ContainerJson(), before);
  EXPECT_EQ(Bank().CountOf(kArrowGood), 25);
}

TEST_F(BankItemAppliersTest, AnEntrysDurabilityShareScalesTheNewItemRoundingHalvesUp) {
  HoldBank(R"({"n":5,"b":[{"i":4,"t":80,"c":1,"d":0.3125}]})");
  (void)Bank().Apply(4);
  int32_t scaled = -1;
  for (const auto& axe : Inventory().Pockets()->Items().Of(static_cast<InventoryItemTypeId>(8))) {
    // The bed already has an axe with durability 12, which is skipped here. Rounding 12.5 down
    // would also give 12, so the new axe would be skipped too and `scaled` would stay at -1.
    if (axe->EquipmentInfo && axe->EquipmentInfo->Durability != 12) {
      scaled = *axe->EquipmentInfo->Durability;
    }
  }
  EXPECT_EQ(scaled, 13) << "40 x 0.3125 = 12.5";
  EXPECT_EQ(Bank().Item(4), nullptr) << "the emptied entry is gone";

  // 40 x 1e12 is far beyond 32 bits and comes out as INT32_MIN. The axe with 13 is still in the
  // pockets, so three durabilities are expected, and this one takes the last free slot.
  HoldBank(R"({"n":6,"b":[{"i":5,"t":80,"c":1,"d":1e12}]})");
  (void)Bank().Apply(5);
  std::vector<int32_t> durabilities;
  for (const auto& axe : Inventory().Pockets()->Items().Of(static_cast<InventoryItemTypeId>(8))) {
    if (axe->EquipmentInfo && axe->EquipmentInfo->Durability) {
      durabilities.push_back(*axe->EquipmentInfo->Durability);
    }
  }
  EXPECT_THAT(durabilities, ::testing::UnorderedElementsAre(12, 13, INT32_MIN))
      << "a share beyond the integers goes through the checked conversion";
}

TEST_F(BankItemAppliersTest, GoodsNoApplierTakesAndThePerTypeFormsIds) {
  HoldBank(R"({"n":5,"b":[{"i":4,"t":-1,"c":3}]})");
  // Both forms refuse a good that no applier takes, but with different exceptions: by good it is a
  // `LogicException` naming the type, by entry id an `InvalidOperationException`.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { (void)Bank().Apply(kCoinGood); }),
            "Cannot apply bank item of type 'SoftCurrency': no appliers were found.");
  EXPECT_THROW((void)Bank().Apply(4), base::InvalidOperationException);

  // A bank with per-good counts has no entry for an id to find, so applying id 0 leaves both the
  // container and the count of 3 alone.
  HoldBank(R"({"n":5,"i":{"70":{"t":70,"c":3}}})");
  const std::string before = ContainerJson();
  (void)Bank().Apply(0);
  EXPECT_EQ(ContainerJson(), before) << "no entry ids: nothing happens";
  EXPECT_EQ(Bank().CountOf(kArrowGood), 3);
}

TEST_F(BankItemAppliersTest, WithThePocketsFullTheStackGoesToAFreeBackpackSlot) {
  // The pocket stack of 6 has room for 4 more, yet the backpack's free slot is used first. It
  // takes a full stack of 10 and leaves 2 of the 12 in the bank.
  SetContainer(CrowdedContainer(6, /*bagFull=*/false));
  HoldBank(R"({"n":5,"b":[{"i":4,"t":70,"c":12}]})");
  (void)Bank().Apply(kArrowGood);
  EXPECT_EQ(ArrowStacks(Inventory().Backpack()), (std::vector<int32_t>{10}));
  EXPECT_EQ(PocketStacks(7), (std::vector<int32_t>{6})) << "a free slot comes before a stack";
  EXPECT_EQ(Bank().CountOf(kArrowGood), 2);
}

TEST_F(BankItemAppliersTest, WithoutAFreeSlotStacksWithRoomAreFilledAndTheUndoTakesItBack) {
  // No slot is free in either storage, so the stack of 6 is topped up to 10. That moves 4 arrows,
  // and 6 of the 10 stay in the bank.
  SetContainer(CrowdedContainer(6, /*bagFull=*/true));
  HoldBank(R"({"n":5,"b":[{"i":4,"t":70,"c":10}]})");
  const std::string before = ContainerJson();
  auto undo = Bank().Apply(kArrowGood);
  EXPECT_EQ(PocketStacks(7), (std::vector<int32_t>{10}));
  EXPECT_EQ(Bank().CountOf(kArrowGood), 6) << "only the room of the stack moved";
  undo->Undo(model);
  EXPECT_EQ(ContainerJson(), before);
  EXPECT_EQ(Bank().CountOf(kArrowGood), 10);
}

TEST_F(BankItemAppliersTest, ValidationRefusesAGoodThePocketsAndBackpackCannotTake) {
  const auto arrows = BankItemTypeIdExtensions::AsType(kArrowGood, *statics);
  ASSERT_NE(arrows, nullptr);
  // Asks the appliers directly, without `Apply`, so nothing is moved. An applier is asked whether
  // it handles the good before it validates it.
  const auto validate = [&] {
    for (const BankItemApplier* applier : Bank().Appliers()) {
      if (applier->IsAppropriateFor(*arrows)) applier->Validate(*arrows, 10);
    }
  };
  SetContainer(CrowdedContainer(9, /*bagFull=*/true));
  // The stack of 9 has room for one arrow while the check is made for 10. Some room is enough,
  // since the rest can wait in the bank; furniture is stricter and needs room for the whole count.
  EXPECT_NO_THROW(validate()) << "one arrow still fits";
  SetContainer(CrowdedContainer(10, /*bagFull=*/true));
  // Caught by hand because both the code and the text are compared. The failure line is reached
  // when nothing is thrown.
  try {
    validate();
    ADD_FAILURE() << "no room was accepted";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 203);
    EXPECT_STREQ(e.what(), "Cannot apply item: no space in inventory.");
  }
}

constexpr auto kChairGood = static_cast<BankItemTypeId>(90);

// The scene bed's player with chairs (item 20, furniture) in the bank. The sector's furniture
// storage 10 gets the furniture slots 0-3; the bed's chair holds 0.
class BankFurnitureAppliersTest : public ::testing::Test, protected test::InventorySceneBed {
 protected:
  BankFurnitureAppliersTest() {
    std::string withBank = test::kSceneBedStatics;
    const std::string slots = R"({"i":4,"r":[{"i":3,"s":0,"e":2}]})";
    const auto at = withBank.find(slots);
    // ASSERT macros return from the function, which a constructor does not allow, so this is an
    // EXPECT. If the text were missing, `replace` would then throw on the bad position.
    EXPECT_NE(at, std::string::npos);
    // The end of the range is exclusive: "e":4 gives slots 0 to 3, where "e":2 gave 0 and 1.
    withBank.replace(at, slots.size(), R"({"i":4,"r":[{"i":3,"s":0,"e":4}]})");
    withBank.insert(1, R"("d":{"i":[{"i":90,"v":{"i":20}}]},)");
    statics->Set(test::ReadStaticData(withBank));
    // The bed was built before this body ran, so it has to be built again for the changed statics
    // to count.
    Rebuild();
  }
  void HoldChairs(int32_t count) {
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(
        R"({"n":5,"b":[{"i":4,"t":90,"c":)" + std::to_string(count) + "}]}");
  }
  SpBankStorageWrapper& Bank() { return *player->BankStorage(); }
  std::string SectorJson() const { return json::ToJsonStr(*data->SceneData); }
  // The furniture storage's occupied slots, as "index:type xcount".
  std::vector<std::string> FurnitureSlots() const {
    std::vector<std::string> slots;
    const auto storage = SectorStorage(10);
    for (const auto& slot : storage->Slots().All()) {
      // A slot refers to its item by id. If the storage has no such item, the slot is listed as
      // "none" and so stands out in the comparison.
      const auto item = storage->Items().One(slot->ItemId);
      slots.push_back(std::to_string(slot->Index) + ":" +
                      (item ? std::to_string(static_cast<int32_t>(item->TypeId)) + "x" +
                                  std::to_string(item->Count())
                            : std::string("none")));
    }
    return slots;
  }
  // What the appliers' validation of `count` chairs throws; empty when it passes.
  std::string ValidationOf(int32_t count) {
    const auto chairs = BankItemTypeIdExtensions::AsType(kChairGood, *statics);
    // An empty result means that validation passed, so a good missing from the statics needs a
    // text of its own to avoid looking like success.
    if (!chairs) return "no row";
    try {
      for (const BankItemApplier* applier : Bank().Appliers()) {
        if (applier->IsAppropriateFor(*chairs)) applier->Validate(*chairs, count);
      }
    } catch (const core::LogicException& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(BankFurnitureAppliersTest, AFurnitureEntryGoesWholeIntoFreeSlotsAndItsUndoTakesItBack) {
  HoldChairs(3);
  const std::string before = SectorJson();
  // One application moves all three chairs, unlike arrows, which go a stack at a time. Each chair
  // takes its own slot, 1 to 3, beside the one already in slot 0.
  auto undo = Bank().Apply(kChairGood);
  EXPECT_EQ(FurnitureSlots(), (std::vector<std::string>{"0:20x1", "1:20x1", "2:20x1", "3:20x1"}));
  EXPECT_EQ(Bank().Item(4), nullptr) << "the whole count moved";
  ASSERT_NE(undo, nullptr);
  undo->Undo(model);
  EXPECT_EQ(SectorJson(), before);
  EXPECT_EQ(Bank().CountOf(kChairGood), 3);
}

TEST_F(BankFurnitureAppliersTest, TooFewFreeSlotsRefuseTheEntryBeforeAnyChange) {
  EXPECT_EQ(ValidationOf(3), "") << "three free slots take three chairs";
  EXPECT_EQ(ValidationOf(4), "Free slot of type 'Furniture' was not found.");

  HoldChairs(4);
  const std::string before = SectorJson();
  // Four chairs meet three free slots. The entry is refused as a whole instead of placing three
  // and keeping one, so the sector and the bank both stay as they were.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { (void)Bank().Apply(4); }),
            "Free slot of type 'Furniture' was not found.");
  EXPECT_EQ(SectorJson(), before) << "no chair was added";
  EXPECT_EQ(Bank().CountOf(kChairGood), 4);
}

TEST_F(BankFurnitureAppliersTest, ASectorWithoutAFurnitureStorageTakesNoFurniture) {
  std::string sector = test::SceneBedSector();
  // The text takes in the storage's trailing comma, so the sector is still valid JSON after it is
  // cut out.
  const std::string furniture = R"("10":{"i":10,"y":4,"x":2,"t":[{"i":0,"m":1}],)"
                                R"("s":{"1":{"i":1,"t":20}}},)";
  const auto at = sector.find(furniture);
  ASSERT_NE(at, std::string::npos);
  sector.erase(at, furniture.size());
  BuildSceneBed(sector, test::kSceneBedContainer, true);
  HoldChairs(1);
  EXPECT_EQ(ValidationOf(1), "Storage of type 'Furniture' was not found.");
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { (void)Bank().Apply(kChairGood); }),
            "Storage of type 'Furniture' was not found.");
  EXPECT_EQ(Bank().CountOf(kChairGood), 1);
}

}  // namespace
}  // namespace game
