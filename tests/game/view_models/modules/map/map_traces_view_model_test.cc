// The world map's layer of past moves: the lines drawn from the player's recorded journeys,
// newest first, and the journeys left out (the one under way, a location whose time ran out, an
// event cell whose event is over).

#include "game/view_models/modules/map/map_traces_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/map/user_map_trace.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using test::kMapEventId;
using test::kMapEventUserId;

constexpr int32_t kTracesForestId = 41;  // one cell east of the event

struct Line {
  Vec2Int from;
  Vec2Int to;
  bool last;
  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << line.from.ToString() << "->" << line.to.ToString() << (line.last ? " last" : "");
  }
};

class MapTracesTest : public test::MapEventPopupTest {
 protected:
  // The player's world with `traces` recorded, oldest first, then `adjust`.
  void SetUpTraces(std::vector<std::shared_ptr<UserMapTrace>> traces,
                   const test::MapEventWorld& world = {},
                   const std::function<void(UserGameData&)>& adjust = {}) {
    SetUpWorld(902, world, [&](UserGameData& player) {
      player.MapData->Traces = traces;
      if (adjust) adjust(player);
    });
  }
  // The lines of a layer made and enabled now, as its view would.
  std::vector<Line> Lines() {
    auto layer = std::make_shared<MapTracesViewModel>();
    layer->Enable();
    Frame();
    std::vector<Line> lines;
    for (const auto& item : layer->TracesList) {
      lines.push_back(
          {item->PositionFrom.Value(), item->PositionTo.Value(), item->IsLastTrace.Value()});
    }
    layer->Disable();
    return lines;
  }
  static std::shared_ptr<UserMapTrace> Move(int32_t from, int32_t to) {
    auto trace = std::make_shared<UserMapTrace>();
    trace->FromSceneOwner = EntityId::User(kMapEventUserId);
    trace->FromSceneId = from;
    trace->ToSceneOwner = EntityId::User(kMapEventUserId);
    trace->ToSceneId = to;
    return trace;
  }
  static std::shared_ptr<UserMapTrace> MoveByCells(Vec2Int from, Vec2Int to) {
    auto trace = std::make_shared<UserMapTrace>();
    trace->From = std::make_shared<Vec2IntRef>(from.X(), from.Y());
    trace->To = std::make_shared<Vec2IntRef>(to.X(), to.Y());
    return trace;
  }
  // The cells of the sector, the event and the forest, read once the world is signed in.
  Vec2Int CellOf(int32_t sceneId) {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return Vec2Int(guard.Model()->User().Map()->PositionOf(sceneId).get());
  }

  static constexpr int32_t sector = 1;  // the home sector's id
};

TEST_F(MapTracesTest, MovesBecomeLinesNewestFirstAndAMoveStraightBackShowsOnce) {
  struct Case {
    std::string name;
    std::vector<std::shared_ptr<UserMapTrace>> traces;
    // Indices into {sector, event, forest} of each expected line's ends.
    std::vector<std::pair<int32_t, int32_t>> lines;
  };
  const int32_t ids[] = {sector, kMapEventId, kTracesForestId};
  const Case cases[] = {
      {"no past moves", {}, {}},
      {"A to B then B to C",
       {Move(sector, kTracesForestId), Move(kTracesForestId, kMapEventId)},
       {{2, 1}, {0, 2}}},
      {"A to B then B to A",
       {Move(sector, kTracesForestId), Move(kTracesForestId, sector)},
       {{2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpTraces(c.traces);
    std::vector<Line> expected;
    for (const auto& [from, to] : c.lines) {
      expected.push_back({CellOf(ids[from]), CellOf(ids[to]), expected.empty()});
    }
    EXPECT_EQ(Lines(), expected);
  }
}

TEST_F(MapTracesTest, TheJourneyUnderWayAndALocationWhoseTimeRanOutAreLeftOut) {
  const auto expired = [this](UserGameData& player) {
    for (auto& scene : *player.SceneData->PveScenes) {
      if (scene->Id == kTracesForestId) {
        scene->ActiveUntil = clock->UtcNow() - base::TimeSpan::FromSeconds(1);
      }
    }
  };
  const auto travelling = [](UserGameData& player) {
    player.MapData->OutSceneState = nullptr;
    auto moving = std::make_shared<UserMapStateMoving>();
    moving->From(EntityId::User(kMapEventUserId), sector)
        .To(EntityId::User(kMapEventUserId), kTracesForestId);
    player.MapData->MovingState = moving;
  };
  struct Case {
    std::string name;
    test::MapEventWorld world;
    std::function<void(UserGameData&)> adjust;
    bool drawn;
  };
  const Case cases[] = {
      {"travelling there", {}, travelling, false},
      {"its time ran out", {}, expired, false},
      {"its time ran out, the hero stands outside it", {.atForest = true}, expired, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The older move to the event stays; the newer one to the forest is the one in question.
    SetUpTraces({Move(sector, kMapEventId), Move(kMapEventId, kTracesForestId)}, c.world, c.adjust);
    const Line older{CellOf(sector), CellOf(kMapEventId), true};
    const std::vector<Line> lines = Lines();
    if (c.drawn) {
      EXPECT_EQ(lines, (std::vector<Line>{{CellOf(kMapEventId), CellOf(kTracesForestId), true},
                                          {older.from, older.to, false}}));
    } else {
      EXPECT_EQ(lines, std::vector<Line>{older}) << "a skipped move leaves the older one last";
    }
  }
}

TEST_F(MapTracesTest, AMoveToAnEventCellShowsWhileTheEventLasts) {
  struct Case {
    std::string name;
    std::optional<int64_t> endsIn;
    bool drawn;
  };
  const Case cases[] = {{"the event runs", 600, true}, {"the event is over", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpTraces({Move(sector, kMapEventId)}, {.endsIn = c.endsIn, .onEventTile = true});
    const std::vector<Line> lines = Lines();
    EXPECT_EQ(lines.size(), c.drawn ? 1u : 0u);
  }
  // A move recorded by cells to the event tile, where the map no longer holds a scene.
  SetUpTraces({}, {.onEventTile = true});
  const Vec2Int home = CellOf(sector);
  const Vec2Int eventTile(eventCell);
  const Vec2Int plain(home.X() + 1, home.Y());
  Edit([&](CompositeModel& model) {
    UserGameData& player = *model.User().Data();
    player.MapData->ScenePositions.Remove(kMapEventId);
    player.MapData->Traces = std::vector<std::shared_ptr<UserMapTrace>>{
        MoveByCells(home, plain), MoveByCells(plain, eventTile)};
  });
  EXPECT_EQ(Lines(), std::vector<Line>({{home, plain, true}}));
}

}  // namespace
}  // namespace game
