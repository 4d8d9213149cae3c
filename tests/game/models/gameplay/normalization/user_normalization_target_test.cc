#include "game/models/gameplay/normalization/user_normalization_target.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/item_crafted_notification.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/death_reason_id.h"
#include "game/models/gameplay/modules/hero/hero_settings.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/recording_scene_availability.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using logging::LoggingLevel;
using ::testing::ElementsAre;

// 2026-12-28 10:00:00 UTC.
constexpr int64_t kOriginMs = 1'798'452'000'000;
const base::DateTime kOrigin =
    base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(kOriginMs);

base::DateTime Sec(double seconds) {
  return kOrigin + base::TimeSpan(std::llround(seconds * 10'000'000));
}

// The player's sign-in reply: a dying hero (5 health, level 1, starving) inside a location with no
// form open, a full energy pool, one horse at 2 energy, one hand-crafting order with 2 s of its
// 5 s iteration left and one more iteration to start, and two deaths of hunger counted.
constexpr const char* kSignIn = R"({"i":3,"u":{"i":42,"g":{
  "r":5,"t":1798452000000,
  "cd":{"e":1798452000000},
  "ac":{"xp":10,"lv":1,"b":{"hp":5,"id":0},"th":10,"sa":0,"dy":1},
  "md":{"e":50,"ss":{"s":7,"i":1798452000000}},
  "tr":{"t":[{"i":1,"t":1,"e":{"e":2}}]},
  "cr":{"o":[{"i":1,"r":10,"o":3,"s":2,"t":1,"c":0}]},
  "of":{"i":[]},
  "st":{"t":{"1":2}},
  "gs":{"i":1}}}})";

// Level 1: energy cap 50, 2 per minute, 10 health lost per minute while dying; the horse's
// energy cap 20 at 3 per minute; recipe 10 (hand crafting, 5 s, 7 experience, product 500) and
// recipe 11 (no time at all); the hero's object stays dying for 3.55 s.
constexpr const char* kStatic = R"({
  "h":{"li":[{"e":100,"m":50,"d":10,"y":2}],"i":3.55},
  "tr":{"t":[{"i":1,"e":{"e":20,"p":3}}]},
  "cr":{"r":[{"d":10,"r":500,"c":5,"x":7},{"d":11,"r":501,"c":0,"x":0}]}})";

// The online-time modules as doubles that note what they are asked to track.
class OnlineDailyQuests final : public DailyQuestsWrapper {
 public:
  OnlineDailyQuests(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                    std::vector<std::string>& log)
      : DailyQuestsWrapper(model, userId, std::move(data)), _log(log) {}

  UndoStatePtr<IGameplayModel> TrackOnline(double seconds) override {
    _log.push_back(base::Format("DailyQuests {0}", seconds));
    return DailyQuestsWrapper::TrackOnline(seconds);
  }

 private:
  std::vector<std::string>& _log;
};

class OnlineLoyaltyPrograms final : public SpLoyaltyProgramsWrapper {
 public:
  OnlineLoyaltyPrograms(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                        std::vector<std::string>& log)
      : SpLoyaltyProgramsWrapper(model, userId, std::move(data)), _log(log) {}

  void TrackOnline(double seconds) override {
    _log.push_back(base::Format("LoyaltyPrograms {0}", seconds));
  }

 private:
  std::vector<std::string>& _log;
};

class OnlineChallenges final : public SpChallengesWrapper {
 public:
  OnlineChallenges(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                   std::vector<std::string>& log)
      : SpChallengesWrapper(model, userId, std::move(data)), _log(log) {}

  UndoStatePtr<IGameplayModel> Track(const TrackAction& track) override {
    _log.push_back("Challenges.Track");
    return SpChallengesWrapper::Track(track);
  }

 private:
  std::vector<std::string>& _log;
};

// The gameplay model whose User is the signed-in player's model under test.
class PlayerModel final : public test::FakeGameplayModel {
 public:
  SpUserWrapper& User() override { return *player; }
  const ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<SpUserWrapper> player;
};

