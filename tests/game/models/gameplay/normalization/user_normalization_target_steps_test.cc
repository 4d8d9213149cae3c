// The player's normalization target: snapshots, the full and light steps, the online time and
// the stats bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "user_normalization_target_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using test::kOrigin;
using test::Sec;
using test::UserNormalizationTargetTest;
using ::testing::ElementsAre;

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

// The server settings and the hero's level row are read once in a normalization call: the
// next call follows a change made between the two, and so does every read outside a call.
TEST_F(UserNormalizationTargetTest, WhatACallReadsOnceFollowsAChangeBeforeTheNextCall) {
  SignIn();
  const SpUserNormalizationWrapper& normalization = *model.player->Normalization();
  {
    const NormalizationPassScope call;
    EXPECT_FALSE(target->OfflineHealthNormalizationEnabled(model));
    EXPECT_EQ(normalization.StatsNormalizationBoundTime(), Sec(3600));
    EXPECT_EQ(Hero().LevelInfo()->MaxEnergy, 50);
  }

  SetOfflineHealth(true);
  auto delta = std::make_shared<NormalizationSettings>();
  delta->StatsNormalizationDeltaMinutes = 30;
  settings->Put(delta);
  auto data = json::FromJsonStr<StaticData>(test::kStatic);
  ASSERT_TRUE(data.has_value());
  data->UserHero->LevelInfos.at(0) = std::make_shared<UserHeroLevelInfo>();
  auto second = std::make_shared<UserHeroLevelInfo>();
  second->MaxEnergy = 90;
  data->UserHero->LevelInfos.push_back(second);
  staticData->Set(std::make_shared<StaticData>(std::move(*data)));
  {
    const NormalizationPassScope call;
    EXPECT_TRUE(target->OfflineHealthNormalizationEnabled(model));
    EXPECT_EQ(normalization.StatsNormalizationBoundTime(), Sec(1800));
    EXPECT_EQ(Hero().LevelInfo()->MaxEnergy, 0);
    // Within the call, a level gained has its own row and a later activity its own bound.
    Hero().SetLevel(2);
    EXPECT_EQ(Hero().LevelInfo()->MaxEnergy, 90);
    Data().CommonData->LastActivityTime = Sec(60);
    EXPECT_EQ(normalization.StatsNormalizationBoundTime(), Sec(1860));
  }

  SetOfflineHealth(false);
  EXPECT_FALSE(target->OfflineHealthNormalizationEnabled(model));
  Hero().SetLevel(3);
  EXPECT_EQ(Hero().LevelInfo(), nullptr) << "a level without a row";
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

// One call across the stats bound and steps of one second to the same time end alike: health
// and online time stop at the bound, the energy, the horse and the crafting go on.
TEST_F(UserNormalizationTargetTest, OneCallAndStepsOfOneSecondStopAtTheStatsBoundAlike) {
  struct End {
    base::DateTime time;
    double health = 0;
    double energy = 0;
    double horseEnergy = 0;
    double experience = 0;
    std::vector<int32_t> crafted;
    double dailyQuestsSeconds = 0;
    double loyaltySeconds = 0;
  };
  const auto run = [&](bool oneCall) {
    online.clear();
    SignIn([](SignInResult& result) {
      // The active window ends at 60 s.
      result.User.GameData->CommonData->LastActivityTime =
          kOrigin - base::TimeSpan::FromMinutes(59);
    });
    Hero().BattleParameters().Health = 100;
    if (oneCall) {
      EXPECT_EQ(normalizer->Normalize(model, Sec(90), /*lite=*/false), Sec(90));
    } else {
      for (int second = 1; second <= 90; ++second) {
        EXPECT_EQ(normalizer->Normalize(model, Sec(second), /*lite=*/false), Sec(second));
      }
    }
    End end;
    end.time = Data().NormalizationTime;
    end.health = Hero().BattleParameters().Health;
    end.energy = model.player->Map()->Energy();
    end.horseEnergy = Horse().EnergyInfo->Energy;
    end.experience = Hero().Experience();
    end.crafted = Crafted();
    for (const std::string& tracked : online) {
      const auto tail = [&](const std::string& prefix) {
        return tracked.rfind(prefix, 0) == 0 ? std::stod(tracked.substr(prefix.size())) : 0.0;
      };
      end.dailyQuestsSeconds += tail("DailyQuests ");
      end.loyaltySeconds += tail("LoyaltyPrograms ");
    }
    model.player->Dispose();
    return end;
  };
  const End once = run(true);
  const End steps = run(false);
  EXPECT_EQ(once.time, Sec(90));
  EXPECT_EQ(steps.time, once.time);
  EXPECT_NEAR(once.health, 90, 1e-9);
  EXPECT_NEAR(steps.health, once.health, 1e-6);
  EXPECT_NEAR(steps.energy, once.energy, 1e-6);
  EXPECT_NEAR(steps.horseEnergy, once.horseEnergy, 1e-6);
  EXPECT_NEAR(steps.experience, once.experience, 1e-6);
  EXPECT_EQ(steps.crafted, once.crafted);
  EXPECT_NEAR(once.dailyQuestsSeconds, 60, 1e-9);
  EXPECT_NEAR(steps.dailyQuestsSeconds, once.dailyQuestsSeconds, 1e-6);
  EXPECT_NEAR(once.loyaltySeconds, 60, 1e-9);
  EXPECT_NEAR(steps.loyaltySeconds, once.loyaltySeconds, 1e-6);
}

}  // namespace
}  // namespace game
