/*
 * Checks the cell of a bench's output slot: the items it offers, the crafting times and the
 * expected total of an order. A test signs in, builds a record that names the slot, bench and
 * recipe, and hands it to the cell under a read guard. Expected totals start from the model's own
 * count of further iterations, so they follow the ingredients the bench holds.
 */
#include "game/view_models/modules/crafting/crafted_item_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "bench_cell_fixture.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

using test::kBenchOutputSlot;
using test::kBenchRecipe;
using test::kSectorContainer;

// Keeps one cell for the whole test, so a second Set() also shows whether values of the previous
// slot are cleared.
class CraftedItemViewModelTest : public test::BenchCellFixture {
 protected:
  void SetUp() override {
    BenchCellFixture::SetUp();
    localization->texts[std::string(CraftedItemViewModel::TakeKey)] = "Take {0}";
    localization->texts[std::string(CraftedItemViewModel::CraftStatusKey)] = "{0}: {1} of {2}";
    cell = std::make_shared<CraftedItemViewModel>();
  }

  // Signs in with an order of the bench recipe on the bench: 10 s into its second iteration.
  void SignInWithOrder(OrderState state) {
    SignInBench([state](UserGameData& game) {
      const int32_t bench = BenchIdIn(game);
      auto order = std::make_shared<CraftingOrder>(kBenchRecipe, std::nullopt);
      order->Id = 1;
      order->State = state;
      order->ProcessedSeconds = 10;
      // One finished iteration of 60 s and 10 s of the next make 70 s done, the number the time
      // checks rely on.
      order->CraftedCount = 1;
      order->OnBench(bench);
      game.CraftingData->Orders.push_back(order);
      (*game.SceneData->SectorScene->SceneObjects)[bench]->BuildingInfo->BenchInfo->OrderId = 1;
    });
  }

  // The bench recipe made to give `count` products an iteration.
  void BenchRecipeMakes(int32_t count) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    for (auto& recipe : *data->Crafting->Recipes) {
      if (recipe->Id != kBenchRecipe) continue;
      // The list holds pointers, so the recipe is replaced by a changed copy and not written in
      // place.
      recipe = std::make_shared<ItemRecipe>(*recipe);
      recipe->Count = count;
    }
    data->Crafting->Cache();
    statics->Set(data);
  }

  std::shared_ptr<InventoryParams> Record(int32_t index) {
    auto record = std::make_shared<InventoryParams>();
    record->SetContainerId(kSectorContainer).SetStorageId(benchStorage).SetIndex(index);
    // The bench id is what ties the slot to an order; a test clears it to get an empty cell.
    record->SceneObjectId = benchId;
    record->SelectedRecipeId = kBenchRecipe;
    return record;
  }

  void Set(const std::shared_ptr<InventoryParams>& record) {
    auto guard = Read();
    cell->Set(guard, record);
  }

  // The further iterations the bench's ingredients allow, as the model counts them.
  int32_t Pending() {
    auto guard = Read();
    const auto& user = guard.Model()->User();
    return user.Crafting()->PendingIterationsCount(*user.Scenes()->Current()->Object(benchId));
  }

  std::shared_ptr<CraftedItemViewModel> cell;
};

TEST_F(CraftedItemViewModelTest, AnEmptyOutputSlotWithoutAnOrderShowsTheProductAndNothingToTake) {
  SignInBench();
  // Without this first record the zeros below could be mere initial values.
  Set(Record(0));  // a reused cell that showed 10 items
  Set(Record(kBenchOutputSlot));
  EXPECT_TRUE(cell->IsEmpty.Value());
  EXPECT_FALSE(cell->CanTake.Value());
  EXPECT_EQ(cell->Count.Value(), 0);
  EXPECT_EQ(cell->TakeCount.Value(), "Take 0");
  EXPECT_EQ(cell->ItemCraftStatus.Value(), "");
  EXPECT_EQ(cell->ItemName.Value(), "Pine log");  // a recipe of 1 product: the plain name
  EXPECT_EQ(cell->ItemTypeId->TypeId.Value(), 3);
  EXPECT_EQ(cell->TooltipDescription.Value().Header, "Pine log");
  EXPECT_EQ(cell->MaxCraftingTime.Value(), 0);
  EXPECT_FALSE(cell->CraftInProgress.Value());
}

