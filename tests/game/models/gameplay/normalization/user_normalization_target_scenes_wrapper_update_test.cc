// The player's scenes wrapper over the normalization target's player: full updates merged in
// place, and the dying state's times (the scenes by owner and id and their reads:
// user_normalization_target_scenes_wrapper_test.cc).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "user_normalization_target_scenes_wrapper_fixture.h"

namespace game {
namespace {

using test::kOrigin;
using test::SceneNormalizationTest;
using test::Sec;
using test::SpScenesWrapperTest;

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

TEST_F(SpScenesWrapperTest, TheFixedScenesWrappersFollowTheirRecordsAcrossUpdates) {
  SignInWithScenes();
  UserSceneData& held = *Data().SceneData;
  SpSceneWrapper* const sector = Scenes().Sector();
  SpSceneWrapper* const pvp = Scenes().PvpScene();
  ASSERT_NE(sector, nullptr);
  ASSERT_NE(Scenes().Wizard(), nullptr);
  ASSERT_NE(pvp, nullptr);

  // Another sector, no onboarding scene, the same PvP scene.
  auto incoming = *json::FromJsonStr<UserSceneData>(
      R"({"i":14,"so":{"i":17,"t":1,"so":{"1":{"i":1,"t":1,"x":{"i":42}}}},"pv":{"i":9,"t":3}})");
  held.Update(*model.player, incoming);

  SpSceneWrapper* const replaced = Scenes().Sector();
  ASSERT_NE(replaced, nullptr);
  EXPECT_NE(replaced, sector);
  EXPECT_EQ(replaced->Id(), 17);
  EXPECT_EQ(replaced->Data(), held.SectorScene);
  EXPECT_EQ(Scenes().Wizard(), nullptr);
  EXPECT_EQ(Scenes().PvpScene(), pvp);
  EXPECT_EQ(Scenes().One(17), replaced);
  EXPECT_EQ(Scenes().One(8), nullptr);
  EnterScene(17);
  EXPECT_EQ(Scenes().Current(), replaced);

  Scenes().ClearPvpScene();
  EXPECT_EQ(Scenes().PvpScene(), nullptr);
  EXPECT_EQ(Scenes().One(9), nullptr);
  EXPECT_EQ(Scenes().Sector(), replaced);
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
