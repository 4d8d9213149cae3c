// The stand-in's other players as kept records: the notes, map and rating answers and the
// sign-in all read the world's neighbours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/map_rules.h"
#include "apps/local_server/social_records.h"
#include "apps/local_server/world.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Sends sign-in, notes, map and rating requests through the game handlers and checks that the
// answers are built from the neighbours kept in the world. The record types name the reply keys
// the tests compare, and Ask sends a request and parses its reply into one of them. The tests edit
// the world through world.Change and then ask again, so an answer built from an earlier copy would
// show old values.
struct NoteRecord {
  int64_t Id = 0;
  int32_t Level = 0;
  std::optional<int64_t> AllianceId;
  std::optional<int64_t> CanBeAttackedAt;
  bool IsPvpEnabled = false;
  bool HasThiefsTable = false;
  JSON_RECORD(NoteRecord, JF(Id, "i"), JF(Level, "l"), JF(AllianceId, "c"),
              JF(CanBeAttackedAt, "w"), JF(IsPvpEnabled, "vp"), JF(HasThiefsTable, "tf"));
};

struct AllianceNoteRecord {
  int64_t Id = 0;
  JSON_RECORD(AllianceNoteRecord, JF(Id, "i"));
};

struct SignInNotesRecord {
  std::vector<NoteRecord> UserNotes;
  std::vector<AllianceNoteRecord> AllianceNotes;
  JSON_RECORD(SignInNotesRecord, JF(UserNotes, "un"), JF(AllianceNotes, "an"));
};

// The sign-in puts its payload one level down under "l", which is why callers of Ask take Result
// before they reach the notes.
struct SignInReplyRecord {
  SignInNotesRecord Result;
  JSON_RECORD(SignInReplyRecord, JF(Result, "l"));
};

// The answers share one note shape but name their list differently ("z" here, "u" or "n" below),
// so each has its own wrapper around NoteRecord.
struct UserNotesRecord {
  std::vector<NoteRecord> Notes;
  JSON_RECORD(UserNotesRecord, JF(Notes, "z"));
};

struct NotesRecord {
  std::vector<NoteRecord> Users;
  std::vector<AllianceNoteRecord> Alliances;
  JSON_RECORD(NotesRecord, JF(Users, "u"), JF(Alliances, "a"));
};

struct BlocksRecord {
  std::vector<NoteRecord> Camps;
  JSON_RECORD(BlocksRecord, JF(Camps, "n"));
};

struct TopRecord {
  std::vector<NoteRecord> Notes;
  JSON_RECORD(TopRecord, JF(Notes, "u"));
};

// Keeps the order of the notes, so comparing the result with a list checks order as well as
// membership.
std::vector<int64_t> IdsOf(const std::vector<NoteRecord>& notes) {
  std::vector<int64_t> ids;
  for (const NoteRecord& note : notes) ids.push_back(note.Id);
  return ids;
}

class NeighboursTest : public test::StandInPlayerFixture {
 protected:
  // A fault or an unreadable reply is recorded as a failure, yet the call still returns, with a
  // default Record. Its lists are then empty, so callers have to check a size before they index.
  template <class Record>
  Record Ask(const std::string& method, const std::string& body) {
    const GameReply reply = handlers.Handle(Request(method, body));
    EXPECT_FALSE(reply.isFault) << reply.json;
    std::optional<Record> read = json::FromJsonStr<Record>(reply.json);
    EXPECT_TRUE(read) << reply.json;
    return read.value_or(Record{});
  }

  // Ash as a changed record of the world: another level, PvP off, a protection and an alliance.
  void ChangeAsh() {
    world.Change([](World& w) {
      for (Neighbour& neighbour : w.Neighbours) {
        if (neighbour.Note.Id != 9001) continue;
        neighbour.Note.Level = 9;
        neighbour.Note.IsPvpEnabled = false;
        neighbour.Note.CanBeAttackedAt = kStartMs + 60'000;
        // No alliance of the world has the id 88, so the tests can see what an answer does with a
        // neighbour whose alliance has no record.
        neighbour.Note.AllianceId = 88;
      }
    });
  }
};

