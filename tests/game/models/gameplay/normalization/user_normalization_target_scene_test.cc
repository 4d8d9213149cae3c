// The player's normalization target in the scenes: the hero's dying state and death, the damage
// noted, the scenes' availability, and the player's scenes wrapper.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_availability.h"
#include "user_normalization_target_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using test::kOrigin;
using test::Sec;
using test::UserNormalizationTargetTest;
using ::testing::ElementsAre;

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

  // 5 health at 10 per minute: gone after 30 s; the hero then dies 3.55 s later, so the step
  // ends in between.
  normalizer->Normalize(model, Sec(32), /*lite=*/false);

  EXPECT_EQ(Hero().BattleParameters().Health, 0);
  EXPECT_TRUE(PlayerObject()->StateInfo->Is(&SceneObjectState::DyingState));
  const auto damages = Damages();
  ASSERT_FALSE(damages.empty());
  EXPECT_EQ(damages.front()->TargetId(), PlayerObject()->Id);
  EXPECT_EQ(damages.front()->OwnerId(), 0);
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
  SignIn([](SignInResult& result) {
    PutInSector(result);
    // A mine whose instruments the player does not own.
    result.User.GameData->SceneData->SectorScene->SceneObjects->Set(
        3, json::FromJsonStr<std::shared_ptr<SceneObject>>(
               R"({"i":3,"t":250001,"r":{"m":{"c":5}},"si":{"i":{"n":{}}}})"));
  });
  const auto mine = Data().SceneData->SectorScene->Object(3);

  target->Announce(model);
  ASSERT_NE(mine->Availability, nullptr);
  EXPECT_EQ(mine->Availability->Status, SceneObjectAvailabilityStatus::InstrumentMissing);
  mine->Availability->Status = SceneObjectAvailabilityStatus::Available;  // made stale
  target->Announce(model);
  EXPECT_EQ(mine->Availability->Status, SceneObjectAvailabilityStatus::InstrumentMissing);

  // Outside a scene there is no current scene to recompute: a stale status stays.
  mine->Availability->Status = SceneObjectAvailabilityStatus::Available;
  Data().MapData->InSceneState.reset();
  target->Announce(model);
  EXPECT_EQ(mine->Availability->Status, SceneObjectAvailabilityStatus::Available);
}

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
  size_t ChangedEvents() { return Recorded("ScenesWrapper.OnChanged"); }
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
  const auto pve = (*held.PveScenes)[0];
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
  ASSERT_EQ(held.PveScenes->Count(), 1);
  EXPECT_EQ((*held.PveScenes)[0], pve);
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

  // A mob's dying time is its type's; without a row for the type it is 0.
  Scenes().ProcessDying(sector, *sector.Object(2), Sec(1));
  EXPECT_EQ(sector.Object(2)->MobInfo->BattleParameters->Health, 0);
  EXPECT_TRUE(sector.Object(2)->MobInfo->BattleParameters->IsDead);
  EXPECT_EQ(sector.Object(2)->StateInfo->NextState->FromTime, Sec(1));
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