class UserNormalizationTargetTest : public ::testing::Test {
 protected:
  UserNormalizationTargetTest() {
    time->Set(kOrigin);
    auto data = json::FromJsonStr<StaticData>(kStatic);
    staticData->Set(std::make_shared<StaticData>(std::move(*data)));
    auto normalization = std::make_shared<NormalizationSettings>();
    normalization->StatsNormalizationDeltaMinutes = 60;
    settings->Put(normalization);
  }

  ~UserNormalizationTargetTest() override {
    if (model.player && !model.player->IsDisposed()) model.player->Dispose();
    settings->Uninitialize().Wait();
  }

  // The player's model from the sign-in reply after `edit` changed it.
  void SignIn(const std::function<void(SignInResult&)>& edit = {}) {
    auto result = json::FromJsonStr<SignInResult>(kSignIn);
    ASSERT_TRUE(result.has_value());
    if (edit) edit(*result);
    SpUserWrapper::ModuleOverrides overrides;
    overrides.DailyQuests = [this](IGameplayModel& m, int64_t id, std::shared_ptr<UserGameData> d) {
      return std::make_shared<OnlineDailyQuests>(m, id, std::move(d), online);
    };
    overrides.LoyaltyPrograms = [this](IGameplayModel& m, int64_t id,
                                       std::shared_ptr<UserGameData> d) {
      return std::make_shared<OnlineLoyaltyPrograms>(m, id, std::move(d), online);
    };
    overrides.Challenges = [this](IGameplayModel& m, int64_t id, std::shared_ptr<UserGameData> d) {
      return std::make_shared<OnlineChallenges>(m, id, std::move(d), online);
    };
    model.player = SpUserWrapper::Create(model, *result, overrides);
  }

  void SetOfflineHealth(bool enabled) {
    auto hero = std::make_shared<HeroSettings>();
    hero->OfflineHealthNormalizationEnabled = enabled;
    settings->Put(hero);
  }

  UserGameData& Data() { return *model.player->Data(); }
  SpUserHeroWrapper& Hero() { return *model.player->Hero(); }
  Transport& Horse() { return *model.player->Transports()->All().at(0); }
  CraftingOrder& Order(size_t index = 0) { return *Data().CraftingData->Orders.at(index); }

  // The item types of the crafted notifications waiting in the player's queue, oldest first.
  std::vector<int32_t> Crafted() {
    std::vector<int32_t> items;
    while (auto notification = model.player->Notifications()->Dequeue()) {
      if (auto crafted = std::dynamic_pointer_cast<const ItemCraftedNotification>(notification)) {
        items.push_back(crafted->ItemTypeId());
      }
    }
    return items;
  }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<UserNormalizationTarget> target =
      std::make_shared<UserNormalizationTarget>(settings, staticData, /*maxIterations=*/3);
  std::shared_ptr<Normalizer> normalizer = std::make_shared<Normalizer>(time, target);
  core::test::ScopedService<IAutoRefresh> autoRefreshSlot{autoRefresh};
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  core::test::ScopedService<IStaticDataService> staticDataSlot{staticData};
  core::test::ScopedService<ICorrectableTimeService> timeSlot{time};
  core::test::ScopedService<INormalizer> normalizerSlot{normalizer};
  test::PlayerModuleServices moduleServices;
  PlayerModel model;
  std::vector<std::string> online;  // what the online-time modules were asked to track
};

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
    waiting->RecipeId = 10;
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
    order.RecipeId = 11;
    order.ProcessedSeconds = 0;
    order.PendingCount.reset();
  });
  test_support::LogCapture logs;

  target->NormalizeCrafting(model, Sec(0), Sec(1));

  EXPECT_EQ(Order().CraftedCount, 3);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Crafting order 1 stopped after 3 iterations"));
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
                          "GameNotificationWrapper.OnChanged(IGameplayModelReadonly)",
                          "CraftingWrapper.OnChanged(IGameplayModelReadonly)",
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

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(UserNormalizationTargetTest, OnlineTimeIsTrackedInFullStepsOfTheActivePeriodOnly) {
  SignIn();

  normalizer->Normalize(model, Sec(30), /*lite=*/false);
  EXPECT_THAT(online, ElementsAre("DailyQuests 30", "LoyaltyPrograms 30", "Challenges.Track"));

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
  EXPECT_THAT(online, ElementsAre("DailyQuests 60", "LoyaltyPrograms 60", "Challenges.Track"));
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

}  // namespace
}  // namespace game

