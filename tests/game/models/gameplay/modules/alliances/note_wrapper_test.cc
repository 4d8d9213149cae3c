/*
 * Drives the note cache through AllianceNoteWrapper, with user and location notes joining where
 * their key matters. A change goes from Update or Remove into the cache and puts events on the
 * recording queue; the subscriber hears nothing until that queue is delivered. Events() therefore
 * returns the queued names and also delivers them, and changedIds is filled only by that delivery,
 * so it has to be read after the call. Tests that need a clean start call Events() once to drop
 * what storing the first notes raised. The last test leaves the cache and reads the record types
 * from JSON.
 */
#include "game/models/gameplay/modules/alliances/note_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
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
  // Neither a missing list nor an empty one counts as a change, so not even the list event is
  // queued.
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
  // The list mixes a new id, a null entry and a held id. The null is skipped without stopping the
  // rest, and only 9, which replaces a held note, may appear in changedIds.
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

  // The result tells whether the id was held; 3 is not, so the list event is not queued either.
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

TEST_F(NoteWrapperTest, OneNoteIsStoredWithItsOwnEventOnlyWhenItReplacesAHeldOne) {
  // A null note is ignored like an empty list.
  notes.Update(std::shared_ptr<AllianceNote>());
  EXPECT_TRUE(Events().empty());

  notes.Update(NewNote(7, 1));
  EXPECT_EQ(Events(), std::vector<std::string>{"Notes.NotesChanged(IGameplayModelReadonly)"});
  EXPECT_TRUE(changedIds.empty());

  auto replacement = NewNote(7, 2);
  notes.Update(replacement);
  EXPECT_EQ(notes.Get(7), replacement);
  const auto names = Events();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0].starts_with("Notes.NoteChanged(IGameplayModelReadonly, "));
  EXPECT_EQ(changedIds, std::vector<int64_t>{7});
}

TEST_F(NoteWrapperTest, AListRepeatingAnIdKeepsTheLaterNoteAndRaisesOneChangePerId) {
  notes.Update(std::vector{NewNote(7, 1)});
  static_cast<void>(Events());

  auto last = NewNote(7, 3);
  auto lastNew = NewNote(8, 5);
  // 7 is held and 8 is new, and both come twice. The note given last wins for each, and 7 is
  // reported once although the list brings it twice; 8 is reported too, because its second note
  // replaces the first one of the same list.
  notes.Update(std::vector{NewNote(7, 2), NewNote(8, 4), last, lastNew});

  EXPECT_EQ(notes.Get(7), last);
  EXPECT_EQ(notes.Get(8), lastNew);
  EXPECT_EQ(notes.Count(), 2);
  EXPECT_EQ(Events().back(), "Notes.NotesChanged(IGameplayModelReadonly)");
  EXPECT_EQ(changedIds, (std::vector<int64_t>{7, 8}));
}

TEST_F(NoteWrapperTest, AnEditReplacesTheHeldNoteWithACopyAndLeavesTheReadersObjectAsItWas) {
  notes.Update(std::vector{NewNote(7, 1)});
  static_cast<void>(Events());
  const std::shared_ptr<const AllianceNote> read = notes.Get(7);

  // An id that is not held is not created by an edit, and an empty edit function on a held id is
  // neither called nor counted as a change.
  notes.Update(9, [](AllianceNote& note) { note.SegmentId = 9; });
  notes.Update(7, INoteWrapper<int64_t, AllianceNote>::Edit());
  EXPECT_TRUE(Events().empty());

  // The edit works on a copy that then takes the place of the held note, so read still shows 1
  // while Get(7) answers a different object with 4. Readers may keep a note without seeing it
  // change.
  notes.Update(7, [](AllianceNote& note) { note.SegmentId = 4; });
  EXPECT_EQ(read->SegmentId, 1);
  EXPECT_NE(notes.Get(7), read);
  EXPECT_EQ(notes.Get(7)->SegmentId, 4);
  EXPECT_FALSE(notes.Contains(9));
  const auto names = Events();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0].starts_with("Notes.NoteChanged(IGameplayModelReadonly, "));
  EXPECT_EQ(names[1], "Notes.NotesChanged(IGameplayModelReadonly)");
}

