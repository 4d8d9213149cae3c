/*
 * Checks the marks a food cell shows when its item answers a need the hero has now, and a small
 * progress view model that advances on ticks. The fixture adds food rows to the static data, signs
 * a player in and enables one indication without an item. Tests write the hero's values through a
 * model edit and hand the indication an item type; a frame then applies it, and ticks pick up
 * later changes of the hero. The marks are compared as one four-digit string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/inventory/params_indication_view_model.h"
#include "game/view_models/modules/inventory/simple_progress_view_model.h"
#include "support/player_world.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

// 900031 water (thirst 20), 900032 bread (hunger 15), 900033 a curse remedy (curse -5),
// 900034 a food that restores none of the three, 900035 a stone.
constexpr const char* kIndicationItems =
    R"({"i":{"i":[)"
    R"({"i":900031,"f":{"t":20}},{"i":900032,"f":{"g":15}},{"i":900033,"f":{"c":-5}},)"
    R"({"i":900034,"f":{}},{"i":900035})"
    R"(],"s":[]}})";

class ParamsIndicationViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    auto data = test::ServedStaticData();
    const auto added = test::ReadStaticData(kIndicationItems);
    for (const auto& type : added->Inventory->Items) data->Inventory->Items.push_back(type);
    // Runs after the rows are appended and before the data is served, so that Type() can find them
    // by id.
    data->BuildCaches();
    statics->Set(data);
    SignIn(test::NewPlayerWorldData());
    Frame();
    indication = std::make_shared<ParamsIndicationViewModel>();
    indication->Enable();
    Frame();
  }

  std::shared_ptr<const InventoryItemType> Type(int32_t id) const {
    return statics->Data()->Inventory->Item(InventoryItemTypeId{id});
  }

  // Writes all three values in a single edit. The marks do not move by themselves: they follow at
  // the next tick, or at the frame after a new Set.
  void SetHero(double hunger, double thirst, double curse) {
    Edit([=](CompositeModel& model) {
      const auto* hero = model.User().Hero();
      hero->SetHunger(hunger);
      hero->SetThirst(thirst);
      hero->SetCurse(curse);
    });
  }

  // The four marks as "hungry thirst curse highlight", each 0 or 1.
  std::string Marks() const {
    // Converting each bool to int makes it print as 0 or 1. A thirsty hero looking at water gives
    // "0101": the thirst mark and the highlight.
    return std::to_string(int{indication->ShowHungry.Value()}) +
           std::to_string(int{indication->ShowThirst.Value()}) +
           std::to_string(int{indication->ShowCurse.Value()}) +
           std::to_string(int{indication->IsNeedHighlight.Value()});
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  // Declared after statics because it is built from it, and for the same reason destroyed before
  // it.
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ParamsIndicationViewModel> indication;
};

// Hunger and thirst count as needs below 1, so 0.4 shows a mark and 1.0 does not. The curse works
// the other way round: 3 shows the mark and 1 does not. An item marks just the needs it restores.
TEST_F(ParamsIndicationViewModelTest, MarksTheNeedsTheFoodAnswersNow) {
  struct Case {
    int32_t typeId;
    double hunger, thirst, curse;
    const char* marks;
  };
  const Case cases[] = {
      {900031, 50, 0.4, 0, "0101"},  // water for a thirsty hero
      {900031, 50, 1.0, 0, "0000"},  // at 1 the hero is no longer thirsty
      {900031, 0, 0, 0, "0101"},     // water answers no hunger
      {900032, 0.5, 0, 0, "1001"},  {900032, 1.0, 0, 0, "0000"},
      {900033, 0, 0, 3, "0010"},                                // the curse does not highlight
      {900033, 0, 0, 1, "0000"},    {900034, 0, 0, 3, "0000"},  // restores nothing
      {900035, 0, 0, 3, "0000"},                                // not a food
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.typeId) + " at " + std::to_string(c.hunger) + "/" +
                 std::to_string(c.thirst) + "/" + std::to_string(c.curse));
    SetHero(c.hunger, c.thirst, c.curse);
    // One indication serves all rows, and neighbouring rows may pass the same type. Set must
    // therefore evaluate again even when the item is unchanged: the second row expects water to go
    // from "0101" to "0000".
    indication->Set(Type(c.typeId));
    Frame();
    EXPECT_EQ(Marks(), c.marks);
  }
}

TEST_F(ParamsIndicationViewModelTest, FollowsTheHeroOnEveryTickUntilTheCellShowsNoFood) {
  SetHero(50, 0.4, 0);
  indication->Set(Type(900031));
  Frame();
  ASSERT_EQ(Marks(), "0101");

  SetHero(50, 1.0, 0);
  Frame();
  EXPECT_EQ(Marks(), "0101") << "no model event reaches the marks";
  TickAfter(1);
  EXPECT_EQ(Marks(), "0000") << "the tick does";

  SetHero(50, 0.2, 0);
  TickAfter(1);
  ASSERT_EQ(Marks(), "0101");
  indication->Set(nullptr);
  // Read without a frame in between, so Set(nullptr) has to clear the marks itself. The hero is
  // still thirsty at 0.2, and the tick that follows must not bring them back.
  EXPECT_EQ(Marks(), "0000") << "emptied at once";
  TickAfter(1);
  EXPECT_EQ(Marks(), "0000");
}

TEST_F(ParamsIndicationViewModelTest, OnlyATickThatChangesAMarkRefreshesTheMarks) {
  // Water and bread on two cells; each tick after the hero's values moved (or not).
  auto bread = std::make_shared<ParamsIndicationViewModel>();
  bread->Enable();
  SetHero(0.5, 0.4, 0);
  indication->Set(Type(900031));
  bread->Set(Type(900032));
  Frame();
  ASSERT_EQ(Marks(), "0101");
  ASSERT_TRUE(bread->ShowHungry.Value());

  // One change of the hero followed by one tick, with what both cells show afterwards and how many
  // refreshes that tick may cost.
  struct Step {
    const char* what;
    double hunger, thirst;
    const char* water;  // the water cell's marks after the tick
    bool breadHungry;
    uint64_t refreshed;  // view models the tick refreshed
  };
  // Each step is measured against the marks the previous one left. In "both change" hunger goes
  // from 0.3 to 4 and clears the bread, while thirst drops from 6 to 0.1 and marks the water,
  // which makes two refreshes. A value that moves without crossing 1 costs none.
  const Step steps[] = {
      {"nothing moved", 0.5, 0.4, "0101", true, 0},
      {"both still low", 0.3, 0.2, "0101", true, 0},
      {"thirst quenched", 0.3, 5, "0000", true, 1},
      {"quenched still", 0.3, 6, "0000", true, 0},
      {"both change", 4, 0.1, "0101", false, 2},
      {"thirst still low, hunger still full", 4, 0.9, "0101", false, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    SetHero(step.hunger, step.thirst, 0);
    // The counter runs on from step to step, so the tick's share is a difference. It is read after
    // SetHero to keep the edit out of the count.
    const uint64_t before = refreshQueue->RefreshedCount();
    TickAfter(1);
    EXPECT_EQ(refreshQueue->RefreshedCount() - before, step.refreshed);
    EXPECT_EQ(Marks(), step.water);
    EXPECT_EQ(bread->ShowHungry.Value(), step.breadHungry);
    EXPECT_EQ(bread->IsNeedHighlight.Value(), step.breadHungry);
  }

  // Disabled or emptied, a cell hears no tick; enabled again it follows them anew.
  bread->Disable();
  // The stone is no food, so its cell stays unmarked although thirst at 0.5 is a need.
  indication->Set(Type(900035));
  SetHero(0.5, 0.5, 0);
  TickAfter(1);
  EXPECT_EQ(Marks(), "0000");
  EXPECT_FALSE(bread->ShowHungry.Value()) << "a disabled cell keeps what it showed";
  // Enabling evaluates the hero afresh: hunger at 0.5 shows the mark after a frame. The later rise
  // to 2 clears it on a tick, which proves that the cell listens again.
  bread->Enable();
  Frame();
  EXPECT_TRUE(bread->ShowHungry.Value());
  SetHero(2, 0.5, 0);
  TickAfter(1);
  EXPECT_FALSE(bread->ShowHungry.Value());
}

// Hunger, thirst and curse are all at values that would mark a matching food, so the empty marks
// are due to the item and not to the hero.
TEST_F(ParamsIndicationViewModelTest, AFoodThatRestoresNothingStillTicksButShowsNothing) {
  // A curse recovery of 0 counts as below zero, so the ticks run; no mark ever shows.
  SetHero(0, 0, 5);
  indication->Set(Type(900034));
  Frame();
  TickAfter(1);
  EXPECT_EQ(Marks(), "0000");
}

TEST_F(ParamsIndicationViewModelTest, SimpleProgressGrowsByItsStepAndStopsPastTheMaximum) {
  auto progress = std::make_shared<SimpleProgressViewModel>();
  progress->Enable();
  Frame();
  progress->Set(1.0, 0.4);
  Frame();
  EXPECT_EQ(progress->MaxTime.Value(), 1.0);
  EXPECT_EQ(progress->CurrentTime.Value(), 0.0);
  // The value is still 0 after the frame above; the ticks that follow this call move it.
  progress->Subscriber.EnableOnNormalized();
  // The maximum is tested before a step and the result is not clamped: 0.8 is below 1.0, so one
  // more step gives 1.2, and there it stays. The value can thus end up to one step above the
  // maximum.
  for (const double expected : {0.4, 0.8, 1.2, 1.2}) {
    TickAfter(1);
    EXPECT_DOUBLE_EQ(progress->CurrentTime.Value(), expected);
  }
  progress->Set(2.0, 0.5);
  EXPECT_DOUBLE_EQ(progress->CurrentTime.Value(), 1.2) << "a new maximum keeps the value";
  Frame();
  // Growth resumes without enabling the subscriber again, because 1.2 is below the new maximum of
  // 2.0, and the new step gives 1.2 + 0.5 = 1.7.
  TickAfter(1);
  EXPECT_DOUBLE_EQ(progress->CurrentTime.Value(), 1.7);
}

}  // namespace
}  // namespace game