TEST_F(NeighboursTest, TheSignInCarriesEveryNeighbourAndTheirAlliancesOnce) {
  const SignInNotesRecord first = Ask<SignInReplyRecord>("SignIn", "{}").Result;
  EXPECT_EQ(IdsOf(first.UserNotes), (std::vector<int64_t>{9001, 9002, 9003, 9004, 9005, 9006}));
  // Stops the test before the indexing below could run past a shorter list. Six neighbours yield
  // three alliance notes.
  ASSERT_EQ(first.AllianceNotes.size(), 3u);
  EXPECT_EQ(first.AllianceNotes[0].Id, 77);
  EXPECT_EQ(first.AllianceNotes[1].Id, 78);
  EXPECT_EQ(first.AllianceNotes[2].Id, 79);
  EXPECT_TRUE(first.UserNotes[0].IsPvpEnabled);
  EXPECT_TRUE(first.UserNotes[0].HasThiefsTable);

  ChangeAsh();
  const SignInNotesRecord changed = Ask<SignInReplyRecord>("SignIn", "{}").Result;
  ASSERT_EQ(changed.UserNotes.size(), 6u);
  EXPECT_EQ(changed.UserNotes[0].Level, 9);
  EXPECT_EQ(changed.UserNotes[0].CanBeAttackedAt, kStartMs + 60'000);
  ASSERT_EQ(changed.AllianceNotes.size(), 3u) << "88 is no alliance of the world";
  EXPECT_EQ(changed.AllianceNotes[0].Id, 77);
}

// One source: a change of the kept record reaches the notes queries, the map and the ratings.
TEST_F(NeighboursTest, EveryAnswerReadsTheKeptRecord) {
  ChangeAsh();
  // The ASSERT inside returns from the lambda, not from the test, so one empty answer does not
  // keep the later ones from being checked. The answer's name in each message tells which one
  // failed.
  const auto expectAsh = [](const std::vector<NoteRecord>& notes, const char* answer) {
    ASSERT_FALSE(notes.empty()) << answer;
    EXPECT_EQ(notes[0].Id, 9001) << answer;
    EXPECT_EQ(notes[0].Level, 9) << answer;
    EXPECT_FALSE(notes[0].IsPvpEnabled) << answer;
    EXPECT_EQ(notes[0].AllianceId, 88) << answer;
  };
  // This request names the player as text, "um" before the id under "s"; the removal test below
  // asks the same method with a plain number under "u".
  expectAsh(Ask<UserNotesRecord>("GetUserNotes", R"({"s":["um9001"]})").Notes, "GetUserNotes");
  // Asks for 88 and 77 and expects 77 alone: an id without a record is dropped and does not turn
  // the answer into a fault.
  const NotesRecord notes = Ask<NotesRecord>("Notes.GetNotes", R"({"u":[9001],"a":[88,77]})");
  expectAsh(notes.Users, "Notes.GetNotes");
  ASSERT_EQ(notes.Alliances.size(), 1u);
  EXPECT_EQ(notes.Alliances[0].Id, 77);
  // The map is asked by block, so the id is worked out from a cell in the block where Ash's camp
  // is expected.
  const std::string block = std::to_string(BlockIdOf(Cell{95, 100}));
  expectAsh(
      Ask<BlocksRecord>("GetMapBlocks", R"({"b":[{"i":)" + block + R"(,"m":0,"u":0}]})").Camps,
      "GetMapBlocks");
  expectAsh(Ask<TopRecord>("Rating.GetTop", R"({"t":1,"r":0,"u":9001,"m":0,"c":1})").Notes,
            "Rating.GetTop");

  // The alliances' records are the world's alliances: one that is gone has none.
  world.Change([](World& w) { w.Alliances.clear(); });
  // Compares the whole text: with the alliances cleared, 77 is missing just as 88 is, and the
  // empty list is still written.
  EXPECT_EQ(handlers.Handle(Request("GetAllianceNotes", R"({"i":[77,88]})")).json, R"({"a":[]})");
}

TEST_F(NeighboursTest, ARemovedNeighbourIsLeftOutOfTheAnswers) {
  // Ash, 9001, is the first neighbour, as the order in the sign-in test shows.
  world.Change([](World& w) { w.Neighbours.erase(w.Neighbours.begin()); });
  EXPECT_TRUE(Ask<UserNotesRecord>("GetUserNotes", R"({"u":[9001]})").Notes.empty());
  const std::string block = std::to_string(BlockIdOf(Cell{95, 100}));
  const BlocksRecord blocks =
      Ask<BlocksRecord>("GetMapBlocks", R"({"b":[{"i":)" + block + R"(,"m":0,"u":0}]})");
  const std::vector<int64_t> camps = IdsOf(blocks.Camps);
  // Looks for the one id instead of an empty list, since other camps may lie in the same block.
  EXPECT_EQ(std::count(camps.begin(), camps.end(), 9001), 0);
}

}  // namespace
}  // namespace local_server