TEST_F(NoteWrapperTest, ReadsAnswerInTheCacheOrderAndClearForgetsEverythingSilently) {
  // The ids are out of numeric order, so 7, 3, 5 coming back shows storing order rather than
  // sorting.
  notes.Update(std::vector{NewNote(7, 1), NewNote(3, 2), NewNote(5, 2)});
  static_cast<void>(Events());

  const auto ids = [](const std::vector<std::shared_ptr<const AllianceNote>>& list) {
    std::vector<int64_t> found;
    for (const auto& note : list) found.push_back(note->Id);
    return found;
  };
  EXPECT_EQ(ids(notes.Get()), (std::vector<int64_t>{7, 3, 5}));
  EXPECT_EQ(ids(notes.Get([](const AllianceNote& note) { return note.SegmentId == 2; })),
            (std::vector<int64_t>{3, 5}));
  // Two notes match; Find gives the first in cache order, 3.
  EXPECT_EQ(notes.Find([](const AllianceNote& note) { return note.SegmentId == 2; })->Id, 3);
  EXPECT_EQ(notes.Find([](const AllianceNote& note) { return note.SegmentId == 8; }), nullptr);

  notes.Clear();
  EXPECT_EQ(notes.Count(), 0);
  EXPECT_FALSE(notes.Contains(7));
  EXPECT_TRUE(notes.Get().empty());
  EXPECT_TRUE(Events().empty());
}

TEST_F(NoteWrapperTest, UnknownIdsAreCollectedOnlyWhenSomeAreMissing) {
  notes.Update(std::vector{NewNote(7, 1), NewNote(9, 1)});

  // The set stays unset until a first missing id turns up, so a caller can test has_value() to
  // know whether anything is missing.
  std::optional<std::set<int64_t>> unknown;
  notes.GetUnknown(unknown, std::vector<int64_t>{7, 9});
  EXPECT_FALSE(unknown.has_value());
  notes.GetUnknown(unknown, std::optional<std::vector<int64_t>>());
  EXPECT_FALSE(unknown.has_value());

  // Calls add to the same set: 9 is held and 4 goes in, then 7 is held, 2 joins and the second 4
  // changes nothing.
  notes.GetUnknown(unknown, std::set<int64_t>{9, 4});
  notes.GetUnknown(unknown, std::vector<int64_t>{2, 7, 4});
  EXPECT_EQ(unknown, (std::set<int64_t>{2, 4}));
}

TEST(NoteRecordsTest, AUserNoteReadsAndWritesEveryMemberUnderItsKey) {
  const std::string text =
      R"({"i":42,"g":1,"h":-7,"v":12,"s":"um42","m":{"x":3,"y":-4},"p":1,"a":"Ash","n":1,)"
      R"("x":1002,"l":5,"d":1.5,"t":2.5,"r":{"3":[{"d":1000,"p":2}]},"j":{},"c":77,"z":1,)"
      R"("b":1,"w":2000,"vp":1,"tf":1})";
  const auto note = json::FromJsonStr<std::shared_ptr<UserNote>>(text);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->SegmentId, 1);
  EXPECT_EQ(note->Revision, 12);
  EXPECT_EQ(note->GenderId, UserHeroGender::Female);
  ASSERT_TRUE(note->RatingPlaces.ContainsKey(3));
  EXPECT_EQ(note->RatingPlaces[3].front().Place, 2);
  EXPECT_TRUE(note->IsChatModerator && note->IsUnderRaid && note->IsPvpEnabled);
  EXPECT_TRUE(note->HasThiefsTable);
  ASSERT_TRUE(note->CanBeAttackedAt.has_value());
  // Compares two writings instead of the text above, so it shows that a written note reads back to
  // the same content; the checks before it show that keys reach their members.
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<std::shared_ptr<UserNote>>(json::ToJsonStr(*note))),
            json::ToJsonStr(*note));

  // Short keys are shared between records with different meanings: a is a name here and in the
  // location, while m counts members here and holds a cell there.
  const auto alliance = json::FromJsonStr<std::shared_ptr<AllianceNote>>(
      R"({"i":77,"g":0,"v":4,"o":9002,"a":"Oaks","n":"OAK","m":2,"r":1})");
  ASSERT_NE(alliance, nullptr);
  EXPECT_EQ(alliance->OwnerUserId, 9002);
  EXPECT_EQ(alliance->Name, "Oaks");
  EXPECT_EQ(alliance->MembersCount, 2);
  EXPECT_EQ(alliance->RequestsCount, 1);
  const auto location = json::FromJsonStr<std::shared_ptr<LocationNote>>(
      R"({"i":5,"g":2,"h":3,"v":4,"a":"Old mill","m":{"x":1,"y":2}})");
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->Name, "Old mill");
  EXPECT_EQ(location->Revision, 4);
}

}  // namespace
}  // namespace game
