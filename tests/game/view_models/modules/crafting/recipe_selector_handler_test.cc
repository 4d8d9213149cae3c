/*
 * Checks the rule of one selected recipe among many cells, with fake cells standing in for the
 * screen's. A cell passed to OnRecipeSelectionChanged is selected, a previous cell of another
 * recipe is deselected, and RecipeChanged is raised with the id. The fixture gathers the raised
 * ids in order, while the cells record what the handler did to them.
 */
#include "game/view_models/modules/crafting/recipe_selector_handler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game {
namespace {

class FakeCell final : public core::ISelectable {
 public:
  explicit FakeCell(ItemRecipeId id) : _id(static_cast<int32_t>(id)) {}

  bool Selected() const override { return _selected; }
  void SetSelected(bool value) override {
    _selected = value;
    ++sets;
  }
  int32_t Id() const override { return _id; }

  // Counts calls, not changes, so a repeated SetSelected with the same value is visible where the
  // flag alone would hide it.
  int sets = 0;

 private:
  int32_t _id;
  bool _selected = false;
};

constexpr auto kAxeRecipe = static_cast<ItemRecipeId>(11);
constexpr auto kSpearRecipe = static_cast<ItemRecipeId>(12);

struct RecipeSelectorHandlerTest : ::testing::Test {
  RecipeSelectorHandlerTest() {
    // Subscribing in the constructor means raised holds every id from the test's first call on.
    // GoogleTest builds a new fixture for each test, so it starts empty.
    handler.RecipeChanged.Subscribe([this](ItemRecipeId id) { raised.push_back(id); });
  }

  RecipeSelectorHandler handler;
  std::vector<ItemRecipeId> raised;
};

TEST_F(RecipeSelectorHandlerTest, ANewCellTakesTheSelectionFromTheLastOne) {
  auto axe = std::make_shared<FakeCell>(kAxeRecipe);
  auto spear = std::make_shared<FakeCell>(kSpearRecipe);
  handler.OnRecipeSelectionChanged(axe);
  handler.OnRecipeSelectionChanged(spear);
  EXPECT_FALSE(axe->Selected());
  EXPECT_TRUE(spear->Selected());
  EXPECT_EQ(handler.SelectedRecipeId(), kSpearRecipe);
  EXPECT_EQ(raised, (std::vector<ItemRecipeId>{kAxeRecipe, kSpearRecipe}));
}

TEST_F(RecipeSelectorHandlerTest, ACellOfTheSameRecipeIsSelectedAgainAndRaisedAgain) {
  auto axe = std::make_shared<FakeCell>(kAxeRecipe);
  auto sameRecipe = std::make_shared<FakeCell>(kAxeRecipe);  // a reused list's new cell
  handler.OnRecipeSelectionChanged(axe);
  handler.OnRecipeSelectionChanged(axe);
  handler.OnRecipeSelectionChanged(sameRecipe);
  EXPECT_TRUE(axe->Selected());  // same id: not deselected
  EXPECT_TRUE(sameRecipe->Selected());
  // Two calls for the two times axe was passed in; selecting sameRecipe did not touch it, because
  // the previous cell is compared by recipe id and not by pointer.
  EXPECT_EQ(axe->sets, 2);
  EXPECT_EQ(raised, (std::vector<ItemRecipeId>{kAxeRecipe, kAxeRecipe, kAxeRecipe}));
}

TEST_F(RecipeSelectorHandlerTest, ClearingDeselectsOnceAndAMissingCellChangesNothing) {
  handler.ClearSelectedItem();  // nothing selected: nothing
  handler.OnRecipeSelectionChanged(nullptr);
  EXPECT_EQ(handler.SelectedRecipeId(), std::nullopt);
  EXPECT_TRUE(raised.empty());

  auto axe = std::make_shared<FakeCell>(kAxeRecipe);
  handler.OnRecipeSelectionChanged(axe);
  handler.ClearSelectedItem();
  handler.ClearSelectedItem();
  EXPECT_FALSE(axe->Selected());
  // One call selected the cell and one deselected it. The second clear finds no selection and adds
  // none.
  EXPECT_EQ(axe->sets, 2);
  EXPECT_EQ(handler.SelectedRecipeId(), std::nullopt);
}

TEST_F(RecipeSelectorHandlerTest, ACellThatIsGoneIsNoSelection) {
  auto axe = std::make_shared<FakeCell>(kAxeRecipe);
  handler.OnRecipeSelectionChanged(axe);
  // The test holds the only other reference, so this destroys the cell. If the handler owned its
  // selection, the id would still read 11 below.
  axe.reset();
  EXPECT_EQ(handler.SelectedRecipeId(), std::nullopt);
  auto spear = std::make_shared<FakeCell>(kSpearRecipe);
  handler.OnRecipeSelectionChanged(spear);  // nothing left to deselect
  EXPECT_EQ(handler.SelectedRecipeId(), kSpearRecipe);
}

}  // namespace
}  // namespace game
