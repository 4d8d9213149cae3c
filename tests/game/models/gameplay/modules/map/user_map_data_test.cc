// The map part of the player's data: its records, wire form, merge and hash.

#include "game/models/gameplay/modules/map/user_map_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "json/json_main.h"
#include "support/modules_user.h"

namespace game {
namespace {

// Every member set: the trace list mixes a trace by scenes and one by cells. Members without a
// value are absent, as the writer leaves them out.
constexpr const char* kFullMapData =
    R"({"m":1,"s":{"3":{"p":{"x":100,"y":100},"k":0},"9":{"p":{"x":104,"y":100},"k":1}},)"
    R"("e":40.5,"t":[{"f":{"i":7,"t":0},"r":3,"t":{"i":7,"t":0},"o":9},)"
    R"({"r":0,"o":0,"fr":{"x":100,"y":100},"to":{"x":104,"y":100}}],)"
    R"("so":{"o":{"i":7,"t":0},"s":3},)"
    R"("sm":{"f":{"i":7,"t":0},"h":3,"t":{"i":7,"t":0},"x":9,"d":1000,"a":21000,"k":1,)"
    R"("m":{"p":{"x":1.5,"y":2},"a":90},"p":4},"sp":{"o":{"i":5,"t":1},"s":2},)"
    R"("gt":{"901":2},"gd":{"901":5000}})";

// Throws on unreadable text, so a typing error in a test's JSON fails there and not later as a
// null access. Each call builds a new object, which the caller may change freely.
std::shared_ptr<UserMapData> MapDataOf(const char* text) {
  auto read = json::FromJsonStr<UserMapData>(text);
  if (!read) throw std::runtime_error("the map part did not read");
  return std::make_shared<UserMapData>(std::move(*read));
}

TEST(UserMapDataTest, EveryMemberReadsUnderItsKeyAndWritesBack) {
  auto data = MapDataOf(kFullMapData);
  EXPECT_EQ(data->MapState, MapStateId::ActiveMoving);
  ASSERT_EQ(data->ScenePositions.Count(), 2);
  EXPECT_EQ(data->ScenePositions[9]->Kind, UserScenePositionKind::Virtual);
  EXPECT_EQ(*data->ScenePositions[9]->Position, Vec2IntRef(104, 100));
  EXPECT_EQ(data->Energy, 40.5);
  ASSERT_TRUE(data->Traces);
  ASSERT_EQ(data->Traces->size(), 2u);
  const UserMapTrace& byScenes = *(*data->Traces)[0];
  const UserMapTrace& byCells = *(*data->Traces)[1];
  EXPECT_TRUE(byScenes.IsFrom(EntityId::User(7), 3));
  EXPECT_TRUE(byScenes.IsTo(EntityId::User(7), 9));
  // Scene 3 does lie at (100, 100), but a trace by scenes carries no cells and doesn't look the
  // scene's position up, so it doesn't match.
  EXPECT_FALSE(byScenes.IsFromOrTo(Vec2IntRef(100, 100)));
  EXPECT_FALSE(byCells.FromSceneOwner.has_value());
  // The trace by cells has 0 for both scene ids and no owners. A query with the default owner and
  // id 0 must not match those blanks by accident.
  EXPECT_FALSE(byCells.IsFromOrTo(EntityId(), 0));
  EXPECT_TRUE(byCells.IsFrom(Vec2IntRef(100, 100)));
  EXPECT_TRUE(byCells.IsTo(Vec2IntRef(104, 100)));
  EXPECT_TRUE(byCells.IsFromOrTo(Vec2IntRef(104, 100)));
  // The cell is the trace's other end: IsFrom respects direction, while IsFromOrTo accepts either
  // end.
  EXPECT_FALSE(byCells.IsFrom(Vec2IntRef(104, 100)));
  EXPECT_EQ(data->InSceneState, nullptr);
  ASSERT_TRUE(data->OutSceneState);
  EXPECT_EQ(data->OutSceneState->SceneId, 3);
  ASSERT_TRUE(data->MovingState);
  const UserMapStateMoving& moving = *data->MovingState;
  EXPECT_EQ(moving.ToSceneId, 9);
  // Times on the wire are milliseconds since the Unix epoch, so 1000 reads as one second and 21000
  // as twenty-one.
  EXPECT_EQ(moving.DepartureTime, base::DateTime::UnixEpoch() + base::TimeSpan::FromSeconds(1));
  EXPECT_EQ(moving.ArriveTime, base::DateTime::UnixEpoch() + base::TimeSpan::FromSeconds(21));
  EXPECT_TRUE(moving.IsMovingFast);
  ASSERT_TRUE(moving.Place);
  EXPECT_EQ(moving.Place->Angle, 90);
  EXPECT_EQ(moving.TransportId, 4);
  ASSERT_TRUE(data->PendingState);
  // In an owner, t tells the kind: 1 reads as a location here, while the 0 in the other states
  // reads as a user.
  EXPECT_EQ(data->PendingState->SceneOwner, EntityId::Location(5));
  // The exact text is compared, so this also pins the key order, the number format (40.5, but 2
  // without a fraction) and the leaving out of unset members.
  EXPECT_EQ(json::ToJsonStr(*data), kFullMapData);
}

// An absent list must stay distinct from an empty one, or the part would not write back as it was
// read. The positions are a plain table and simply come out empty.
TEST(UserMapDataTest, AbsentListsAndTablesStayAbsent) {
  auto data = MapDataOf(R"({"e":1})");
  EXPECT_FALSE(data->Traces);
  EXPECT_FALSE(data->EventsGivenTimes);
  EXPECT_FALSE(data->EventsCreationTimes);
  EXPECT_EQ(data->ScenePositions.Count(), 0);
}

// A merge needs a user to raise the change for, so these tests take data, user and events from the
// bed. The other tests work on parsed records alone.
class UserMapDataMergeTest : public ::testing::Test, protected test::ModulesUserBed {};

TEST_F(UserMapDataMergeTest, AMergeTakesEveryMemberButTheCreationTimesAndQueuesOnChanged) {
  // The held part differs where the merge has a choice to make: it has an in-scene state, which
  // the incoming part lacks, and creation times under key 7 instead of 901.
  data->MapData = MapDataOf(R"({"e":1,"ss":{"o":{"i":7,"t":0},"s":3,"i":1000},"gd":{"7":5000}})");
  auto incoming = MapDataOf(kFullMapData);
  // These pointers are kept so that the checks below compare identity: the merge takes over the
  // incoming objects themselves and makes no copies.
  const auto positions = incoming->ScenePositions[3];
  const auto moving = incoming->MovingState;
  const auto pending = incoming->PendingState;
  const auto trace = (*incoming->Traces)[0];

  data->MapData->Update(*user, *incoming);

  const UserMapData& held = *data->MapData;
  EXPECT_EQ(held.MapState, MapStateId::ActiveMoving);
  EXPECT_EQ(held.ScenePositions[3], positions);
  EXPECT_EQ(held.Energy, 40.5);
  EXPECT_EQ((*held.Traces)[0], trace);
  // The held part had this state and the incoming one has none. Absence clears it, so the player
  // cannot end up both inside a scene and travelling.
  EXPECT_EQ(held.InSceneState, nullptr);
  EXPECT_EQ(held.OutSceneState->SceneId, 3);
  EXPECT_EQ(held.MovingState, moving);
  EXPECT_EQ(held.PendingState, pending);
  EXPECT_EQ(held.EventsGivenTimes->Count(), 1);
  ASSERT_TRUE(held.EventsCreationTimes);
  EXPECT_EQ(held.EventsCreationTimes->Count(), 1);
  // The key is still 7 although the incoming part brought 901: the held table was neither replaced
  // nor added to.
  EXPECT_TRUE(held.EventsCreationTimes->ContainsKey(7));
  // One event stands for the whole merge, however many members changed.
  EXPECT_EQ(events->Recorded(),
            (std::vector<std::string>{"MapWrapper.OnChanged(IGameplayModelReadonly)"}));
}

TEST(UserMapDataTest, TheHashCoversEveryMemberButTheCreationTimesAndAPlayerPlace) {
  struct Case {
    const char* name;
    std::function<void(UserMapData&)> change;
    // False marks members that must stay out of the hash, so the table guards both directions: a
    // member forgotten and one included by mistake.
    bool changesHash;
  };
  // The trace case changes entry 1 because that one has cells; entry 0 goes by scenes and has no
  // To to write through. The table cases add the new key 902, since 901 is taken. A place counts
  // when it belongs to the journey's transport, but not when it is the player's in the
  // out-of-scene state.
  const Case cases[] = {
      {"map state", [](UserMapData& d) { d.MapState = MapStateId::Inactive; }, true},
      {"position",
       [](UserMapData& d) { d.ScenePositions[3]->Kind = UserScenePositionKind::Virtual; }, true},
      {"energy", [](UserMapData& d) { d.Energy = 2; }, true},
      {"trace", [](UserMapData& d) { (*d.Traces)[1]->To->X = 5; }, true},
      {"out of scene", [](UserMapData& d) { d.OutSceneState->SceneId = 4; }, true},
      {"arrival", [](UserMapData& d) { d.MovingState->ArriveTime = base::DateTime(2026, 1, 1); },
       true},
      {"transport place",
       [](UserMapData& d) { d.MovingState->TransportPlace = SceneObjectPlace::Create(1, 1); },
       true},
      {"pending", [](UserMapData& d) { d.PendingState->SceneId = 8; }, true},
      {"given times", [](UserMapData& d) { d.EventsGivenTimes->Add(902, 1); }, true},
      {"creation times", [](UserMapData& d) { d.EventsCreationTimes->Add(902, {}); }, false},
      {"player place",
       [](UserMapData& d) { d.OutSceneState->PlayerPlace = SceneObjectPlace::Create(1, 1); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read anew for each case, so that one change cannot hide or cause the next case's result.
    auto data = MapDataOf(kFullMapData);
    const int32_t before = data->CalcHash();
    c.change(*data);
    EXPECT_EQ(data->CalcHash() != before, c.changesHash);
  }
}

TEST(UserMapStateTest, AJourneyIsBuiltInOneChain) {
  const base::DateTime departure(2026, 1, 1);
  UserMapStateMoving moving;
  // Each setter returns the journey itself, which is what lets the calls be chained in this way.
  moving.From(EntityId::User(7), 3)
      .To(EntityId::Location(2), 9)
      .Time(departure, departure + base::TimeSpan::FromSeconds(30))
      .Fast(true)
      .Transport(4);
  EXPECT_EQ(moving.FromSceneOwner, EntityId::User(7));
  EXPECT_EQ(moving.FromSceneId, 3);
  EXPECT_EQ(moving.ToSceneOwner, EntityId::Location(2));
  EXPECT_EQ(moving.ToSceneId, 9);
  EXPECT_EQ(moving.ArriveTime - moving.DepartureTime, base::TimeSpan::FromSeconds(30));
  EXPECT_TRUE(moving.IsMovingFast);
  EXPECT_EQ(moving.TransportId, 4);
  // An empty value clears the transport set before, so a journey can go back to having none.
  moving.Transport(std::nullopt);
  EXPECT_FALSE(moving.TransportId);

  const auto position = std::make_shared<Vec2IntRef>(1, 2);
  EXPECT_EQ(UserScenePosition::MakeNormal(position)->Kind, UserScenePositionKind::Normal);
  EXPECT_EQ(UserScenePosition::MakeVirtual(position)->Kind, UserScenePositionKind::Virtual);
  // Compares pointers, so the record shares the caller's position. Changing that object later
  // would move the record as well.
  EXPECT_EQ(UserScenePosition::MakeVirtual(position)->Position, position);
}

TEST(UserMapStateTest, AJourneyArrivingWithinTheSpanFailsWith501AndTheSpansText) {
  const base::DateTime now(2026, 1, 1);
  // The time left and the span are given separately, so a case can sit exactly on the limit or one
  // tick beyond it.
  struct Case {
    base::TimeSpan left;
    base::TimeSpan span;
    const char* failure;  // null: passes
  };
  // With a span of 5 s, exactly 5 s left fails and a single tick more passes. The third span is 1
  // day, 2 hours, 3 seconds and 500 ms. Its text shows the days before a dot and a fraction of
  // seven digits, which whole seconds do without. The last journey arrived a second ago and fails
  // even against a zero span.
  const Case cases[] = {
      {base::TimeSpan::FromSeconds(5), base::TimeSpan::FromSeconds(5),
       "Arrives in less (or equal) than 00:00:05."},
      {base::TimeSpan::FromSeconds(5) + base::TimeSpan(1), base::TimeSpan::FromSeconds(5), nullptr},
      {base::TimeSpan::FromSeconds(1), base::TimeSpan(1, 2, 0, 3, 500),
       "Arrives in less (or equal) than 1.02:00:03.5000000."},
      {-base::TimeSpan::FromSeconds(1), base::TimeSpan(),
       "Arrives in less (or equal) than 00:00:00."},
  };
  for (const Case& c : cases) {
    UserMapStateMoving moving;
    moving.Time(now - base::TimeSpan::FromMinutes(1), now + c.left);
    try {
      moving.EnsureArrivesGreaterThanIn(now, c.span);
      // Reached when nothing was thrown, which is right just for the case with a null failure.
      EXPECT_EQ(c.failure, nullptr);
    } catch (const core::LogicException& e) {
      // Must stop the test here: the text comparison below needs a real string, and an unexpected
      // exception is reported with its own message.
      ASSERT_NE(c.failure, nullptr) << e.what();
      EXPECT_EQ(e.Code(), 501);
      EXPECT_STREQ(e.what(), c.failure);
    }
  }
}

}  // namespace
}  // namespace game
