// The hero part of the player's data, the hero's level rows and the hero wrapper's reads and gain.

#include <gtest/gtest.h>

#include <memory>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

class HeroTest : public ::testing::Test {
 protected:
  HeroTest() {
    auto read = json::FromJsonStr<UserHeroData>(
        R"({"xp":150.5,"lv":2,"b":{"hp":12.5,"id":1},"th":3,"sa":4,"dy":1})");
    data->HeroData = std::make_shared<UserHeroData>(std::move(*read));
  }

  void SetLevels() {
    staticData->Set(test::ReadStaticData(
        R"({"h":{"li":[{"e":100,"m":50,"d":10,"y":2},{"e":300,"m":60,"d":12,"y":3}]}})"));
  }

  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>()};
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticSlot{staticData};
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
};

TEST_F(HeroTest, TheWrapperReadsTheRecordAndTheRowOfItsLevel) {
  SpUserHeroWrapper hero(model, data);
  EXPECT_EQ(hero.Experience(), 150.5);
  EXPECT_EQ(hero.Level(), 2);
  EXPECT_EQ(hero.BattleParameters().Health, 12.5);
  EXPECT_TRUE(hero.IsDead());
  EXPECT_EQ(hero.Thirst(), 3);
  EXPECT_EQ(hero.Hunger(), 4);
  EXPECT_TRUE(hero.IsDying());
  EXPECT_EQ(hero.LevelInfo(), nullptr);  // no static data yet

  SetLevels();
  ASSERT_NE(hero.LevelInfo(), nullptr);
  EXPECT_EQ(hero.LevelInfo()->MaxEnergy, 60);
  EXPECT_EQ(hero.LevelInfo()->HealthDecreasePerMinute, 12);
  EXPECT_EQ(hero.LevelInfo()->EnergyRestorePerMinute, 3);
  EXPECT_EQ(hero.LevelInfo()->RequiredTotalExperience, 300);

  const auto& rows = *staticData->Data()->UserHero;
  EXPECT_EQ(rows.GetLevel(0), nullptr);
  EXPECT_EQ(rows.GetLevel(1)->MaxEnergy, 50);
  EXPECT_EQ(rows.GetLevel(3), nullptr);
  EXPECT_EQ(rows.GetLevel(-2147483647 - 1), nullptr);

  data->HeroData.reset();
  EXPECT_THROW((void)hero.Hunger(), base::InvalidOperationException);
}

TEST_F(HeroTest, GainAddsExperienceAndItsUndoWritesTheOldValueBack) {
  SetLevels();
  SpUserHeroWrapper hero(model, data);
  auto undo = hero.Gain(7);
  EXPECT_EQ(hero.Experience(), 157.5);
  undo->Undo(model);
  EXPECT_EQ(hero.Experience(), 150.5);

  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { (void)hero.Gain(-1); }),
            "'experience' must be non-negative.");
  EXPECT_EQ(hero.Experience(), 150.5);
}

TEST_F(HeroTest, GainLevelsTheHeroUpAndStopsAtTheLastLevel) {
  staticData->Set(
      test::ReadStaticData(R"({"h":{"li":[{"e":100,"p":{"h":40}},{"e":300,"p":{"h":55}}]}})"));
  data->HeroData->Experience = 0;
  data->HeroData->Level = 1;
  data->HeroData->BattleParameters->Health = 7;
  data->HeroData->BattleParameters->IsDead = false;
  SpUserHeroWrapper hero(model, data);

  // 100 completes level 1: the hero reaches level 2 with its health, and 50 more go into it.
  auto undo = hero.Gain(150);
  EXPECT_EQ(hero.Level(), 2);
  EXPECT_EQ(hero.Experience(), 150);
  EXPECT_EQ(hero.BattleParameters().Health, 55);

  // The last level takes only what it lacks of its 300.
  (void)hero.Gain(1000);
  EXPECT_EQ(hero.Level(), 2);
  EXPECT_EQ(hero.Experience(), 300);

  // The undo of the first gain writes back the experience and the health; the level stays.
  undo->Undo(model);
  EXPECT_EQ(hero.Experience(), 0);
  EXPECT_EQ(hero.BattleParameters().Health, 7);
  EXPECT_EQ(hero.Level(), 2);
}

TEST_F(HeroTest, GainNeedsTheRowOfTheHerosLevel) {
  SpUserHeroWrapper hero(model, data);
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { (void)hero.Gain(1); }),
            "The hero's level 2 has no row in the static data.");
  EXPECT_EQ(hero.Experience(), 150.5);
}

TEST_F(HeroTest, AMergeTakesTheServersValuesAndItsBattleParameters) {
  UserHeroData held;
  auto incoming = *json::FromJsonStr<UserHeroData>(
      R"({"xp":9,"lv":3,"b":{"hp":1,"id":0},"th":8,"sa":7,"dy":0})");
  const auto parameters = incoming.BattleParameters;
  const int32_t before = held.CalcHash();

  held.Update(model.user, incoming);

  EXPECT_EQ(held.Experience, 9);
  EXPECT_EQ(held.Level, 3);
  EXPECT_EQ(held.BattleParameters, parameters);
  EXPECT_EQ(held.Thirst, 8);
  EXPECT_EQ(held.Hunger, 7);
  EXPECT_FALSE(held.IsDying);
  EXPECT_NE(held.CalcHash(), before);
}

}  // namespace
}  // namespace game