namespace game {
namespace {

// The player's home sector, scene 7, holding the hero's object and a wolf; the player is inside it.
constexpr const char* kSector = R"({"so":{"i":7,"t":1,"so":{
  "1":{"i":1,"t":1,"x":{"i":42},"si":{"i":{"n":{}}}},
  "2":{"i":2,"t":3,"m":{"b":{"hp":30,"id":0}},"si":{"i":{"n":{}}}}}}})";

void PutInSector(SignInResult& result) {
  auto& data = *result.User.GameData;
  data.SceneData = std::make_shared<UserSceneData>(*json::FromJsonStr<UserSceneData>(kSector));
  data.MapData->InSceneState->SceneOwner = EntityId::User(42);
}

class SceneNormalizationTest : public UserNormalizationTargetTest {
 protected:
  std::shared_ptr<SceneObject> PlayerObject() { return Data().SceneData->SectorScene->Object(1); }
  size_t ObjectChangedEvents() { return Recorded("ScenesWrapper.OnObjectChanged"); }
  size_t StatsChangedEvents() { return Recorded("StatsWrapper.OnChanged"); }
  // The recorded model events whose name holds `name`.
  size_t Recorded(const std::string& name) {
    size_t count = 0;
    for (const auto& recorded : events->Recorded()) {
      if (recorded.find(name) != std::string::npos) ++count;
    }
    return count;
  }
  std::vector<std::shared_ptr<const DamageCausedNotification>> Damages() {
    std::vector<std::shared_ptr<const DamageCausedNotification>> damages;
    while (auto notification = model.player->Notifications()->Dequeue()) {
      if (auto damage = std::dynamic_pointer_cast<const DamageCausedNotification>(notification)) {
        damages.push_back(damage);
      }
    }
    return damages;
  }
};

