// The player's normalization target in the scenes: the hero's dying state and death, the damage
// noted and the scenes' availability (the player's scenes wrapper:
// user_normalization_target_scenes_wrapper_test.cc).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_availability.h"
#include "user_normalization_target_scene_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using test::kOrigin;
using test::SceneNormalizationTest;
using test::Sec;
using ::testing::ElementsAre;

// The player's home sector, scene 7, holding the hero's object and a wolf; the player is inside it.
constexpr const char* kSector = R"({"so":{"i":7,"t":1,"so":{
  "1":{"i":1,"t":1,"x":{"i":42},"si":{"i":{"n":{}}}},
  "2":{"i":2,"t":3,"m":{"b":{"hp":30,"id":0}},"si":{"i":{"n":{}}}}}}})";

// Replaces the whole scene data and makes user 42 the owner of the scene the hero stands in. The
// sign-in reply already gives scene id 7, so only the owner is missing. It writes through
// InSceneState, so an edit that clears that state has to call this first.
void PutInSector(SignInResult& result) {
  auto& data = *result.User.GameData;
  data.SceneData = std::make_shared<UserSceneData>(*json::FromJsonStr<UserSceneData>(kSector));
  data.MapData->InSceneState->SceneOwner = EntityId::User(42);
}

// The first two cases die and the other five each break one condition. The health bound is strict:
// 0.0009 counts as no health, while 0.001 still keeps the hero alive.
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
      // A case can't combine a missing player object with alreadyDying, because the next step
      // writes through Object(1).
      if (!c.playerObject) sector.SceneObjects->Remove(1);
      if (c.alreadyDying) {
        sector.Object(1)->StateInfo->CurrentState = SceneObjectState::CreateDying(nullptr);
      }
    });
    // The pointer itself is kept, so the check in the other branch also fails if the state is
    // replaced by an equal one. Without a player object there is nothing to compare and it stays
    // null.
    const auto before = PlayerObject() ? PlayerObject()->StateInfo->CurrentState : nullptr;
    // Counted after the sign-in, so that events raised while the model is built don't enter the
    // difference.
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
      // Holds for the 0.0009 case too: dying sets the remaining health to exactly 0.
      EXPECT_EQ(Hero().BattleParameters().Health, 0);
      EXPECT_TRUE(Hero().IsDead());
      EXPECT_EQ(ObjectChangedEvents(), eventsBefore + 1);
    } else {
      if (PlayerObject()) {
        EXPECT_EQ(PlayerObject()->StateInfo->CurrentState, before);
      }
      // Health is 0 in four of these cases and the hero is still not dead, so the flag comes from
      // the dying step and not from the health value.
      EXPECT_FALSE(Hero().IsDead());
      EXPECT_EQ(ObjectChangedEvents(), eventsBefore);
    }
    // The next SignIn replaces model.player, and the fixture's destructor disposes only the last
    // one, so each case disposes its own.
    model.player->Dispose();
  }
}

// The sign-in reply already counts two deaths of hunger, so the starving case must go from 2 to 3,
// while the parched case starts its reason at 1. Without a reason the hero still dies, but nothing
// is counted.
TEST_F(SceneNormalizationTest, TheHerosDeathCountsUnderTheReasonItsHungerAndThirstGive) {
  struct Case {
    const char* name;
    double hunger;
    double thirst;
    std::optional<DeathReasonId> reason;
  };
  // Hunger and thirst count as empty up to and including 0.001, unlike the health bound, which
  // excludes it. A slightly negative value counts as well.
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
    // Starts from the counts before the death, so the comparison also proves that no other
    // reason's count has moved.
    UserStatsData::Counts expected = before;
    if (c.reason) {
      const auto key = static_cast<int32_t>(*c.reason);
      int32_t held = 0;
      expected.TryGetValue(key, held);
      expected.Set(key, held + 1);
    }
    EXPECT_EQ(Data().StatsData->Deaths, expected);
    // One stats event for a counted death and none for a death without a reason.
    EXPECT_EQ(StatsChangedEvents(), statsEventsBefore + (c.reason ? 1 : 0));
    model.player->Dispose();
  }
}

TEST_F(SceneNormalizationTest,
       AFullStepThatTakesTheLastHealthLeavesTheHeroDyingWithItsDamageNoted) {
  SignIn(PutInSector);

  // 5 health at 10 per minute: gone after 30 s; the hero then dies 3.55 s later, so the step
  // ends in between.
  normalizer->Normalize(model, Sec(32), /*lite=*/false);

  EXPECT_EQ(Hero().BattleParameters().Health, 0);
  EXPECT_TRUE(PlayerObject()->StateInfo->Is(&SceneObjectState::DyingState));
  // Damages() empties the player's queue and drops other kinds of notifications, so it is called
  // once and its result kept.
  const auto damages = Damages();
  ASSERT_FALSE(damages.empty());
  EXPECT_EQ(damages.front()->TargetId(), PlayerObject()->Id);
  // Owner 0 because hunger took the health and no scene object dealt the damage.
  EXPECT_EQ(damages.front()->OwnerId(), 0);
  EXPECT_FALSE(damages.front()->Missed());
  EXPECT_FALSE(damages.front()->Critical());
  // The loss may be spread over several notifications, so only their sum is fixed. It is the 5
  // health the hero had, not the 5.33 that 32 s at 10 per minute would give: damage stops at zero
  // health.
  double total = 0;
  for (const auto& damage : damages) total += damage->Damage();
  EXPECT_NEAR(total, 5, 1e-9);
}

// The loss itself doesn't depend on the scene: 6 s at 10 per minute takes 1 of the 5 health. Only
// the notification needs the player's object, as that is its target.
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
  SignIn([](SignInResult& result) {
    PutInSector(result);
    // A mine whose instruments the player does not own.
    result.User.GameData->SceneData->SectorScene->SceneObjects->Set(
        3, json::FromJsonStr<std::shared_ptr<SceneObject>>(
               R"({"i":3,"t":250001,"r":{"m":{"c":5}},"si":{"i":{"n":{}}}})"));
  });
  // Holds the mine itself, so the same record can be read after the player has left the scene.
  const auto mine = Data().SceneData->SectorScene->Object(3);

  target->Announce(model);
  ASSERT_NE(mine->Availability, nullptr);
  EXPECT_EQ(mine->Availability->Status, SceneObjectAvailabilityStatus::InstrumentMissing);
  mine->Availability->Status = SceneObjectAvailabilityStatus::Available;  // made stale
  // The status was overwritten by hand, so getting InstrumentMissing back shows that every
  // announcement inside the scene computes it again, not just the first.
  target->Announce(model);
  EXPECT_EQ(mine->Availability->Status, SceneObjectAvailabilityStatus::InstrumentMissing);

  // Outside a scene there is no current scene to recompute: a stale status stays.
  mine->Availability->Status = SceneObjectAvailabilityStatus::Available;
  Data().MapData->InSceneState.reset();
  target->Announce(model);
  EXPECT_EQ(mine->Availability->Status, SceneObjectAvailabilityStatus::Available);
}

}  // namespace
}  // namespace game
