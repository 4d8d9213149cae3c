// The application's user notes loader: one notes query for the ids as given, whose notes are
// stored before the caller hears of them, and whose failure is silent and calls nothing.

#include "game/models/gameplay/modules/alliances/commands/user_notes_cmd_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "support/fake_error_classifier.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/notes_network.h"

namespace game {
namespace {

// Each loader order is answered by a network of its own, held in queries, so a test decides when
// and how the server replies.
class UserNotesCmdLoaderTest : public test::ModulesUserCmdFixture {
 protected:
  UserNotesCmdLoaderTest() {
    // Anew, with the fixture's event queue in place.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    factory->answerWith = [this](const NetworkCmdOrder& order) {
      auto network =
          std::make_shared<test::NotesNetwork>(order.CmdAs<test::NotesInput, test::NotesOutput>());
      network->startOnExecute = true;
      queries.push_back(network);
      return network;
    };
  }

  // Empties the module queue and then the general one; called once to let the query go out and
  // again to let its outcome arrive.
  void Drain() {
    moduleEvents.Drain();
    events->Drain();
  }

  std::vector<std::shared_ptr<test::NotesNetwork>> queries;

 private:
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
};

TEST_F(UserNotesCmdLoaderTest, TheQueryStoresTheNotesBeforeTheCallbackAndFailsSilently) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "answered");
    queries.clear();
    // Each pass starts with no notes held; otherwise 9, stored by the answered pass, would still
    // be found in the refused one.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    // Reports pile up over both passes, so they are counted from here.
    const size_t reports = errorService->Reports().size();
    int loaded = 0;
    bool storedFirst = false;
    auto loader = std::make_shared<UserNotesCmdLoader>();
    // The ids are not sorted, which lets the check below tell that they are sent in the order
    // given.
    loader->LoadUserNotes({9, 4, 12}, [&] {
      ++loaded;
      // Read inside the callback: the flag is true only when both notes were already in the model
      // at that moment, not merely by the end.
      storedFirst = model->UserNotes().Get(9) != nullptr && model->UserNotes().Get(12) != nullptr;
    });
    Drain();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0]->input->ServerMethod, "Notes.GetNotes");
    EXPECT_EQ(queries[0]->input->Value.UserIds, (std::vector<int64_t>{9, 4, 12}));
    EXPECT_FALSE(queries[0]->input->Value.LocationIds.has_value());
    EXPECT_FALSE(queries[0]->input->Value.AllianceIds.has_value());
    EXPECT_EQ(loaded, 0) << "nothing before the answer";

    if (refused) {
      queries[0]->Error(std::make_exception_ptr(core::LogicException(1, "Refused")));
    } else {
      GetNotesOut out;
      out.UserNotes.emplace();
      for (const int64_t id : {9, 12}) {  // a player without a record is left out
        auto note = std::make_shared<UserNote>();
        note->Id = id;
        out.UserNotes->push_back(note);
      }
      queries[0]->Ok(std::make_shared<test::NotesOutput>(out));
    }
    queries[0]->Finished();
    Drain();

    // A refused query must leave the callback uncalled and add exactly one report; an answered one
    // calls back once and adds none.
    EXPECT_EQ(loaded, refused ? 0 : 1);
    EXPECT_EQ(storedFirst, !refused);
    EXPECT_EQ(model->UserNotes().Get(9) != nullptr, !refused);
    const auto reported = errorService->Reports();
    ASSERT_EQ(reported.size(), reports + (refused ? 1u : 0u));
    if (refused) {
      EXPECT_EQ(reported.back().policy, core::ErrorHandlePolicy::Silent);
    }
  }
}

}  // namespace
}  // namespace game
