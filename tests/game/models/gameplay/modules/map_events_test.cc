// What the player's map part records of the event locations given to the player.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

// Checks what the map wrapper answers about event locations from the counters and creation times
// in the player's UserMapData. The fixture installs an empty map part before building the wrapper.
// The tests then edit that shared data directly and read it back through the read-only view, so a
// value added after construction must show at once.
class MapEventsTest : public ::testing::Test {
 protected:
  MapEventsTest() { data->MapData = std::make_shared<UserMapData>(); }

  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
  SpMapWrapper map{model, 42, data};
  const SpMapWrapperReadonly& view = map;
};

TEST_F(MapEventsTest, GivenTimesAreZeroUnlessRecorded) {
  EXPECT_EQ(view.EventGivenTimes(7), 0);
  data->MapData->EventsGivenTimes.emplace();
  data->MapData->EventsGivenTimes->Add(7, 3);
  EXPECT_EQ(view.EventGivenTimes(7), 3);
  EXPECT_EQ(view.EventGivenTimes(8), 0);
}

TEST_F(MapEventsTest, ACreationTimeIsNoneWithoutAnyAndTheSmallestTimeForAnotherType) {
  EXPECT_EQ(view.EventTimeOf(7), std::nullopt);
  const base::DateTime created(2026, 3, 1);
  data->MapData->EventsCreationTimes.emplace();
  data->MapData->EventsCreationTimes->Add(7, created);
  EXPECT_EQ(view.EventTimeOf(7), created);
  // Once a set of creation times exists, a type missing from it gives MinValue rather than none.
  EXPECT_EQ(view.EventTimeOf(8), base::DateTime::MinValue());
}

}  // namespace
}  // namespace game
