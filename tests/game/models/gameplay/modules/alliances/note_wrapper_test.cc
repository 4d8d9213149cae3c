#include "game/models/gameplay/modules/alliances/note_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

std::shared_ptr<AllianceNote> NewNote(int64_t id, int32_t segmentId) {
  auto note = std::make_shared<AllianceNote>();
  note->Id = id;
  note->SegmentId = segmentId;
  return note;
}

class NoteWrapperTest : public ::testing::Test {
 protected:
  NoteWrapperTest() {
    notes.NoteChanged.Subscribe(
        [this](const auto&, const int64_t& id) { changedIds.push_back(id); }, "Test");
  }

  // The queued events in order, then delivered.
  std::vector<std::string> Events() {
    auto names = events->Recorded();
    events->Deliver();
    return names;
  }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  test::FakeGameplayModel model;
  AllianceNoteWrapper notes{model};
  std::vector<int64_t> changedIds;
};

TEST_F(NoteWrapperTest, AnAbsentOrEmptyListChangesNothingAndRaisesNothing) {
  notes.Update(std::nullopt);
  notes.Update(std::vector<std::shared_ptr<AllianceNote>>{});
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(notes.Get(1), nullptr);
}

TEST_F(NoteWrapperTest, ANewListStoresEachNoteUnderItsIdAndRaisesTheListEventOnce) {
  auto first = NewNote(7, 1);
  auto second = NewNote(9, 2);
  notes.Update(std::vector{first, second});

  EXPECT_EQ(notes.Get(7), first);
  EXPECT_EQ(notes.Get(9), second);
  EXPECT_EQ(Events(), std::vector<std::string>{"Notes.NotesChanged(IGameplayModelReadonly)"});
  EXPECT_TRUE(changedIds.empty());
}

TEST_F(NoteWrapperTest, AReplacedNoteRaisesItsOwnEventBeforeTheListEvent) {
  notes.Update(std::vector{NewNote(7, 1), NewNote(9, 2)});
  static_cast<void>(Events());

  auto replacement = NewNote(9, 5);
  notes.Update(std::vector<std::shared_ptr<AllianceNote>>{NewNote(3, 0), nullptr, replacement});

  EXPECT_EQ(notes.Get(9), replacement);  // the new record, not an edit of the old one
  EXPECT_EQ(notes.Get(7)->SegmentId, 1);
  EXPECT_NE(notes.Get(3), nullptr);
  const auto names = Events();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0].starts_with("Notes.NoteChanged(IGameplayModelReadonly, "));
  EXPECT_EQ(names[1], "Notes.NotesChanged(IGameplayModelReadonly)");
  EXPECT_EQ(changedIds, std::vector<int64_t>{9});
}

TEST_F(NoteWrapperTest, RemovingAHeldNoteRaisesTheListEventAndAnAbsentOneNothing) {
  notes.Update(std::vector{NewNote(7, 1), NewNote(9, 2)});
  static_cast<void>(Events());

  EXPECT_FALSE(notes.Remove(3));
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(notes.Remove(7));
  EXPECT_EQ(notes.Get(7), nullptr);
  EXPECT_NE(notes.Get(9), nullptr);
  EXPECT_EQ(Events(), std::vector<std::string>{"Notes.NotesChanged(IGameplayModelReadonly)"});
  EXPECT_TRUE(changedIds.empty());
}

TEST_F(NoteWrapperTest, TheOtherCachesKeyTheirRecordsByTheRecordsId) {
  UserNoteWrapper users(model);
  LocationNoteWrapper locations(model);
  auto userNotes = json::FromJsonStr<std::vector<std::shared_ptr<UserNote>>>(R"([{"i":42}])");
  auto locationNotes =
      json::FromJsonStr<std::vector<std::shared_ptr<LocationNote>>>(R"([{"i":5},{"i":6}])");
  users.Update(userNotes);
  locations.Update(locationNotes);
  ASSERT_NE(users.Get(42), nullptr);
  EXPECT_EQ(users.Get(42)->Id, 42);
  EXPECT_NE(locations.Get(6), nullptr);
  EXPECT_EQ(locations.Get(42), nullptr);
}

}  // namespace
}  // namespace game
