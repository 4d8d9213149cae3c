/*
 * Tests the cells of the build screens one at a time, without the HUD that normally owns them: the
 * catalogue cell, the furniture cell with its craft time and the row of a required resource. Cell
 * makes one, enables it and fills it from the model under a read guard. What a cell shows
 * afterwards depends on the sector's standing objects, its storages, the crafting orders and the
 * build target. A later change reaches it only through a refresh, so the tests mark cells dirty
 * and run frames.
 */
#include "game/view_models/modules/build/build_item_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "build_fixture.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

class BuildItemViewModelTest : public test::BuildFixture {
 protected:
  // Makes a cell of the wanted class for a type and a target. For a catalogue entry both are the
  // type; for a furniture item the target is the item's id in the storage.
  template <class TCell>
  std::shared_ptr<TCell> Cell(int32_t type, int32_t target) {
    auto cell = std::make_shared<TCell>();
    cell->Enable();
    // The guard lives until the return, so Set reads the model while it is held.
    auto guard = Read();
    cell->Set(guard, BuildItemParams{type, target, [this](const auto& clicked) {
                                       this->clicked.push_back(clicked.get());
                                     }});
    return cell;
  }

  // The clicked cells in click order. The raw pointers are just compared, so a test keeps its own
  // reference to the cells it clicks.
  std::vector<const BuildItemViewModel*> clicked;
};

