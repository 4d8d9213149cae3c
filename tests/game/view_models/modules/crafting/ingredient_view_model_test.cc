/*
 * Exercises the ingredient cell of a bench in a signed-in world that also has a chest. A test
 * builds a record with the bench storage, the ingredient and the required count, fills the cell
 * with it under a read guard, and checks the resulting counts, texts and flags. The cell looks up
 * the first stack of its type in the storage, so its slot can differ from the record's index. Taps
 * and drops reach an inventory behaviour that lists its calls, which shows the tests what was
 * moved or selected and in which order.
 */
#include "game/view_models/modules/crafting/ingredient_view_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_cell_fixture.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {
namespace {

using test::kBenchRecipe;
using test::kPineLog;
using test::kSectorContainer;
using test::kStone;

class IngredientBehaviour final : public IInventoryBehaviour {
 public:
  std::shared_ptr<const InventoryItemType> GetBetterItem(
      const std::shared_ptr<const InventoryItemType>& itemA,
      const std::shared_ptr<const InventoryItemType>&) override {
    return itemA;
  }
  // Records the storage and the slot, so a test can tell a move of the bench's stack from a move
  // of the chest's.
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override {
    calls.push_back("MoveItem " + std::to_string(location->StorageId()) + "." +
                    std::to_string(location->Index()));
  }
  // A null item means that nothing is selected any more. The text for a cell does not tell whether
  // that cell was being selected or toggled off.
  void OnItemSelected(const std::shared_ptr<IInventoryItem>& item) override {
    calls.push_back(item ? "OnItemSelected cell" : "OnItemSelected none");
  }
  void MoveItemTo(const std::shared_ptr<IItemLocation>&,
                  const std::shared_ptr<IItemLocation>&) override {
    calls.push_back("MoveItemTo");
  }
  // This call and the button clicks below leave no trace in the list, so comparing the calls says
  // nothing about them.
  void HighlightItem(const std::shared_ptr<IInventoryItem>&) override {}
  void OnApplyClick() override {}
  void OnDivideClick() override {}
  void OnDeleteClick() override {}
  void OnPutAllClick() override {}

  std::vector<std::string> calls;
};

// A selected inventory cell at a given slot.
class SelectedCell final : public IInventoryItem {
 public:
  explicit SelectedCell(std::shared_ptr<IItemLocation> at) : _at(std::move(at)) {}
  std::shared_ptr<IItemLocation> Location() const override { return _at; }
  bool Selected() const override { return selected; }
  void SetSelected(bool value) override { selected = value; }
  // Open to the tests, which can clear it to offer a cell that the record names as selected but
  // that is not.
  bool selected = true;

 private:
  std::shared_ptr<IItemLocation> _at;
};

class IngredientViewModelTest : public test::BenchCellFixture {
 protected:
  void SetUp() override {
    // The bench world is signed in before the cell is made and enabled, so the cell starts with
    // the data it needs.
    BenchCellFixture::SetUp();
    SignInBench();
    cell = std::make_shared<IngredientViewModel>();
    cell->Enable();
  }

  std::shared_ptr<IngredientParams> Record(InventoryItemTypeId type, int32_t required = 0) {
    auto record = std::make_shared<IngredientParams>();
    // Slot 7 is not where the pine logs lie, so a test can tell whether the cell took the slot of
    // the stack it found or kept the index of the record.
    record->SetContainerId(kSectorContainer).SetStorageId(benchStorage).SetIndex(7);
    record->SetMovingBehaviour(behaviour);
    record->ItemTypeId = type;
    record->RequiredCount = required;
    record->RecipeId = kBenchRecipe;
    return record;
  }

  void Set(const std::shared_ptr<IngredientParams>& record) {
    // The guard lasts for this one fill, so a test can change the data or sign in again between
    // two fills.
    auto guard = Read();
    cell->Set(guard, record);
  }

  // In the chest, slot 0 holds pine logs, slot 1 holds stones and slot 40 is empty.
  std::shared_ptr<ItemLocationParams> ChestSlot(int32_t index) {
    auto at = std::make_shared<ItemLocationParams>();
    at->SetContainerId(kSectorContainer).SetStorageId(chestStorage).SetIndex(index);
    return at;
  }

