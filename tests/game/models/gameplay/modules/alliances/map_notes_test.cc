// The notes the world map draws: the players' camps, the locations and the journeys inside a
// rectangle or crossing map blocks, the segment test behind the journeys, and the journey record.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/alliances/cohen_sutherland_clipping.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Takes the user ids in the order the notes come, without sorting, so comparisons made with it
// also check the order of the result.
std::vector<int64_t> JourneyUserIds(
    const std::vector<std::shared_ptr<const MovingUserNote>>& notes) {
  std::vector<int64_t> ids;
  for (const auto& note : notes) ids.push_back(note->UserId);
  return ids;
}

std::shared_ptr<MovingUserNote> MapJourney(int64_t userId, int32_t fromX, int32_t fromY,
                                           int32_t toX, int32_t toY) {
  auto note = std::make_shared<MovingUserNote>();
  note->UserId = userId;
  note->From = std::make_shared<Vec2IntRef>(fromX, fromY);
  note->To = std::make_shared<Vec2IntRef>(toX, toY);
  return note;
}

// The members are built in this order: the recording queue exists before it is installed as the
// service, and the model before the wrappers that are built on it.
class MapNotesTest : public ::testing::Test {
 protected:
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  test::FakeGameplayModel model;
  UserNoteWrapper users{model};
  LocationNoteWrapper locations{model};
  MovingUserNoteWrapper journeys{model};
};

TEST(CohenSutherlandClippingTest, ASegmentCrossesWhenOnePointLiesInsideOrOnTheRectangle) {
  const MapRect rect(0, 0, 10, 10);
  struct Case {
    const char* name;
    Vec2IntRef from;
    Vec2IntRef to;
    bool crosses;
  };
  // The codes of the ends do not settle each case: (-2, 5) to (5, -2) runs along x + y = 3 and
  // enters at (0, 3), while (-5, 6) to (6, 17) runs along y = x + 11 and is already at 11 when x
  // reaches 0. The far pairs span 120000 cells each way, so a product of two spans, 14400000000,
  // does not fit 32 bits; the last one passes at (0, 20).
  const Case cases[] = {
      {"inside", {2, 2}, {3, 3}, true},
      {"a single cell inside", {5, 5}, {5, 5}, true},
      {"an end on the edge", {10, 5}, {20, 5}, true},
      {"through the corner only", {5, 15}, {15, 5}, true},
      {"across, no end inside", {-2, 5}, {5, -2}, true},
      {"straight through", {-5, 5}, {15, 5}, true},
      {"both beyond the bottom", {-5, -1}, {20, -3}, false},
      {"past the corner", {-5, 6}, {6, 17}, false},
      {"ends far apart, across", {-60000, -60000}, {60000, 60000}, true},
      {"ends far apart, past", {-60000, -59980}, {60000, 60020}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CohenSutherlandClipping::Clip(rect, c.from, c.to), c.crosses);
    EXPECT_EQ(CohenSutherlandClipping::Clip(rect, c.to, c.from), c.crosses);
  }
  // The left side, 5, lies beyond the right side, 3, so no cell is inside, yet the segment at y 5
  // runs straight over both; a test by sides alone could report a crossing.
  EXPECT_FALSE(CohenSutherlandClipping::Clip(MapRect(5, 0, 3, 10), {0, 5}, {10, 5}))
      << "an empty rectangle";
  EXPECT_EQ(CohenSutherlandClipping::ComputeOutCode(rect, {-1, 11}),
            CohenSutherlandClipping::Left | CohenSutherlandClipping::Top);
  EXPECT_EQ(CohenSutherlandClipping::ComputeOutCode(rect, {11, -1}),
            CohenSutherlandClipping::Right | CohenSutherlandClipping::Bottom);
  // The sides belong to the rectangle: the corner cell (10, 0) sets no bit.
  EXPECT_EQ(CohenSutherlandClipping::ComputeOutCode(rect, {10, 0}),
            CohenSutherlandClipping::Inside);
}

