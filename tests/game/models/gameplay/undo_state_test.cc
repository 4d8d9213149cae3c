/*
 * Checks how undo states are made, combined and run, and how sinks collect them. A state wraps an
 * action that runs when Undo is called with a model; With, SaveTo and Flatten join states so that
 * the latest change is taken back first. A sink gathers states through Save and gives them back
 * once, either by undoing them itself or by handing out one state through Take. The fixture's
 * journal records the order in which the actions ran.
 */
#include "game/models/gameplay/undo_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/undo_sink.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

class UndoStateGameplayModel : public test::FakeGameplayModel {};
class TestSharedModel : public test::FakeGameplayModel {};  // used as the shared view

using GameplayState = UndoStatePtr<IGameplayModel>;

// The states made by Noting capture the fixture, so they must not be undone after the test object
// is gone.
class UndoStateTest : public ::testing::Test {
 protected:
  // A state whose undo notes `name`.
  GameplayState Noting(std::string name) {
    return UndoState::Gameplay([this, name = std::move(name)] { journal.push_back(name); });
  }

  UndoStateGameplayModel model;
  std::vector<std::string> journal;
};

TEST_F(UndoStateTest, WithAnswersThePresentStateWhenTheOtherIsNone) {
  const GameplayState s = Noting("s");
  const GameplayState none;
  struct Case {
    const char* name;
    GameplayState self, other, expected;
  };
  const Case cases[] = {
      {"none with s", none, s, s},
      {"s with none", s, none, s},
      {"none with none", none, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // When one side is none the result is the other state itself, with no wrapper around it. Two
    // nones stay null and do not turn into the empty state.
    EXPECT_EQ(UndoState::With(c.self, c.other), c.expected);
  }
}

TEST_F(UndoStateTest, CombinedStatesUndoTheLatestChangeFirst) {
  GameplayState saved;
  UndoState::SaveTo(Noting("first"), saved);
  UndoState::SaveTo(Noting("second"), saved);
  UndoState::SaveTo(Noting("third"), saved);
  saved->Undo(model);
  EXPECT_EQ(journal, (std::vector<std::string>{"third", "second", "first"}));

  journal.clear();
  // Flatten takes its list oldest first, the order in which SaveTo would have received the states,
  // and undoes it from the back.
  UndoState::Flatten(std::vector<GameplayState>{Noting("a"), Noting("b"), Noting("c")})
      ->Undo(model);
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "a"}));

  journal.clear();
  // Three layers are joined: a state, an action taking the model, and an action with a stored
  // value, 7, that is handed back to it on undo. They run from the outermost inwards.
  auto withActions = UndoState::With(
      UndoState::With(Noting("self"),
                      [this](IGameplayModel& m) {
                        // The address comparison shows that the action gets the very model passed
                        // to Undo.
                        journal.push_back(&m == &model ? "action" : "other model");
                      }),
      7,
      [this](IGameplayModel&, const int& x) { journal.push_back("state " + std::to_string(x)); });
  withActions->Undo(model);
  EXPECT_EQ(journal, (std::vector<std::string>{"state 7", "action", "self"}));
}

TEST_F(UndoStateTest, FlattenOfNothingIsTheEmptyStateWhichChangesNothing) {
  auto flat = UndoState::Flatten(std::vector<GameplayState>{});
  // An empty list gives the one shared empty state and not null, so the result can be undone
  // without a check.
  EXPECT_EQ(flat, UndoState::EmptyGameplay());
  flat->Undo(model);
  TestSharedModel shared;
  UndoState::EmptyShared()->Undo(static_cast<ISharedModel&>(shared));
  EXPECT_TRUE(journal.empty());
}

TEST_F(UndoStateTest, FailingUndoLeavesTheEarlierPartsAsTheyAre) {
  // The throwing part was added last and runs first; its exception leaves Undo at once, so
  // "earlier" is not run.
  auto state = UndoState::With(
      Noting("earlier"), UndoState::Gameplay([] { throw base::InvalidOperationException(); }));
  EXPECT_THROW(state->Undo(model), base::InvalidOperationException);
  EXPECT_TRUE(journal.empty());
}

TEST_F(UndoStateTest, StateWithoutAnActionIsRejectedNamingUndo) {
  // Each maker lacks the action that undo would run, passed as nullptr or as an empty
  // std::function. The rejection comes when the state is made or saved, where the mistake is, and
  // not later when something is undone.
  const std::function<void()> makers[] = {
      [] { UndoState::Create<IGameplayModel>(nullptr); },
      [] { UndoState::Create<IGameplayModel, int>(1, nullptr); },
      [] { UndoState::Gameplay(std::function<void()>()); },
      [] { UndoState::Gameplay([] {}, std::function<void()>()); },
      [] { UndoState::Shared(std::function<void(ISharedModel&)>()); },
      [] { UndoState::Shared<int>(1, nullptr); },
      [this] { UndoState::With(Noting("s"), std::function<void(IGameplayModel&)>()); },
      [] { UndoSink<IGameplayModel>().Save(std::function<void(IGameplayModel&)>()); },
      [] { UndoSink<IGameplayModel>::Rollback().Save(std::function<void(IGameplayModel&)>()); },
  };
  for (size_t i = 0; i < std::size(makers); ++i) {
    SCOPED_TRACE(i);
    try {
      makers[i]();
      ADD_FAILURE() << "a state without an action was made";
    } catch (const base::ArgumentNullException& e) {
      // The parameter name is the same through all the entry points, including the begin and end
      // pair, where the absent action is the end.
      EXPECT_EQ(e.ParamName(), "undo");
    }
  }
}