TEST_F(SceneNormalizationTest, AHeroWithoutHealthInPlayPutsItsObjectIntoTheDyingState) {
  struct Case {
    const char* name;
    double health;
    bool inScene;
    bool formOpen;
    bool alreadyDying;
    bool playerObject;
    bool expectDying;
  };
  const Case cases[] = {
      {"no health", 0, true, false, false, true, true},
      {"below 0.001", 0.0009, true, false, false, true, true},
      {"some health left", 0.001, true, false, false, true, false},
      {"already dying", 0, true, false, true, true, false},
      {"a form open", 0, true, true, false, true, false},
      {"outside a location", 0, false, false, false, true, false},
      {"no object of the player", 0, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn([&](SignInResult& result) {
      PutInSector(result);
      auto& data = *result.User.GameData;
      data.HeroData->BattleParameters->Health = c.health;
      if (!c.inScene) data.MapData->InSceneState.reset();
      if (c.formOpen) data.OpenedFormsData->Forms->push_back({});
      auto& sector = *data.SceneData->SectorScene;
      if (!c.playerObject) sector.SceneObjects->Remove(1);
      if (c.alreadyDying) {
        sector.Object(1)->StateInfo->CurrentState = SceneObjectState::CreateDying(nullptr);
      }
    });
    const auto before = PlayerObject() ? PlayerObject()->StateInfo->CurrentState : nullptr;
    const size_t eventsBefore = ObjectChangedEvents();

    target->ProcessDying(model, Sec(10.02));

    if (c.expectDying) {
      const StateObjectInfo& state = *PlayerObject()->StateInfo;
      ASSERT_TRUE(state.Is(&SceneObjectState::DyingState));
      EXPECT_FALSE(state.CurrentState->DyingState->KillerTypeId);
      ASSERT_TRUE(state.NextState);
      EXPECT_TRUE(state.NextState->State->NothingState);
      // 10.02 s + 3.55 s = 13.57 s, up onto the 100 ms grid.
      EXPECT_EQ(state.NextState->FromTime, Sec(13.6));
      EXPECT_EQ(Hero().BattleParameters().Health, 0);
      EXPECT_TRUE(Hero().IsDead());
      EXPECT_EQ(ObjectChangedEvents(), eventsBefore + 1);
    } else {
      if (PlayerObject()) {
        EXPECT_EQ(PlayerObject()->StateInfo->CurrentState, before);
      }
      EXPECT_FALSE(Hero().IsDead());
      EXPECT_EQ(ObjectChangedEvents(), eventsBefore);
    }
    model.player->Dispose();
  }
}

TEST_F(SceneNormalizationTest, TheHerosDeathCountsUnderTheReasonItsHungerAndThirstGive) {
  struct Case {
    const char* name;
    double hunger;
    double thirst;
    std::optional<DeathReasonId> reason;
  };
  const Case cases[] = {
      {"starving", 0, 10, DeathReasonId::Hunger},
      {"parched", 10, 0, DeathReasonId::Thirst},
      {"both", 0, 0, DeathReasonId::HungerAndThirst},
      {"within 0.001 of zero", 0.001, -0.001, DeathReasonId::HungerAndThirst},
      {"just above 0.001", 0.0011, 0.0011, std::nullopt},
      {"neither", 10, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn([&](SignInResult& result) {
      PutInSector(result);
      auto& hero = *result.User.GameData->HeroData;
      hero.BattleParameters->Health = 0;
      hero.Hunger = c.hunger;
      hero.Thirst = c.thirst;
    });
    const UserStatsData::Counts before = Data().StatsData->Deaths;
    const size_t statsEventsBefore = StatsChangedEvents();

    target->ProcessDying(model, Sec(10.02));

    ASSERT_TRUE(PlayerObject()->StateInfo->Is(&SceneObjectState::DyingState));
    UserStatsData::Counts expected = before;
    if (c.reason) {
      const auto key = static_cast<int32_t>(*c.reason);
      int32_t held = 0;
      expected.TryGetValue(key, held);
      expected.Set(key, held + 1);
    }
    EXPECT_EQ(Data().StatsData->Deaths, expected);
    EXPECT_EQ(StatsChangedEvents(), statsEventsBefore + (c.reason ? 1 : 0));
    model.player->Dispose();
  }
}

TEST_F(SceneNormalizationTest,
       AFullStepThatTakesTheLastHealthLeavesTheHeroDyingWithItsDamageNoted) {
  SignIn(PutInSector);

  // 5 health at 10 per minute: gone after 30 s of the one-minute step.
  normalizer->Normalize(model, Sec(60), /*lite=*/false);

  EXPECT_EQ(Hero().BattleParameters().Health, 0);
  EXPECT_TRUE(PlayerObject()->StateInfo->Is(&SceneObjectState::DyingState));
  const auto damages = Damages();
  ASSERT_FALSE(damages.empty());
  EXPECT_EQ(damages.front()->Target(), PlayerObject());
  EXPECT_EQ(damages.front()->Owner(), nullptr);
  EXPECT_FALSE(damages.front()->Missed());
  EXPECT_FALSE(damages.front()->Critical());
  double total = 0;
  for (const auto& damage : damages) total += damage->Damage();
  EXPECT_NEAR(total, 5, 1e-9);
}

TEST_F(SceneNormalizationTest, HealthLossOutsideTheCurrentScenesPlayerObjectNotesNoDamage) {
  SignIn([](SignInResult& result) {
    PutInSector(result);
    result.User.GameData->SceneData->SectorScene->SceneObjects->Remove(1);
  });
  target->NormalizeHealth(model, Sec(0), Sec(6), /*offline=*/false);
  EXPECT_EQ(Hero().BattleParameters().Health, 4);
  EXPECT_TRUE(Damages().empty());
}

TEST_F(SceneNormalizationTest, TheAnnouncementRecomputesTheCurrentScenesAvailability) {
  SignIn(PutInSector);
  auto availability = std::make_shared<test::RecordingSceneAvailability>();
  model.player->Scenes()->Sector()->SetAvailability(availability);

  target->Announce(model);
  EXPECT_EQ(availability->updateAllCalls, 1);

  // Outside a scene there is no current scene to recompute.
  Data().MapData->InSceneState.reset();
  target->Announce(model);
  EXPECT_EQ(availability->updateAllCalls, 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The player's scenes: the sector 7, the onboarding scene 8, a raided PvP scene 9 and two PvE
// locations, 11 and 12.
constexpr const char* kScenes = R"({"i":13,"so":{"i":7,"t":1,"so":{
    "1":{"i":1,"t":1,"x":{"i":42}},
    "2":{"i":2,"t":3,"m":{"b":{"hp":30,"id":0}}},
    "3":{"i":3,"t":50001,"b":{"p":{"hp":80,"id":0}}},
    "4":{"i":4,"t":1,"x":{"i":77}}}},
  "ws":{"i":8,"t":2},"pv":{"i":9,"t":3},
  "sp":[{"i":11,"t":4,"u":1798455600000,"h":1},{"i":12,"t":5}],"bu":1798452000000})";

