// The developers' coordinates panel over the new player: the typed cell clamped and the map
// centred there, and the way out of a scene with the AI held while the move runs.

#include "game/view_models/modules/debug_utils/coordinates_panel_view_model.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/executor.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/queued_executor.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_ai_service.h"
#include "support/recording_player_activity_service.h"
#include "support/view_models/map_event_popup_fixture.h"
#include "support/view_models/test_binder.h"

namespace game {
namespace {

using MoveOutNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, MoveOutSceneIn>,
                                                  FamilyCmdOutput<UserCmdFamily, MoveOutSceneOut>>;

// SetUpMap() builds the world and enables the panel, Type() fills in the two coordinates, and
// FinishRequests() runs the queued work. Move-out commands wait in `moveOuts` until the test ends
// them.
class CoordinatesPanelViewModelTest : public test::MapEventPopupTest {
 protected:
  // Every block around the home sector tracked and the map size fresh, so that blocks requests
  // are answered from the notes held once the pool runs; the map's rectangle `width` cells wide
  // and 10 high around the home sector.
  void SetUpMap(bool onTheMap, int32_t width) {
    auto limits = std::make_shared<TrackedMapSettings>();
    limits->TrackedBlocksLimitPerUser = 64;
    serverSettings->Put(limits);
    SetUpWorld(902, {.outScene = onTheMap}, [&](UserGameData& player) {
      const int32_t sector = player.SceneData->SectorScene->Id;
      // Kept for the rectangles below, which are all laid out around this cell; the lambda has run
      // by the time SetUpWorld() returns.
      home = Vec2Int(player.MapData->ScenePositions[sector]->Position.get());
      if (!onTheMap) {
        // A player is either on the map or in a scene, so the one state is cleared when the other
        // is set.
        player.MapData->OutSceneState = nullptr;
        player.MapData->InSceneState = std::make_shared<UserMapStateInScene>(
            EntityId::User(test::kMapEventUserId), sector, clock->UtcNow());
      }
    });
    ConnectSegment();
    // The move out is answered by the test; the blocks requests as the fixture answers them.
    auto blocks = network->answerWith;
    // The fixture's own answer was copied into `blocks` first; without that copy this assignment
    // would lose it and the blocks requests would go unanswered.
    network->answerWith =
        [this, blocks](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, moveOuts)) {
        moveOuts.back()->startOnExecute = false;  // started by the test
        return made;
      }
      return blocks(order);
    };
    Edit([&](CompositeModel& model) {
      model.TrackedMap().BuildAndTrack(MapRectStruct(home, 100, 100).GetRect());
      // The map spans 0 to 999 both ways, so the cell (300, 400) used by the tests lies well
      // inside it.
      model.TrackedMap().SetMapSize(std::make_shared<MapRect>(0, 0, 999, 999),
                                    std::make_shared<MapRect>(0, 0, 0, 0));
      // The right edge is the left edge plus `width`, which keeps odd widths exact: for 11 the
      // half is 5, and the rectangle runs from 5 left of home to 6 right of it.
      model.User().Map()->SetCurrentMapRect(MapRectStruct(
          home.X() - width / 2, home.X() - width / 2 + width, home.Y() - 5, home.Y() + 5));
    });
    Frame();
    ASSERT_EQ(CurrentMapRect().Width(), width);
    panel = std::make_shared<CoordinatesPanelViewModel>();
    panel->Enable();
  }
  void TearDown() override {
    for (const auto& move : moveOuts) {
      // A move with an input has been started and not ended, so it is rejected before the panel
      // goes. A test that ends a move itself sets the input to null to keep it from being ended
      // twice.
      if (move->input) Reject(*move);
    }
    panel.reset();
    MapEventPopupTest::TearDown();
  }
  void FinishRequests() {
    // Work sent to the pool runs only here, on the calling thread; the frame then passes its
    // results on.
    pool.RunUntilIdle();
    Frame();
  }
  MapRectStruct CurrentMapRect() {
    // The cast picks the read-only guard service among those `models` offers. The rectangle is
    // returned by value, so it stays valid after the guard is gone.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return guard.Model()->User().Map()->CurrentMapRect();
  }
  void Type(int32_t x, int32_t y) {
    core::test::Type(*panel, "XPos", x);
    core::test::Type(*panel, "YPos", y);
    Frame();
  }

