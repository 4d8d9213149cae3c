/*
 * Checks how a bench's crafting view model turns the selected recipe, the bench's order and its
 * storage into the product, counts and random seed it shows. The fixture picks a bench of the
 * sector and a recipe made on it, empties the bench's storage and hands the bench to an enabled
 * view model. Later model changes are made inside Edit with the crafting change event enqueued,
 * and a Frame runs before the properties are read. The two wrapping tests also replace the static
 * data, and rely on the same event to bring the new rows into view.
 */
#include "game/view_models/modules/scene_objects/bench_crafting_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

class BenchCraftingViewModelTest : public test::SectorViewModelFixture {
 protected:
  // The ASSERTs leave SetUp at once when the served data has no bench or no matching recipe, so
  // the later steps can dereference both.
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    bench = SectorObject([](const SceneObject& o) { return o.IsBench(); });
    ASSERT_NE(bench, nullptr);
    const auto data = statics->Data();
    for (const auto& row : *data->Crafting->Recipes) {
      // Bench is optional on a recipe and holds the bench's type id, not the id of the object in
      // the scene. Recipes without ingredients are passed over, because the tests control the
      // number of further runs through the ingredients in storage.
      if (row && row->Bench && *row->Bench == static_cast<int32_t>(bench->TypeId) &&
          row->Price.Ingredients && !row->Price.Ingredients->empty()) {
        recipe = row;
        break;
      }
    }
    ASSERT_NE(recipe, nullptr) << "a recipe of the sector's bench";
    // The bench with the recipe selected and an empty storage.
    Edit([&](CompositeModel& model) {
      bench->BuildingInfo->BenchInfo->RecipeId = recipe->Id;
      // With no order id the bench is idle, which is the state the first test reads.
      bench->BuildingInfo->BenchInfo->OrderId.reset();
      const auto storage = Storage(model);
      for (const auto& item : storage->Items().All()) {
        (void)storage->Subtract(item->Id, item->Count());
      }
    });
    viewModel = std::make_shared<BenchCraftingViewModel>();
    viewModel->Enable();
    {
      // The read guard lives only in this block, so it is released before Frame runs.
      const auto guard = Read();
      viewModel->Set(guard, bench);
    }
    Frame();
  }

  std::shared_ptr<InventoryStorageWrapper> Storage(CompositeModel& model) const {
    return model.User().Scenes()->Sector()->Inventory()->Storage(bench.get());
  }

  // An active order of the recipe on the bench.
  void StartOrder() {
    // The order gets its state and bench before it is added, and the bench gets the order's id in
    // the same edit, so a refresh sees both ends of the link. The recipe must already be selected
    // on the bench, which SetUp has done.
    Edit([&](CompositeModel& model) {
      auto order = std::make_shared<CraftingOrder>(recipe->Id, std::nullopt);
      order->State = OrderState::Active;
      order->OnBench(bench->Id);
      (void)model.User().Crafting()->Add(order);
      bench->BuildingInfo->BenchInfo->OrderId = order->Id;
      model.User().Crafting()->OnChanged.Enqueue();
    });
    Frame();
  }

  // The served data with the fixture's recipe changed by `edit`, served again as read back.
  void ServeWithRecipe(const std::function<void(StaticData&, ItemRecipe&)>& edit) {
    // Passing the changed data through JSON rebuilds it as it would be read from the server. The
    // fixture's own recipe pointer still holds the earlier row, so rows are matched by id and the
    // tests take expected values from their own tables. Nothing is refreshed here: the caller has
    // to follow with an event and a Frame, as HoldIngredientsFor does.
    auto data = test::ServedStaticData();
    for (const auto& row : *data->Crafting->Recipes) {
      if (row && row->Id == recipe->Id) edit(*data, *row);
    }
    statics->Set(test::ReadStaticData(json::ToJsonStr(*data)));
  }

  // The bench's storage holds `iterations` runs of the recipe's ingredients, then a refresh.
  void HoldIngredientsFor(int32_t iterations) {
    // The storage is emptied first, so repeated calls do not add up. For an ingredient with a
    // Count of 3, two iterations put 6 in storage. Zero iterations leave no ingredients, which
    // makes the call a plain refresh.
    Edit([&](CompositeModel& model) {
      const auto storage = Storage(model);
      for (const auto& item : storage->Items().All()) {
        (void)storage->Subtract(item->Id, item->Count());
      }
      for (const auto& ingredient : *recipe->Price.Ingredients) {
        PutResult put;
        (void)storage->Put(static_cast<InventoryItemTypeId>(ingredient.ItemTypeId),
                           ingredient.Count * iterations, put);
      }
      model.User().Crafting()->OnChanged.Enqueue();
    });
    Frame();
  }

  std::shared_ptr<SceneObject> bench;
  std::shared_ptr<const ItemRecipe> recipe;
  std::shared_ptr<BenchCraftingViewModel> viewModel;
};

TEST_F(BenchCraftingViewModelTest, ASelectedRecipeWithoutAnOrderShowsTheProductOnly) {
  EXPECT_FALSE(viewModel->InProgress.Value());
  EXPECT_EQ(viewModel->ProductTypeId.Value(), recipe->ProductId);
  EXPECT_EQ(viewModel->InProgresItemsCount.Value(), 0);
  EXPECT_EQ(viewModel->CraftedItemsCount.Value(), 0);
  // The seed mixes in the bench's own id, so two benches making the same product get different
  // seeds.
  EXPECT_EQ(viewModel->RandomSeed.Value(), recipe->ProductId + bench->Id);
  const auto product =
      AsType(static_cast<InventoryItemTypeId>(recipe->ProductId), *statics->Data());
  ASSERT_NE(product, nullptr);
  // A product type without storable info has no stack size, and the limit shown is then 1.
  EXPECT_EQ(viewModel->MaxItemsCount.Value(),
            product->StorableInfo ? product->StorableInfo->MaxStackSize : 1);
}

