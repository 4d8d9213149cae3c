// The player's normalization target: the crafting orders' iterations, their deliveries and
// notifications, and the bench a finished bench order leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "support/crafting_bed.h"
#include "user_normalization_target_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using test::kOrigin;
using test::Sec;
using test::UserNormalizationTargetTest;
using ::testing::ElementsAre;

TEST_F(UserNormalizationTargetTest, CraftingFinishesStartsAndAdvancesTheNextIterationInOneStep) {
  SignIn();

  // 2 s finish the running iteration, the pending one starts and runs the other 3 s.
  target->NormalizeCrafting(model, Sec(0), Sec(5));

  ASSERT_EQ(Data().CraftingData->Orders.size(), 1u);
  EXPECT_EQ(Order().CraftedCount, 1);
  EXPECT_EQ(Order().State, OrderState::Active);
  EXPECT_EQ(Order().PendingCount, 0);
  EXPECT_NEAR(Order().ProcessedSeconds, 3, 1e-9);
  EXPECT_EQ(Hero().Experience(), 17);
  EXPECT_THAT(Crafted(), ElementsAre(500));

  // The last iteration finishes and the finished order goes.
  target->NormalizeCrafting(model, Sec(5), Sec(10));

  EXPECT_TRUE(Data().CraftingData->Orders.empty());
  EXPECT_EQ(Hero().Experience(), 24);
  EXPECT_THAT(Crafted(), ElementsAre(500));
}

TEST_F(UserNormalizationTargetTest, CraftingRunsTheOrdersInTurnAndRepeatsOrdersWithoutACount) {
  SignIn([](SignInResult& result) {
    auto& orders = result.User.GameData->CraftingData->Orders;
    orders[0]->PendingCount.reset();  // repeats while its items last
    orders[0]->ProcessedSeconds = 0;
    auto waiting = std::make_shared<CraftingOrder>();
    waiting->Id = 2;
    waiting->RecipeId = ItemRecipeId{10};
    waiting->State = OrderState::Waiting;
    waiting->PendingCount = 0;  // finished: goes without being run
    orders.push_back(waiting);
    auto second = std::make_shared<CraftingOrder>(*orders[0]);
    second->Id = 3;
    second->ProcessedSeconds = 4;
    second->PendingCount = 0;
    orders.push_back(second);
  });

  target->NormalizeCrafting(model, Sec(0), Sec(12));

  ASSERT_EQ(Data().CraftingData->Orders.size(), 1u);
  EXPECT_EQ(Order().Id, 1);
  EXPECT_EQ(Order().CraftedCount, 2);
  EXPECT_EQ(Order().State, OrderState::Active);
  EXPECT_NEAR(Order().ProcessedSeconds, 2, 1e-9);
  EXPECT_EQ(Hero().Experience(), 10 + 3 * 7);
  EXPECT_THAT(Crafted(), ElementsAre(500, 500, 500));
}

