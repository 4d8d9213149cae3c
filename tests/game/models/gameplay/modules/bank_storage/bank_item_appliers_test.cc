// Stored inventory goods moved into the player's pockets and backpack: one stack per application,
// the durability share of an entry, the undo, and the goods no applier takes.
#include "game/models/gameplay/modules/bank_storage/bank_item_appliers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/inventory_bed.h"

namespace game {
namespace {

constexpr auto kArrowGood = static_cast<BankItemTypeId>(70);
constexpr auto kCoinGood = static_cast<BankItemTypeId>(-1);

class BankItemAppliersTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  BankItemAppliersTest() {
    // The bed's statics with a bank: arrows (item 7, stack 10), the axe (item 8, durability 40)
    // and soft currency.
    std::string withBank = test::kInventoryBedStatics;
    withBank.insert(1, R"("d":{"i":[{"i":70,"v":{"i":7}},{"i":80,"v":{"i":8}},)"
                       R"({"i":-1,"r":{"r":{"t":1}}}]},)");
    statics->Set(std::make_shared<StaticData>(*json::FromJsonStr<StaticData>(withBank)));
  }
  void HoldBank(const char* bank) {
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(bank);
  }
  SpBankStorageWrapper& Bank() { return *player->BankStorage(); }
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
    if (axe->EquipmentInfo && axe->EquipmentInfo->Durability != 12) {
      scaled = *axe->EquipmentInfo->Durability;
    }
  }
  EXPECT_EQ(scaled, 13) << "40 x 0.3125 = 12.5";
  EXPECT_EQ(Bank().Item(4), nullptr) << "the emptied entry is gone";
}

TEST_F(BankItemAppliersTest, GoodsNoApplierTakesAndThePerTypeFormsIds) {
  HoldBank(R"({"n":5,"b":[{"i":4,"t":-1,"c":3}]})");
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { (void)Bank().Apply(kCoinGood); }),
            "Cannot apply bank item of type 'SoftCurrency': no appliers were found.");
  EXPECT_THROW((void)Bank().Apply(4), base::InvalidOperationException);

  HoldBank(R"({"n":5,"i":{"70":{"t":70,"c":3}}})");
  const std::string before = ContainerJson();
  (void)Bank().Apply(0);
  EXPECT_EQ(ContainerJson(), before) << "no entry ids: nothing happens";
  EXPECT_EQ(Bank().CountOf(kArrowGood), 3);
}

}  // namespace
}  // namespace game
