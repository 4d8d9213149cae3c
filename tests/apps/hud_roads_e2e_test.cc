// The hero's taps through the location's view models in the assembled client signed in to the
// stand-in: the bed used through the player's object view model as its view uses it, then refused
// by the client while it cools down; a use the stand-in refuses (another device slept in the bed
// meanwhile) leaving the client's hero and scene as they were, its error popup answered; the camp
// chest's form opened by a tap.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/view_models/modules/chest/main_chest_view_model.h"
#include "game/views/modules/chest/main_chest_form.h"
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
  run.Advance(std::chrono::milliseconds(100));
  ExpectAgreement("lying in the bed");
  // The sleep ends by the timed event, which stamps the bed's last use.
  for (int step = 0; step < 120 && !BedLastUse(); ++step) run.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(BedLastUse()) << "the sleep never ended";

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

}  // namespace
}  // namespace game::test
