// The player's normalization target: health, energy, transports, crafting, snapshots, the online
// time and the stats bound, and the hero's experience gain.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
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
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "user_normalization_target_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using test::kOrigin;
using test::Sec;
using test::UserNormalizationTargetTest;
using ::testing::ElementsAre;

TEST_F(UserNormalizationTargetTest, HealthDrainsOnlyForADyingHeroInPlayAndTheOfflineFloorIsOne) {
  struct Case {
    const char* name;
    double health;
    bool offline;
    bool inScene;
    bool formOpen;
    bool dying;
    bool dead;
    double seconds;
    double expected;
    bool decreasing;
  };
  const Case cases[] = {
      {"offline floor", 5, true, true, false, true, false, 60, 1, true},
      {"online to zero", 5, false, true, false, true, false, 60, 0, true},
      {"half a minute", 5, false, true, false, true, false, 30, 0, true},
      {"partial loss", 8, false, true, false, true, false, 6, 7, true},
      {"below 0.001 is zero", 1.0005, false, true, false, true, false, 6, 0, true},
      {"below the floor is not healed", 0.5, true, true, false, true, false, 60, 0.5, false},
      {"outside a location", 5, false, false, false, true, false, 60, 5, false},
      {"a form open", 5, false, true, true, true, false, 60, 5, false},
      {"not dying", 5, false, true, false, false, false, 60, 5, false},
      {"dead", 5, false, true, false, true, true, 60, 5, false},
      {"no time passed", 5, false, true, false, true, false, 0, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn([&](SignInResult& result) {
      auto& data = *result.User.GameData;
      data.HeroData->BattleParameters->Health = c.health;
      data.HeroData->BattleParameters->IsDead = c.dead;
      data.HeroData->IsDying = c.dying;
      if (!c.inScene) data.MapData->InSceneState.reset();
      if (c.formOpen) data.OpenedFormsData->Forms->push_back({});
    });
    // Outside play the rule does not run at all and leaves the flag as it was.
    const bool inPlay = c.inScene && !c.formOpen;
    model.player->Normalization()->SetIsHealthDecreasing(inPlay ? !c.decreasing : true);

    target->NormalizeHealth(model, Sec(0), Sec(c.seconds), c.offline);

    EXPECT_NEAR(Hero().BattleParameters().Health, c.expected, 1e-9);
    if (c.expected == 0) {
      EXPECT_EQ(Hero().BattleParameters().Health, 0.0);
    }
    EXPECT_EQ(model.player->Normalization()->IsHealthDecreasing(), inPlay ? c.decreasing : true);
    model.player->Dispose();
  }
}

TEST_F(UserNormalizationTargetTest, EnergyRecoversToItsCapAndTransportsOnlyAfterAFullStart) {
  struct Case {
    const char* name;
    double energy;
    double horse;
    bool withTransports;
    double seconds;
    double expectedEnergy;
    double expectedHorse;
  };
  const Case cases[] = {
      {"recovers", 40, 2, true, 60, 42, 2},
      {"one below the maximum: capped, no transports", 49, 2, true, 60, 50, 2},
      {"full: transports recover", 50, 2, true, 120, 50, 8},
      {"full within the tolerance", 49.9995, 2, true, 60, 50, 5},
      {"transport capped", 50, 19, true, 60, 50, 20},
      {"light step: no transports", 50, 2, false, 60, 50, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn([&](SignInResult& result) {
      result.User.GameData->MapData->Energy = c.energy;
      result.User.GameData->TransportData->Transports->at(0)->EnergyInfo->Energy = c.horse;
    });

    target->NormalizeEnergy(model, Sec(0), Sec(c.seconds), c.withTransports);

    EXPECT_NEAR(model.player->Map()->Energy(), c.expectedEnergy, 1e-9);
    EXPECT_NEAR(Horse().EnergyInfo->Energy, c.expectedHorse, 1e-9);
    model.player->Dispose();
  }
}

TEST_F(UserNormalizationTargetTest, TransportsWithoutEnergyOrAKnownTypeAreLeftAlone) {
  SignIn([](SignInResult& result) {
    auto& transports = *result.User.GameData->TransportData->Transports;
    auto unknown = std::make_shared<Transport>(*transports[0]);
    unknown->Id = 2;
    unknown->TypeId = static_cast<TransportTypeId>(9);
    transports.push_back(unknown);
    auto noEnergy = std::make_shared<Transport>(*transports[0]);
    noEnergy->Id = 3;
    noEnergy->EnergyInfo.reset();
    transports.push_back(noEnergy);
  });

  target->NormalizeEnergy(model, Sec(0), Sec(60), true);

  const auto& all = model.player->Transports()->All();
  EXPECT_EQ(all[0]->EnergyInfo->Energy, 5);
  EXPECT_EQ(all[1]->EnergyInfo->Energy, 2);
  EXPECT_FALSE(all[2]->EnergyInfo);
}

TEST_F(UserNormalizationTargetTest, EnergyNeedsTheHerosLevelRow) {
  SignIn([](SignInResult& result) { result.User.GameData->HeroData->Level = 2; });
  EXPECT_THROW(target->NormalizeEnergy(model, Sec(0), Sec(60), false),
               base::InvalidOperationException);
}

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

TEST_F(UserNormalizationTargetTest, SnapshotAndRestoreCoverTimeHealthHungerThirstAndEnergy) {
  SignIn();
  const FullModeState saved = target->Snapshot(model);
  EXPECT_EQ(saved.NormalizationTime, kOrigin);
  EXPECT_EQ(saved.Health, 5);
  EXPECT_EQ(saved.Hunger, 0);
  EXPECT_EQ(saved.Thirst, 10);
  EXPECT_EQ(saved.Energy, 50);

  target->SetTime(model, Sec(30));
  Hero().BattleParameters().Health = 1;
  Hero().SetHunger(3);
  Hero().SetThirst(4);
  model.player->Map()->SetEnergy(7);
  target->Restore(model, saved);

  EXPECT_EQ(Data().NormalizationTime, kOrigin);
  EXPECT_EQ(Hero().BattleParameters().Health, 5);
  EXPECT_EQ(Hero().Hunger(), 0);
  EXPECT_EQ(Hero().Thirst(), 10);
  EXPECT_EQ(model.player->Map()->Energy(), 50);
}

TEST_F(UserNormalizationTargetTest, OfflineHealthIsOffWithoutHeroSettings) {
  SignIn();
  EXPECT_FALSE(target->OfflineHealthNormalizationEnabled(model));
  SetOfflineHealth(true);
  EXPECT_TRUE(target->OfflineHealthNormalizationEnabled(model));
}

TEST_F(UserNormalizationTargetTest, NormalizeStepsThePlayerAndReplaysALightPeriodInFull) {
  SignIn();
  const auto before = static_cast<std::ptrdiff_t>(events->Recorded().size());

  // Full mode, one final step of 30 s: the dying hero loses all 5 health; the full pool lets
  // the horse recover 1.5; both crafting iterations finish and the order goes.
  EXPECT_EQ(normalizer->Normalize(model, Sec(30), /*lite=*/false), Sec(30));

  EXPECT_EQ(Data().NormalizationTime, Sec(30));
  EXPECT_EQ(Hero().BattleParameters().Health, 0.0);
  EXPECT_TRUE(model.player->Normalization()->IsHealthDecreasing());
  EXPECT_EQ(model.player->Map()->Energy(), 50);
  EXPECT_NEAR(Horse().EnergyInfo->Energy, 3.5, 1e-9);
  EXPECT_TRUE(Data().CraftingData->Orders.empty());
  EXPECT_EQ(Hero().Experience(), 24);
  EXPECT_THAT(Crafted(), ElementsAre(500, 500));
  EXPECT_EQ(model.player->Notifications()->Time(), Sec(30));
  const auto recorded = events->Recorded();
  EXPECT_THAT(std::vector<std::string>(recorded.begin() + before, recorded.end()),
              ElementsAre("CraftingWrapper.OnChanged(IGameplayModelReadonly)",
                          "UserHeroWrapper.OnChanged(IGameplayModelReadonly)",
                          "GameNotificationWrapper.OnChanged(IGameplayModelReadonly)",
                          // The next iteration's placeholder and reservation, then its product.
                          "InventoryStorageWrapper.OnChanged(IGameplayModelReadonly)",
                          "InventoryStorageWrapper.OnChanged(IGameplayModelReadonly)",
                          "InventoryStorageWrapper.OnChanged(IGameplayModelReadonly)",
                          "CraftingWrapper.OnChanged(IGameplayModelReadonly)",
                          "UserHeroWrapper.OnChanged(IGameplayModelReadonly)",
                          "GameNotificationWrapper.OnChanged(IGameplayModelReadonly)",
                          "CraftingWrapper.OnChanged(IGameplayModelReadonly)",
                          "UserNormalizationWrapper.OnNormalized(IGameplayModelReadonly)"));

  // A command in flight: Light steps move the energy only (the hero has no health left), the
  // transports wait.
  model.player->Map()->SetEnergy(40);
  normalizer->SetMode(model, NormalizationMode::Light, false);
  EXPECT_EQ(normalizer->Normalize(model, Sec(90.05), /*lite=*/true), Sec(90));
  EXPECT_NEAR(model.player->Map()->Energy(), 42, 1e-9);
  EXPECT_NEAR(Horse().EnergyInfo->Energy, 3.5, 1e-9);

  // The reply was partial: the snapshot comes back and the minute is replayed in Full.
  normalizer->SetMode(model, NormalizationMode::Full, /*restore=*/true);
  EXPECT_EQ(Data().NormalizationTime, Sec(30));
  EXPECT_EQ(model.player->Map()->Energy(), 40);
  EXPECT_EQ(normalizer->Normalize(model, Sec(90), /*lite=*/false), Sec(90));
  EXPECT_NEAR(model.player->Map()->Energy(), 42, 1e-9);
  EXPECT_NEAR(Horse().EnergyInfo->Energy, 3.5, 1e-9);
}

TEST_F(UserNormalizationTargetTest, OnlineTimeIsTrackedInFullStepsOfTheActivePeriodOnly) {
  SignIn();

  // The challenges are also tracked twice for each crafted item: the item and its experience.
  normalizer->Normalize(model, Sec(30), /*lite=*/false);
  EXPECT_THAT(online, ElementsAre("DailyQuests 30", "LoyaltyPrograms 30", "Challenges.Track",
                                  "Challenges.Track", "Challenges.Track", "Challenges.Track",
                                  "Challenges.Track"));

  online.clear();
  normalizer->SetMode(model, NormalizationMode::Light, false);
  normalizer->Normalize(model, Sec(60), /*lite=*/true);
  EXPECT_TRUE(online.empty());

  // Past the active period: no tracking and no health loss, but the energy still recovers.
  normalizer->SetMode(model, NormalizationMode::Full, false);
  Data().CommonData->LastActivityTime = kOrigin - base::TimeSpan::FromHours(2);
  Hero().BattleParameters().Health = 5;
  model.player->Map()->SetEnergy(40);
  test_support::LogCapture logs;
  normalizer->Normalize(model, Sec(90), /*lite=*/false);
  EXPECT_TRUE(online.empty());
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "Cannot normalize active user."));
  EXPECT_EQ(Hero().BattleParameters().Health, 5);
  EXPECT_NEAR(model.player->Map()->Energy(), 41, 1e-9);
}

