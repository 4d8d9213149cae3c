// The hero's taps through the location's view models in the assembled client signed in to the
// stand-in: the bed used through the player's object view model as its view uses it, the hero
// restored on both sides when the sleep ends, then refused by the client while it cools down; a
// use the stand-in refuses (another device slept in the bed meanwhile) leaving the client's hero
// and scene as they were, its error popup answered; the camp chest's form opened by a tap; the
// treasure opened on both sides, then opening its chest form; a ready resource mined and the hog
// hit, each agreeing with the stand-in.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/actor/player_scene_item_view_model.h"
#include "game/view_models/modules/chest/main_chest_view_model.h"
#include "game/view_models/modules/scene_objects/values/interaction.h"
#include "game/views/modules/chest/main_chest_form.h"
#include "json/json_main.h"
#include "support/hud_roads_fixture.h"

namespace game::test {
namespace {

using HudRoadsE2eTest = HudRoadsFixture;

TEST_F(HudRoadsE2eTest, TheBedTappedThroughTheHerosViewModelIsUsedOnceAndRefusedWhileItRests) {
  Wound();
  const std::optional<Tapped> bed = FindBed();
  ASSERT_TRUE(bed) << "the sector's bed";
  ASSERT_NE(Hero(), nullptr);
  ASSERT_TRUE(WalkTo(*bed));

  const size_t before = BedRequests();
  Tap(*bed);
  ASSERT_TRUE(run.RunFramesUntil([&] { return BedRequests() == before + 1; }));
  ASSERT_TRUE(CommandsSettled());
  run.Advance(std::chrono::milliseconds(100));
  ExpectAgreement("lying in the bed");
  // The sleep ends by the timed event, which stamps the bed's last use.
  for (int step = 0; step < 120 && !BedLastUse(); ++step) run.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(BedLastUse()) << "the sleep never ended";
  run.Advance(std::chrono::milliseconds(100));
  // The hero restored on both sides. Each side stamps the bed's last use with its own time of
  // normalization before the sleep's end, which for the stand-in is the use itself: its bed is
  // never resting when the client's is not.
  ExpectAgreement("the sleep ended", {"ac", "in", "md", "st"}, false);
  EXPECT_EQ(run.SectionDifference("sd", {"sd.bu"}), "");
  const auto kept = json::FromJsonStr<UserSceneData>(run.StandInScenes(run.ClientTime()));
  ASSERT_TRUE(kept && kept->BedLastUseTime);
  EXPECT_LE(*kept->BedLastUseTime, *BedLastUse());

  // Wounded again while the bed rests: the client refuses the tap itself and sends nothing.
  Wound();
  Tap(*bed);
  run.Advance(std::chrono::milliseconds(100));
  EXPECT_EQ(BedRequests(), before + 1);
}

TEST_F(HudRoadsE2eTest, ABedUseTheStandInRefusesLeavesTheClientAsItWas) {
  Wound();
  const std::optional<Tapped> bed = FindBed();
  ASSERT_TRUE(bed) << "the sector's bed";
  ASSERT_NE(Hero(), nullptr);
  ASSERT_TRUE(WalkTo(*bed));
  ExpectAgreement("beside the bed");

  // Another device slept in the bed a moment ago: the stand-in's bed rests, the client's does not
  // know it.
  run.ChangeStandInPlayer(
      [now = run.NowMs()](local_server::PlayerState& kept) { kept.Scenes.BedLastUseTime = now; });
  const size_t before = BedRequests();
  Tap(*bed);
  ASSERT_TRUE(run.RunFramesUntil([&] { return BedRequests() == before + 1; }));
  // The refusal (code 8) opens the error popup, whose window this assembly does not ship.
  EXPECT_TRUE(run.RunFramesUntil([&] {
    for (const auto& log : run.logs.Logs()) {
      if (log.Message.find("Scene.UseBed: ERROR, Bed is not refreshed yet") != std::string::npos) {
        return true;
      }
    }
    return false;
  })) << "the stand-in did not refuse the use";
  EXPECT_TRUE(run.RunFramesUntil([&] {
    for (const auto& log : run.logs.Logs()) {
      if (log.Message == "Screen event: ErrorPopup") return true;
    }
    return false;
  })) << "the refusal opened no error popup";
  // The refused sleep taken back: the hero is idle on both sides and kept its values.
  run.Advance(std::chrono::milliseconds(100));
  ExpectAgreement("after the refusal", {"ac", "in", "md", "st"}, false);
  EXPECT_FALSE(BedLastUse());
  // A whole state does not bring the other device's bed time: the client keeps its own, and the
  // stand-in's refusal stays the one that tells.
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_FALSE(BedLastUse());
  EXPECT_EQ(run.SectionDifference("sd", {"sd.bu"}), "");
}

TEST_F(HudRoadsE2eTest, TheCampChestTappedThroughTheHerosViewModelOpensItsForm) {
  ASSERT_NE(Hero(), nullptr);
  const std::optional<Tapped> chest = FindBeside(
      [](const SceneObject& object) { return object.TypeId == SceneObjectTypeId::SmallChest; });
  ASSERT_TRUE(chest) << "the camp chest";
  ASSERT_TRUE(WalkTo(*chest));
  Tap(*chest, false);
  const auto form = Shown("ChestForm");
  ASSERT_TRUE(form);
  auto* viewModel = ViewModelOf<MainChestForm, MainChestViewModel>(*form);
  ASSERT_NE(viewModel, nullptr);
  CloseThrough(*viewModel, *form);
  ExpectAgreement("the chest form closed");
}

TEST_F(HudRoadsE2eTest, TheTreasureTappedThroughTheHerosViewModelOpensOnBothSides) {
  ASSERT_NE(Hero(), nullptr);
  const std::optional<Tapped> treasure = FindBeside(
      [](const SceneObject& object) { return object.IsTreasure() && !object.IsCorpse(); });
  ASSERT_TRUE(treasure) << "the sector's treasure";
  ASSERT_TRUE(WalkTo(*treasure));
  const size_t before = run.game.Requests("Scene.OpenTreasure").size();
  Tap(*treasure);
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.game.Requests("Scene.OpenTreasure").size() == before + 1; }));
  ASSERT_TRUE(CommandsSettled());
  run.Advance(std::chrono::milliseconds(100));
  ExpectAgreement("opening the treasure");

  const auto opened = [&] {
    bool isOpened = false;
    ReadObject(treasure->id,
               [&](const SceneObject& object) { isOpened = object.TreasureInfo->IsOpened; });
    return isOpened;
  };
  for (int step = 0; step < 60 && !opened(); ++step) run.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(opened()) << "the opening never ended";
  ExpectAgreement("the treasure opened");

  // Opened, the treasure opens its chest form and sends nothing.
  Tap(*treasure);
  const auto form = Shown("ChestForm");
  ASSERT_TRUE(form);
  auto* viewModel = ViewModelOf<MainChestForm, MainChestViewModel>(*form);
  ASSERT_NE(viewModel, nullptr);
  CloseThrough(*viewModel, *form);
  EXPECT_EQ(run.game.Requests("Scene.OpenTreasure").size(), before + 1);
}