class SpScenesWrapperTest : public SceneNormalizationTest {
 protected:
  void SignInWithScenes() {
    SignIn([](SignInResult& result) {
      auto& data = *result.User.GameData;
      data.SceneData = std::make_shared<UserSceneData>(*json::FromJsonStr<UserSceneData>(kScenes));
      data.MapData->InSceneState->SceneOwner = EntityId::User(42);
    });
  }
  SpScenesWrapper& Scenes() { return *model.player->Scenes(); }
  void EnterScene(int32_t sceneId) { Data().MapData->InSceneState->SceneId = sceneId; }
  size_t ChangedEvents() { return Recorded("SpScenesWrapper.OnChanged"); }
};

TEST_F(SpScenesWrapperTest, TheScenesAreFoundByOwnerAndIdAndTheCurrentOneByTheMap) {
  SignInWithScenes();
  const SpScenesWrapper& scenes = Scenes();

  std::vector<int32_t> ids;
  std::vector<SceneKind> kinds;
  for (const ISpSceneWrapperReadonly* scene : scenes.All()) {
    ids.push_back(scene->Id());
    kinds.push_back(scene->Kind());
  }
  EXPECT_THAT(ids, ElementsAre(7, 8, 9, 11, 12));
  EXPECT_THAT(kinds, ElementsAre(SceneKind::Sector, SceneKind::Wizard, SceneKind::Pvp,
                                 SceneKind::Pve, SceneKind::Pve));
  EXPECT_EQ(scenes.Sector()->Id(), 7);
  EXPECT_EQ(scenes.One(EntityId::User(42), 12), scenes.All().back());  // the same wrapper
  EXPECT_EQ(scenes.One(EntityId::User(5), 7), nullptr);
  EXPECT_EQ(scenes.One(EntityId::Location(42), 7), nullptr);
  EXPECT_EQ(scenes.One(EntityId::User(42), 99), nullptr);

  struct Case {
    const char* name;
    int32_t sceneId;
    bool formOpen;
    bool inScene;
    std::optional<int32_t> current;
    bool wizardCurrent;
  };
  const Case cases[] = {
      {"the sector", 7, false, true, 7, false},
      {"the onboarding scene", 8, false, true, 8, true},
      {"a PvE location", 11, false, true, 11, false},
      {"an unknown scene", 99, false, true, std::nullopt, false},
      {"a form open", 7, true, true, std::nullopt, false},
      {"travelling", 7, false, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterScene(c.sceneId);
    if (c.formOpen) Data().OpenedFormsData->Forms->push_back({});
    auto inScene = Data().MapData->InSceneState;
    if (!c.inScene) Data().MapData->InSceneState.reset();

    const ISpSceneWrapperReadonly* current = scenes.Current();
    ASSERT_EQ(current != nullptr, c.current.has_value());
    if (current) {
      EXPECT_EQ(current->Id(), *c.current);
    }
    EXPECT_EQ(scenes.IsWizardCurrent(), c.wizardCurrent);

    Data().OpenedFormsData->Forms->clear();
    Data().MapData->InSceneState = inScene;
  }
}

TEST_F(SpScenesWrapperTest, TheSceneReadsFindThePlayerTheObjectsAndTheirTypes) {
  SignInWithScenes();
  const SpSceneWrapper& sector = *Scenes().Sector();
  ASSERT_NE(sector.Objects(), nullptr);
  EXPECT_EQ(sector.Objects()->Count(), 4);
  EXPECT_EQ(sector.TypeId(), static_cast<SceneTypeId>(1));
  EXPECT_EQ(sector.Player(), sector.Object(1));  // not the other player's object 4
  EXPECT_TRUE(sector.Contains(SceneObjectTypeId::Player));
  EXPECT_FALSE(sector.Contains(SceneObjectTypeId::Bed));
  EXPECT_EQ(Scenes().Wizard()->Objects(), nullptr);
  EXPECT_EQ(Scenes().Wizard()->Player(), nullptr);
}

TEST_F(SpScenesWrapperTest, BattleParametersComeFromTheHeroTheMobOrTheBuilding) {
  SignInWithScenes();
  const SpSceneWrapper& sector = *Scenes().Sector();
  SpUserWrapper& user = *model.player;
  EXPECT_EQ(&sector.Object(1)->GetBattleParameters(user), &Hero().BattleParameters());
  EXPECT_EQ(sector.Object(2)->GetBattleParameters(user).Health, 30);
  EXPECT_EQ(sector.Object(3)->GetBattleParameters(user).Health, 80);
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { (void)sector.Object(4)->GetBattleParameters(user); }),
            "SceneObject not contains battle parameters");
}

