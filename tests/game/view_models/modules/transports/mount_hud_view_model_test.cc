// The mount HUD: where it shows, the mount command and its fresh check, the dismount while
// mounted only, and the progress of the mount state by whole seconds of the model's time.

#include "game/view_models/modules/transports/mount_hud_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/commands/mount_transport_cmd.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "support/fake_network_cmd.h"
#include "support/recorded_game_cmds.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using test::kMapEventUserId;

// The group JSON in the first test names this id as a plain number (41), so the two have to change
// together.
constexpr int32_t kMountForestId = 41;

using MountNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, MountTransportIn>,
                                                FamilyCmdOutput<UserCmdFamily, TransportStateOut>>;
using DismountNetwork =
    core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, DismountTransportIn>,
                               FamilyCmdOutput<UserCmdFamily, TransportStateOut>>;

// Requests made by the HUD are recorded and left unanswered, so a test can count them by vector
// size. The world is built by SetUpInside, then Hud creates the view model over it; changes made
// through EditHero before Hud are part of the first refresh, while later ones stay unnoticed until
// something triggers another refresh.
class MountHudTest : public test::MapEventPopupTest {
 protected:
  MountHudTest() {
    // Each recorder returns null for an order it does not match, so the order falls through to the
    // next one. An order that matches neither is reported as a failure, but ADD_FAILURE does not
    // stop the run, so a fake command is still returned and the caller does not receive null.
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, mounts)) return made;
      if (auto made = test::RecordGameCmd(order, dismounts)) return made;
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return std::make_shared<MountNetwork>(nullptr);
    };
  }
  // Requests still pending are rejected before the base fixture is torn down, so that they end
  // while the world they belong to still exists. A request without an input is skipped.
  void TearDown() override {
    for (const auto& request : mounts) {
      if (request->input) Reject(*request);
    }
    for (const auto& request : dismounts) {
      if (request->input) Reject(*request);
    }
    MapEventPopupTest::TearDown();
  }

  // The hero inside `sceneId` (the forest by default, with a copy of the hero's object), the
  // horse standing there; then `adjust`.
  void SetUpInside(int32_t sceneId = kMountForestId,
                   const std::function<void(UserGameData&)>& adjust = {}) {
    // The options leave the horse inactive and standing in the forest, which is the starting point
    // for mounting. The lambda then edits the player's data before the segment is connected.
    SetUpWorld(1, {.outScene = false, .horseActive = false, .horseAtForest = true},
               [&](UserGameData& player) {
                 std::shared_ptr<SceneObject> hero;
                 for (const auto& [id, object] : *player.SceneData->SectorScene->SceneObjects) {
                   if (object && object->IsPlayer()) hero = object;
                 }
                 // The hero's id is read below, so a player without a hero object has to stop the
                 // lambda here.
                 ASSERT_NE(hero, nullptr);
                 for (auto& scene : *player.SceneData->PveScenes) {
                   if (scene->Id != kMountForestId) continue;
                   // This replaces whatever the forest held with an empty collection, leaving the
                   // hero's copy as its one object.
                   scene->SceneObjects.emplace();
                   // The round trip through JSON makes a separate object. Sharing the pointer
                   // would let an edit of the hero in the forest change the hero in the sector as
                   // well.
                   scene->SceneObjects->Set(
                       hero->Id,
                       json::FromJsonStr<std::shared_ptr<SceneObject>>(json::ToJsonStr(hero)));
                 }
                 // The map state alone follows `sceneId`; the hero's copy is placed in the forest
                 // even when another scene is given.
                 player.MapData->InSceneState = std::make_shared<UserMapStateInScene>(
                     EntityId::User(kMapEventUserId), sceneId, clock->UtcNow());
                 // Running last lets a case override anything set above, including the scenes and
                 // the transports.
                 if (adjust) adjust(player);
               });
    ConnectSegment();
  }
  std::shared_ptr<MountHudViewModel> Hud() {
    // The frame after Enable lets the view model refresh, so callers can read its values at once.
    auto hud = std::make_shared<MountHudViewModel>();
    hud->Enable();
    Frame();
    return hud;
  }
  // The hero's object in the forest, changed in place (no model event).
  void EditHero(const std::function<void(SceneObject&)>& edit) {
    // Because no event is raised, the HUD keeps the values of its last refresh. The mount test
    // relies on this to make the shown state and the model disagree; the progress test has to call
    // MarkAsDirty after such an edit.
    Edit([&](CompositeModel& model) {
      for (auto& scene : *model.User().Data()->SceneData->PveScenes) {
        if (scene->Id != kMountForestId) continue;
        for (auto& [id, object] : *scene->SceneObjects) {
          if (object->IsPlayer()) edit(*object);
        }
      }
    });
  }
  base::DateTime NormalizedAt() {
    // The cast selects the read-only guard service of the model. The guard lives until the return,
    // so the time is read under it.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return guard.Model()->User().Normalization()->Time();
  }

  // The tests keep these pointers to look at a request or reject it later; clearing a vector hides
  // its requests from TearDown.
  std::vector<std::shared_ptr<MountNetwork>> mounts;
  std::vector<std::shared_ptr<DismountNetwork>> dismounts;
};

