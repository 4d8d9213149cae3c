// The three notes queries: what each sends, and what of its reply it stores in which cache.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "support/fake_error_classifier.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/notes_network.h"
#include "support/recorded_game_cmds.h"

namespace game {
namespace {

// Sends the three notes queries through a factory that records them, then answers them by hand and
// looks at the caches. A query appears in its recording list after Execute and a Drain; the test
// then calls Ok or Error, followed by Finished, and drains again before it reads the model.
// Replies are built from notes that carry nothing but an id, which is enough to tell whether a
// cache holds them. Model events serve as a second witness that a list was or was not stored.
template <class TNote>
std::vector<std::shared_ptr<TNote>> NotesOf(const std::vector<int64_t>& ids) {
  std::vector<std::shared_ptr<TNote>> notes;
  for (const int64_t id : ids) {
    auto note = std::make_shared<TNote>();
    note->Id = id;
    notes.push_back(note);
  }
  return notes;
}

class NotesQueriesTest : public test::ModulesUserCmdFixture {
 protected:
  NotesQueriesTest() {
    // Anew, with the fixture's event queue in place.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    model->locationNotes = std::make_shared<LocationNoteWrapper>(*model);
    // Each recorder takes only the orders of its own network type and yields null for the others,
    // so an order is tried against the lists in turn and lands in one of them. The last result is
    // returned as it is.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto network = test::RecordGameCmd(order, userQueries)) return network;
      if (auto network = test::RecordGameCmd(order, allianceQueries)) return network;
      return test::RecordGameCmd(order, queries);
    };
  }

  void Drain() {
    // Commands reach the recorder, and replies reach the caches, only once these queues have run,
    // so every test drains after Execute and again after answering.
    moduleEvents.Drain();
    events->Drain();
  }

  // The model events queued since the last call, then delivered.
  std::vector<std::string> ModelEvents() {
    // The names are copied before delivery, because delivering clears the record for the next
    // call.
    auto names = modelEvents->Recorded();
    modelEvents->Deliver();
    return names;
  }

  std::vector<std::shared_ptr<test::NotesNetwork>> queries;
  std::vector<std::shared_ptr<test::UserNotesNetwork>> userQueries;
  std::vector<std::shared_ptr<test::AllianceNotesNetwork>> allianceQueries;

 private:
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
};

// Repeated calls append to one list, neither sorting nor dropping duplicates: {4, 9} and then {4}
// travel as {4, 9, 4}. A kind of id that was never added is left out altogether, not sent as an
// empty list.
TEST_F(NotesQueriesTest, BatchesOfIdsTravelAsOneListInCallOrder) {
  auto notes = std::make_shared<GetNotesCmd>();
  notes->AddUserIds({4, 9}).AddUserIds({4}).AddAllianceIds({77});
  notes->Execute();
  auto users = std::make_shared<GetUserNotesCmd>();
  users->Of(std::vector<int64_t>{3}).Of(std::vector<int64_t>{1, 3});
  users->Of(std::vector<std::string>{"um1"});
  users->Execute();
  auto alliances = std::make_shared<GetAllianceNotesCmd>();
  alliances->AddAllianceIds({5}).AddAllianceIds({6});
  alliances->Execute();
  Drain();

  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0]->input->Value.UserIds, (std::vector<int64_t>{4, 9, 4}));
  EXPECT_FALSE(queries[0]->input->Value.LocationIds.has_value());
  EXPECT_EQ(queries[0]->input->Value.AllianceIds, (std::vector<int64_t>{77}));
  ASSERT_EQ(userQueries.size(), 1u);
  EXPECT_EQ(userQueries[0]->input->ServerMethod, "GetUserNotes");
  EXPECT_EQ(userQueries[0]->input->Value.UserIds, (std::vector<int64_t>{3, 1, 3}));
  EXPECT_EQ(userQueries[0]->input->Value.UserSocialIds, (std::vector<std::string>{"um1"}));
  ASSERT_EQ(allianceQueries.size(), 1u);
  EXPECT_EQ(allianceQueries[0]->input->ServerMethod, "GetAllianceNotes");
  EXPECT_EQ(allianceQueries[0]->input->Value.AllianceIds, (std::vector<int64_t>{5, 6}));
}

TEST_F(NotesQueriesTest, TheNotesQueryStoresEachListOfItsReplyAndAnEmptyReplyNothing) {
  // The empty pass has to come first. The caches are not renewed inside this loop, so notes 4 and
  // 5 stored by the other pass would make its checks fail.
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty" : "with notes");
    queries.clear();
    auto cmd = std::make_shared<GetNotesCmd>();
    cmd->AddUserIds({4}).AddLocationIds({5});
    cmd->Execute();
    Drain();
    // Throws away events raised by setup or sending, so the count below covers the reply alone.
    static_cast<void>(ModelEvents());
    ASSERT_EQ(queries.size(), 1u);
    GetNotesOut out;
    // The empty reply covers two forms at once: a user list that is present but has no entries,
    // and a location list that is absent. Neither may raise an event.
    out.UserNotes.emplace();
    if (!empty) {
      out.UserNotes = NotesOf<UserNote>({4});
      out.LocationNotes = NotesOf<LocationNote>({5});
    }
    queries[0]->Ok(std::make_shared<test::NotesOutput>(out));
    queries[0]->Finished();
    Drain();

    EXPECT_EQ(model->UserNotes().Contains(4), !empty);
    EXPECT_EQ(model->LocationNotes().Contains(5), !empty);
    EXPECT_EQ(ModelEvents().size(), empty ? 0u : 2u);  // one list event per stored list
  }
}

TEST_F(NotesQueriesTest, TheUserNotesQueryStoresItsReplyOnlyWhenAskedTo) {
  for (const bool update : {false, true}) {
    SCOPED_TRACE(update ? "update" : "no update");
    userQueries.clear();
    // A new cache for each pass ensures that finding note 8, or not finding it, is down to this
    // pass's flag.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    auto cmd = std::make_shared<GetUserNotesCmd>(update);
    cmd->Of(std::vector<std::string>{"um8"});
    bool succeeded = false;
    // Success is reported in both passes, so the flag decides only about storing and not about how
    // the query ends.
    cmd->IfOk([&] { succeeded = true; });
    cmd->Execute();
    Drain();
    ASSERT_EQ(userQueries.size(), 1u);
    GetUserNotesOut out;
    out.Notes = NotesOf<UserNote>({8});
    userQueries[0]->Ok(std::make_shared<test::UserNotesOutput>(out));
    userQueries[0]->Finished();
    Drain();

    EXPECT_TRUE(succeeded);
    EXPECT_EQ(model->UserNotes().Contains(8), update);
    ASSERT_NE(cmd->Output(), nullptr);  // the caller reads the reply itself
    ASSERT_TRUE(cmd->Output()->Value.Notes.has_value());
    EXPECT_EQ(cmd->Output()->Value.Notes->size(), 1u);
  }
}

TEST_F(NotesQueriesTest, AFailedQueryChangesNoCache) {
  // The query is asked to store its reply, so the cache stays empty here because of the error and
  // not because of the flag.
  auto cmd = std::make_shared<GetUserNotesCmd>(true);
  cmd->Of(std::vector<int64_t>{8});
  cmd->Execute();
  Drain();
  ASSERT_EQ(userQueries.size(), 1u);
  userQueries[0]->Error(std::make_exception_ptr(core::LogicException(1, "Refused")));
  userQueries[0]->Finished();
  Drain();

  EXPECT_EQ(model->UserNotes().Count(), 0);
  EXPECT_TRUE(ModelEvents().empty());
}

}  // namespace
}  // namespace game