TEST_F(SpScenesWrapperTest, AFullUpdateMergesScenesAndObjectsInPlaceAndRaisesTheirEvents) {
  SignInWithScenes();
  UserSceneData& held = *Data().SceneData;
  const auto sector = held.SectorScene;
  const auto wolf = sector->Object(2);
  const auto pve = held.PveScenes->at(0);
  const SpSceneWrapper* sectorWrapper = Scenes().Sector();

  // The server's copy: the wolf wounded, the building gone, a bed built, no PvP scene, the
  // second PvE location gone and another bed time.
  auto incoming = *json::FromJsonStr<UserSceneData>(R"({"i":14,"so":{"i":7,"t":1,"n":6,"so":{
      "1":{"i":1,"t":1,"x":{"i":42}},
      "2":{"i":2,"t":3,"m":{"b":{"hp":12,"id":0}}},
      "4":{"i":4,"t":1,"x":{"i":77}},
      "5":{"i":5,"t":150007}}},
    "ws":{"i":8,"t":2},"sp":[{"i":11,"t":4}],"bu":1798455600000})");
  const size_t changedBefore = ChangedEvents();
  const size_t objectChangedBefore = ObjectChangedEvents();

  held.Update(*model.player, incoming);

  EXPECT_EQ(held.NextSceneId, 14);
  EXPECT_EQ(held.SectorScene, sector);
  EXPECT_EQ(sector->NextObjectId, 6);
  EXPECT_EQ(sector->Object(2), wolf);
  EXPECT_EQ(wolf->MobInfo->BattleParameters->Health, 12);
  EXPECT_EQ(sector->Object(3), nullptr);
  EXPECT_EQ(sector->Object(5)->TypeId, SceneObjectTypeId::Bed);
  ASSERT_EQ(held.PveScenes->size(), 1u);
  EXPECT_EQ(held.PveScenes->at(0), pve);
  EXPECT_FALSE(pve->ActiveUntil);
  EXPECT_FALSE(pve->GroupId);
  EXPECT_EQ(held.PvpScene, nullptr);
  EXPECT_EQ(held.BedLastUseTime, kOrigin);  // the client's own
  EXPECT_EQ(Scenes().Sector(), sectorWrapper);
  EXPECT_EQ(Scenes().PvpScene(), nullptr);
  // Three objects on both sides; the building gone and the bed come; the PvP scene gone.
  EXPECT_EQ(ObjectChangedEvents(), objectChangedBefore + 3);
  EXPECT_EQ(ChangedEvents(), changedBefore + 3);
}