TEST_F(BuildItemViewModelTest, ACatalogueCellShowsItsTypePriceAndWhetherOneMoreFits) {
  struct Case {
    const char* name;
    std::optional<int32_t> maxCount;
    bool canBuild;
  };
  const Case cases[] = {
      {"no limit", std::nullopt, true},
      {"a limit above the four standing floors", 5, true},
      {"the limit reached by the four standing floors", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts a new requirements object into the row for each case, so the limit of the case before
    // does not carry over.
    ChangeObjectType(test::kWoodenFloor, [&c](SceneObjectType& row) {
      row.PlaceRequirementsInfo = std::make_shared<PlaceRequirementsTypeInfo>();
      row.PlaceRequirementsInfo->MaxCount = c.maxCount;
    });
    SignIn();
    const auto cell = Cell<BuildItemViewModel>(test::kWoodenFloor, test::kWoodenFloor);
    EXPECT_EQ(cell->Type.Value(), test::kWoodenFloor);
    EXPECT_EQ(cell->Skin.Value(), SceneObjectGraphicSkinInfo(test::kWoodenFloor, 1));
    EXPECT_EQ(cell->Price.Count(), 1);
    // One more has to fit under the limit: with four floors standing, 5 leaves room and 4 does
    // not.
    EXPECT_EQ(cell->CanBuild.Value(), c.canBuild);
    // Stays true even in the case where the limit is reached: a full count stops building but does
    // not lock the entry.
    EXPECT_TRUE(cell->Available.Value());
  }
}

TEST_F(BuildItemViewModelTest, WallsAndFloorsAreOpenOnlyWhileTheRequiredBuildingStands) {
  // Removing the bench before the sign-in takes away the building that walls and floors need.
  SignIn([](UserGameData& game) {
    auto& objects = *game.SceneData->SectorScene->SceneObjects;
    objects.Remove(test::BenchPanelFixture::BenchIdIn(game));
  });
  EXPECT_FALSE(Cell<BuildItemViewModel>(test::kWoodenFloor, test::kWoodenFloor)->Available.Value());
  EXPECT_TRUE(Cell<BuildItemViewModel>(test::kCampfireType, test::kCampfireType)->Available.Value())
      << "furniture needs no building";
}

TEST_F(BuildItemViewModelTest, AChosenCellThatCannotBeBuiltStaysSelectedWithoutATarget) {
  ChangeObjectType(test::kWoodenFloor, [](SceneObjectType& row) {
    row.PlaceRequirementsInfo = std::make_shared<PlaceRequirementsTypeInfo>();
    // Equal to the four floors standing, so the floor cell cannot be built while the walls,
    // without such a limit, can.
    row.PlaceRequirementsInfo->MaxCount = 4;
  });
  SignIn();
  const auto full = Cell<BuildItemViewModel>(test::kWoodenFloor, test::kWoodenFloor);
  const auto walls = Cell<BuildItemViewModel>(test::kWoodenWalls, test::kWoodenWalls);
  full->OnClick();
  walls->OnClick();
  // A click is passed on for both cells, whether or not the entry can be built.
  EXPECT_EQ(clicked, (std::vector<const BuildItemViewModel*>{full.get(), walls.get()}));
  // The callback here just records the click and sets no target, so the cells are marked by hand
  // to make them work out their selection again.
  full->MarkAsDirty();
  walls->MarkAsDirty();
  Frames();
  EXPECT_TRUE(full->IsSelected.Value()) << "cannot be built: kept without a target";
  EXPECT_FALSE(walls->IsSelected.Value()) << "can be built: selected only as the target";

  // A real target ends the kept selection of the full cell as well, so two cells are not shown as
  // chosen.
  BuildTarget(test::kWoodenWalls, false, false);
  walls->MarkAsDirty();
  full->MarkAsDirty();
  Frames();
  EXPECT_TRUE(walls->IsSelected.Value());
  EXPECT_FALSE(full->IsSelected.Value());
}

TEST_F(BuildItemViewModelTest, AFurnitureItemShowsTheFurtherOfItsOrdersAndStopsWithoutOne) {
  // The campfire item reserved by two orders, 10 and 30 seconds on; its recipe takes 2 seconds.
  const auto reserved = [](const std::vector<std::pair<int32_t, double>>& orders) {
    // Captures the orders by value, so the returned edit does not depend on the argument list
    // staying alive.
    return [orders](UserGameData& game) {
      auto& inventory = *game.SceneData->SectorScene->Inventory;
      for (auto& [id, storage] : inventory.Storages) {
        (void)id;
        for (auto& [itemId, item] : storage->Items) {
          (void)itemId;
          // The loops pass through the items of every storage, so this test picks out the campfire
          // item.
          if (static_cast<int32_t>(item->TypeId) != test::kCampfireItemType) continue;
          item->CraftingInfo = std::make_shared<CraftingObjectInfo>();
          item->CraftingInfo->Reservations.emplace();
          for (const auto& [orderId, processed] : orders) {
            // The reservation refers to its order by id, so the same number goes into the
            // reservation and the order added below.
            item->CraftingInfo->Reservations->push_back(
                std::make_shared<OrderReservation>(orderId, 1));
            auto order = std::make_shared<CraftingOrder>(static_cast<ItemRecipeId>(123), 1);
            order->Id = orderId;
            order->State = OrderState::Active;
            order->ProcessedSeconds = processed;
            game.CraftingData->Orders.push_back(order);
          }
        }
      }
    };
  };
  // The times are 10, 30 and 30, so the furthest is 30. Adding them up would give 70, and taking
  // the first would give 10.
  SignIn(reserved({{41, 10}, {42, 30}, {43, 30}}));
  auto cell = Cell<BuildItemViewModelWithCraftTime>(test::kCampfireType, FurnitureItemId());
  EXPECT_TRUE(cell->CraftInProgress.Value());
  EXPECT_EQ(cell->CurrentCraftTime.Value(), 30);
  // The recipe's own length. The progress of 30 is shown as it is and not cut down to these 2
  // seconds.
  EXPECT_EQ(cell->MaxCraftTime.Value(), 2);

  // Signs in again without the edit, so the item has no orders. The progress drops to 0, while the
  // recipe's length is still known.
  SignIn();
  cell = Cell<BuildItemViewModelWithCraftTime>(test::kCampfireType, FurnitureItemId());
  EXPECT_FALSE(cell->CraftInProgress.Value());
  EXPECT_EQ(cell->CurrentCraftTime.Value(), 0);
  EXPECT_EQ(cell->MaxCraftTime.Value(), 2);

  cell = Cell<BuildItemViewModelWithCraftTime>(test::kCampfireType, 999);
  EXPECT_EQ(cell->MaxCraftTime.Value(), 0) << "an item the storage does not hold";
}

TEST_F(BuildItemViewModelTest, ARequiredResourceCountsThePocketsAndTheBackpack) {
  SignIn();
  auto cell = std::make_shared<RequiredResourcesViewModel>();
  cell->Enable();
  {
    // The inner block releases the guard before the checks.
    auto guard = Read();
    cell->Set(guard, static_cast<int32_t>(test::kPineLog));
  }
  EXPECT_EQ(cell->InventoryItemTypeId->TypeId.Value(), static_cast<int32_t>(test::kPineLog));
  // The two storages are added together, 49 logs in all; counting just one of them would fail.
  EXPECT_EQ(cell->ItemCount.Value(), 35 + 14) << "35 in the pockets, 14 in the bag";
  EXPECT_TRUE(cell->IsEnoughResource.Value());
}

}  // namespace
}  // namespace game
