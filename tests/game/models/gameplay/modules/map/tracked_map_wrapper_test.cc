// The tracked map: which blocks a rectangle covers, which of them a request must load, the limit
// per request, what the long poll carries, how an answer is merged into the notes and the blocks,
// and when the map size is stale.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "core/models/events/event_queue_interfaces.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/map_tracking_block.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/login/sign_in_credentials.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/fake_time_service.h"
#include "support/game_cmd_fixture.h"
#include "support/recording_event_queue.h"

namespace game {
namespace {

// 2026-06-01 12:00:00 UTC.
const base::DateTime kTrackedNow =
    base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(1'780'315'200'000);

// Keeps the order of the blocks, so tests can check the sequence in which they are requested and
// not just the set.
std::vector<int32_t> TrackedIds(const std::vector<MapTrackingBlock>& blocks) {
  std::vector<int32_t> ids;
  for (const MapTrackingBlock& block : blocks) ids.push_back(block.Id);
  return ids;
}

// A journey of the user from one cell to another.
std::shared_ptr<MovingUserNote> TrackedJourney(int64_t userId, int32_t fromX, int32_t fromY,
                                               int32_t toX, int32_t toY) {
  auto note = std::make_shared<MovingUserNote>();
  note->UserId = userId;
  note->From = std::make_shared<Vec2IntRef>(fromX, fromY);
  note->To = std::make_shared<Vec2IntRef>(toX, toY);
  return note;
}

// The tests play the long poll themselves: Poll raises its start and Answer its success, and the
// wrapper takes part in both only through its subscriptions. Limit, own segment and clock are set
// before the wrapper is built.
class TrackedMapWrapperTest : public test::GameCmdFixture {
 protected:
  TrackedMapWrapperTest() {
    time->Set(kTrackedNow);
    auto limits = std::make_shared<TrackedMapSettings>();
    limits->TrackedBlocksLimitPerUser = 6;
    settings->Put(limits);
    auto credentials = std::make_shared<SignInCredentials>();
    // The wrapper adds its blocks only to polls for the segment in the sign-in credentials, so 3
    // is the own segment in these tests.
    credentials->SegmentId = 3;
    settings->Put(credentials);
    // The notes anew, now that their events have a queue.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    model->locationNotes = std::make_shared<LocationNoteWrapper>(*model);
    model->movingUserNotes = std::make_shared<MovingUserNoteWrapper>(*model);
    tracked = std::make_shared<TrackedMapWrapper>(*model);
    tracked->Subscribe();
  }
  // A test may have disposed the wrapper already, so Dispose has to accept a second call.
  ~TrackedMapWrapperTest() override { tracked->Dispose(); }

  // What the long poll to the segment carries of the tracked map.
  std::optional<MapRefreshInput> Poll(int32_t segmentId) {
    // Listeners fill in the input they are handed. If none adds a map part, the optional stays
    // empty.
    AutoRefreshInput input;
    autoRefresh->OnStarting.Raise(*model, input, segmentId);
    return input.MapRefresh;
  }
  // A long-poll answer raised as the long poll does; the events it queued, forgotten after.
  std::vector<std::string> Answer(std::optional<MapRefreshOutput> part) {
    // Clears what earlier steps queued, so the returned list holds the events of this answer
    // alone.
    modelEvents->Deliver();
    AutoRefreshInput input;
    AutoRefreshOutput output;
    output.MapRefresh = std::move(part);
    autoRefresh->OnSucceed.Raise(*model, input, output);
    std::vector<std::string> queued = modelEvents->Recorded();
    modelEvents->Deliver();
    return queued;
  }
  std::vector<int64_t> Travellers() const {
    std::vector<int64_t> ids;
    // Looks up just the user ids the tests use, so the result comes in ascending order whatever
    // order the notes are stored in.
    for (const int64_t id : {1, 2, 3, 4}) {
      if (model->movingUserNotes->Get(id)) ids.push_back(id);
    }
    return ids;
  }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> modelEvents =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();

 private:
  // The slots are declared after the objects they register and before the wrapper. They are
  // therefore filled when the constructor body creates the notes, and the wrapper is gone before
  // they are emptied.
  Slot<core::IEventQueue<IGameplayModelReadonly>> _modelQueueSlot{modelEvents};
  Slot<IAutoRefresh> _autoRefreshSlot{autoRefresh};
  Slot<ITimeService> _timeSlot{time};

