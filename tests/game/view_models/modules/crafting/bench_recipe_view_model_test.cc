/*
 * Binds a recipe cell to a bench in a signed-in user's sector and checks the values it publishes
 * and the recipe it reports to the selector handler. Sign-in comes first, because the cell is
 * enabled and given one frame straight away and so shows the model as it stands then. Orders and
 * moved items are written into the user data passed to the sign-in, not into a running model.
 */
#include "game/view_models/modules/crafting/bench_recipe_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "bench_cell_fixture.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/view_models/modules/crafting/recipe_selector_handler.h"

namespace game {
namespace {

using test::kBenchOutputSlot;
using test::kBenchRecipe;

// The campfire standing in the sector: object type 50027, a bench without a lower level.
constexpr auto kCampfireType = static_cast<SceneObjectTypeId>(50027);

class BenchRecipeViewModelTest : public test::BenchCellFixture {
 protected:
  void SetUp() override {
    BenchCellFixture::SetUp();
    localization->texts[std::string(BenchRecipeViewModel::BenchLevelKey)] = "Level {0}";
  }

  // An empty `bench` binds the cell to no bench at all; `selected` is the recipe its owner already
  // counts as chosen. The frame runs before the cell is returned, so callers read settled values.
  std::shared_ptr<BenchRecipeViewModel> Cell(std::optional<int32_t> bench,
                                             std::optional<ItemRecipeId> selected = {}) {
    auto cell = std::make_shared<BenchRecipeViewModel>();
    cell->Set({kBenchRecipe, bench, selected, &handler});
    cell->Enable();
    Frame();
    return cell;
  }

  // Returns the first match in the sector. Without one the test is marked failed but goes on with
  // id 0, since ADD_FAILURE does not stop it.
  int32_t ObjectOfType(SceneObjectTypeId type) {
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Current()->Objects()) {
      if (object->TypeId == type) return id;
    }
    ADD_FAILURE() << "no object of the type";
    return 0;
  }

  // Moves the bench's pine logs (the recipe's product) from slot 0 to its output slot.
  static void LogsInTheOutputSlot(UserGameData& game) {
    auto& sector = *game.SceneData->SectorScene;
    const auto& bench = (*sector.SceneObjects)[BenchIdIn(game)];
    const auto& storage = sector.Inventory->Storages[bench->StorageInfo->StorageId];
    // Only the index changes, so the item and its count stay. front() needs the storage to hold at
    // least one slot.
    storage->Slots.front()->Index = kBenchOutputSlot;
  }

  // An order of the recipe on the bench, in `state`.
  static std::function<void(UserGameData&)> OrderOnTheBench(OrderState state) {
    return [state](UserGameData& game) {
      const int32_t bench = BenchIdIn(game);
      auto order = std::make_shared<CraftingOrder>(kBenchRecipe, std::nullopt);
      // This id must equal the OrderId written to the bench below: the order names its bench and
      // the bench names its order.
      order->Id = 1;
      order->State = state;
      order->OnBench(bench);
      game.CraftingData->Orders.push_back(order);
      (*game.SceneData->SectorScene->SceneObjects)[bench]->BuildingInfo->BenchInfo->OrderId = 1;
    };
  }

  RecipeSelectorHandler handler;
};

TEST_F(BenchRecipeViewModelTest, ARecipeOfTheBenchShowsItsTimeAndNoLevel) {
  SignInBench();
  auto cell = Cell(benchId, kBenchRecipe);
  EXPECT_EQ(cell->Name.Value(), "Pine log");
  EXPECT_EQ(cell->CraftingTime.Value(), "60s");
  EXPECT_TRUE(cell->CanCraftOnBench.Value());
  EXPECT_EQ(cell->BenchLevel.Value(), "");
  EXPECT_FALSE(cell->IsCraftInProgress.Value());
  EXPECT_FALSE(cell->HasItems.Value());
  EXPECT_TRUE(cell->IsSelected.Value());
  EXPECT_TRUE(cell->OpenInThis.Value());
  // The cell was bound with its own recipe as the selected one, and it passes that on to the
  // handler without a tap.
  EXPECT_EQ(handler.SelectedRecipeId(), kBenchRecipe);
  // The hero cell's members stay at their defaults.
  EXPECT_FALSE(cell->ShowLock.Value());
  EXPECT_EQ(cell->MaxPlacedCount.Value(), 0);
}

TEST_F(BenchRecipeViewModelTest, ARecipeOfAnotherBenchShowsTheLevelItNeeds) {
  SignInBench();
  auto cell = Cell(ObjectOfType(kCampfireType));
  EXPECT_FALSE(cell->CanCraftOnBench.Value());
  EXPECT_EQ(cell->BenchLevel.Value(), "Level 1");
  EXPECT_FALSE(cell->OpenInThis.Value());
}

TEST_F(BenchRecipeViewModelTest, TheBenchStateFollowsTheOrderAndTheOutputSlot) {
  struct Case {
    const char* name;
    std::function<void(UserGameData&)> adjust;
    bool inProgress;
    bool hasItems;
  };
  // HasItems looks at the output slot: in the first case the logs lie in slot 0 and it stays
  // false. Of the two order states, Active counts as crafting in progress and Waiting does not.
  const Case cases[] = {
      {"empty output, no order", {}, false, false},
      {"the product waits", LogsInTheOutputSlot, false, true},
      {"an active order", OrderOnTheBench(OrderState::Active), true, false},
      {"a waiting order", OrderOnTheBench(OrderState::Waiting), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInBench(c.adjust);
    auto cell = Cell(benchId);
    EXPECT_EQ(cell->IsCraftInProgress.Value(), c.inProgress);
    EXPECT_EQ(cell->HasItems.Value(), c.hasItems);
  }
}

TEST_F(BenchRecipeViewModelTest, WithoutABenchTheRecipesOwnTimeShows) {
  SignInBench();
  auto cell = Cell(std::nullopt);
  EXPECT_EQ(cell->CraftingTime.Value(), "60s");
  EXPECT_EQ(cell->CanCraftOnBench.Value(), false);
  // The level stays unset here, unlike the empty text shown on the recipe's own bench.
  EXPECT_EQ(cell->BenchLevel.Value(), std::nullopt);
}

TEST_F(BenchRecipeViewModelTest,
       ABenchGoneFromTheSceneSkipsTheRefreshAndDisablingForgetsTheRecord) {
  SignInBench();
  // No object has this id, so nothing is filled in, and the handler hears of no selection although
  // the cell was bound with one.
  auto gone = Cell(424242, kBenchRecipe);
  EXPECT_EQ(gone->Name.Value(), std::nullopt);
  EXPECT_FALSE(gone->IsSelected.Value());
  EXPECT_EQ(handler.SelectedRecipeId(), std::nullopt);

  auto cell = Cell(benchId);
  cell->Disable();
  EXPECT_FALSE(cell->Params.has_value());
}

}  // namespace
}  // namespace game
