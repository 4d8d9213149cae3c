/*
 * Checks the map-event popup from its texts, picture and walking time to its countdown and the
 * journey it starts. A test lays out the world with SetUpWorld, takes an enabled view model from
 * Shown and then moves time on or clicks, while the fixture's navigation tells whether the popup
 * has closed. Closing and the effects of a reply are checked after a Frame. Tests that loop over
 * cases disable the view model before the next world is set up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/map/commands/move_to_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"
#include "game/view_models/modules/popups/map_event_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_view_model.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/recording_local_notification_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using test::kMapEventId;
using test::MapEventPopupTest;
using test::MapEventWorld;

// The title and description are localization keys. No texts are set for them, so the view model
// shows each key in brackets and the test sees which one was chosen.
struct MapEventRow {
  int32_t type;
  const char* title;
  const char* description;
  const char* bundle;
  bool canBeClosed;
};

TEST_F(MapEventPopupTest, EachEventTypeShowsItsOwnTextsAndPicture) {
  // Types 900 and 901 share their texts and picture and differ in one point: the popup of 900
  // cannot be closed by the player.
  const MapEventRow rows[] = {
      {900, "l10n:map-events-form/caravan-event#title",
       "l10n:map-events-popup/caravan-event#description", "Loading/Caravan", false},
      {901, "l10n:map-events-form/caravan-event#title",
       "l10n:map-events-popup/caravan-event#description", "Loading/Caravan", true},
      {902, "l10n:map-events-form/adventure1-event#title",
       "l10n:map-event-popup/adventure1-short-description#description", "Loading/902", true},
      {904, "l10n:map-events-form/adventure2-event#title",
       "l10n:map-event-popup/adventure2-short-description#description", "Loading/904", true},
      {906, "l10n:map-events-form/adventure3-event#title",
       "l10n:map-event-popup/adventure3-short-description#description", "Loading/906", true},
      {1000, "l10n:map-events-form/christmas-event#title",
       "l10n:map-events-form/christmas-event#description", "Loading/1000", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    SetUpWorld(row.type);
    auto viewModel = Shown();
    EXPECT_EQ(viewModel->Title.Value(), "[" + std::string(row.title) + "]");
    EXPECT_EQ(viewModel->Description.Value(), "[" + std::string(row.description) + "]");
    EXPECT_EQ(viewModel->IconBundlePath.Value(), row.bundle);
    EXPECT_EQ(viewModel->CanBeClosed.Value(), row.canBeClosed);
    // The view model is disabled and the popup closed, with a Frame to carry it out, so that the
    // next type starts without the previous popup.
    viewModel->Disable();
    navigation->Close();
    Frame();
  }
}

// A case of the walking time. A timeRun of nullopt expects no text at all, which is not the same
// as an empty one or "0s".
struct MapEventWalk {
  const char* name;
  MapEventWorld world;
  std::optional<std::string> timeRun;
};

TEST_F(MapEventPopupTest, TheWalkingTimeTakesTheTransportThatGoesAlong) {
  // The horse makes the way 2.5 times faster: 15s become 6s from home, and 5s become 2s from the
  // forest. An active horse goes along. An idle one goes along from the forest if it stands there,
  // but not from home. A hero inside a scene gets no walking time.
  const MapEventWalk walks[] = {
      {"from home with the active horse", {}, "6s"},
      {"from home, the idle horse at home stays", {.horseActive = false}, "15s"},
      {"from the forest, the idle horse standing there goes",
       {.atForest = true, .horseActive = false, .horseAtForest = true},
       "2s"},
      {"from the forest, the idle horse at home stays",
       {.atForest = true, .horseActive = false},
       "5s"},
      {"inside a scene", {.outScene = false}, std::nullopt},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.name);
    SetUpWorld(902, walk.world);
    auto viewModel = Shown();
    EXPECT_EQ(viewModel->TimeRun.Value(), walk.timeRun);
    viewModel->Disable();
    navigation->Close();
    Frame();
  }
}

TEST_F(MapEventPopupTest, TheTimerCountsDownAndThePopupClosesWhenTheEventEnds) {
  // 90 seconds in all: 30 pass and leave 60, then 60 more reach the end exactly, which already
  // counts as ended.
  SetUpWorld(902, {.endsIn = 90});
  auto viewModel = Shown();
  TickAfter(30);
  EXPECT_EQ(viewModel->TimerText.Value(), "60s");
  TickAfter(60);
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  // The tick that finds the event over closes the popup without writing a new text, so "0s" does
  // not appear.
  EXPECT_EQ(viewModel->TimerText.Value(), "60s") << "an ended event keeps the last text";
}

TEST_F(MapEventPopupTest, AnEventWithoutAnEndClosesAtTheFirstTick) {
  SetUpWorld(902, {.endsIn = std::nullopt});
  auto viewModel = Shown();
  // Showing the popup is not enough to close it; the missing end is noticed by the tick below.
  EXPECT_FALSE(navigation->IsClosed());
  NormalizationTick();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
}

TEST_F(MapEventPopupTest, AMissingEventSceneLeavesThePopupAsItWasAndRunOnlyCloses) {
  SetUpWorld(902);
  // The world holds the default event, but this navigation asks for scene 99. The opening steps
  // are written out here so that the view model works on this navigation.
  navigation = std::make_shared<MapEventPopupNavigation>(99);
  navigation->Open();
  Frame();
  auto viewModel = std::make_shared<MapEventPopupViewModel>();
  viewModel->SetNavigation(navigation);
  viewModel->Enable();
  Frame();
  // Nullopt rather than an empty text: the field was not filled at all.
  EXPECT_EQ(viewModel->Title.Value(), std::nullopt);
  viewModel->OnRunClick();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  // Without a scene there is no target, so the click closes the popup and sends no order.
  EXPECT_TRUE(network->Orders().empty());
}

TEST_F(MapEventPopupTest, RunSendsTheHeroClosesAndMarksOnlyTheCaravanForEntering) {
  for (const int32_t type : {900, 902}) {
    SCOPED_TRACE(type);
    // The list outlives one pass of the loop. Without the clearing, the second type would find two
    // moves where one is expected.
    moves.clear();
    CaptureMoves();
    SetUpWorld(type, {.onEventTile = true});
    auto viewModel = Shown();
    viewModel->OnRunClick();
    Frame();
    EXPECT_TRUE(navigation->IsClosed()) << "closed at once";
    // Has to stop the test on failure, since the lines below read moves[0].
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(errors->Reports().empty()) << "the journey passed its own checks";
    ASSERT_TRUE(moves[0]->input);
    EXPECT_EQ(moves[0]->input->ServerMethod, "MapManager.MoveToScene");
    const auto& target = moves[0]->input->Value.Value.TargetPosition;
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->Equals(&eventCell));
    EXPECT_FALSE(moves[0]->input->Value.Value.RestoreEnergy);
    // The click closes the popup at once, but the mark waits for the reply. It is checked here and
    // again after the reply to show which of the two sets it.
    EXPECT_EQ(AutoEnteringSceneId(), std::nullopt) << "not before the move succeeds";

    UserResponseDto<MoveToSceneOut> reply;
    reply.UserRevision = 5;
    reply.Value.DepartureTime = base::DateTime(2027, 1, 1, 12, 0, 0);
    // A journey of 20 seconds; the reply is made up by hand, as no server computes it here.
    reply.Value.ArrivalTime = reply.Value.DepartureTime + base::TimeSpan::FromSeconds(20);
    // The result is delivered first and the command then ends; the Frame after both lets their
    // effects take place before the mark is read.
    moves[0]->Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, MoveToSceneOut>>(reply));
    moves[0]->Finished();
    Frame();
    // Both types get the same successful reply, so the difference comes from the event type: 900
    // stores the event's scene id, 902 leaves the mark empty.
    EXPECT_EQ(AutoEnteringSceneId(),
              type == 900 ? std::optional<int32_t>(kMapEventId) : std::nullopt);
    viewModel->Disable();
  }
}

}  // namespace
}  // namespace game
