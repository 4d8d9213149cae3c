/*
 * Checks a recipe's cell: the product name, icon and tooltip it shows, its level lock, and how it
 * takes part in selection. Cell builds a cell around the fixture's shared handler, enables it and
 * runs a frame, so its values are ready to read. Selection goes through that handler, which is why
 * selecting one cell deselects another and why raised shows the order.
 */
#include "game/view_models/modules/crafting/recipe_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/crafting/recipe_selector_handler.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

// The new player's stone axe recipe: a hand recipe from level 1, its product item 11.
constexpr auto kStoneAxeRecipe = static_cast<ItemRecipeId>(901);
constexpr auto kCampfireRecipe = static_cast<ItemRecipeId>(123);

class RecipeViewModelTest : public test::SceneSwitchFixture {
 protected:
  void SetUp() override {
    SceneSwitchFixture::SetUp();
    // The expected name and tooltip header come from this text, so it is set before a test builds
    // its cell.
    localization->texts["item.stone_axe.name"] = "Stone axe";
    handler.RecipeChanged.Subscribe([this](ItemRecipeId id) { raised.push_back(id); });
  }

  // With selected equal to id the cell selects itself when enabled; left out, it waits for
  // OnSelect. The cell is handed the handler's address, so the fixture has to outlive it, as it
  // does for cells local to a test.
  std::shared_ptr<RecipeViewModel> Cell(ItemRecipeId id,
                                        std::optional<ItemRecipeId> selected = std::nullopt) {
    auto cell = std::make_shared<RecipeViewModel>();
    cell->Set({id, std::nullopt, selected, &handler});
    cell->Enable();
    Frame();
    return cell;
  }

  RecipeSelectorHandler handler;
  std::vector<ItemRecipeId> raised;
};

TEST_F(RecipeViewModelTest, ShowsTheProductAndTheLockByTheHerosLevel) {
  SignInWorld();
  auto cell = Cell(kStoneAxeRecipe);
  EXPECT_EQ(cell->Name.Value(), "Stone axe");
  EXPECT_EQ(cell->ItemTypeId->Value(), 11);
  EXPECT_EQ(cell->TooltipDescription.Value().Header, "Stone axe");
  EXPECT_EQ(cell->TooltipDescription.Value().InventoryItemTypeId, 11);
  EXPECT_FALSE(cell->ShowLock.Value());
  EXPECT_FALSE(cell->IsSelected.Value());
  EXPECT_FALSE(cell->OpenInThis.Value());
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(cell->Id(), 901);
}

TEST_F(RecipeViewModelTest, AHeroBelowTheRequiredLevelSeesTheLock) {
  // The recipe asks for level 1, so level 0 is the nearest value that locks it. The level is set
  // before sign-in, so the cell sees it from the start.
  SignInWorld([](UserGameData& data) { data.HeroData->Level = 0; });
  EXPECT_TRUE(Cell(kStoneAxeRecipe)->ShowLock.Value());
}

TEST_F(RecipeViewModelTest, TheRecipeToOpenSelectsItsCellUntilTheCellIsFirstDisabled) {
  SignInWorld();
  auto other = Cell(kCampfireRecipe);
  other->OnSelect();
  auto cell = Cell(kStoneAxeRecipe, kStoneAxeRecipe);
  EXPECT_TRUE(cell->IsSelected.Value());
  EXPECT_TRUE(cell->OpenInThis.Value());
  EXPECT_FALSE(other->IsSelected.Value());
  EXPECT_EQ(handler.SelectedRecipeId(), kStoneAxeRecipe);
  EXPECT_EQ(raised, (std::vector<ItemRecipeId>{kCampfireRecipe, kStoneAxeRecipe}));

  // Disabling clears the preset id in Params. Otherwise the Enable below would select this cell
  // again and take the selection back from the campfire.
  cell->Disable();
  EXPECT_EQ(cell->Params->SelectedRecipeId, std::nullopt);
  other->OnSelect();
  cell->Enable();
  Frame();
  EXPECT_FALSE(cell->IsSelected.Value());  // no longer selects itself
  EXPECT_FALSE(cell->OpenInThis.Value());
  EXPECT_EQ(handler.SelectedRecipeId(), kCampfireRecipe);
}

TEST_F(RecipeViewModelTest, ACellWithoutARecordOrRowShowsNothing) {
  SignInWorld();
  auto empty = std::make_shared<RecipeViewModel>();
  empty->Enable();
  empty->OnSelect();  // no record: nothing
  Frame();
  EXPECT_EQ(empty->Name.Value(), std::nullopt);
  // The id to select matches the cell's own, so only the lack of a recipe row keeps it from
  // selecting itself and raising a change.
  auto missing = Cell(static_cast<ItemRecipeId>(424242), static_cast<ItemRecipeId>(424242));
  EXPECT_EQ(missing->Name.Value(), std::nullopt);
  EXPECT_FALSE(missing->IsSelected.Value());
  EXPECT_TRUE(raised.empty());
}

}  // namespace
}  // namespace game