TEST_F(MapNotesTest, ARectangleFindsTheCampsOnTheMapAndTheLocationsAtItsCells) {
  // Camps 1 to 4 lie within the rectangle and differ in state, where p 0 and 1 count as on the map
  // and 2 and 3 do not; 5 has no cell, and 6 misses the right side by one.
  users.Update(json::FromJsonStr<std::vector<std::shared_ptr<UserNote>>>(R"([
      {"i":1,"m":{"x":5,"y":5},"p":0},
      {"i":2,"m":{"x":10,"y":0},"p":1,"c":4},
      {"i":3,"m":{"x":5,"y":5},"p":2},
      {"i":4,"m":{"x":5,"y":5},"p":3},
      {"i":5,"p":0},
      {"i":6,"m":{"x":11,"y":5},"p":0}])"));
  locations.Update(json::FromJsonStr<std::vector<std::shared_ptr<LocationNote>>>(
      R"([{"i":7,"m":{"x":0,"y":10}},{"i":8},{"i":9,"m":{"x":-1,"y":5}}])"));
  const MapRect rect(0, 0, 10, 10);

  std::vector<int64_t> found;
  for (const auto& note : users.GetByMapRect(rect)) found.push_back(note->Id);
  EXPECT_EQ(found, (std::vector<int64_t>{1, 2}));  // removing, inactive, unplaced, outside: not
  EXPECT_EQ(users.Get(2)->AllianceId, 4);
  EXPECT_FALSE(users.Get(1)->AllianceId.has_value());
  found.clear();
  for (const auto& note : locations.GetByMapRect(rect)) found.push_back(note->Id);
  EXPECT_EQ(found, std::vector<int64_t>{7});
}

// The camps a rectangle finds through the region index, against a pass over every held note, as
// notes are placed, moved across regions, edited, removed and their slots reused.
TEST_F(MapNotesTest, ARectangleFindsWhatAPassOverEveryNoteFindsAsCampsMoveAndGo) {
  // The rectangles aim at the edges of a region index: a negative cell such as -1 must not share a
  // region with 0, an empty rectangle must find nothing, and the sides of the last one are
  // 4294967295 apart, more than int32_t holds.
  const MapRect rects[] = {
      MapRect(0, 0, 15, 15),  // one region
      MapRect(-1, -1, 0, 0),  // the four regions about the origin
      MapRect(-40, -40, 40, 40),
      MapRect(15, -17, 16, 33),  // a region edge on each side
      MapRect(-33, 7, -17, 7),   // one row
      MapRect(5, 5, 5, 5),       // one cell
      MapRect(9, 0, 8, 30),      // empty
      MapRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
  };
  // Compares the lists themselves, so the index must return the same note objects in the same
  // cache order as the full pass, not just the same set.
  const auto check = [&](const char* phase) {
    SCOPED_TRACE(phase);
    for (const MapRect& rect : rects) {
      SCOPED_TRACE(rect.ToString());
      const auto expected = users.Get([&](const UserNote& note) {
        return (note.MapState == MapStateId::Active || note.MapState == MapStateId::ActiveMoving) &&
               note.SectorPosition && rect.IsInside(note.SectorPosition->X, note.SectorPosition->Y);
      });
      EXPECT_EQ(users.GetByMapRect(rect), expected);
    }
  };
  const auto camp = [](int64_t id, int32_t x, int32_t y, MapStateId state) {
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->MapState = state;
    note->SectorPosition = std::make_shared<Vec2IntRef>(x, y);
    return note;
  };
  const MapStateId states[] = {MapStateId::Active, MapStateId::ActiveMoving, MapStateId::Removing,
                               MapStateId::Inactive};
  std::vector<std::shared_ptr<UserNote>> placed;
  for (int64_t id = 1; id <= 120; ++id) {
    // Spreads the camps over -40 to 40 on both axes: id 1 lands on (-3, 13). Both values repeat
    // after 81 ids, so 1 and 82 share a cell, and so on up to 39 and 120.
    const auto x = static_cast<int32_t>((id * 37) % 81) - 40;
    const auto y = static_cast<int32_t>((id * 53) % 81) - 40;
    // Division by 7 is tested first, then by 11, then parity: 77 is Removing, 22 Inactive, 3
    // ActiveMoving and 4 Active.
    placed.push_back(camp(id, x, y, states[id % 7 == 0 ? 2 : id % 11 == 0 ? 3 : id % 2]));
  }
  placed[5]->SectorPosition = nullptr;
  users.Update(placed);
  check("placed");

  // Every third camp goes to row 5 and becomes Active, whatever state it had. The division
  // truncates toward zero, so id 1 lands on (0, 5), 7 on (-1, 5) and 118 on (-29, 5).
  for (int64_t id = 1; id <= 120; id += 3)
    users.Update(camp(id, -static_cast<int32_t>(id) / 4, 5, MapStateId::Active));
  // Camp 7 has just been moved by the loop; here an edit, not a new note, takes it on to (16, 16).
  users.Update(7,
               [](UserNote& note) { note.SectorPosition = std::make_shared<Vec2IntRef>(16, 16); });
  users.Update(8, [](UserNote& note) { note.SectorPosition = nullptr; });
  // The same new id twice in one list: the later note wins, and nothing of 200 may remain at (5,
  // 5).
  users.Update(
      std::vector{camp(200, 5, 5, MapStateId::Active), camp(200, 30, 30, MapStateId::Active)});
  check("moved");

  for (int64_t id = 2; id <= 120; id += 5) ASSERT_TRUE(users.Remove(id));
  check("removed");

  // New ids take the freed slots, ahead of older notes in the cache's order.
  users.Update(camp(300, 0, 0, MapStateId::Active));
  users.Update(
      std::vector{camp(301, 15, 15, MapStateId::Active), camp(2, -1, -1, MapStateId::Active)});
  check("slots reused");

  users.Clear();
  check("cleared");
  users.Update(camp(400, 1, 1, MapStateId::Active));
  check("placed again");
  EXPECT_EQ(users.GetByMapRect(MapRect(0, 0, 15, 15)).size(), 1u);
}