TEST_F(UserNormalizationTargetTest, TheCommonPartOffersTheStatsBoundWhileItLiesAheadAndIsDue) {
  SignIn();
  const base::DateTime bound = Sec(3600);  // the last activity at 0 plus 60 minutes
  struct Case {
    const char* name;
    double normalizedAt;
    double asked;
    bool offered;
  };
  const Case cases[] = {
      {"due before the asked time", 0, 4000, true},
      {"due at the asked time", 3599.9, 3600, true},
      {"after the asked time", 0, 3599.9, false},
      {"reached", 3600, 4000, false},
      {"passed", 3700, 4000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Data().NormalizationTime = Sec(c.normalizedAt);
    auto event = Data().CommonData->GetNextEvent(model, Sec(c.asked));
    ASSERT_EQ(event != nullptr, c.offered);
    if (!event) continue;
    EXPECT_NE(dynamic_cast<NEventEmpty*>(event.get()), nullptr);
    EXPECT_EQ(event->Time(), bound);
  }
}

TEST_F(UserNormalizationTargetTest, AFullStepStopsAtTheStatsBoundAndALightStepCrossesIt) {
  SignIn([](SignInResult& result) {
    // The active window ends at 60 s.
    result.User.GameData->CommonData->LastActivityTime = kOrigin - base::TimeSpan::FromMinutes(59);
  });
  Hero().BattleParameters().Health = 100;
  test_support::LogCapture logs;

  // Health (10 a minute) and online time move up to the bound only; the step after it is the
  // inactive player's.
  EXPECT_EQ(normalizer->Normalize(model, Sec(90), /*lite=*/false), Sec(90));
  // (The challenges are also tracked twice for each crafted item: the item and its experience.)
  EXPECT_THAT(online, ElementsAre("DailyQuests 60", "LoyaltyPrograms 60", "Challenges.Track",
                                  "Challenges.Track", "Challenges.Track", "Challenges.Track",
                                  "Challenges.Track"));
  EXPECT_NEAR(Hero().BattleParameters().Health, 90, 1e-9);
  EXPECT_FALSE(logs.Contains(LoggingLevel::Error, "Active user normalization bound is between"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "Cannot normalize active user."));

  // A Light step runs from 90 s across a bound at 120 s in one piece, silently.
  Data().CommonData->LastActivityTime = kOrigin - base::TimeSpan::FromMinutes(58);
  normalizer->SetMode(model, NormalizationMode::Light, false);
  logs.Clear();
  EXPECT_EQ(normalizer->Normalize(model, Sec(150), /*lite=*/true), Sec(150));
  EXPECT_NEAR(Hero().BattleParameters().Health, 80, 1e-9);
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0u);
  EXPECT_FALSE(logs.Contains(LoggingLevel::Warn, "Cannot normalize active user."));
}