TEST_F(SpScenesWrapperTest, APvpSceneArrivingWithAnUpdateGetsItsWrapper) {
  SignIn([](SignInResult& result) {
    result.User.GameData->SceneData =
        std::make_shared<UserSceneData>(*json::FromJsonStr<UserSceneData>(R"({"so":{"i":7}})"));
  });
  EXPECT_EQ(Scenes().PvpScene(), nullptr);
  auto incoming = *json::FromJsonStr<UserSceneData>(R"({"so":{"i":7},"pv":{"i":9,"t":3}})");
  const size_t changedBefore = ChangedEvents();

  Data().SceneData->Update(*model.player, incoming);

  ASSERT_NE(Scenes().PvpScene(), nullptr);
  EXPECT_EQ(Scenes().PvpScene()->Id(), 9);
  EXPECT_EQ(ChangedEvents(), changedBefore + 1);
}

TEST_F(SpScenesWrapperTest, DyingCarriesTheKillersTypeAndNeedsTheHerosDyingTime) {
  SignInWithScenes();
  SpSceneWrapper& sector = *Scenes().Sector();
  SceneObject& player = *sector.Object(1);
  Scenes().ProcessDying(sector, player, sector.Object(2).get(), Sec(1));
  EXPECT_EQ(player.StateInfo->CurrentState->DyingState->KillerTypeId,
            static_cast<SceneObjectTypeId>(3));
  EXPECT_EQ(player.StateInfo->NextState->FromTime, Sec(4.6));  // 1 s + 3.55 s, onto the grid
  // Killed, whatever the hero's hunger: one death in a fight, the two of hunger kept.
  EXPECT_EQ(Data().StatsData->Deaths,
            (UserStatsData::Counts{{static_cast<int32_t>(DeathReasonId::Hunger), 2},
                                   {static_cast<int32_t>(DeathReasonId::Fight), 1}}));
  // Only the signed-in player's death has a reason.
  EXPECT_FALSE(Scenes().GetDeathReason(*sector.Object(4), sector.Object(2).get()));
  EXPECT_FALSE(Scenes().GetDeathReason(*sector.Object(2), &player));
  EXPECT_EQ(json::ToJsonStr(*SceneObjectState::CreateDying(nullptr)->DyingState), "{}");

  // A mob's dying time comes with the scene object types.
  EXPECT_THROW(Scenes().ProcessDying(sector, *sector.Object(2), Sec(1)),
               base::InvalidOperationException);
  EXPECT_EQ(sector.Object(2)->MobInfo->BattleParameters->Health, 30);
}

TEST_F(SpScenesWrapperTest, TheNextStatesTimeRoundsToMillisecondsFirstThenOntoTheGrid) {
  struct Case {
    double seconds;
    double expected;
  };
  // From 10.0 s: 2.0005 s adds 2001 ms, which the grid takes up to 12.1 s; 2.0004 s adds
  // exactly 2000 ms; -0.0005 s takes 1 ms off, which the grid puts back up.
  const Case cases[] = {{2.0005, 12.1}, {2.0004, 12.0}, {0, 10.0}, {-0.0005, 10.0}, {0.05, 10.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    auto next = NextSceneObjectState::CreateNothing(*normalizer, Sec(10), c.seconds);
    EXPECT_EQ(next->FromTime, Sec(c.expected));
    EXPECT_TRUE(next->State->NothingState);
  }
  EXPECT_THROW((void)NextSceneObjectState::CreateNothing(*normalizer, Sec(10), std::nan("")),
               base::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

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

}  // namespace
}  // namespace game