TEST_F(BenchCraftingViewModelTest, AnActiveOrderCountsItsRunningAndFurtherIterations) {
  // With a Count of zero the expectations for one run and for three runs would both be 0 and prove
  // nothing.
  ASSERT_GT(recipe->Count, 0);
  StartOrder();
  EXPECT_TRUE(viewModel->InProgress.Value());
  // The running iteration counts although the storage is empty, as its result is already on the
  // way.
  EXPECT_EQ(viewModel->InProgresItemsCount.Value(), recipe->Count) << "no further iteration";

  Edit([&](CompositeModel& model) {
    for (const auto& ingredient : *recipe->Price.Ingredients) {
      // Ingredients for two more runs are added. A recipe that yields 5 then shows 5 for the
      // running iteration and 10 for the further ones, 15 in all.
      PutResult put;
      (void)Storage(model)->Put(static_cast<InventoryItemTypeId>(ingredient.ItemTypeId),
                                ingredient.Count * 2, put);
    }
    model.User().Crafting()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(viewModel->InProgresItemsCount.Value(), recipe->Count * 3) << "two further";
}

TEST_F(BenchCraftingViewModelTest, TheProductsInTheCraftingSlotAreCounted) {
  Edit([&](CompositeModel& model) {
    // The slot type is named in this Put, because the count under test is of products lying in the
    // crafting slot.
    PutResult put;
    (void)Storage(model)->Put(static_cast<InventoryItemTypeId>(recipe->ProductId), 2,
                              SlotTypeId::Crafting, put);
    model.User().Crafting()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(viewModel->CraftedItemsCount.Value(), 2);
}

TEST_F(BenchCraftingViewModelTest, WithoutARecipeOrABenchEverythingIsCleared) {
  Edit([&](CompositeModel& model) {
    // Only the recipe is taken away; the bench stays set on the view model, so the values must be
    // cleared by the refresh and not by a new Set.
    bench->BuildingInfo->BenchInfo->RecipeId.reset();
    model.User().Crafting()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(viewModel->ProductTypeId.Value(), 0);
  EXPECT_EQ(viewModel->MaxItemsCount.Value(), 0);
  EXPECT_EQ(viewModel->RandomSeed.Value(), 0);

  const auto empty = std::make_shared<BenchCraftingViewModel>();
  empty->Enable();
  Frame();
  EXPECT_EQ(empty->ProductTypeId.Value(), 0) << "never handed a bench";
}

// Ids and counts are the server's: their sum and product wrap at 32 bits as the server's do.
TEST_F(BenchCraftingViewModelTest, TheSeedIsTheProductIdPlusTheBenchIdWrappingAt32Bits) {
  // The id is widened to 64 bits so that the sums in the table are exact and the wrapped results
  // can be written out without overflow in the test itself.
  const int64_t id = bench->Id;
  // A positive id keeps the product ids in the table within 32 bits: with an id of 0, kMax - id +
  // 1 would already be past the top.
  ASSERT_GT(id, 0);
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* what;
    int64_t productId;
    int64_t seed;
  };
  // With a bench id of 10, the product 2147483638 gives 2147483648, one past the top, which wraps
  // to -2147483648. The product 2147483647 lands 9 above the bottom, and the bottom's product plus
  // 10 stays in range.
  const Case cases[] = {
      {"in range", recipe->ProductId, recipe->ProductId + id},
      {"the top itself", kMax - id, kMax},
      {"one past the top", kMax - id + 1, kMin},
      {"the top's product", kMax, kMin + id - 1},
      {"the bottom's product", kMin, kMin + id},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServeWithRecipe(
        [&](StaticData&, ItemRecipe& row) { row.ProductId = static_cast<int32_t>(c.productId); });
    // No ingredients are wanted here; the call supplies the event and the Frame that make the view
    // model read the new data.
    HoldIngredientsFor(0);
    EXPECT_EQ(viewModel->ProductTypeId.Value(), c.productId);
    EXPECT_EQ(viewModel->RandomSeed.Value(), c.seed);
  }
}

TEST_F(BenchCraftingViewModelTest, TheCountInProgressWrapsAt32Bits) {
  // The product stacks to 2^30 in a slot, so one further run of a recipe that big fits.
  constexpr int32_t kStack = 1 << 30;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    int32_t count;
    int32_t iterations;  // the ingredients held for
    int32_t inProgress;
  };
  // The expected value is the recipe's count times one running run plus the further runs. 2^29
  // times 2 is 2^30 and fits, while 2^30 times 2 is 2^31 and wraps to the lowest 32-bit value.
  const Case cases[] = {
      {"the running run only, at the top", kMax, 0, kMax},
      {"a further run, in range", 1 << 29, 1, 1 << 30},
      {"a further run past the top", kStack, 1, std::numeric_limits<int32_t>::min()},
  };
  // One order serves all the cases: it refers to the recipe by id, which the served changes leave
  // alone.
  StartOrder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServeWithRecipe([&](StaticData& data, ItemRecipe& row) {
      row.Count = c.count;
      for (const auto& type : data.Inventory->Items) {
        // The stack size is changed together with the count, since the room for the product limits
        // how many further runs are counted.
        if (type && static_cast<int32_t>(type->Id) == row.ProductId && type->StorableInfo) {
          type->StorableInfo->MaxStackSize = kStack;
        }
      }
    });
    HoldIngredientsFor(c.iterations);
    ASSERT_TRUE(viewModel->InProgress.Value());
    EXPECT_EQ(viewModel->InProgresItemsCount.Value(), c.inProgress);
  }
}

}  // namespace
}  // namespace game