TEST_F(UserNormalizationTargetTest, AStepNearTheIterationsEndFinishesItWithinTheTolerance) {
  // Within a pass, the second step takes the seconds kept by the first: the usual road, which
  // leaves the iteration to the full one only when the step ends it (within 0.001 s of its end),
  // and tests a step that ends 0.002 s or more before the end with one compare.
  struct Case {
    double step;
    bool finishes;
  };
  const Case cases[] = {{1.49, false},   {1.4979, false}, {1.4981, false}, {1.4985, false},
                        {1.4989, false}, {1.4991, true},  {1.4995, true},  {1.5, true},
                        {1.5005, true},  {1.502, true},   {1.6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    if (model.player) model.player->Dispose();
    SignIn();
    const NormalizationPassScope pass;
    target->NormalizeCrafting(model, Sec(0), Sec(0.5));
    const double processed = Order().ProcessedSeconds;
    ASSERT_EQ(processed, 3.5);

    target->NormalizeCrafting(model, Sec(0.5), Sec(0.5 + c.step));

    const double passed = (Sec(0.5 + c.step) - Sec(0.5)).TotalSeconds();
    ASSERT_EQ(Data().CraftingData->Orders.size(), 1u);
    EXPECT_EQ(Order().CraftedCount, c.finishes ? 1 : 0);
    EXPECT_EQ(Order().State, OrderState::Active);
    if (c.finishes) {
      // The next iteration runs what is left of the step beyond the tolerance.
      const double rest = passed - 1.5;
      EXPECT_NEAR(Order().ProcessedSeconds, rest > 0.001 ? rest : 0, 1e-9);
    } else {
      EXPECT_EQ(Order().ProcessedSeconds, processed + passed);
    }
  }
}

TEST_F(UserNormalizationTargetTest, AnIterationWithoutTimeStopsAtTheCapAndForcesAFullRefresh) {
  SignIn([](SignInResult& result) {
    auto& order = *result.User.GameData->CraftingData->Orders[0];
    order.RecipeId = ItemRecipeId{11};
    order.ProcessedSeconds = 0;
    order.PendingCount.reset();
  });
  test_support::LogCapture logs;

  target->NormalizeCrafting(model, Sec(0), Sec(1));

  EXPECT_EQ(Order().CraftedCount, 3);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Crafting order 1 stopped after 3 iterations"));
}

TEST_F(UserNormalizationTargetTest, CraftingDeliversEachIterationIntoTheTargetStorage) {
  SignIn();

  target->NormalizeCrafting(model, Sec(0), Sec(10));

  const auto pockets = model.player->Inventory()->Pockets();
  ASSERT_NE(pockets, nullptr);
  const auto item = pockets->Items().OneAt(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Count(), 1) << "the one iteration started here";
  EXPECT_EQ(item->ReservedCount(), 0);
}

TEST_F(UserNormalizationTargetTest, AnOrderOfAnInvalidTimeIsSkippedForTheStepAndTheOthersRun) {
  SignIn([](SignInResult& result) {
    auto& orders = result.User.GameData->CraftingData->Orders;
    auto broken = std::make_shared<CraftingOrder>(*orders[0]);
    broken->Id = 2;
    broken->RecipeId = ItemRecipeId{13};
    orders.insert(orders.begin(), broken);
  });
  test_support::LogCapture logs;

  target->NormalizeCrafting(model, Sec(0), Sec(5));

  ASSERT_EQ(Data().CraftingData->Orders.size(), 2u);
  EXPECT_EQ(Order(0).CraftedCount, 0);
  EXPECT_EQ(Order(0).ProcessedSeconds, 3);
  EXPECT_EQ(Order(1).CraftedCount, 1);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Crafting order 2 skipped"));
}

TEST_F(UserNormalizationTargetTest, CraftedNotificationsWithoutGameSettingsAreDropped) {
  SignIn([](SignInResult& result) { result.User.GameData->GameSettingsData.reset(); });

  target->NormalizeCrafting(model, Sec(0), Sec(5));

  EXPECT_EQ(Order().CraftedCount, 1);
  EXPECT_EQ(Hero().Experience(), 17);
  EXPECT_TRUE(Crafted().empty());
}

// The crafting world's sector (support/crafting_bed.h) under a target of up to ten iterations a
// step: the bench 7 with its storage 12.
class BenchOrderNormalizationTest : public ::testing::Test, protected test::CraftingBed {
 protected:
  ~BenchOrderNormalizationTest() override { settings->Uninitialize().Wait(); }

  CraftingWrapper& Crafting() const { return *player->Crafting(); }
  std::shared_ptr<SceneObject> Bench() const { return SectorObject(7); }
  // An order of the bench recipe (40 s an iteration at the bench 7) with `pending` iterations to
  // start, from and into the storage 12.
  std::shared_ptr<CraftingOrder> BenchOrder(std::optional<int32_t> pending) const {
    auto order = std::make_shared<CraftingOrder>(ItemRecipeId{5}, pending);
    const CraftingOrder::StorageList storages{SectorStorage(12)};
    order->OnBench(7).Slots(SlotTypeId::Crafting);
    order->Source(*Sector().Inventory(), storages).Target(*Sector().Inventory(), storages);
    return order;
  }
  // The count of the item type in the storage 12.
  int32_t Count(int32_t type) const {
    int32_t count = 0;
    for (const auto& item : SectorStorage(12)->Items().All()) {
      if (static_cast<int32_t>(item->TypeId) == type) count += item->Count();
    }
    return count;
  }
  // The ids of the objects OnObjectChanged carried, once the queue delivers.
  std::vector<int32_t> DeliveredObjectChanges() {
    std::vector<int32_t> ids;
    const auto id = Scenes().OnObjectChanged.Subscribe(
        [&ids](const core::GuardRef<IGameplayModelReadonly>&,
               const std::shared_ptr<SceneObject>& object) { ids.push_back(object->Id); },
        "test");
    events->Deliver();
    Scenes().OnObjectChanged.Unsubscribe(id);
    return ids;
  }

  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  UserNormalizationTarget target{settings, statics, /*maxCraftingIterationsPerStep=*/10};
};

TEST_F(BenchOrderNormalizationTest, AFinishedBenchOrderLeavesOnlyTheBenchThatHoldsIt) {
  enum class Holds { Order, Other };
  struct Case {
    const char* name;
    int32_t benchId;  // the order's bench
    Holds holds;      // what the bench 7 names
    bool started;     // 3 to start, then started; else none to start (finished)
    int32_t arrows;   // delivered into the storage 12
    bool benchCleared;
  };
  const Case cases[] = {
      {"its own bench", 7, Holds::Order, true, 12, true},
      {"a bench holding another order", 7, Holds::Other, true, 12, false},
      {"a bench missing from the sector", 99, Holds::Order, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FillSceneBedData(*data, test::CraftingBedSector(), test::kSceneBedContainer, true);
    data->CraftingData = std::make_shared<UserCraftingData>();
    Rebuild();
    SectorStorage(12)->Items().OneAt(0)->StorableInfo->Count = 6;  // wood for three iterations
    auto order = BenchOrder(c.started ? 3 : 0);
    (void)Crafting().Add(order);
    auto other = BenchOrder(5);  // waiting: stays
    (void)Crafting().Add(other);
    if (c.started) (void)Crafting().TryStartIteration(order);
    ASSERT_EQ(order->State, c.started ? OrderState::Active : OrderState::Waiting);
    order->BenchId = c.benchId;
    const int32_t held = c.holds == Holds::Order ? order->Id : other->Id;
    Bench()->BuildingInfo->BenchInfo->OrderId = held;
    (void)DeliveredObjectChanges();

    // Three iterations of 40 s end inside the step.
    target.NormalizeCrafting(model, kOrigin, kOrigin + base::TimeSpan::FromSeconds(130));

    ASSERT_EQ(data->CraftingData->Orders.size(), 1u) << "the finished order goes";
    EXPECT_EQ(data->CraftingData->Orders[0]->Id, other->Id);
    EXPECT_EQ(order->CraftedCount, c.started ? 3 : 0);
    EXPECT_EQ(Count(7), c.arrows);
    EXPECT_EQ(Count(3), c.started ? 0 : 6);
    const std::optional<int32_t> left = Bench()->BuildingInfo->BenchInfo->OrderId;
    if (c.benchCleared) {
      EXPECT_EQ(left, std::nullopt);
      EXPECT_THAT(DeliveredObjectChanges(), ElementsAre(7));
    } else {
      EXPECT_EQ(left, held);
      EXPECT_TRUE(DeliveredObjectChanges().empty());
    }
  }
}

}  // namespace
}  // namespace game