TEST_F(MountHudTest, ItShowsInALocationWhereTheHorseStandsAndMountingIsAllowed) {
  // Puts the forest into group 5, whose id has to match the "i" of the JSON. The forest's 41
  // stands under key 1 of "r" and 40 under key 0, so the hero is in an inner location and not in
  // the first one.
  const auto innerOfGroup = [](UserGameData& player) {
    for (auto& scene : *player.SceneData->PveScenes) {
      if (scene->Id == kMountForestId) scene->GroupId = 5;
    }
    player.SceneData->PveGroups.emplace();
    player.SceneData->PveGroups->Add(json::FromJsonStr<std::shared_ptr<ScenesGroup>>(
        R"({"i":5,"t":1,"e":40,"r":{"0":40,"1":41}})"));
  };
  struct Case {
    std::string name;
    int32_t inside;
    std::function<void(UserGameData&)> adjust;
    bool shown;
  };
  // In the home sector case the horse is moved to scene 1 too, so hero and horse share a scene and
  // the HUD can be hidden only because of the place. Without that move the horse's absence would
  // hide it, and the case would prove nothing about the sector.
  const Case cases[] = {
      {"the forest", kMountForestId, {}, true},
      {"the home sector, the horse there", 1,
       [](UserGameData& player) {
         (*player.TransportData->Transports)[0]->AtSceneState->SceneId = 1;
       },
       false},
      {"an inner location of a group", kMountForestId, innerOfGroup, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpInside(c.inside, c.adjust);
    const auto hud = Hud();
    EXPECT_EQ(hud->Show.Value(), c.shown);
    EXPECT_FALSE(hud->Mounted.Value());
    // Mount is called even where the HUD is hidden, to show that the command itself sends nothing
    // there and does not depend on the button being invisible.
    hud->Mount();
    Frame();
    EXPECT_EQ(mounts.size(), c.shown ? 1u : 0u);
    // Rejecting comes before the clear, since TearDown can only reach requests still in the
    // vector. The clear then lets the next case count from zero.
    for (const auto& request : mounts) {
      if (request->input) Reject(*request);
    }
    mounts.clear();
    hud->Disable();
  }
}

TEST_F(MountHudTest, AMountChecksTheHeroAgainAndADismountNeedsTheHeroMounted) {
  SetUpInside();
  const auto hud = Hud();
  ASSERT_TRUE(hud->Show.Value());
  // The last refresh saw the hero idle; now it has a next state pending.
  EditHero([this](SceneObject& hero) {
    hero.StateInfo->NextState = std::make_shared<NextSceneObjectState>();
    hero.StateInfo->NextState->FromTime = clock->UtcNow();
  });
  // Show was true at the last refresh, yet no request may go out: Mount has to read the hero from
  // the model again and see the pending state.
  hud->Mount();
  Frame();
  EXPECT_TRUE(mounts.empty());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Validation failed. Could ot mount!"));

  hud->Dismount(std::make_shared<SceneObjectPlace>());
  Frame();
  EXPECT_TRUE(dismounts.empty()) << "not mounted";
  hud->Disable();
}

TEST_F(MountHudTest, TheMountProgressCountsWholeSecondsOfTheModelsTime) {
  SetUpInside();
  // Offsets are taken from the model's normalized time and not from the fixture's clock, because
  // the progress is measured against the former.
  const base::DateTime start = NormalizedAt();
  EditHero([&](SceneObject& hero) {
    // A current state with MountState marks the hero as mounting, and the FromTime of the next
    // state gives the end. Both are set before Hud, so the first refresh already sees a mount of
    // 4.5 s.
    hero.StateInfo->CurrentState = std::make_shared<SceneObjectState>();
    hero.StateInfo->CurrentState->MountState = std::make_shared<MountStateObjectInfo>();
    hero.StateInfo->NextState = std::make_shared<NextSceneObjectState>();
    hero.StateInfo->NextState->FromTime = start + base::TimeSpan::FromMilliseconds(4500);
  });
  const auto hud = Hud();
  EXPECT_TRUE(hud->MountInProgress.Value());
  EXPECT_EQ(hud->MaxProgress.Value(), 4) << "4.5 s gives a bar of 4";
  EXPECT_EQ(hud->CurrentProgress.Value(), 0);
  EXPECT_EQ(hud->TimerText.Value(), "4s");

  // `ms` is an offset from `start`, not a step from the previous call. The time is set first, then
  // the tick announces it, and the frame lets the HUD show it.
  const auto advance = [&](int64_t ms) {
    Edit([&](CompositeModel& model) {
      model.User().Normalization()->SetTime(start + base::TimeSpan::FromMilliseconds(ms));
    });
    NormalizationTick();
    Frame();
  };
  // 3.9 s have passed, which is 3 whole seconds of 4, so the mount is still running.
  advance(3900);
  EXPECT_TRUE(hud->MountInProgress.Value());
  EXPECT_EQ(hud->CurrentProgress.Value(), 3);
  // At 4.0 s the count reaches the maximum of 4 and the progress ends, although the next state
  // starts only at 4.5 s.
  advance(4000);
  EXPECT_EQ(hud->CurrentProgress.Value(), 4);
  EXPECT_FALSE(hud->MountInProgress.Value());

  // A mount state of more than a minute counts its total seconds, not their remainder.
  EditHero([&](SceneObject& hero) {
    // The model stands at 4.0 s after `start`, so 79.5 - 4.0 leaves 75.5 s, shown as 75. Taking
    // only the seconds part of 1 min 15.5 s would give 15.
    hero.StateInfo->NextState->FromTime = start + base::TimeSpan::FromMilliseconds(79500);
  });
  hud->MarkAsDirty();
  Frame();
  EXPECT_EQ(hud->MaxProgress.Value(), 75);
  EXPECT_EQ(hud->TimerText.Value(), "75s");
  hud->Disable();
}

}  // namespace
}  // namespace game