  Vec2Int home;
  std::shared_ptr<CoordinatesPanelViewModel> panel;
  std::vector<std::shared_ptr<MoveOutNetwork>> moveOuts;
  // Both recording services write into this one list, so the order of calls between them can be
  // checked.
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
  Slot<IAiService> aiSlot{std::make_shared<test::RecordingAiService>(calls)};
  Slot<IPlayerActivityService> activitySlot{
      std::make_shared<test::RecordingPlayerActivityService>(calls)};
  core::test::QueuedExecutor pool;

 private:
  // The pool is a plain member, so the shared pointer gets a deleter that does nothing. Declared
  // after `pool`, the slot is also destroyed before it.
  Slot<base::IExecutor> _poolSlot{std::shared_ptr<base::IExecutor>(&pool, [](auto*) {})};
};

TEST_F(CoordinatesPanelViewModelTest, OnTheMapTheTypedCellIsClampedAndTheMapCentredThere) {
  struct Case {
    std::string name;
    int32_t width;
    int32_t x, y;
    MapRectStruct rect;
  };
  const std::vector<Case> cases = {
      {"10 wide", 10, 300, 400, MapRectStruct(295, 305, 395, 405)},
      {"11 wide: still 5 a side", 11, 300, 400, MapRectStruct(295, 305, 395, 405)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpMap(true, c.width);
    Type(c.x, c.y);
    panel->TransitionOnCoordinates();
    FinishRequests();
    EXPECT_EQ(CurrentMapRect(), c.rect);
    EXPECT_TRUE(calls->empty()) << "no scene to leave";
    panel->Disable();
  }
  // Both values lie beyond the panel's limits, one on each side. The fields are corrected within
  // the call itself, so no requests need to finish before they are read.
  Type(600000, -600000);
  panel->TransitionOnCoordinates();
  EXPECT_EQ(panel->XPos.Value(), CoordinatesPanelViewModel::MAX_VALUE);
  EXPECT_EQ(panel->YPos.Value(), CoordinatesPanelViewModel::MIN_VALUE);
}

TEST_F(CoordinatesPanelViewModelTest, InASceneTheHeroLeavesItFirstOneSequenceAtATime) {
  SetUpMap(false, 10);
  const MapRectStruct before = CurrentMapRect();
  Type(300, 400);
  panel->TransitionOnCoordinates();
  FinishRequests();
  ASSERT_EQ(moveOuts.size(), 1u);
  // The first move out is still pending, so this second call must be ignored and not queued.
  panel->TransitionOnCoordinates();
  FinishRequests();
  EXPECT_EQ(moveOuts.size(), 1u) << "one sequence at a time";

  std::exception_ptr refused;
  try {
    moveOuts[0]->input = moveOuts[0]->Starting();
  } catch (...) {
    refused = std::current_exception();
  }
  // The model may refuse the move in Starting() by itself; if it does not, a rejection is made up
  // so that the sequence fails either way.
  if (!refused) refused = std::make_exception_ptr(core::LogicException(40, "Rejected"));
  moveOuts[0]->Error(refused);
  moveOuts[0]->Finished();
  // Tells TearDown() that this move is already over.
  moveOuts[0]->input = nullptr;
  FinishRequests();
  // Only the last two calls are compared: whatever was recorded before, a failed move must end by
  // resuming the AI first and the player second.
  EXPECT_EQ((std::vector<std::string>(calls->end() - 2, calls->end())),
            (std::vector<std::string>{"Ai:Resume", "Player:Resume"}));
  EXPECT_EQ(CurrentMapRect(), before) << "the map does not move after a failed move out";
  EXPECT_FALSE(panel->IsTransitionInProcess());
}

}  // namespace
}  // namespace game
