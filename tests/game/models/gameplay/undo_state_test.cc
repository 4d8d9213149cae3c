#include "game/models/gameplay/undo_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/exceptions.h"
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

}  // namespace
}  // namespace game
