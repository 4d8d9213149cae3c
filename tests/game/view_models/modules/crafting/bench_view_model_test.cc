/*
 * Opens the bench panel over a signed-in world and checks its texts, locks, buttons, prices and
 * the commands it sends. A test shapes the static data, signs in with adjusted user data, opens
 * the panel, acts on it and runs frames before reading results. Sent orders add up during a test,
 * so many checks compare with a count taken just before the action. Several tests sign in more
 * than once, and changes to static data or texts stay in place for the later rounds.
 */
#include "game/view_models/modules/crafting/bench_view_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bench_panel_fixture.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/ads_settings.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/commands/select_recipe_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/log_capture.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_local_notification_service.h"
#include "support/view_models/loaded_store.h"

namespace game {
namespace {

using test::kBenchOutputSlot;
using test::kBenchRecipe;
using test::kBenchType;
using test::kPineLog;
using test::kStone;
using test::kStoneAxe;
using test::What;

// The bench line made of three levels around the sector's bench (level 2).
constexpr auto kLowerBench = static_cast<SceneObjectTypeId>(59001);
constexpr auto kHigherBench = static_cast<SceneObjectTypeId>(59003);
// A stone from one log on the lower bench; a stone axe from two logs and a stone on the higher.
constexpr auto kLowerRecipe = static_cast<ItemRecipeId>(301);
// These ids must equal the "d" values of the rows added in ThreeLevelLine(), just as the bench ids
// above must equal their "b" values.
constexpr auto kHigherRecipe = static_cast<ItemRecipeId>(303);

// Adds to the bench fixture the panel's text templates, builders that change the static data, and
// helpers that open the panel and work its recipe cells.
class BenchViewModelTest : public test::BenchPanelFixture {
 protected:
  void SetUp() override {
    BenchPanelFixture::SetUp();
    // In the lock templates {0} is the recipe's product and {1} is what stands in the way, so a
    // stone recipe blocked by running logs reads "Stone waits for Pine log".
    auto& texts = localization->texts;
    texts[std::string(BenchViewModel::WorkbenchNameWithLevel)] = "{0} L{1}";
    texts[std::string(BenchViewModel::WorkbenchRecipeLockedByLevel)] = "{0} needs L{1}";
    texts[std::string(BenchViewModel::WorkbenchLockedInProgress)] = "{0} waits for {1}";
    texts[std::string(BenchViewModel::WorkbenchLockedNotEmpty)] = "{0}: take out {1}";
    texts[std::string(BenchViewModel::WorkbenchCraftButtonKey)] = "Craft";
    texts["object.carpenters_bench.name"] = "Bench";
    texts["item.stone.name"] = "Stone";
    texts["item.stone_axe.name"] = "Stone axe";
  }

  // The served static data with the bench line of three levels and a recipe of each level (the
  // bench's own made visible), plus a hidden one on the higher level.
  void ThreeLevelLine() {
    // The lock test calls this for each of its cases. A second run would append the outer levels
    // and the three recipes again.
    if (_threeLevels) return;
    _threeLevels = true;
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& scenes = *data->UserScene;
    auto objects = *scenes.Objects;
    for (auto& type : objects) {
      if (type->Id != kBenchType) continue;
      // All three levels are copies of the bench's type that differ in their ids and links: 59001,
      // then the bench's own type, then 59003. The ends have one link cleared. One level before
      // the bench makes it level 2, hence "Bench L2".
      auto own = std::make_shared<SceneObjectType>(*type);
      own->PreviousTypeId = kLowerBench;
      own->NextTypeId = kHigherBench;
      auto lower = std::make_shared<SceneObjectType>(*type);
      lower->Id = kLowerBench;
      lower->PreviousTypeId.reset();
      lower->NextTypeId = kBenchType;
      auto higher = std::make_shared<SceneObjectType>(*type);
      higher->Id = kHigherBench;
      higher->PreviousTypeId = kBenchType;
      higher->NextTypeId.reset();
      // The replacement has to come before the push_backs, which may move the vector's elements
      // and leave `type` dangling. The break is needed for the same reason: the loop's iterators
      // are no longer valid.
      type = own;
      objects.push_back(lower);
      objects.push_back(higher);
      break;
    }
    scenes.Objects = objects;
    // Cache() follows the assignment, so what it derives covers the added levels too.
    scenes.Cache();
    auto& crafting = *data->Crafting;
    auto recipes = *crafting.Recipes;
    for (auto& recipe : recipes) {
      if (recipe->Id != kBenchRecipe) continue;
      // The recipe is copied before it is made visible, because the list holds pointers and the
      // old recipe object may still be in use elsewhere.
      recipe = std::make_shared<ItemRecipe>(*recipe);
      recipe->IsVisible = true;
    }
    // The last row has no "v", which makes 305 the hidden recipe. The listing test expects 301,
    // the bench's own recipe and 303, so a panel that ignored visibility would show a fourth cell.
    for (
        const char* row :
        {R"({"d":301,"r":6,"a":1,"i":{"x":[{"i":3,"c":1}]},"b":59001,"c":30,"v":true})",
         R"({"d":303,"r":11,"a":1,"i":{"x":[{"i":3,"c":2},{"i":6,"c":1}]},"b":59003,"c":90,"v":true})",
         R"({"d":305,"r":11,"a":1,"i":{"x":[{"i":3,"c":5}]},"b":59003,"c":90})"}) {
      recipes.push_back(std::make_shared<ItemRecipe>(*json::FromJsonStr<ItemRecipe>(row)));
    }
    crafting.Recipes = recipes;
    crafting.Cache();
    statics->Set(data);
  }

