// The horse's equipment panel over the stand-in's new player, whose horse storage holds eight
// pockets (0-7), one bag slot (8) with a 12-slot horse bag, two fuel slots (9-10) and the PvP-chest
// slot (11): the cells of that layout, the bag lists against the largest horse bag of the static
// data, a broken static row, and the highlight of a dragged bag.

#include "game/view_models/modules/transports/horse_inventory_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"
#include "support/static_data_copy.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

constexpr int32_t kBagSlot = 8;

class HorseInventoryTest : public test::SceneSwitchFixture {
 protected:
  // Signs the new player in: the horse carries a horse bag in its bag slot.
  void SignIn() {
    SignInWorld();
    ConnectSegment();
  }
  // Adds item types to the static data before the sign-in.
  void AddItemTypes(const std::vector<std::shared_ptr<InventoryItemType>>& types,
                    const std::vector<std::shared_ptr<InventoryStorageType>>& storages = {}) {
    auto data = test::CopyStaticData(*statics->Data());
    for (const auto& type : types) data->Inventory->Items.push_back(type);
    for (const auto& storage : storages) data->Inventory->Storages.push_back(storage);
    data->Inventory->Cache();
    statics->Set(data);
  }
  std::shared_ptr<HorseInventoryViewModel> Panel() {
    auto panel = std::make_shared<HorseInventoryViewModel>();
    panel->Enable();
    panel->Set(nullptr, nullptr);
    Frame();
    return panel;
  }
  static std::optional<int32_t> IndexOf(const IntractableInventoryItemViewModel& cell) {
    const auto location = cell.Location();
    return location ? std::optional<int32_t>(location->Index()) : std::nullopt;
  }
  static int32_t LocatedCells(const core::Collection<IntractableInventoryItemViewModel>& cells) {
    int32_t located = 0;
    for (int32_t i = 0; i < cells.Count(); ++i) located += cells.At(i)->Location() ? 1 : 0;
    return located;
  }
};

TEST_F(HorseInventoryTest, TheCellsFollowTheHorseStorageLayoutWithoutBorrowingTheNextRange) {
  SignIn();
  const auto panel = Panel();
  EXPECT_EQ(IndexOf(*panel->Pocket1), 0);
  EXPECT_EQ(IndexOf(*panel->Pocket2), 1);
  EXPECT_EQ(IndexOf(*panel->Backpack1), kBagSlot);
  // The bag range has one slot: the second bag cell does not show the fuel slot after it.
  EXPECT_EQ(IndexOf(*panel->Backpack2), std::nullopt);
  EXPECT_EQ(IndexOf(*panel->Chest1), 11);
  EXPECT_EQ(IndexOf(*panel->Chest2), std::nullopt);
  // The saddle's and the horseshoes' one-slot ranges follow the chest's.
  EXPECT_EQ(IndexOf(*panel->Saddle), 12);
  EXPECT_EQ(IndexOf(*panel->Horseshoes), 13);
  // No second bag slot: as many cells as the largest horse bag holds, none located.
  EXPECT_EQ(panel->Bags2Slots.Count(), 12);
  EXPECT_EQ(LocatedCells(panel->Bags2Slots), 0);
  EXPECT_FALSE(panel->IsBags2Empty.Value());
}

TEST_F(HorseInventoryTest, ABagShowsItsCellsAndTrailingCellsUpToTheLargestBag) {
  struct Case {
    std::string name;
    int32_t largestBag;  // 0: the stand-in's bags only
    int32_t cells;
  };
  const Case cases[] = {{"the bag is the largest", 0, 12}, {"a larger bag exists", 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.largestBag > 0) {
      auto storage = std::make_shared<InventoryStorageType>();
      storage->Id = static_cast<StorageTypeId>(250399);
      storage->Slots = {SlotRange{SlotTypeId::Regular, 0, c.largestBag}};
      auto big = std::make_shared<InventoryItemType>();
      big->Id = static_cast<InventoryItemTypeId>(250099);
      big->EquipmentInfo = std::make_shared<EquipmentTypeInfo>();
      big->EquipmentInfo->Slots = std::vector<int32_t>{static_cast<int32_t>(200)};
      big->EquipmentInfo->BackpackInfo = std::make_shared<BackpackTypeInfo>();
      big->EquipmentInfo->BackpackInfo->StorageTypeId = storage->Id;
      AddItemTypes({big}, {storage});
    }
    SignIn();
    const auto panel = Panel();
    ASSERT_EQ(panel->Bags1Slots.Count(), c.cells);
    EXPECT_EQ(LocatedCells(panel->Bags1Slots), 12);
    EXPECT_EQ(IndexOf(*panel->Bags1Slots.At(11)), 11);
    EXPECT_NE(panel->Bags1Slots.At(0)->Location()->StorageId(),
              panel->Backpack1->Location()->StorageId());
  }
}

TEST_F(HorseInventoryTest, AnEquipmentRowWithoutSlotListIsSkippedNotFatal) {
  auto broken = std::make_shared<InventoryItemType>();
  broken->Id = static_cast<InventoryItemTypeId>(250098);
  broken->EquipmentInfo = std::make_shared<EquipmentTypeInfo>();
  AddItemTypes({broken});
  SignIn();
  const auto panel = Panel();
  EXPECT_EQ(panel->GetBackpackStorageMaxSize(), 12);
  EXPECT_EQ(LocatedCells(panel->Bags1Slots), 12);
  EXPECT_EQ(IndexOf(*panel->Pocket1), 0);
}

TEST_F(HorseInventoryTest, ADraggedBagHighlightsTheBagCellAndThePocketsButNotTheChest) {
  SignIn();
  const auto panel = Panel();
  panel->HiglightCorrectItem(panel->Backpack1);
  EXPECT_TRUE(panel->Backpack1->IsHiglight.Value());
  EXPECT_TRUE(panel->Pocket1->IsHiglight.Value());
  EXPECT_TRUE(panel->Pocket2->IsHiglight.Value());
  EXPECT_FALSE(panel->Chest1->IsHiglight.Value());
  panel->HiglightCorrectItem(nullptr);
  EXPECT_FALSE(panel->Backpack1->IsHiglight.Value());
  EXPECT_FALSE(panel->Pocket1->IsHiglight.Value());
}

}  // namespace
}  // namespace game