TEST_F(UndoStateTest, GameplayBeginRunsAtOnceAndEndOnlyOnUndo) {
  int begun = 0;
  int ended = 0;
  auto state = UndoState::Gameplay([&] { ++begun; }, [&] { ++ended; });
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(ended, 0);
  state->Undo(model);
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(ended, 1);

  // The returned state is a temporary destroyed at the end of this statement. Its begin has run,
  // taking the count to 2, but destruction is not an undo, so `ended` stays at 1.
  UndoState::Gameplay([&] { ++begun; }, [&] { ++ended; });  // dropped, never undone
  EXPECT_EQ(begun, 2);
  EXPECT_EQ(ended, 1);
}

TEST_F(UndoStateTest, ARollbackSinkTakesItsStepsBackAsARecordingSinkDoes) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since a lambda without captures converts to one and
    // Rollback and Empty are static functions.
    UndoSink<IGameplayModel> (*make)();
    bool taken;  // undone through Take's state, else through the sink's Undo
    std::vector<std::string> expected;
  };
  // The recording and rollback sinks are each tried both ways and must give the same order. The
  // empty sink accepts the same saves and keeps none of them.
  const Case cases[] = {
      {"recording, Undo", [] { return UndoSink<IGameplayModel>(); }, false, {"c", "b", "a"}},
      {"recording, Take", [] { return UndoSink<IGameplayModel>(); }, true, {"c", "b", "a"}},
      {"rollback, Undo", &UndoSink<IGameplayModel>::Rollback, false, {"c", "b", "a"}},
      {"rollback, Take", &UndoSink<IGameplayModel>::Rollback, true, {"c", "b", "a"}},
      {"empty", &UndoSink<IGameplayModel>::Empty, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    // A new sink is made for each row, so nothing saved by one row can be undone in the next.
    UndoSink<IGameplayModel> sink = c.make();
    sink.Save(Noting("a"));
    sink.Save(GameplayState());  // none adds nothing
    sink.Save([this](IGameplayModel&) { journal.push_back("b"); });
    sink.Save([this] { journal.push_back("c"); });
    EXPECT_TRUE(journal.empty()) << "saving runs nothing";
    if (c.taken) {
      const GameplayState state = sink.Take();
      ASSERT_NE(state, nullptr);
      state->Undo(model);
    } else {
      sink.Undo(model);
    }
    EXPECT_EQ(journal, c.expected);
    journal.clear();
    // A second Undo and a Take follow in every row, whichever way was used first: the steps were
    // given back already, and running them twice would change the model twice.
    sink.Undo(model);
    EXPECT_EQ(sink.Take(), nullptr) << "the sink forgets what it gave back";
    EXPECT_TRUE(journal.empty());
  }
}

TEST_F(UndoStateTest, ARecordingSinkOfManyStatesUndoesThemAllTheLatestFirst) {
  // Enough states to fill several of the sink's blocks, and one past a full block.
  for (const int count : {1, 2, 4, 5, 64, 65, 125}) {
    SCOPED_TRACE(count);
    journal.clear();
    UndoSink<IGameplayModel> sink;
    std::vector<std::string> expected;
    GameplayState first;
    for (int i = 0; i < count; ++i) {
      GameplayState state = Noting(std::to_string(i));
      // The first state is kept so that its identity can be compared later; with a count of 1 Take
      // must hand out that object unwrapped.
      if (i == 0) first = state;
      sink.Save(state);
      // Inserting at the front builds the expected order backwards, so a count of 4 gives 3, 2, 1,
      // 0.
      expected.insert(expected.begin(), std::to_string(i));
    }
    const GameplayState taken = sink.Take();
    ASSERT_NE(taken, nullptr);
    if (count == 1) {
      EXPECT_EQ(taken, first) << "one state is answered as it was saved";
    }
    taken->Undo(model);
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(sink.Take(), nullptr) << "the sink holds none after Take";
  }

  // A copy holds what the sink held and saves on its own; a sink moved from holds nothing.
  journal.clear();
  UndoSink<IGameplayModel> sink;
  sink.Save(Noting("a"));
  sink.Save(Noting("b"));
  // The copy is made after "a" and "b" were saved, and "c" goes into the copy alone. The first
  // undo notes c, b, a; the moved sink still holds its two and adds b, a.
  UndoSink<IGameplayModel> copy = sink;
  copy.Save(Noting("c"));
  UndoSink<IGameplayModel> moved = std::move(sink);
  EXPECT_EQ(sink.Take(), nullptr);  // NOLINT(bugprone-use-after-move): what a move leaves
  copy.Undo(model);
  moved.Undo(model);
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "a", "b", "a"}));
}

}  // namespace
}  // namespace game