  // The bench's own recipe with `count` ingredients (pine logs, stones, then more types).
  void BenchRecipeTakes(int32_t count) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& crafting = *data->Crafting;
    auto recipes = *crafting.Recipes;
    // The table limits `count` to 5. Its first entry is not read, as the recipe's own first
    // ingredient is kept in that place.
    const int32_t types[] = {3, 6, 23, 30, 40};
    for (auto& recipe : recipes) {
      if (recipe->Id != kBenchRecipe) continue;
      recipe = std::make_shared<ItemRecipe>(*recipe);
      recipe->IsVisible = true;
      auto& ingredients = *recipe->Price.Ingredients;
      // Cutting the list to one entry first makes the result independent of earlier calls in the
      // same test. A count of 4 then gives types 3, 6, 23 and 30, each with the amount of the
      // first ingredient. A count of 0 would be handled by the last resize, which empties the
      // list.
      ingredients.resize(1);
      for (int32_t i = 1; i < count; ++i) {
        auto more = ingredients.front();
        more.ItemTypeId = types[i];
        ingredients.push_back(more);
      }
      ingredients.resize(static_cast<size_t>(count));
    }
    crafting.Recipes = recipes;
    crafting.Cache();
    statics->Set(data);
  }

  // The panel bound to the sector's bench and enabled with its recipe cells, as its views enable
  // them, after the frames that refresh them.
  std::shared_ptr<BenchViewModel> Panel() {
    auto panel = std::make_shared<BenchViewModel>();
    panel->SetCallbacks(behaviour, [this] { ++putAllUpdates; });
    panel->Set(benchId, playerPlace);
    panel->Enable();
    Frames();
    // The recipe cells come from the panel's refresh, so they can be enabled only after the frames
    // above.
    EnableCells(*panel);
    return panel;
  }

  void EnableCells(const BenchViewModel& panel) {
    for (const auto& cell : panel.RecipeItems) cell->Enable();
    Frames();
  }

  // Keeps the order of the cells, so a comparison also checks that lower levels are listed before
  // higher ones.
  std::vector<ItemRecipeId> ListedRecipes(const BenchViewModel& panel) const {
    std::vector<ItemRecipeId> ids;
    for (const auto& cell : panel.RecipeItems) ids.push_back(cell->Params->RecipeId);
    return ids;
  }

  // Taps the listed cell of `recipe`.
  void Tap(const BenchViewModel& panel, ItemRecipeId recipe) {
    for (const auto& cell : panel.RecipeItems) {
      if (cell->Params->RecipeId == recipe) cell->OnSelect();
    }
    Frame();
  }

  // Shows `recipe` without selecting its cell: the lock and the ingredients are read again.
  void Show(BenchViewModel& panel, ItemRecipeId recipe) {
    // The assignment comes first because the call below works from SelectedRecipe. Leaving the
    // cell alone lets a test look at the lock of a recipe other than the one the bench holds.
    panel.SelectedRecipe = recipe;
    panel.HighlightCorrectIngredient(nullptr);
  }

  // Counts the calls of the panel's update callback. Opening a panel raises it as well, so a test
  // that wants exact numbers sets it back to 0 afterwards. The callback captures the fixture,
  // which therefore has to outlive the panel's use of it.
  int putAllUpdates = 0;

