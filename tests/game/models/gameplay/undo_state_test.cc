#include "game/models/gameplay/undo_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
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
  UndoState::Flatten(std::vector<GameplayState>{Noting("a"), Noting("b"), Noting("c")})
      ->Undo(model);
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "a"}));

  journal.clear();
  auto withActions = UndoState::With(
      UndoState::With(Noting("self"),
                      [this](IGameplayModel& m) {
                        journal.push_back(&m == &model ? "action" : "other model");
                      }),
      7,
      [this](IGameplayModel&, const int& x) { journal.push_back("state " + std::to_string(x)); });
  withActions->Undo(model);
  EXPECT_EQ(journal, (std::vector<std::string>{"state 7", "action", "self"}));
}

TEST_F(UndoStateTest, FlattenOfNothingIsTheEmptyStateWhichChangesNothing) {
  auto flat = UndoState::Flatten(std::vector<GameplayState>{});
  EXPECT_EQ(flat, UndoState::EmptyGameplay());
  flat->Undo(model);
  TestSharedModel shared;
  UndoState::EmptyShared()->Undo(static_cast<ISharedModel&>(shared));
  EXPECT_TRUE(journal.empty());
}

TEST_F(UndoStateTest, FailingUndoLeavesTheEarlierPartsAsTheyAre) {
  auto state = UndoState::With(
      Noting("earlier"), UndoState::Gameplay([] { throw base::InvalidOperationException(); }));
  EXPECT_THROW(state->Undo(model), base::InvalidOperationException);
  EXPECT_TRUE(journal.empty());
}

TEST_F(UndoStateTest, StateWithoutAnActionIsRejectedNamingUndo) {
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

  UndoState::Gameplay([&] { ++begun; }, [&] { ++ended; });  // dropped, never undone
  EXPECT_EQ(begun, 2);
  EXPECT_EQ(ended, 1);
}

TEST_F(UndoStateTest, ARollbackSinkTakesItsStepsBackAsARecordingSinkDoes) {
  struct Case {
    const char* name;
    UndoSink<IGameplayModel> (*make)();
    bool taken;  // undone through Take's state, else through the sink's Undo
    std::vector<std::string> expected;
  };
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
    sink.Undo(model);
    EXPECT_EQ(sink.Take(), nullptr) << "the sink forgets what it gave back";
    EXPECT_TRUE(journal.empty());
  }
}

// A record the sink's field steps write, and the journal of the events raised again on undo.
struct SinkStepRecord : std::enable_shared_from_this<SinkStepRecord> {
  int32_t count = 0;
  double amount = 0;
  bool done = false;
};

std::vector<std::string>& RaisedAgain() {
  static std::vector<std::string> raised;
  return raised;
}

void NoteRaisedAgain(const std::shared_ptr<const void>& event,
                     const std::shared_ptr<const void>& argument) {
  RaisedAgain().push_back(
      *std::static_pointer_cast<const std::string>(event) +
      (argument ? ":" + *std::static_pointer_cast<const std::string>(argument) : std::string()));
}

TEST_F(UndoStateTest, SinkStepsWriteAtOnceAndUndoInPlaceAmongTheStates) {
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "through Take" : "through Undo");
    RaisedAgain().clear();
    journal.clear();
    const auto kept = std::make_shared<SinkStepRecord>();
    auto dropped = std::make_shared<SinkStepRecord>();
    UndoSink<IGameplayModel> sink;
    sink.Set(kept->weak_from_this(), kept->count, 5);
    sink.Save([this] { journal.push_back("state"); });
    sink.SaveRaise(&NoteRaisedAgain, std::make_shared<const std::string>("changed"),
                   std::make_shared<const std::string>("kept"));
    sink.Set(kept->weak_from_this(), kept->amount, 2.5);
    sink.Set(kept->weak_from_this(), kept->done, true);
    sink.Set(dropped->weak_from_this(), dropped->count, 7);
    sink.SaveRaise(&NoteRaisedAgain, std::make_shared<const std::string>("once"));
    EXPECT_EQ(kept->count, 5);
    EXPECT_EQ(kept->amount, 2.5);
    EXPECT_TRUE(kept->done);
    EXPECT_EQ(dropped->count, 7);
    EXPECT_TRUE(journal.empty() && RaisedAgain().empty()) << "saving runs nothing";

    // A record let go of (a full update dropped it) is left alone.
    dropped.reset();
    // The latest first: each event at its place, the old values written back, the state run
    // between them.
    const auto check = [&](const char* at, std::vector<std::string> raised, int32_t count,
                           double amount, bool done) {
      SCOPED_TRACE(at);
      EXPECT_EQ(RaisedAgain(), raised);
      EXPECT_EQ(kept->count, count);
      EXPECT_EQ(kept->amount, amount);
      EXPECT_EQ(kept->done, done);
    };
    if (taken) {
      const GameplayState state = sink.Take();
      ASSERT_NE(state, nullptr);
      EXPECT_EQ(sink.Take(), nullptr) << "the sink holds none after Take";
      state->Undo(model);
    } else {
      sink.Undo(model);
    }
    check("after undo", {"once", "changed:kept"}, 0, 0, false);
    EXPECT_EQ(journal, std::vector<std::string>{"state"});
  }
}

TEST_F(UndoStateTest, AnEmptySinkOnlyWritesItsSteps) {
  RaisedAgain().clear();
  const auto record = std::make_shared<SinkStepRecord>();
  UndoSink<IGameplayModel> sink = UndoSink<IGameplayModel>::Empty();
  sink.Set(record->weak_from_this(), record->count, 3);
  sink.SaveRaise(&NoteRaisedAgain, std::make_shared<const std::string>("changed"));
  EXPECT_EQ(record->count, 3);
  EXPECT_EQ(sink.Take(), nullptr);
  sink.Undo(model);
  EXPECT_EQ(record->count, 3);
  EXPECT_TRUE(RaisedAgain().empty());
}

}  // namespace
}  // namespace game