TEST_F(CraftedItemViewModelTest, ASlotHoldingItemsThePocketsCanTakeOffersThem) {
  SignInBench();
  Set(Record(0));
  EXPECT_FALSE(cell->IsEmpty.Value());
  EXPECT_TRUE(cell->CanTake.Value());
  EXPECT_EQ(cell->Count.Value(), 10);
  EXPECT_EQ(cell->TakeCount.Value(), "Take 10");
}

TEST_F(CraftedItemViewModelTest, ARecordWithoutABenchIsAnEmptyCell) {
  SignInBench();
  auto record = Record(0);
  record->SceneObjectId.reset();
  Set(record);
  EXPECT_TRUE(cell->IsEmpty.Value());
  // The text stays unset, where an empty slot of a bench reads "Take 0".
  EXPECT_EQ(cell->TakeCount.Value(), std::nullopt);
  auto guard = Read();
  // The time update has to cope with a cell that has no bench, and leaves the time unset.
  cell->UpdateCraftTime(guard);
  EXPECT_EQ(cell->CraftingTimeLeft.Value(), std::nullopt);
}

TEST_F(CraftedItemViewModelTest, AnOrderShowsItsTimesAndTheExpectedTotal) {
  struct Case {
    OrderState state;
    bool inProgress;
    double current;
  };
  for (const Case& c : {Case{OrderState::Active, true, 70}, Case{OrderState::Waiting, false, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    SignInWithOrder(c.state);
    const int32_t pending = Pending();
    Set(Record(kBenchOutputSlot));
    // One crafting of 60 s times the further, the crafted and the running iteration.
    const double total = 60.0 * (pending + 1 + 1);
    EXPECT_EQ(cell->MaxCraftingTime.Value(), total);
    // A waiting order shows 0 here, yet the time left below still takes off the 70 s already
    // worked.
    EXPECT_EQ(cell->CurrentCraftingTime.Value(), c.current);
    EXPECT_EQ(cell->CraftingTimeLeft.Value(), std::to_string(static_cast<int>(total - 70)) + "s");
    EXPECT_EQ(cell->CraftInProgress.Value(), c.inProgress);
    // The total covers the running iteration and the further ones but not the finished one: 4
    // further iterations give "Take 0/5". With none left it is 1.
    const std::string expected = std::to_string(pending <= 0 ? 1 : pending + 1);
    EXPECT_EQ(cell->TakeCount.Value(), "Take 0/" + expected);
    EXPECT_EQ(cell->ItemCraftStatus.Value(), "Pine log: 0 of " + expected);
  }
}

TEST_F(CraftedItemViewModelTest, ARecipeOfThreeProductsNamesTheCountAndMultipliesTheTotal) {
  SignInWithOrder(OrderState::Active);
  // The recipe has to change before the cell is set, as the cell takes its name and total from it
  // then.
  BenchRecipeMakes(3);
  const int32_t pending = Pending();
  ASSERT_GT(pending, 0);  // the bench's logs allow further iterations
  Set(Record(kBenchOutputSlot));
  EXPECT_EQ(cell->ItemName.Value(), "3x Pine log");
  // Products per iteration multiply the whole total, so 4 further iterations would give 3 * 5 = 15
  // and "Take 0/15".
  const std::string expected = std::to_string(3 * (pending <= 0 ? 1 : pending + 1));
  EXPECT_EQ(cell->TakeCount.Value(), "Take 0/" + expected);
}

}  // namespace
}  // namespace game
