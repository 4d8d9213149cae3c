/*
 * Checks a scope object that undoes recorded edits when an exception leaves it. The scope is
 * opened over an undo state or sink and a model, edits are saved into that state afterwards, and
 * the scope's destructor decides: on a failure of its own it undoes what was saved and empties the
 * state, otherwise it leaves the state to the caller. The undo actions write to a journal, whose
 * order shows what ran and when.
 */
#include "game/models/gameplay/undo_on_failure.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/undo_state.h"
#include "logging/log_manager.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

using GameplayState = UndoStatePtr<IGameplayModel>;

class UndoOnFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { logging::LogManager::TryInitializeDefault(); }

  // A state whose undo notes `name`.
  GameplayState Noting(std::string name) {
    return UndoState::Gameplay([this, name = std::move(name)] { journal.push_back(name); });
  }
  // Records `first` and `second`, then fails as a step of an edit does.
  void FailingEdit(GameplayState& undo) {
    // The scope refers to the caller's variable, so it has to be opened before the edits and still
    // sees what is saved later.
    UndoOnFailure<IGameplayModel> rollback(undo, model);
    UndoState::SaveTo(Noting("first"), undo);
    UndoState::SaveTo(Noting("second"), undo);
    throw std::runtime_error("step failed");
  }

  test::FakeGameplayModel model;
  std::vector<std::string> journal;
};

TEST_F(UndoOnFailureTest, AFailureUndoesWhatWasRecordedUntilThenAndTravelsOn) {
  GameplayState undo = UndoState::EmptyGameplay();
  // A plain try block is used because the journal is examined inside the handler: unwinding
  // destroys the scope first, so the undo must already have run there.
  try {
    FailingEdit(undo);
    ADD_FAILURE() << "the failure did not travel on";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "step failed");
    // Undone before the failure reaches its handler, the latest edit first.
    EXPECT_EQ(journal, (std::vector<std::string>{"second", "first"}));
  }
  // Left empty, so a later undo of the same state takes back nothing twice.
  EXPECT_EQ(undo, UndoState::EmptyGameplay());
}

TEST_F(UndoOnFailureTest, LeavingNormallyOrDismissedKeepsTheEdits) {
  GameplayState undo = UndoState::EmptyGameplay();
  {
    UndoOnFailure<IGameplayModel> rollback(undo, model);
    UndoState::SaveTo(Noting("kept"), undo);
  }
  EXPECT_TRUE(journal.empty());
  // The state must still hold the edit, since the caller now owns the decision to undo it, as done
  // at the end of the test.
  ASSERT_NE(undo, UndoState::EmptyGameplay());

  GameplayState dismissed = UndoState::EmptyGameplay();
  EXPECT_THROW(
      {
        UndoOnFailure<IGameplayModel> rollback(dismissed, model);
        UndoState::SaveTo(Noting("dismissed"), dismissed);
        rollback.Dismiss();
        throw std::runtime_error("after the edit");
      },
      std::runtime_error);
  EXPECT_TRUE(journal.empty());
  undo->Undo(model);
  dismissed->Undo(model);
  EXPECT_EQ(journal, (std::vector<std::string>{"kept", "dismissed"}));
}

TEST_F(UndoOnFailureTest, AFailingUndoLeavesTheRestAndTheFirstFailureTravelsOn) {
  // A null state is a valid start: SaveTo puts the first saved state into it.
  GameplayState undo;  // none yet
  try {
    // The scope ends during unwinding, where an exception escaping its destructor would terminate
    // the program. The undo's own failure therefore has to be stopped inside the scope.
    UndoOnFailure<IGameplayModel> rollback(undo, model);
    UndoState::SaveTo(Noting("earlier"), undo);
    // Saved last, this part is undone first and throws, so "earlier" is never reached and the
    // journal stays empty.
    UndoState::SaveTo(UndoState::Gameplay([] { throw base::InvalidOperationException("undo"); }),
                      undo);
    throw base::ArgumentException("the edit's own failure");
  } catch (const base::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "the edit's own failure");
  } catch (...) {
    ADD_FAILURE() << "the undo's failure replaced the edit's";
  }
  // The state stops at its failing part, as a state's undo does; the earlier edit stays.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(undo, UndoState::EmptyGameplay());
}

