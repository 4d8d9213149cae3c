// The hero's taps through the location's view models in the assembled client signed in to the
// stand-in, answered by a reply the client cannot read: a treasure opening whose reply is a
// well-formed frame with a value of the wrong type is reported once, the client's hero and
// treasure taken back to what the stand-in keeps, and the next tap opens the treasure on both
// sides.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/hud_roads_fixture.h"

namespace game::test {
namespace {

using HudRoadsRepliesE2eTest = HudRoadsFixture;

TEST_F(HudRoadsRepliesE2eTest, AMalformedTreasureReplyIsReportedOnceAndTakenBack) {
  ASSERT_NE(Hero(), nullptr);
  const std::optional<Tapped> treasure = FindBeside(
      [](const SceneObject& object) { return object.IsTreasure() && !object.IsCorpse(); });
  ASSERT_TRUE(treasure) << "the sector's treasure";
  ASSERT_TRUE(WalkTo(*treasure));
  ExpectAgreement("beside the treasure");
  // The treasure opened or its loot rolled, or the hero busy with it.
  const auto opening = [&] {
    bool isOpening = false;
    ReadObject(treasure->id, [&](const SceneObject& object) {
      isOpening = object.TreasureInfo &&
                  (object.TreasureInfo->IsOpened || object.TreasureInfo->IsLootGenerated);
    });
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto* scene = user.Scenes()->Current();
      const auto player = scene ? scene->Player() : nullptr;
      isOpening = isOpening || !player || !player->StateInfo ||
                  !player->StateInfo->Is(&SceneObjectState::NothingState) ||
                  player->StateInfo->NextState != nullptr;
    });
    return isOpening;
  };

  // A well-formed frame whose end of the opening is no time answers in the stand-in's place, which
  // keeps the treasure and the hero as they were.
  const std::string method = "Scene.OpenTreasure";
  const size_t before = run.game.Requests(method).size();
  run.game.ScriptReply(method,
                       R"({"t":)" + std::to_string(run.NowMs()) + R"(,"v":0,"o":{"f":"soon"}})");
  Tap(*treasure);
  ASSERT_TRUE(run.RunFramesUntil([&] { return run.game.Requests(method).size() == before + 1; }));
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith(method + ": ERROR") == 1;
  })) << "the malformed reply was not reported";
  ASSERT_TRUE(CommandsSettled());
  run.Advance(std::chrono::milliseconds(100));
  EXPECT_FALSE(opening()) << "the opening was not taken back";
  ExpectAgreement("after the malformed reply");

  // The next tap opens the treasure on both sides.
  Tap(*treasure);
  ASSERT_TRUE(run.RunFramesUntil([&] { return run.game.Requests(method).size() == before + 2; }));
  ASSERT_TRUE(CommandsSettled());
  const auto opened = [&] {
    bool isOpened = false;
    ReadObject(treasure->id,
               [&](const SceneObject& object) { isOpened = object.TreasureInfo->IsOpened; });
    return isOpened;
  };
  for (int step = 0; step < 60 && !opened(); ++step) run.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(opened()) << "the opening never ended";
  ExpectAgreement("the treasure opened");
  EXPECT_EQ(run.logs.CountStartingWith(method + ": ERROR"), 1u) << "one report";
  EXPECT_EQ(run.logs.CountStartingWith("Screen event: ErrorPopup"), 1u) << "one error popup";
}

}  // namespace
}  // namespace game::test