TEST_F(HudRoadsE2eTest, AReadyResourceTappedThroughTheHerosViewModelIsMinedOnBothSides) {
  ASSERT_NE(Hero(), nullptr);
  const auto chopsOf = [](const SceneObject& object) {
    return object.ResourceInfo && object.ResourceInfo->MiningInfo
               ? object.ResourceInfo->MiningInfo->ChopsRemains
               : 0;
  };
  // The sector's stone deposit is depleted at the start: the ready resource is the pine tree.
  const std::optional<Tapped> deposit =
      FindBeside([&](const SceneObject& object) { return chopsOf(object) > 0; });
  ASSERT_TRUE(deposit) << "a ready mining resource";
  ASSERT_TRUE(WalkTo(*deposit));
  const auto chops = [&] {
    int32_t remains = -1;
    ReadObject(deposit->id, [&](const SceneObject& object) { remains = chopsOf(object); });
    return remains;
  };
  const int32_t before = chops();
  Tap(*deposit);
  for (int step = 0; step < 60 && chops() == before; ++step) {
    run.Advance(std::chrono::milliseconds(500));
  }
  EXPECT_LT(chops(), before) << "no chop was made";
  run.Advance(std::chrono::milliseconds(100));
  ExpectAgreement("mining the deposit");
}

TEST_F(HudRoadsE2eTest, TheHogAttackedThroughTheHerosViewModelLosesHealthOnBothSides) {
  PlayerSceneItemViewModel* hero = Hero();
  ASSERT_NE(hero, nullptr);
  const std::optional<Tapped> hog =
      FindBeside([](const SceneObject& object) { return object.TypeId == SceneObjectTypeId::Hog; });
  ASSERT_TRUE(hog) << "the sector's hog";
  ASSERT_TRUE(WalkTo(*hog));
  const auto health = [&] {
    double current = -1;
    ReadObject(hog->id, [&](const SceneObject& object) {
      if (object.MobInfo && object.MobInfo->BattleParameters) {
        current = object.MobInfo->BattleParameters->Health;
      }
    });
    return current;
  };
  const double before = health();
  ASSERT_GT(before, 0);

  // The target controller marks the hog, then the hero's view reports its blow from beside it.
  hero->AttackTarget.GetViewProperty()->Push(std::optional<int32_t>(hog->id));
  ASSERT_TRUE(run.RunFramesUntil([&] { return hero->AttackTarget.Value() == hog->id; }));
  std::shared_ptr<SceneObjectPlace> hogPlace;
  ReadObject(hog->id, [&](const SceneObject& object) { hogPlace = object.Place->Clone(); });
  ASSERT_TRUE(hogPlace);
  int32_t heroId = 0;
  run.ReadPlayer(
      [&](const SpUserWrapper& user) { heroId = user.Scenes()->Current()->Player()->Id; });
  hero->OnAttack(AttackInteraction(heroId, *hog->beside, hog->id, *hogPlace));
  for (int step = 0; step < 60 && health() == before; ++step) {
    run.Advance(std::chrono::milliseconds(100));
  }
  EXPECT_LT(health(), before) << "the blow never landed";
  run.Advance(std::chrono::milliseconds(100));
  ExpectAgreement("the hog hit");
}

}  // namespace
}  // namespace game::test