// The placement revision rises at every change that can alter what a rectangle finds or its
// order, and holds, with the same answers, when notes are only replaced where they stand.
TEST(UserNotePlacementTest, TheRevisionRisesExactlyWhenARectangleMayFindOtherwise) {
  const auto camp = [](int64_t id, int32_t x, int32_t y, MapStateId state, int32_t level = 5) {
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->Level = level;
    note->MapState = state;
    note->SectorPosition = std::make_shared<Vec2IntRef>(x, y);
    return note;
  };
  struct Case {
    const char* name;
    std::function<void(UserNoteWrapper&)> change;
    bool rises;
  };
  // The changes act on camp 1 at (2, 2), Active, camp 2 at (20, 3), Active, and camp 3 at (4, 40),
  // Inactive. For a held note, what counts is the cell and whether the state is on the map: Active
  // to ActiveMoving at the same cell keeps the revision, while Active to Removing raises it.
  const Case cases[] = {
      {"a held camp replaced at its cell",
       [&](UserNoteWrapper& users) { users.Update(camp(1, 2, 2, MapStateId::Active, 40)); }, false},
      {"a held camp edited in place",
       [](UserNoteWrapper& users) { users.Update(2, [](UserNote& note) { note.Level = 9; }); },
       false},
      {"a camp on the map moving on it",
       [&](UserNoteWrapper& users) { users.Update(camp(1, 2, 2, MapStateId::ActiveMoving)); },
       false},
      {"a list replacing held camps at their cells",
       [&](UserNoteWrapper& users) {
         users.Update(std::vector{camp(2, 20, 3, MapStateId::Active, 7),
                                  camp(3, 4, 40, MapStateId::Inactive, 8)});
       },
       false},
      {"a camp moved to another cell",
       [&](UserNoteWrapper& users) { users.Update(camp(1, 3, 2, MapStateId::Active)); }, true},
      {"a camp moved by an edit",
       [](UserNoteWrapper& users) {
         // Writes through the note's position pointer, from (20, 3) to (20, 4), so the wrapper
         // must notice a changed cell and not only an exchanged position object.
         users.Update(2, [](UserNote& note) { note.SectorPosition->Y = 4; });
       },
       true},
      {"a camp losing its cell",
       [](UserNoteWrapper& users) {
         users.Update(2, [](UserNote& note) { note.SectorPosition = nullptr; });
       },
       true},
      {"a camp leaving the map",
       [&](UserNoteWrapper& users) { users.Update(camp(1, 2, 2, MapStateId::Removing)); }, true},
      {"a camp coming onto the map",
       [&](UserNoteWrapper& users) { users.Update(camp(3, 4, 40, MapStateId::Active)); }, true},
      {"a new camp far away",
       [&](UserNoteWrapper& users) { users.Update(camp(9, 900, 900, MapStateId::Active)); }, true},
      {"a list with one new camp among held ones",
       [&](UserNoteWrapper& users) {
         users.Update(std::vector{camp(1, 2, 2, MapStateId::Active, 40),
                                  camp(9, 900, 900, MapStateId::Inactive)});
       },
       true},
      {"a camp removed", [](UserNoteWrapper& users) { users.Remove(3); }, true},
      {"the notes cleared", [](UserNoteWrapper& users) { users.Clear(); }, true},
      {"an id not held removed", [](UserNoteWrapper& users) { users.Remove(77); }, false},
  };
  // None reaches (900, 900): a new camp there raises the revision without altering these answers,
  // which is why answers are compared only when it holds.
  const MapRect rects[] = {MapRect(0, 0, 30, 30), MapRect(0, 0, 2, 2), MapRect(-50, -50, 50, 50)};
  const auto ids = [&](const UserNoteWrapper& users) {
    std::vector<std::vector<int64_t>> found;
    for (const MapRect& rect : rects) {
      found.emplace_back();
      for (const auto& note : users.GetByMapRect(rect)) found.back().push_back(note->Id);
    }
    return found;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto events = std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
    core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
    test::FakeGameplayModel model;
    UserNoteWrapper users{model};
    users.Update(std::vector{camp(1, 2, 2, MapStateId::Active), camp(2, 20, 3, MapStateId::Active),
                             camp(3, 4, 40, MapStateId::Inactive)});
    const uint64_t before = users.PlacementRevision();
    const auto found = ids(users);
    c.change(users);
    EXPECT_EQ(users.PlacementRevision() != before, c.rises);
    if (!c.rises) {
      EXPECT_EQ(ids(users), found);
    }
  }
}

