#include "game/view_models/modules/scene_objects/bench_crafting_view_model.h"

#include <gtest/gtest.h>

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
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

class BenchCraftingViewModelTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    bench = SectorObject([](const SceneObject& o) { return o.IsBench(); });
    ASSERT_NE(bench, nullptr);
    const auto data = statics->Data();
    for (const auto& row : *data->Crafting->Recipes) {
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
      bench->BuildingInfo->BenchInfo->OrderId.reset();
      const auto storage = Storage(model);
      for (const auto& item : storage->Items().All()) {
        (void)storage->Subtract(item->Id, item->Count());
      }
    });
    viewModel = std::make_shared<BenchCraftingViewModel>();
    viewModel->Enable();
    {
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

  std::shared_ptr<SceneObject> bench;
  std::shared_ptr<const ItemRecipe> recipe;
  std::shared_ptr<BenchCraftingViewModel> viewModel;
};

TEST_F(BenchCraftingViewModelTest, ASelectedRecipeWithoutAnOrderShowsTheProductOnly) {
  EXPECT_FALSE(viewModel->InProgress.Value());
  EXPECT_EQ(viewModel->ProductTypeId.Value(), recipe->ProductId);
  EXPECT_EQ(viewModel->InProgresItemsCount.Value(), 0);
  EXPECT_EQ(viewModel->CraftedItemsCount.Value(), 0);
  EXPECT_EQ(viewModel->RandomSeed.Value(), recipe->ProductId + bench->Id);
  const auto product =
      AsType(static_cast<InventoryItemTypeId>(recipe->ProductId), *statics->Data());
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(viewModel->MaxItemsCount.Value(),
            product->StorableInfo ? product->StorableInfo->MaxStackSize : 1);
}

TEST_F(BenchCraftingViewModelTest, AnActiveOrderCountsItsRunningAndFurtherIterations) {
  ASSERT_GT(recipe->Count, 0);
  StartOrder();
  EXPECT_TRUE(viewModel->InProgress.Value());
  EXPECT_EQ(viewModel->InProgresItemsCount.Value(), recipe->Count) << "no further iteration";

  Edit([&](CompositeModel& model) {
    for (const auto& ingredient : *recipe->Price.Ingredients) {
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

}  // namespace
}  // namespace game