using HeroGainTest = UserNormalizationTargetTest;

TEST_F(HeroGainTest, TheFirstExperienceEffectAdjustsTheGain) {
  SignIn([](SignInResult& result) {
    result.User.GameData->EffectData = std::make_shared<UserEffectData>(
        *json::FromJsonStr<UserEffectData>(R"({"n":3,"e":[{"i":1,"p":2,"s":1798452000000},
          {"i":2,"p":1,"s":1798452000000,"e":{"v":0.5}},
          {"i":3,"p":1,"s":1798452000000,"e":{"v":2}}]})"));
  });
  // 10 experience at 50 % more: 15 on top of the hero's 10.
  auto undo = Hero().Gain(10);
  EXPECT_EQ(Hero().Experience(), 25);
  undo->Undo(model);
  EXPECT_EQ(Hero().Experience(), 10);

  Data().EffectData->All->clear();
  (void)Hero().Gain(10);
  EXPECT_EQ(Hero().Experience(), 20);
}

TEST_F(UserNormalizationTargetTest, ThePaidRevivalCountReturnsToZeroAtItsRefreshTime) {
  SignIn([](SignInResult& result) {
    result.User.GameData->HeroData->PaidRevivalsCount = 2;
    result.User.GameData->HeroData->PaidRevivalsRefreshTime = Sec(20);
  });
  normalizer->Normalize(model, Sec(10), /*lite=*/false);
  EXPECT_EQ(Data().HeroData->PaidRevivalsCount, 2);
  normalizer->Normalize(model, Sec(40), /*lite=*/false);
  EXPECT_EQ(Data().HeroData->PaidRevivalsCount, 0);
  EXPECT_FALSE(Data().HeroData->PaidRevivalsRefreshTime);
  EXPECT_EQ(Data().NormalizationTime, Sec(40));
}

TEST_F(UserNormalizationTargetTest, ADyingHerosBoundaryIsWhereItsHealthRunsOutAndNoneOnceItIsGone) {
  SignIn();
  // 5 health at 10 a minute: the boundary is at 30 s; once the health is gone none is due.
  const auto boundary = Data().HeroData->GetNextEvent(model, Sec(60));
  ASSERT_TRUE(boundary);
  EXPECT_EQ(boundary->Time(), Sec(30));
  EXPECT_EQ(normalizer->Normalize(model, Sec(60), /*lite=*/false), Sec(60));
  EXPECT_EQ(Hero().BattleParameters().Health, 0.0);
  EXPECT_FALSE(Data().HeroData->GetNextEvent(model, Sec(90)));
}

}  // namespace
}  // namespace game