  std::shared_ptr<IngredientBehaviour> behaviour = std::make_shared<IngredientBehaviour>();
  std::shared_ptr<IngredientViewModel> cell;
};

TEST_F(IngredientViewModelTest, ShowsTheFirstStackAgainstTheRequiredCount) {
  struct Case {
    int32_t required;
    std::string shownRequired;
    bool notEnough;
  };
  // A requirement of 0 falls back to the recipe's own count, 2. The stack holds 10, so 10 is still
  // enough and 11 is the first count that is not.
  for (const Case& c : {Case{0, "2", false}, Case{10, "10", false}, Case{11, "11", true}}) {
    SCOPED_TRACE(c.required);
    Set(Record(kPineLog, c.required));
    EXPECT_EQ(cell->Count.Value(), 10);
    EXPECT_EQ(cell->RequiredCount.Value(), c.shownRequired);
    EXPECT_EQ(cell->NotEnough.Value(), c.notEnough);
    // The recipe's own count, whatever the record requires, and a no-break space.
    EXPECT_EQ(cell->ItemNameWithCount.Value(), "x2\u00A0Pine log");
  }
  EXPECT_EQ(cell->Index.Value(), 0);  // the stack's slot, not the record's 7
  EXPECT_EQ(cell->ItemLocation()->Index(), 0);
  EXPECT_FALSE(cell->IsEmpty.Value());
  EXPECT_EQ(cell->ItemName.Value(), "Pine log");
  EXPECT_EQ(cell->ItemTypeId->TypeId.Value(), 3);
  EXPECT_EQ(cell->TooltipDescription.Value().Header, "Pine log");
}

TEST_F(IngredientViewModelTest, TwoStacksOfTheIngredientCountTheFirstOnly) {
  // A second stack of 13 pine logs in the bench's slot 2.
  SignInBench([](UserGameData& game) {
    auto& sector = *game.SceneData->SectorScene;
    const auto& bench = (*sector.SceneObjects)[BenchIdIn(game)];
    InventoryStorage& storage = *sector.Inventory->Storages[bench->StorageInfo->StorageId];
    // Copied from the stack in the first slot, so the new one has the same item type.
    auto second = std::make_shared<InventoryItem>(*storage.Items[storage.Slots.front()->ItemId]);
    // Takes the next id and advances the counter, so that an item added later does not get the
    // same one.
    second->Id = storage.NextItemId++;
    // The copy still shares its StorableInfo with the first stack; without a new one, writing 13
    // would also change the count of 10 there.
    second->StorableInfo = std::make_shared<StorableObjectInfo>();
    second->StorableInfo->Count = 13;
    storage.Items.Add(second->Id, second);
    auto slot = std::make_shared<InventorySlot>();
    slot->Index = 2;
    slot->ItemId = second->Id;
    storage.Slots.push_back(slot);
    // Drops what was looked up from the old items and slots, so the stack in slot 2 can be found.
    storage.Lookup.Reset();
  });
  Set(Record(kPineLog, 11));
  EXPECT_EQ(cell->Count.Value(), 10);
  EXPECT_EQ(cell->Index.Value(), 0);
  EXPECT_TRUE(cell->NotEnough.Value());  // 10 in the first stack, though 23 in the bench
}

// A bench refreshing after a put gives its cells the records they hold: after each change of what
// the texts and the recipe's count come from, the cell shows what a cell filled afresh shows.
TEST_F(IngredientViewModelTest, AFillAgainShowsWhatAFreshCellShowsAfterEachChangeOfItsTexts) {
  // The served data with the bench recipe taking `count` pine logs.
  const auto withPineLogs = [this](int32_t count) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto recipes = *data->Crafting->Recipes;
    for (auto& recipe : recipes) {
      if (recipe->Id != kBenchRecipe) continue;
      recipe = std::make_shared<ItemRecipe>(*recipe);
      for (auto& ingredient : *recipe->Price.Ingredients) {
        if (ingredient.ItemTypeId == static_cast<int32_t>(kPineLog)) ingredient.Count = count;
      }
    }
    data->Crafting->Recipes = recipes;
    data->Crafting->Cache();
    return data;
  };
  struct Case {
    const char* why;
    std::function<void(IngredientParams&)> change;
    // An empty text skips the exact check and leaves only the comparison with the fresh cell.
    std::string nameWithCount;
  };
  // The text and static data changes last from case to case, which is why the name stays "Pine
  // trunk" once it is changed. Changes to the record do not last: each case makes a new one.
  const Case cases[] = {
      {"nothing changed", [](IngredientParams&) {}, "x2\u00A0Pine log"},
      {"a text of the table, its revision raised",
       [this](IngredientParams&) {
         localization->texts["item.pine_log.name"] = "Pine trunk";
         // Raised together with the text, so that a cell keeping its earlier texts can tell that
         // they are out of date.
         ++localization->revision;
       },
       "x2\u00A0Pine trunk"},
      {"another static data set", [&](IngredientParams&) { statics->Set(withPineLogs(4)); },
       "x4\u00A0Pine trunk"},
      {"a recipe without the ingredient",
       [](IngredientParams& record) { record.RecipeId = static_cast<ItemRecipeId>(999999); },
       "x0\u00A0Pine trunk"},
      {"another ingredient", [](IngredientParams& record) { record.ItemTypeId = kStone; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto record = Record(kPineLog);
    Set(record);
    // The record is changed in place and the same object is given again, so a cell that compared
    // only the pointer would miss the change.
    c.change(*record);
    Set(record);
    const auto fresh = std::make_shared<IngredientViewModel>();
    fresh->Enable();
    {
      // The inner block releases the guard before the comparisons and before the next case changes
      // the data.
      auto guard = Read();
      fresh->Set(guard, record);
    }
    if (!c.nameWithCount.empty()) {
      EXPECT_EQ(cell->ItemNameWithCount.Value(), c.nameWithCount);
    }
    EXPECT_EQ(cell->ItemNameWithCount.Value(), fresh->ItemNameWithCount.Value());
    EXPECT_EQ(cell->ItemName.Value(), fresh->ItemName.Value());
    EXPECT_EQ(cell->ItemTypeId->TypeId.Value(), fresh->ItemTypeId->TypeId.Value());
    EXPECT_EQ(cell->RequiredCount.Value(), fresh->RequiredCount.Value());
    EXPECT_EQ(cell->Count.Value(), fresh->Count.Value());
    EXPECT_EQ(cell->NotEnough.Value(), fresh->NotEnough.Value());
    EXPECT_EQ(cell->TooltipDescription.Value().Header, fresh->TooltipDescription.Value().Header);
    EXPECT_EQ(cell->TooltipDescription.Value().Description,
              fresh->TooltipDescription.Value().Description);
  }
}

TEST_F(IngredientViewModelTest, AnIngredientMissingFromTheBenchOrRecipeCountsNothing) {
  // Stone is neither in the bench nor in the recipe, so both counts are 0 and even a requirement
  // of 1 is not met.
  Set(Record(kStone, 1));
  EXPECT_EQ(cell->Count.Value(), 0);
  EXPECT_TRUE(cell->NotEnough.Value());
  // rfind from position 0 can match only at the start, so this checks the prefix whatever the name
  // of the stone is.
  EXPECT_EQ(cell->ItemNameWithCount.Value().value_or("").rfind("x0\u00A0", 0), 0u);
}

TEST_F(IngredientViewModelTest, AFillerCellIsEmptyNotSelectedNorHighlighted) {
  auto record = Record(kPineLog);
  record->SelectedItem = std::make_shared<SelectedCell>(ChestSlot(0));
  Set(record);
  cell->OnClick(true);
  // Both flags must be on first; otherwise the checks after the empty fill would pass for a cell
  // that had never set them.
  ASSERT_TRUE(cell->IsSelected.Value());
  ASSERT_TRUE(cell->IsHighlight.Value());
  Set(nullptr);
  EXPECT_TRUE(cell->IsEmpty.Value());
  EXPECT_FALSE(cell->IsSelected.Value());
  EXPECT_FALSE(cell->IsHighlight.Value());
}

TEST_F(IngredientViewModelTest, HighlightsOnlyForASelectedCellHoldingItsType) {
  struct Case {
    int32_t slot;
    bool selected;
    bool highlight;
  };
  // The third case uses the matching slot 0 again with the cell not selected, so only the
  // selection keeps its highlight off.
  for (const Case& c :
       {Case{0, true, true}, Case{1, true, false}, Case{0, false, false}, Case{40, true, false}}) {
    SCOPED_TRACE(c.slot);
    auto record = Record(kPineLog);
    auto selected = std::make_shared<SelectedCell>(ChestSlot(c.slot));
    selected->selected = c.selected;
    record->SelectedItem = selected;
    Set(record);
    EXPECT_EQ(cell->IsHighlight.Value(), c.highlight);
  }
}

TEST_F(IngredientViewModelTest, ADropOfItsTypeMovesAndAnotherTypeDoesNothing) {
  Set(Record(kPineLog));
  cell->OnDrop(ChestSlot(1));   // stones
  cell->OnDrop(ChestSlot(40));  // an empty slot
  cell->OnDrop(nullptr);
  EXPECT_TRUE(behaviour->calls.empty());
  // The location passed on is the one dropped, in the chest; the cell does not give its own slot
  // as a target.
  cell->OnDrop(ChestSlot(0));
  EXPECT_EQ(behaviour->calls,
            std::vector<std::string>{"MoveItem " + std::to_string(chestStorage) + ".0"});
}

TEST_F(IngredientViewModelTest, ATapTogglesTheSelectionAndADoubleTapMovesTheBenchStack) {
  Set(Record(kPineLog));
  cell->OnClick(true);
  EXPECT_TRUE(cell->IsSelected.Value());
  // The second tap switches the selection off but still reports the cell to the behaviour.
  cell->OnClick(true);
  EXPECT_FALSE(cell->IsSelected.Value());
  // A click with false deselects instead of toggling, and reports none.
  cell->OnClick(false);
  EXPECT_FALSE(cell->IsSelected.Value());
  cell->OnClick(true);
  // A double tap clears the selection without reporting it and moves the stack that was found in
  // slot 0, not the record's slot 7.
  cell->OnDoubleClick();
  EXPECT_FALSE(cell->IsSelected.Value());
  const std::string bench = std::to_string(benchStorage);
  EXPECT_EQ(
      behaviour->calls,
      (std::vector<std::string>{"OnItemSelected cell", "OnItemSelected cell", "OnItemSelected none",
                                "OnItemSelected cell", "MoveItem " + bench + ".0"}));
}

TEST_F(IngredientViewModelTest, WithoutAStackOfItsTypeATapDeselectsAndADoubleTapDoesNothing) {
  Set(Record(kStone));
  // Selected by hand so that the tap has something to clear: with no stack behind the cell, a
  // click with true deselects and reports none.
  cell->SetSelected(true);
  cell->OnClick(true);
  cell->OnDoubleClick();
  EXPECT_FALSE(cell->IsSelected.Value());
  EXPECT_EQ(cell->ItemLocation()->Index(), 7);  // no stale slot taken
  EXPECT_EQ(behaviour->calls, std::vector<std::string>{"OnItemSelected none"});
}

TEST_F(IngredientViewModelTest, DisablingClearsTheSelectionAndHighlight) {
  auto record = Record(kPineLog);
  record->SelectedItem = std::make_shared<SelectedCell>(ChestSlot(0));
  Set(record);
  // The click selects the cell, and the chest's pine logs already highlight it, so Disable has
  // both flags to clear.
  cell->OnClick(true);
  cell->Disable();
  EXPECT_FALSE(cell->IsSelected.Value());
  EXPECT_FALSE(cell->IsHighlight.Value());
}

}  // namespace
}  // namespace game