 private:
  bool _threeLevels = false;
};

TEST_F(BenchViewModelTest, TheLevelLineListsEveryLevelsVisibleRecipesAndLocksTheHigherOnes) {
  ThreeLevelLine();
  SignIn(BenchHolds({}));
  auto panel = Panel();
  EXPECT_EQ(panel->WorkbenchName.Value(), "Bench L2");
  EXPECT_EQ(ListedRecipes(*panel),
            (std::vector<ItemRecipeId>{kLowerRecipe, kBenchRecipe, kHigherRecipe}));
  EXPECT_EQ(panel->SelectedRecipe, kBenchRecipe) << "the bench's own recipe";
  EXPECT_FALSE(panel->IsLocked.Value());
  EXPECT_EQ(panel->SelectedItemName.Value(), ToString(kPineLog));
  EXPECT_GT(putAllUpdates, 0);

  // Taken after the panel has opened, so that commands sent while opening do not count against the
  // taps.
  const size_t sent = network->Orders().size();
  Tap(*panel, kHigherRecipe);
  EXPECT_EQ(panel->SelectedRecipe, kHigherRecipe);
  EXPECT_TRUE(panel->IsLocked.Value());
  EXPECT_TRUE(panel->IsLockedByLevel.Value());
  EXPECT_EQ(panel->LockedLevelText.Value(), "Stone axe needs L3");
  // The higher recipe takes logs and a stone, hence two cells. Unlocked, the same recipe would be
  // filled up to a row of three.
  EXPECT_EQ(panel->LockedRequiredItems.Count(), 2u) << "no filler cells while locked";
  EXPECT_EQ(network->Orders().size(), sent) << "a locked choice sends nothing";

  // A lower level's recipe is the bench's to make: chosen, it goes to the bench.
  Tap(*panel, kLowerRecipe);
  EXPECT_FALSE(panel->IsLockedByLevel.Value());
  EXPECT_EQ(panel->LockedLevelText.Value(), "");
  // An ASSERT, because back() on the next line needs a sent order.
  ASSERT_GT(network->Orders().size(), sent);
  EXPECT_EQ(network->Orders().back().tag, "Crafting.SelectRecipe");
}

// Checks which recipe the bench accepts in its present state. An active order locks the other
// recipes; without one, what lies in the bench decides, and the text names the item to take out.
TEST_F(BenchViewModelTest, TheLockRulesFollowTheOrderAndWhatLiesInTheBench) {
  struct Case {
    const char* name;
    Adjust world;
    ItemRecipeId shown;
    bool locked;
    std::string text;
  };
  // The logs need care, being both ingredient and product of the bench's own recipe. In the output
  // slot they pass as its product, but lock the stone recipe, which accepts only stone there
  // although it uses a log. Logs left from the bench's recipe lock the stone recipe too, even in a
  // regular slot. A waiting order gives the "take out" text, not "waits for".
  const Case cases[] = {
      {"an empty bench without an order", BenchHolds({}), kLowerRecipe, false, ""},
      {"another recipe runs", All({BenchHolds({}), OrderOnTheBench(OrderState::Active)}),
       kLowerRecipe, true, "Stone waits for Pine log"},
      {"the running recipe itself", All({BenchHolds({}), OrderOnTheBench(OrderState::Active)}),
       kBenchRecipe, false, ""},
      {"a waiting order, logs of the bench's recipe left",
       All({BenchHolds({{0, kPineLog, 4}}), OrderOnTheBench(OrderState::Waiting)}), kLowerRecipe,
       true, "Stone: take out Pine log"},
      {"the bench's recipe with its ingredient and product",
       BenchHolds({{0, kPineLog, 4}, {kBenchOutputSlot, kPineLog, 1}}), kBenchRecipe, false, ""},
      {"a foreign item in a regular slot", BenchHolds({{1, kStoneAxe, 1}}), kBenchRecipe, true,
       "Pine log: take out Stone axe"},
      {"a foreign item in the output slot", BenchHolds({{kBenchOutputSlot, kStoneAxe, 1}}),
       kBenchRecipe, true, "Pine log: take out Stone axe"},
      {"an ingredient in the output slot",
       All({BenchHolds({{kBenchOutputSlot, kPineLog, 1}}), BenchRecipe(kLowerRecipe)}),
       kLowerRecipe, true, "Stone: take out Pine log"},
      {"the product in the output slot",
       All({BenchHolds({{kBenchOutputSlot, kStone, 1}}), BenchRecipe(kLowerRecipe)}), kLowerRecipe,
       false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeLevelLine();
    SignIn(c.world);
    auto panel = Panel();
    // The panel opens with its default choice, and the case's recipe is put in place afterwards.
    // Neither recipe used here is above the bench's level, so IsLockedByLevel must stay false even
    // where the recipe is locked.
    Show(*panel, c.shown);
    EXPECT_EQ(panel->IsLocked.Value(), c.locked);
    EXPECT_FALSE(panel->IsLockedByLevel.Value());
    if (c.locked) {
      EXPECT_EQ(panel->LockedText.Value(), c.text);
    }
  }
}

TEST_F(BenchViewModelTest, UnlockedIngredientsFillWholeRowsOfTheRegularSlots) {
  // The bench's storage has three Regular slots.
  struct Case {
    int32_t ingredients;
    bool regularSlots;
    size_t cells;
  };
  // The cell count is rounded up to a multiple of the three Regular slots: 1 and 3 ingredients
  // give 3 cells, 4 give 6. With no Regular slots there is no row length to round to, so 2
  // ingredients stay 2 cells.
  for (const Case& c : {Case{1, true, 3}, Case{3, true, 3}, Case{4, true, 6}, Case{2, false, 2}}) {
    SCOPED_TRACE(std::to_string(c.ingredients) + (c.regularSlots ? "" : " without slots"));
    BenchRecipeTakes(c.ingredients);
    if (!c.regularSlots) BenchStorageSlots({{SlotTypeId::Crafting, 3, 4}});
    SignIn(BenchHolds({}));
    auto panel = Panel();
    // The filler cells belong to the unlocked list; a locked recipe shows its ingredients in
    // LockedRequiredItems, and the counts below would mean nothing.
    ASSERT_FALSE(panel->IsLocked.Value());
    ASSERT_EQ(panel->RequiredItems.Count(), c.cells);
    size_t empty = 0;
    // A filler cell is known by having no item location. Four ingredients in six cells leave two
    // of them.
    for (const auto& cell : panel->RequiredItems) empty += cell->ItemLocation() ? 0 : 1;
    EXPECT_EQ(empty, c.cells - static_cast<size_t>(c.ingredients));
  }
}

// SelectedCount tells the three situations apart: 0 without an order, -1 for an order with no
// pending count, and the pending count itself, here 2, for a waiting order.
TEST_F(BenchViewModelTest, TheButtonsFollowTheBenchsOrder) {
  {
    SCOPED_TRACE("no order");
    BenchRecipeTakes(1);
    SignIn();
    auto panel = Panel();
    EXPECT_EQ(panel->SelectedCount.Value(), 0);
    EXPECT_TRUE(panel->IsCanCraft.Value()) << "ten logs for a recipe of two";
    EXPECT_FALSE(panel->CraftInProgress.Value());
    EXPECT_FALSE(panel->ShowTakeButton.Value());
    EXPECT_EQ(panel->CraftButtonText.Value(), "Craft");
  }
  {
    SCOPED_TRACE("an active order");
    BenchRecipeTakes(1);
    SignIn(OrderOnTheBench(OrderState::Active));
    auto panel = Panel();
    EXPECT_EQ(panel->SelectedCount.Value(), -1) << "an order without a pending count";
    EXPECT_FALSE(panel->IsCanCraft.Value());
    EXPECT_TRUE(panel->CraftInProgress.Value());
    EXPECT_TRUE(panel->ShowTakeButton.Value()) << "while it runs, even with an empty slot";
    // The expected prices are asked of the model in the same state the panel has just shown, so
    // the test holds no price of its own. The guard is taken after the panel's frames and is
    // released at the end of the block, before the next sign-in.
    auto guard = Read();
    const auto& user = guard.Model()->User();
    const auto bench = user.Scenes()->Current()->Object(benchId);
    EXPECT_EQ(panel->BoostPrice.Value(),
              static_cast<int32_t>(user.Crafting()->BoostPrice(*bench, false).Crystals));
    EXPECT_EQ(panel->BoostAllPrice.Value(),
              static_cast<int32_t>(user.Crafting()->BoostPrice(*bench, true).Crystals));
    // The ten logs allow further iterations beyond the running one, and boosting them all has to
    // cost more than boosting one.
    EXPECT_GT(panel->BoostAllPrice.Value(), panel->BoostPrice.Value());
  }
  {
    SCOPED_TRACE("a waiting order");
    BenchRecipeTakes(1);
    SignIn(OrderOnTheBench(OrderState::Waiting, kBenchRecipe, 2));
    auto panel = Panel();
    EXPECT_EQ(panel->SelectedCount.Value(), 2);
    EXPECT_FALSE(panel->CraftInProgress.Value());
    EXPECT_FALSE(panel->ShowTakeButton.Value());
  }
}

TEST_F(BenchViewModelTest, TheTickOfAnActiveOrderRefreshesTheTimesAndPrices) {
  BenchRecipeTakes(1);
  SignIn(OrderOnTheBench(OrderState::Active));
  auto panel = Panel();
  // Kept as a number, because the panel overwrites the value on the tick.
  const int32_t price = panel->BoostPrice.Value();
  EXPECT_DOUBLE_EQ(panel->ResultItem->CurrentCraftingTime.Value(), 10);
  // The order runs on without an event of its own; only the tick shows it.
  Edit([](CompositeModel& model) { model.User().Crafting()->Order(1)->ProcessedSeconds = 40; });
  // The edit above writes a plain field and raises no event, so without this tick the panel would
  // go on showing 10. Afterwards it shows 40 seconds done, and the price drops because less time
  // is left to buy off.
  NormalizationTick();
  Frames();
  EXPECT_DOUBLE_EQ(panel->ResultItem->CurrentCraftingTime.Value(), 40);
  EXPECT_LT(panel->BoostPrice.Value(), price);
}

TEST_F(BenchViewModelTest, TheBenchStateIsUpdatedOnceARefreshAndAgainWhenOnlyTheCellsRefresh) {
  BenchRecipeTakes(1);
  SignIn();
  auto panel = Panel();
  // Gives the count of the first cell that has an item location, passing over the fillers. A
  // result of -1 means no such cell, which cannot be mistaken for an empty one showing 0.
  const auto logs = [&] {
    for (const auto& cell : panel->RequiredItems) {
      if (cell->ItemLocation()) return cell->Count.Value();
    }
    return -1;
  };
  ASSERT_EQ(logs(), 10);
  // Opening the panel has already raised the counter; from here on it counts the updates of the
  // two changes below.
  putAllUpdates = 0;
  // A bench change refreshes the panel, whose selected cell then selects itself again.
  std::shared_ptr<IngredientViewModel> logCell;
  for (const auto& cell : panel->RequiredItems) {
    if (cell->ItemLocation()) logCell = cell;
  }
  ASSERT_TRUE(logCell);
  // The ids are copied out so that the edit finds the storage through the model and does not
  // depend on a cell that the refresh may replace.
  const int32_t container = logCell->ItemLocation()->ContainerId();
  const int32_t storage = logCell->ItemLocation()->StorageId();
  Edit([container, storage](CompositeModel& model) {
    auto bench = model.User().Inventories()->One(container)->Storage(storage);
    (void)bench->Subtract(bench->Items().Of(kPineLog).front(), 3);
  });
  Frames();
  EXPECT_EQ(logs(), 7);
  // The panel's refresh and the selected cell's own selection fall together here, and they must
  // give one update, not two.
  EXPECT_EQ(putAllUpdates, 1);
  // A hero change refreshes only the cells: the selected one still updates the bench's state.
  Edit([](CompositeModel& model) { model.User().Hero()->OnChanged().Enqueue(); });
  Frames();
  // The counter was not reset, so 2 means one more update since the bench change. The logs stay at
  // 7, as nothing was taken this time.
  EXPECT_EQ(putAllUpdates, 2);
  EXPECT_EQ(logs(), 7);
}

// What a recipe cell shows, as text.
std::string RecipeCellShows(const BenchRecipeViewModel& cell) {
  // An unset text becomes "-", which keeps it apart from an empty one. The five flags follow as
  // digits, so the bench's own selected recipe, idle and with an empty output slot, reads "Pine
  // log|60s||10011".
  return cell.Name.Value().value_or("-") + "|" + cell.CraftingTime.Value().value_or("-") + "|" +
         cell.BenchLevel.Value().value_or("-") + "|" +
         std::to_string(cell.CanCraftOnBench.Value()) +
         std::to_string(cell.IsCraftInProgress.Value()) + std::to_string(cell.HasItems.Value()) +
         std::to_string(cell.IsSelected.Value()) + std::to_string(cell.OpenInThis.Value());
}

// The recipe cells are filled again only when what they read of the bench changed: after each
// change below the panel's cells show what a panel opened afresh shows.
TEST_F(BenchViewModelTest, TheRecipeCellsFollowEveryChangeOfWhatTheyReadOfTheBench) {
  ThreeLevelLine();
  using Change = std::function<void()>;
  // The storage id is read when the change runs, not when the lambda is made, because each round
  // signs in again and looks the id up afresh.
  const auto takeLogs = [this] {
    const int32_t storage = benchStorage;
    Edit([storage](CompositeModel& model) {
      auto bench = model.User().Inventories()->One(test::kSectorContainer)->Storage(storage);
      (void)bench->Subtract(bench->Items().Of(kPineLog).front(), 1);
    });
  };
  struct Case {
    const char* why;
    Change change;
  };
  const Case cases[] = {
      {"ingredients taken from the bench", takeLogs},
      {"the product put into the output slot",
       [this] {
         const int32_t storage = benchStorage;
         const auto log = statics->Data()->Inventory->Item(kPineLog);
         Edit([=](CompositeModel& model) {
           auto bench = model.User().Inventories()->One(test::kSectorContainer)->Storage(storage);
           (void)bench->Add(log->New(2), kBenchOutputSlot);
         });
       }},
      {"another text table",
       [&] {
         localization->texts["item.pine_log.name"] = "Pine trunk";
         // The cells go by this revision to notice other texts; the new name alone would not be
         // read again, as the end of the test shows. The log taken next gives the panel a bench
         // change to refresh on.
         ++localization->revision;
         takeLogs();
       }},
      {"the bench's type crafts faster",
       [&] {
         ChangeObjectType(static_cast<int32_t>(kBenchType), [](SceneObjectType& type) {
           // Both nested infos are copied before the write. The lower and higher levels were made
           // as copies of this type and share its infos, so writing in place would speed them up
           // as well.
           type.BuildingInfo = std::make_shared<BuildingTypeInfo>(*type.BuildingInfo);
           type.BuildingInfo->BenchInfo =
               std::make_shared<BenchTypeInfo>(*type.BuildingInfo->BenchInfo);
           type.BuildingInfo->BenchInfo->CraftingTimeAcceleration = 1;
         });
         takeLogs();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SignIn();
    benchStorage = StorageHolding(kPineLog, 10);
    const auto panel = Panel();
    c.change();
    Frames();
    // Opened after the change, this panel has nothing kept from before and serves as the expected
    // result. The first panel has to reach the same texts by refreshing.
    const auto fresh = Panel();
    // An ASSERT, because the loop uses one index for both lists.
    ASSERT_EQ(panel->RecipeItems.Count(), fresh->RecipeItems.Count());
    for (int32_t i = 0; i < fresh->RecipeItems.Count(); ++i) {
      EXPECT_EQ(RecipeCellShows(*panel->RecipeItems.At(i)),
                RecipeCellShows(*fresh->RecipeItems.At(i)))
          << "cell " << i;
    }
    // Both panels are switched off, so they do not react to the next round's sign-in.
    panel->Disable();
    fresh->Disable();
  }

  // Ingredients taken leave the cells as they were: a text changed under the same table revision
  // is not read again, while the panel's own ingredient count follows.
  SignIn();
  benchStorage = StorageHolding(kPineLog, 10);
  const auto panel = Panel();
  const auto name = [&] {
    for (const auto& cell : panel->RecipeItems) {
      if (cell->Params && cell->Params->RecipeId == kBenchRecipe) return cell->Name.Value();
    }
    return std::optional<std::string>();
  };
  const auto before = name();
  localization->texts["item.pine_log.name"] = "Changed in place";
  takeLogs();
  Frames();
  // The loop left the name "Pine trunk" in the table, and this panel read it when it opened. The
  // check also proves that name() found the cell; two unset values would otherwise compare equal.
  ASSERT_EQ(before, std::optional<std::string>("Pine trunk"));
  EXPECT_EQ(name(), before);
}

TEST_F(BenchViewModelTest, ABenchStorageWithoutAnOutputSlotFailsTheRefreshWithItsText) {
  BenchRecipeTakes(1);
  BenchStorageSlots({{SlotTypeId::Regular, 0, 3}});
  SignIn();
  // The capture has to exist before the panel opens, since the refresh fails while it opens.
  test_support::LogCapture logs;
  auto panel = Panel();
  bool reported = false;
  for (const auto& log : logs.Logs()) {
    // The text may arrive in the attached exception or in the message itself, and either counts as
    // reported.
    reported = reported || What(log.Exception) == "Can't find Crafting for workbench" ||
               log.Message.find("Can't find Crafting for workbench") != std::string::npos;
  }
  EXPECT_TRUE(reported);
  EXPECT_TRUE(panel->ResultItem->IsEmpty.Value()) << "no product cell";
}

TEST_F(BenchViewModelTest, CraftingSendsTheBenchWithThePlaceAndPlaysTheBenchsItemSound) {
  BenchRecipeTakes(1);
  SignIn();
  auto panel = Panel();
  panel->OnCraftClick();
  panel->OnCraftClick();  // pressed again before the first has finished
  Frames();
  // Reports each error by its text, which tells more than a wrong command count would.
  for (const auto& r : errors->Reports()) ADD_FAILURE() << What(r.exception);
  // The second press finds the first craft still running and must not add another command.
  EXPECT_EQ(Sent(), std::vector<std::string>{"Crafting.StartBench"});
  EXPECT_TRUE(panel->CraftInProgress.Value()) << "the local effect refreshed the panel";
  EXPECT_EQ(sound->ItemSounds(), std::vector<int32_t>{-1}) << "a bench type without an item";
}

TEST_F(BenchViewModelTest, ABoostComparesThePriceWithTheBalanceFirst) {
  const test::LoadedStore store;  // the minibank opens once the store has its prices
  BenchRecipeTakes(1);
  SignIn(All({OrderOnTheBench(OrderState::Active), Crystals(0)}));
  auto panel = Panel();
  const int32_t price = panel->BoostPrice.Value();
  // Guards the test itself: with a price of 0 the empty balance would be enough and no minibank
  // would open.
  ASSERT_GT(price, 0);
  const size_t sent = network->Orders().size();
  panel->OnBoostClick();
  Frame();
  EXPECT_EQ(network->Orders().size(), sent) << "no command without the crystals";
  ASSERT_EQ(popups->Chain().size(), 1u);
  const auto minibank =
      std::dynamic_pointer_cast<MinibankPopupNavigation>(popups->Chain()[0]->Navigation());
  ASSERT_NE(minibank, nullptr);
  // With a balance of 0 the whole price has to be bought.
  EXPECT_EQ(minibank->Resources.Crystals, price);
  ASSERT_TRUE(minibank->Reason.MissingResources);
  EXPECT_EQ(minibank->Reason.MissingResources->WorkbenchTypeId, kBenchType);
  EXPECT_EQ(minibank->Reason.MissingResources->RecipeInventoryItemTypeId, kPineLog)
      << "the bench's recipe";

  // A bench whose recipe is cleared names no product in the reason.
  SignIn(All({OrderOnTheBench(OrderState::Active), BenchRecipe(std::nullopt), Crystals(0)}));
  panel = Panel();
  // The first minibank is still open. Closing it lets the count of 1 below stand for the new popup
  // alone.
  for (const auto& open : popups->Chain()) popups->Close(open);
  panel->OnBoostClick();
  Frame();
  ASSERT_EQ(popups->Chain().size(), 1u);
  const auto withoutRecipe =
      std::dynamic_pointer_cast<MinibankPopupNavigation>(popups->Chain()[0]->Navigation());
  ASSERT_NE(withoutRecipe, nullptr);
  ASSERT_TRUE(withoutRecipe->Reason.MissingResources);
  EXPECT_EQ(withoutRecipe->Reason.MissingResources->WorkbenchTypeId, kBenchType);
  // With no recipe on the bench the product stays at its default value, while the bench type is
  // still named.
  EXPECT_EQ(withoutRecipe->Reason.MissingResources->RecipeInventoryItemTypeId,
            InventoryItemTypeId{});

  SignIn(All({OrderOnTheBench(OrderState::Active), Crystals(1000)}));
  panel = Panel();
  const size_t before = network->Orders().size();
  panel->OnBoostClick();
  // Both boost buttons share one running command, so this press is dropped and a single order is
  // sent. Its All flag is false, which shows that it came from the first button.
  panel->OnBoostAllClick();  // while the first boost runs
  Frames();
  ASSERT_EQ(network->Orders().size(), before + 1);
  EXPECT_EQ(network->Orders().back().tag, "Crafting.BoostBench");
  ASSERT_EQ(boosts.size(), 1u);
  ASSERT_TRUE(boosts.back()->input);
  EXPECT_FALSE(boosts.back()->input->Value.Value.All);
  // A refusal has to end the running state just as a success would, or the next press would be
  // dropped too.
  Refuse(boosts.back());
  Frames();
  panel->OnBoostAllClick();
  Frames();
  ASSERT_EQ(boosts.size(), 2u) << "the refused boost frees the buttons";
  ASSERT_TRUE(boosts.back()->input);
  EXPECT_TRUE(boosts.back()->input->Value.Value.All);
}

TEST_F(BenchViewModelTest, OnlyTheBenchsOwnVideoBoostsAndOnlyWhileAnOrderIsThere) {
  BenchRecipeTakes(1);
  SignIn(OrderOnTheBench(OrderState::Active));
  auto panel = Panel();
  EXPECT_TRUE(panel->BoostForAdsEnabled.Value());
  const size_t sent = network->Orders().size();
  // This reward comes without a press on the panel's own watch button, so the panel must not take
  // it for its own.
  ads->Loaded();
  ads->Rewarded();  // a video watched for another placement
  Frame();
  EXPECT_EQ(network->Orders().size(), sent);
  ads->Loaded();
  panel->Ads->OnWatchClick();
  ads->Rewarded();
  Frame();
  ASSERT_EQ(network->Orders().size(), sent + 1);
  EXPECT_EQ(network->Orders().back().tag, "Ads.ProcessRewardedVideoUntrusted");

  // Here the video is started from the panel itself, so the absence of an order is what keeps the
  // boost from being sent.
  SignIn();  // the order has finished
  panel = Panel();
  const size_t before = network->Orders().size();
  ads->Loaded();
  panel->Ads->OnWatchClick();
  ads->Rewarded();
  Frame();
  EXPECT_EQ(network->Orders().size(), before);
}

// The form closed while its video plays: the panel is gone (nothing holds it through the ads
// callbacks) and the video's reward sends no boost.
TEST_F(BenchViewModelTest, AVideoRewardedAfterThePanelHasGoneSendsNothing) {
  BenchRecipeTakes(1);
  SignIn(OrderOnTheBench(OrderState::Active));
  auto panel = Panel();
  ads->Loaded();
  panel->Ads->OnWatchClick();
  const size_t sent = network->Orders().size();
  // A weak pointer does not keep the panel alive. Once the test's own pointer is dropped, it
  // expires only if no callback of the playing video still owns the panel.
  const std::weak_ptr<BenchViewModel> weak = panel;
  panel->Disable();
  panel.reset();
  Frames();
  EXPECT_TRUE(weak.expired());
  ads->Rewarded();
  ads->Closed();
  Frames();
  EXPECT_EQ(network->Orders().size(), sent);
}

TEST_F(BenchViewModelTest, TheServersAdsSettingSwitchesTheVideoBoostAtEnabling) {
  struct Case {
    const char* name;
    std::shared_ptr<AdsSettings> settings;
    bool enabled;
  };
  auto off = std::make_shared<AdsSettings>();
  // The Reward type is in both lists, and the list holding it alone leaves the boost enabled. That
  // shows CraftingBoost to be the type that counts.
  off->DisabledTypes = std::vector<AdsType>{AdsType::Reward, AdsType::CraftingBoost};
  auto others = std::make_shared<AdsSettings>();
  others->DisabledTypes = std::vector<AdsType>{AdsType::Reward};
  for (const Case& c :
       {Case{"no list", std::make_shared<AdsSettings>(), true},
        Case{"another type listed", others, true}, Case{"the crafting boost listed", off, false}}) {
    SCOPED_TRACE(c.name);
    // The settings are put in place before the panel opens, because it reads them when it is
    // enabled.
    serverSettings->Put(c.settings);
    SignIn();
    EXPECT_EQ(Panel()->BoostForAdsEnabled.Value(), c.enabled);
  }
}

TEST_F(BenchViewModelTest, AnEmptyBenchWithoutARecipeGetsTheLowestLevelsFirstRecipe) {
  ThreeLevelLine();
  SignIn(All({BenchHolds({}), BenchRecipe(std::nullopt)}));
  auto panel = Panel();
  for (const auto& r : errors->Reports()) ADD_FAILURE() << What(r.exception);
  ASSERT_FALSE(network->Orders().empty());
  EXPECT_EQ(network->Orders().back().tag, "Crafting.SelectRecipe");
  auto guard = Read();
  const auto bench = guard.Model()->User().Scenes()->Current()->Object(benchId);
  // The choice must reach the model as well as the network. It is recipe 301 of the lowest level,
  // not the one made on the bench's own level.
  EXPECT_EQ(bench->BuildingInfo->BenchInfo->RecipeId, kLowerRecipe);
}

TEST_F(BenchViewModelTest, ALockedChoiceIsForgottenWhenThePanelIsDisabled) {
  ThreeLevelLine();
  SignIn();
  auto panel = Panel();
  Tap(*panel, kHigherRecipe);
  ASSERT_TRUE(panel->IsLocked.Value());
  // A locked choice lives in the panel alone, since its tap sends nothing. Once disabling drops
  // it, the panel falls back to the recipe the bench holds.
  panel->Disable();
  panel->Set(benchId, SceneObjectPlace{});
  panel->Enable();
  Frames();
  EnableCells(*panel);
  EXPECT_EQ(panel->SelectedRecipe, kBenchRecipe);
  EXPECT_FALSE(panel->IsLocked.Value());
}

}  // namespace
}  // namespace game