 protected:
  std::shared_ptr<TrackedMapWrapper> tracked;
};

TEST(MapTrackingBlockTest, ComparesAllThreeFieldsHashesInOrderAndReadsItsKeys) {
  const MapTrackingBlock block(5, 7, -1);
  EXPECT_EQ(block, MapTrackingBlock(5, 7, -1));
  EXPECT_NE(block, MapTrackingBlock(5, 7, 0));
  EXPECT_NE(block, MapTrackingBlock(6, 7, -1));
  // ((5 × 397) ^ 7) × 397 ^ hash(-1), where a 64-bit -1 hashes to 0.
  EXPECT_EQ(block.GetHashCode(), static_cast<int32_t>(((5u * 397u) ^ 7u) * 397u));
  // A 64-bit value is hashed by XOR of its halves, so 2^32 counts as 1 and not as 0.
  EXPECT_EQ(MapTrackingBlock(1, int64_t{1} << 32, 0).GetHashCode(), (1 * 397 ^ 1) * 397);
  EXPECT_EQ(json::ToJsonStr(block), R"({"i":5,"m":7,"u":-1})");
  EXPECT_EQ(*json::FromJsonStr<MapTrackingBlock>(R"({"i":5,"m":7,"u":-1})"), block);
}

TEST_F(TrackedMapWrapperTest, ARectangleCoversItsBlocksXOuterYInnerFlooringNegativeCells) {
  struct Case {
    MapRect rect;
    std::vector<int32_t> ids;
  };
  // An id has the block's x in the upper 16 bits and its y in the lower 16. Block (1, 2) is 65536
  // + 2 = 65538, block (0, -1) is 65535 because -1 fills the lower half, and block (-1, -1) is
  // -65536 + 65535 = -1.
  const Case cases[] = {
      {MapRect(-1, -1, 19, 19), {-1, -65536, 65535, 0}},
      {MapRect(0, 0, 19, 19), {0}},
      {MapRect(-21, 0, -20, 20), {-131072, -131071, -65536, -65535}},
      {MapRect(20, 40, 39, 59), {65538}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect.ToString());
    EXPECT_EQ(tracked->GetTrackingBlocks(c.rect), c.ids);
  }
  // Blocks are 20 cells wide. C++ division would cut -21 / 20 to -1 and put the cells from -19 to
  // 19 into one block 0, so negative cells have to be rounded down.
  EXPECT_EQ(TrackedMapWrapper::ConvertPosToBlockPos(-21, 20), -2);
  EXPECT_EQ(TrackedMapWrapper::ConvertPosToBlockPos(-20, 20), -1);
  EXPECT_EQ(TrackedMapWrapper::ConvertPosToBlockPos(19, 20), 0);
}

TEST_F(TrackedMapWrapperTest, ARectangleIsLoadedOnceAndAnotherReplacesTheTrackedBlocks) {
  const auto first = tracked->BuildAndTrack(MapRect(-1, -1, 19, 19));
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(TrackedIds(first->TrackedBlocks), (std::vector<int32_t>{-1, -65536, 65535, 0}));
  for (const MapTrackingBlock& block : first->TrackedBlocks) {
    // Zero hashes tell the server that the client has no content for the block yet.
    EXPECT_EQ(block, MapTrackingBlock(block.Id, 0, 0));  // never loaded
  }
  // No value means there is nothing to request, because all blocks of the rectangle are tracked
  // already.
  EXPECT_FALSE(tracked->BuildAndTrack(MapRect(-1, -1, 19, 19)).has_value());
  EXPECT_FALSE(tracked->BuildAndTrack(MapRect(0, 0, 5, 5)).has_value());  // inside the tracked

  // Block 65536 is new, so a request is due. The tracked set becomes exactly this rectangle's
  // blocks, and those at negative cells are no longer followed.
  ASSERT_TRUE(tracked->BuildAndTrack(MapRect(0, 0, 39, 19)).has_value());
  EXPECT_EQ(tracked->TrackedBlocks(), (std::vector<int32_t>{0, 65536}));
  // The first rectangle brought four blocks and the second added one; dropping a block from the
  // tracked set does not forget it.
  EXPECT_EQ(tracked->Blocks().Count(), 5);  // every block seen stays known
  tracked->ClearTracked();
  EXPECT_TRUE(tracked->TrackedBlocks().empty());
  // Block 0 is still known, but after clearing it is not tracked, and that alone decides whether a
  // request is needed.
  EXPECT_TRUE(tracked->BuildAndTrack(MapRect(0, 0, 19, 19)).has_value());
}

TEST_F(TrackedMapWrapperTest, ARectangleOfMoreBlocksThanTheLimitIsRefusedKeepingTheTracked) {
  ASSERT_TRUE(tracked->BuildAndTrack(MapRect(0, 0, 19, 19)).has_value());
  // 2 × 3 blocks: exactly the limit.
  const auto atLimit = tracked->BuildAndTrack(MapRect(0, 0, 39, 59));
  ASSERT_TRUE(atLimit.has_value());
  EXPECT_EQ(atLimit->TrackedBlocks.size(), 6u);

  // Here 2 × 4 = 8 blocks exceed the limit of 6. The call throws before the tracked set is
  // replaced, so the long poll would go on with the previous blocks.
  EXPECT_EQ(test_support::ErrorText<base::ArgumentException>(
                [&] { tracked->BuildAndTrack(MapRect(0, 0, 39, 79)); }),
            "rect too big");
  EXPECT_EQ(tracked->TrackedBlocks().size(), 6u);
  EXPECT_EQ(tracked->Blocks().Count(), 8);  // the refused rectangle's new blocks are known
}

TEST_F(TrackedMapWrapperTest, TheLongPollToTheOwnSegmentCarriesTheTrackedBlocks) {
  EXPECT_FALSE(Poll(3).has_value());  // nothing tracked
  ASSERT_TRUE(tracked->BuildAndTrack(MapRect(-1, -1, 19, 19)).has_value());
  // This rectangle covers block 65536 alone and replaces the four blocks before it, so the poll
  // carries just that one.
  ASSERT_TRUE(tracked->BuildAndTrack(MapRect(20, 0, 39, 19)).has_value());
  const auto carried = Poll(3);
  ASSERT_TRUE(carried.has_value());
  EXPECT_EQ(json::ToJsonStr(*carried), R"({"b":[{"i":65536,"m":0,"u":0}]})");
  EXPECT_FALSE(Poll(4).has_value());  // another segment

  // The extra pointer keeps the old wrapper alive, so a subscription left behind would still
  // answer the poll. The new wrapper is not subscribed and cannot answer in its place.
  const std::shared_ptr<TrackedMapWrapper> released = tracked;
  released->Dispose();
  tracked = std::make_shared<TrackedMapWrapper>(*model);
  EXPECT_FALSE(Poll(3).has_value());  // the released wrapper no longer listens
}

TEST_F(TrackedMapWrapperTest, AnAnswerDropsTheTravellersThatLeftItsBlocksAndStoresTheRest) {
  ASSERT_TRUE(tracked->BuildAndTrack(MapRect(0, 0, 39, 19)).has_value());  // blocks 0, 65536
  // 1 inside block 0, 2 across blocks 0 and 65536, 3 in block 65536 only, 4 far away.
  model->movingUserNotes->Update(
      std::vector{TrackedJourney(1, 5, 5, 15, 15), TrackedJourney(2, 5, 5, 35, 5),
                  TrackedJourney(3, 25, 5, 35, 15), TrackedJourney(4, 100, 100, 120, 120)});
  const auto updated = TrackedJourney(2, 5, 5, 30, 10);
  MapRefreshOutput answer;
  // Only a block named here has its travellers compared with the answer. Traveller 1 touches block
  // 0 and is not listed, so it is dropped; traveller 2 also touches it but is listed and stays.
  answer.Blocks = std::vector{MapTrackingBlock(0, 11, 12)};  // block 0 changed
  answer.MovingUserNotes = std::vector{updated};
  answer.UserNotes = json::FromJsonStr<std::vector<std::shared_ptr<UserNote>>>(
      R"([{"i":50,"m":{"x":3,"y":4},"p":0,"c":8}])");
  answer.LocationNotes = json::FromJsonStr<std::vector<std::shared_ptr<LocationNote>>>(
      R"([{"i":60,"m":{"x":1,"y":1}}])");
  // The wrapper's own change event comes last, so its listeners find the notes already merged.
  EXPECT_EQ(Answer(answer).back(), "TrackedMapWrapper.OnChanged(IGameplayModelReadonly)");

  // 2 is still listed and replaced by its new journey; 3 and 4 were not in a changed block.
  EXPECT_EQ(Travellers(), (std::vector<int64_t>{2, 3, 4}));
  EXPECT_EQ(model->movingUserNotes->Get(2), updated);
  EXPECT_EQ(model->userNotes->Get(50)->AllianceId, 8);
  EXPECT_NE(model->locationNotes->Get(60), nullptr);
  EXPECT_EQ(tracked->Blocks()[0], MapTrackingBlock(0, 11, 12));
  // The next long poll carries the new hashes of block 0 and the untouched ones of block 65536.
  const auto carried = Poll(3);
  ASSERT_TRUE(carried.has_value());
  EXPECT_EQ(json::ToJsonStr(*carried), R"({"b":[{"i":0,"m":11,"u":12},{"i":65536,"m":0,"u":0}]})");
}

TEST_F(TrackedMapWrapperTest, ATravellerIsOnlyDroppedForTheBlocksAnAnswerNamesChanged) {
  model->movingUserNotes->Update(std::vector{TrackedJourney(1, 5, 5, 15, 15)});
  MapRefreshOutput noBlocks;
  // An empty list of journeys alone removes nobody, because without changed blocks it does not say
  // where journeys are missing.
  noBlocks.MovingUserNotes = std::vector<std::shared_ptr<MovingUserNote>>{};
  static_cast<void>(Answer(noBlocks));
  EXPECT_EQ(Travellers(), std::vector<int64_t>{1});

  MapRefreshOutput otherBlock;
  // The journey from (5, 5) to (15, 15) lies wholly in block 0, so a change in block 65536 says
  // nothing about it.
  otherBlock.Blocks = std::vector{MapTrackingBlock(65536, 1, 1)};
  static_cast<void>(Answer(otherBlock));
  EXPECT_EQ(Travellers(), std::vector<int64_t>{1});

  MapRefreshOutput itsBlock;
  // For a changed block, a missing list of journeys counts as an empty one.
  itsBlock.Blocks = std::vector{MapTrackingBlock(0, 1, 2)};  // no journeys listed: 1 left
  static_cast<void>(Answer(itsBlock));
  EXPECT_TRUE(Travellers().empty());
  EXPECT_EQ(tracked->Blocks()[65536], MapTrackingBlock(65536, 1, 1));  // stored though untracked
}

TEST_F(TrackedMapWrapperTest, ALongPollAnswerWithoutAMapPartOrToAReleasedWrapperChangesNothing) {
  // Without a map part the wrapper does not even raise its change event, so listeners are not
  // woken by each long poll.
  EXPECT_TRUE(Answer(std::nullopt).empty());
  MapRefreshOutput answer;
  answer.Blocks = std::vector{MapTrackingBlock(0, 1, 2)};
  tracked->Dispose();
  // After Dispose the answer no longer reaches the wrapper, so block 0 is not stored, though the
  // wrapper can still be read.
  EXPECT_TRUE(Answer(answer).empty());
  EXPECT_EQ(tracked->Blocks().Count(), 0);
}

TEST_F(TrackedMapWrapperTest, TheMapSizeIsStaleOnlyAfterMoreThanFiveMinutes) {
  EXPECT_TRUE(tracked->IsMapSizeUpdateRequired());  // never received
  // Stores both rectangles together with the current time from the time service, from which the
  // age of the size is measured.
  tracked->SetMapSize(std::make_shared<MapRect>(-100, -100, 100, 100),
                      std::make_shared<MapRect>(0, 0, 10, 10));
  ASSERT_NE(tracked->MapSize(), nullptr);
  EXPECT_EQ(tracked->MapSize()->ToString(), "[{X1: -100, Y1: -100}, {X2: 100, Y2: 100}]");
  EXPECT_EQ(tracked->Missing()->ToString(), "[{X1: 0, Y1: 0}, {X2: 10, Y2: 10}]");
  EXPECT_EQ(tracked->LastMapSizeSetTime(), kTrackedNow);
  EXPECT_EQ(modelEvents->Recorded().back(), "TrackedMapWrapper.OnChanged(IGameplayModelReadonly)");

  time->Set(kTrackedNow + base::TimeSpan::FromMinutes(5));
  EXPECT_FALSE(tracked->IsMapSizeUpdateRequired());
  // At exactly five minutes the size still counts as fresh; a single tick, 100 ns, more makes it
  // stale.
  time->Set(kTrackedNow + base::TimeSpan::FromMinutes(5) + base::TimeSpan::FromTicks(1));
  EXPECT_TRUE(tracked->IsMapSizeUpdateRequired());
}

}  // namespace
}  // namespace game