TEST_F(MapNotesTest, JourneysAreFoundByRectangleAndByBlockEachUserOnce) {
  // Blocks of 20: block 0 spans (0, 0)-(20, 20), block 65536 (20, 0)-(40, 20).
  journeys.Update(std::vector{MapJourney(1, 5, 5, 15, 15), MapJourney(2, 5, 5, 35, 5),
                              MapJourney(3, -10, 10, 10, -10), MapJourney(4, 100, 100, 120, 120)});
  // With neither end set this journey must be passed over, not read through a null pointer.
  auto unplaced = std::make_shared<MovingUserNote>();
  unplaced->UserId = 5;
  journeys.Update(std::vector{unplaced});

  // Journey 3 runs along x + y = 0 and meets the rectangle in the single cell (0, 0), which is
  // enough.
  EXPECT_EQ(JourneyUserIds(journeys.GetByMapRect(MapRect(0, 0, 10, 10))),
            (std::vector<int64_t>{1, 2, 3}));
  // A block id holds the column in its upper 16 bits and the row in the lower ones: 65536 is 1 <<
  // 16, column 1, row 0. Journey 2 runs from x 5 to 35 and crosses both blocks, but is reported
  // once, under the block asked first.
  const auto byBlock = journeys.GetByBlockIds({65536, 0}, 20);
  std::vector<int64_t> ids;
  for (const auto& [userId, note] : byBlock) {
    ids.push_back(userId);
    EXPECT_EQ(note, journeys.Get(userId));
  }
  // The second block first; 3 only touches block 0's corner.
  EXPECT_EQ(ids, (std::vector<int64_t>{2, 1, 3}));
  // Column 7, row 7 begins at (140, 140), past the end of journey 4 at (120, 120).
  EXPECT_TRUE(journeys.GetByBlockIds({7 << 16 | 7}, 20).empty());
}

TEST(MovingUserNoteTest, ReadsAndWritesItsKeysAndComparesAndHashesAllSevenFields) {
  const char* text = R"({"u":5,"f":{"x":1,"y":2},"t":{"x":3,"y":4},"o":1,"p":2,"d":1000,"a":2000})";
  const auto note = json::FromJsonStr<MovingUserNote>(text);
  ASSERT_TRUE(note);
  EXPECT_EQ(json::ToJsonStr(*note), text);
  EXPECT_EQ(note->Id(), 5);
  EXPECT_EQ(note->Departure.Ticks() - base::DateTime::UnixEpoch().Ticks(), 1000 * 10000);

  MovingUserNote copy = *note;
  copy.From = std::make_shared<Vec2IntRef>(1, 2);  // another cell object of the same value
  EXPECT_EQ(copy, *note);
  EXPECT_EQ(copy.GetHashCode(), note->GetHashCode());
  // h = h × 397 ^ value over: the id, the two cells (x × 397 ^ y), the two scene types and the
  // two times (their ticks' low half ^ their high half without the kind bits).
  const auto timeHash = [](const base::DateTime& t) {
    const auto ticks = static_cast<uint64_t>(t.Ticks());
    return static_cast<uint32_t>(ticks) ^ (static_cast<uint32_t>(ticks >> 32) & 0x3FFFFFFFu);
  };
  // Unsigned arithmetic lets the product wrap without undefined behaviour. The first step gives 5
  // × 397 = 1985, and 1985 ^ 399 = 1614, where 399 is 397 ^ 2 for the cell (1, 2).
  uint32_t expected = 5u;
  for (const uint32_t value : {1u * 397u ^ 2u, 3u * 397u ^ 4u, 1u, 2u, timeHash(note->Departure),
                               timeHash(note->Arrival)}) {
    expected = expected * 397u ^ value;
  }
  EXPECT_EQ(note->GetHashCode(), static_cast<int32_t>(expected));

  copy.To = nullptr;
  EXPECT_NE(copy, *note);
  copy = *note;
  // A single tick, finer than the milliseconds of the text, must already count.
  copy.Arrival = copy.Arrival + base::TimeSpan::FromTicks(1);
  EXPECT_NE(copy, *note);
  copy = *note;
  copy.ToSceneTypeId = SceneTypeId::None;
  EXPECT_NE(copy, *note);
}

}  // namespace
}  // namespace game