TEST_F(UndoOnFailureTest, SinksAndSharedStatesAreUndoneAlike) {
  // Both kinds of sink run through the same steps; the loop variable is a copy, so each round has
  // a sink of its own.
  for (UndoSink<IGameplayModel> sink :
       {UndoSink<IGameplayModel>(), UndoSink<IGameplayModel>::Rollback()}) {
    journal.clear();
    EXPECT_THROW(
        {
          UndoOnFailure<IGameplayModel> rollback(sink, model);
          sink.Save([this] { journal.push_back("a"); });
          sink.Save([this] { journal.push_back("b"); });
          throw std::runtime_error("failed");
        },
        std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
    // Null from Take shows that the rollback emptied the sink, so its steps cannot be undone a
    // second time.
    EXPECT_EQ(sink.Take(), nullptr);
  }

  journal.clear();
  // The same fake also serves as the shared model, which covers the scope's other model type.
  ISharedModel& shared = model;
  UndoStatePtr<ISharedModel> undo = UndoState::EmptyShared();
  EXPECT_THROW(
      {
        UndoOnFailure<ISharedModel> rollback(undo, shared);
        UndoState::SaveTo(UndoState::Shared([this](ISharedModel&) { journal.push_back("shared"); }),
                          undo);
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_EQ(journal, (std::vector<std::string>{"shared"}));
  EXPECT_EQ(undo, UndoState::EmptyShared());
}

TEST_F(UndoOnFailureTest, AMovedScopeUndoesOnceWhereItEnds) {
  GameplayState undo = UndoState::EmptyGameplay();
  // Both scopes are destroyed while the exception unwinds, `moved` first and `opened` after it.
  // The move has to disarm `opened`, or "once" would be noted twice.
  EXPECT_THROW(
      {
        UndoOnFailure<IGameplayModel> opened(undo, model);
        UndoState::SaveTo(Noting("once"), undo);
        UndoOnFailure<IGameplayModel> moved(std::move(opened));
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_EQ(journal, (std::vector<std::string>{"once"}));
}

// Opens a scope and leaves it normally from a destructor.
struct EditsOnDestruction {
  GameplayState& undo;
  IGameplayModel& model;
  ~EditsOnDestruction() {
    UndoOnFailure<IGameplayModel> rollback(undo, model);
    UndoState::SaveTo(UndoState::Gameplay([] { ++undone; }), undo);
  }
  // The counter is static because it is read after the object is gone; the test resets it first
  // for that reason.
  static inline int undone = 0;
};

TEST_F(UndoOnFailureTest, AScopeOpenedWhileAnotherFailureUnwindsUndoesOnlyOnItsOwn) {
  GameplayState undo = UndoState::EmptyGameplay();
  EditsOnDestruction::undone = 0;
  const auto failWithEditsPending = [&] {
    // This object is destroyed by the "elsewhere" exception, so its scope opens and closes with a
    // failure already in flight. Merely asking whether an exception is active would undo here; the
    // scope must tell a failure begun inside it from an older one.
    EditsOnDestruction edits{undo, model};
    throw std::runtime_error("elsewhere");
  };
  EXPECT_THROW(failWithEditsPending(), std::runtime_error);
  EXPECT_EQ(EditsOnDestruction::undone, 0);
  // The edit survived in the state, and undoing it by hand brings the count from 0 to 1.
  undo->Undo(model);
  EXPECT_EQ(EditsOnDestruction::undone, 1);
}

}  // namespace
}  // namespace game
