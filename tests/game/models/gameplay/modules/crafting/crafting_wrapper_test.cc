#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Crafting over benches that accelerate by a set amount and items that can be taken or not.
class TestCrafting final : public CraftingWrapper {
 public:
  using CraftingWrapper::CraftingWrapper;
  double acceleration = 0;
  bool itemsAvailable = true;

 protected:
  double BenchAcceleration(int32_t) const override { return acceleration; }
  UndoPtr TryMoveItems(CraftingOrder&) override {
    return itemsAvailable ? UndoState::EmptyGameplay() : nullptr;
  }
};

std::shared_ptr<CraftingOrder> Order(int32_t id, OrderState state, std::optional<int32_t> pending) {
  auto order = std::make_shared<CraftingOrder>();
  order->Id = id;
  order->RecipeId = 3;
  order->State = state;
  order->PendingCount = pending;
  return order;
}

class CraftingWrapperTest : public ::testing::Test {
 protected:
  CraftingWrapperTest() {
    auto data = std::make_shared<StaticData>(*json::FromJsonStr<StaticData>(
        R"({"cr":{"r":[{"d":3,"r":40,"c":60,"x":5},{"d":4,"r":41,"b":900,"c":60}]}})"));
    data->BuildCaches();
    staticData->Set(data);
    record->CraftingData = std::make_shared<UserCraftingData>();
  }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticSlot{staticData};
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> record = std::make_shared<UserGameData>();
  TestCrafting crafting{model, 7, record};
};

TEST_F(CraftingWrapperTest, FinishingAnIterationCountsItAndItsUndoRestoresTheOrder) {
  auto order = Order(1, OrderState::Active, 2);
  order->ProcessedSeconds = 59.5;
  order->CraftedCount = 4;
  record->CraftingData->Orders.push_back(order);

  auto undo = crafting.FinishIteration(order);
  EXPECT_EQ(order->ProcessedSeconds, 0);
  EXPECT_EQ(order->CraftedCount, 5);
  EXPECT_EQ(order->State, OrderState::Waiting);
  EXPECT_FALSE(order->IsFinished()) << "two iterations are still to start";

  undo->Undo(model);
  EXPECT_EQ(order->ProcessedSeconds, 59.5);
  EXPECT_EQ(order->CraftedCount, 4);
  EXPECT_EQ(order->State, OrderState::Active);
  EXPECT_EQ(events->Recorded(),
            (std::vector<std::string>{"CraftingWrapper.OnChanged(IGameplayModelReadonly)",
                                      "CraftingWrapper.OnChanged(IGameplayModelReadonly)"}));
}

TEST_F(CraftingWrapperTest, StartingAnIterationTakesAPendingOneOnlyFromAWaitingOrderWithItsItems) {
  auto hero = Order(1, OrderState::Waiting, 1);
  auto undo = crafting.TryStartIteration(hero);
  EXPECT_EQ(hero->State, OrderState::Active);
  EXPECT_EQ(hero->PendingCount, 0);
  undo->Undo(model);
  EXPECT_EQ(hero->State, OrderState::Waiting);
  EXPECT_EQ(hero->PendingCount, 1);

  auto bench = Order(2, OrderState::Waiting, std::nullopt);
  (void)crafting.TryStartIteration(bench);
  EXPECT_EQ(bench->State, OrderState::Active);
  EXPECT_EQ(bench->PendingCount, std::nullopt) << "a bench order runs as long as items last";

  auto active = Order(3, OrderState::Active, 3);
  (void)crafting.TryStartIteration(active);
  EXPECT_EQ(active->PendingCount, 3) << "an active order is left alone";

  crafting.itemsAvailable = false;
  auto starved = Order(4, OrderState::Waiting, std::nullopt);
  (void)crafting.TryStartIteration(starved);
  EXPECT_EQ(starved->State, OrderState::Waiting);
  EXPECT_TRUE(starved->IsFinished()) << "a bench order whose iteration cannot start is finished";
}

TEST_F(CraftingWrapperTest, RemoveWhereDropsTheMatchingOrdersAndSignalsOnceOnlyWhenAnyWent) {
  auto& orders = record->CraftingData->Orders;
  orders = {Order(1, OrderState::Waiting, 0), Order(2, OrderState::Active, 1),
            Order(3, OrderState::Waiting, std::nullopt)};
  auto kept = orders[1];
  crafting.RemoveWhere([](const auto& o) { return o->IsFinished(); });
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0], kept);
  EXPECT_EQ(events->Recorded(),
            (std::vector<std::string>{"CraftingWrapper.OnChanged(IGameplayModelReadonly)"}));

  crafting.RemoveWhere([](const auto& o) { return o->IsFinished(); });
  EXPECT_EQ(events->Recorded().size(), 1u);
}

TEST_F(CraftingWrapperTest, CraftingSecondsAccelerateOnlyBenchRecipesOnABench) {
  auto hero = Order(1, OrderState::Active, 1);
  crafting.acceleration = 0.5;
  EXPECT_EQ(crafting.CraftingSeconds(*hero), 60) << "a hero recipe";
  auto bench = Order(2, OrderState::Active, std::nullopt);
  bench->RecipeId = 4;
  EXPECT_EQ(crafting.CraftingSeconds(*bench), 60) << "no bench id";
  bench->BenchId = 17;
  EXPECT_DOUBLE_EQ(crafting.CraftingSeconds(*bench), 40);

  bench->RecipeId = 99;
  EXPECT_THROW((void)crafting.CraftingSeconds(*bench), base::ArgumentException);
}

TEST(CraftingDataTest, OrdersKeepTheirKeysAndTheMergeTakesTheServersOrders) {
  auto read = json::FromJsonStr<UserCraftingData>(
      R"({"o":[{"i":1,"r":3,"o":12.5,"s":2,"t":null,"c":4,"b":900}]})");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->Orders.size(), 1u);
  const auto& order = *read->Orders[0];
  EXPECT_EQ(order.State, OrderState::Active);
  EXPECT_EQ(order.ProcessedSeconds, 12.5);
  EXPECT_EQ(order.BenchId, 900);
  EXPECT_EQ(json::ToJsonStr(order), R"({"i":1,"r":3,"o":12.5,"s":2,"c":4,"b":900})");

  // The bench is not part of the hash.
  auto moved = *read->Orders[0];
  moved.BenchId = 901;
  EXPECT_EQ(moved.CalcHash(), order.CalcHash());
}

}  // namespace
}  // namespace game
