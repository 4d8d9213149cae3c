/*
 * Checks undoable edits of the gameplay model in both directions: the change shows up in the data
 * as soon as the edit is created, and the state it returns takes the change back when Undo is
 * called with the model. The edits get functions that return a reference to a field, not the field
 * itself. Table cases pair such an edit with the data it should leave, or with the exception it
 * should throw. The tests at the end replace the event queue with a recording one, because an
 * undoable event changes no data and can be seen only there.
 */
#include "game/models/gameplay/undo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "core/models/events/event.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;

struct TestData {
  int32_t gold = 10;
  // 0.5 and the deltas 1.0 and -0.25 used below are exact in binary floating point, so 1.5, 0.25
  // and the undone 0.5 can be compared with plain equality.
  double rate = 0.5;
  std::optional<int32_t> level;
  std::vector<std::string> items{"a", "b", "c"};
  base::Dictionary<std::string, int32_t> stock{{"x", 1}, {"y", 2}};

  // Compares member by member, so an edit that also disturbs another field fails its case.
  friend bool operator==(const TestData&, const TestData&) = default;
  // GoogleTest prints values through this operator when a comparison fails; an unset level shows
  // as "none".
  friend std::ostream& operator<<(std::ostream& out, const TestData& d) {
    out << "gold " << d.gold << ", rate " << d.rate << ", level "
        << (d.level ? std::to_string(*d.level) : "none") << ", items [";
    for (const auto& item : d.items) out << ' ' << item;
    out << " ], stock [";
    for (const auto& [key, value] : d.stock) out << ' ' << key << '=' << value;
    return out << " ]";
  }
};

// The edits reach the data through the model, as a model wrapper's reference functions would.
class TestGameplayModel : public test::FakeGameplayModel {
 public:
  TestData data;

  // The lambda holds the model's address and reads the field when called, so it must not be called
  // after the model is gone.
  Undo::IntRef Gold() {
    return [this]() -> int32_t& { return data.gold; };
  }
  Undo::DoubleRef Rate() {
    return [this]() -> double& { return data.rate; };
  }
  Undo::TRef<std::optional<int32_t>> Level() {
    return [this]() -> std::optional<int32_t>& { return data.level; };
  }
  Undo::TRef<std::vector<std::string>> Items() {
    return [this]() -> std::vector<std::string>& { return data.items; };
  }
  Undo::TRef<base::Dictionary<std::string, int32_t>> Stock() {
    return [this]() -> base::Dictionary<std::string, int32_t>& { return data.stock; };
  }
};

using Edit = std::function<UndoStatePtr<IGameplayModel>(TestGameplayModel&)>;
using Expect = std::function<void(TestData&)>;

// Two snapshots are kept per case: one to receive the expected change and one to compare with
// after the undo.
TEST(UndoTest, EachEditChangesTheModelAtOnceAndItsUndoTakesTheChangeBack) {
  struct Case {
    const char* name;
    Expect start;  // the data before the edit, from the defaults
    Edit edit;
    Expect changed;      // the change the edit makes
    Expect undone = {};  // how the undone data differs from the start (nothing when empty)
  };
  // An empty start or undone is tested before it is called, but changed is called unconditionally,
  // so a case has to supply it. The wrapping case starts at 2147483647, expects -2147483648 after
  // adding 1, and expects the undo to wrap back to 2147483647.
  const Case cases[] = {
      {"increment int",
       {},
       [](auto& m) { return Undo::Increment(m.Gold()); },
       [](auto& d) { d.gold = 11; }},
      {"increment double adds exactly 1.0",
       {},
       [](auto& m) { return Undo::Increment(m.Rate()); },
       [](auto& d) { d.rate = 1.5; }},
      {"change int",
       {},
       [](auto& m) { return Undo::Change(m.Gold(), 5); },
       [](auto& d) { d.gold = 15; }},
      {"change int wraps around", [](auto& d) { d.gold = std::numeric_limits<int32_t>::max(); },
       [](auto& m) { return Undo::Change(m.Gold(), 1); },
       [](auto& d) { d.gold = std::numeric_limits<int32_t>::min(); }},
      {"change double",
       {},
       [](auto& m) { return Undo::Change(m.Rate(), -0.25); },
       [](auto& d) { d.rate = 0.25; }},
      {"update",
       {},
       [](auto& m) { return Undo::Update(m.Level(), std::optional<int32_t>(7)); },
       [](auto& d) { d.level = 7; }},
      {"list add",
       {},
       [](auto& m) { return Undo::Add(std::string("d"), m.Items()); },
       [](auto& d) {
         d.items = {"a", "b", "c", "d"};
       }},
      {"list add of a held value undoes the earlier one",
       {},
       [](auto& m) { return Undo::Add(std::string("a"), m.Items()); },
       [](auto& d) {
         d.items = {"a", "b", "c", "a"};
       },
       [](auto& d) {
         // The undo removes the first element equal to "a", not the appended one: [a b c a]
         // becomes [b c a], which is not the list the case began with.
         d.items = {"b", "c", "a"};
       }},
      {"list remove at",
       {},
       [](auto& m) { return Undo::Remove<std::string>(1, m.Items()); },
       [](auto& d) {
         // Index 1 takes out "b". The case leaves undone empty, so the undo has to put it back
         // between "a" and "c", not at the end.
         d.items = {"a", "c"};
       }},
      {"list remove of a value",
       {},
       [](auto& m) { return Undo::Remove(std::string("c"), m.Items()); },
       [](auto& d) {
         d.items = {"a", "b"};
       }},
      {"dictionary add",
       {},
       [](auto& m) { return Undo::Add(std::string("z"), 3, m.Stock()); },
       [](auto& d) { d.stock.Add("z", 3); }},
      {"dictionary remove",
       {},
       [](auto& m) { return Undo::Remove<std::string, int32_t>("x", m.Stock()); },
       [](auto& d) { d.stock.Remove("x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameplayModel model;
    if (c.start) c.start(model.data);
    TestData expected = model.data;

    auto state = c.edit(model);
    // Copied before changed runs on expected; taken any later, it would already hold the edit.
    TestData start = expected;
    c.changed(expected);
    EXPECT_EQ(model.data, expected);

    state->Undo(model);
    if (c.undone) c.undone(start);
    EXPECT_EQ(model.data, start);
  }
}

TEST(UndoTest, FailingEditThrowsBeforeChangingOrRecordingAnything) {
  struct Case {
    const char* name;
    Edit edit;
    std::function<bool(const std::exception_ptr&)> expected;
  };
  // Checks the parameter name as well as the type, so an out-of-range error about some other
  // argument does not pass. With three items the valid indexes are 0 to 2, and the cases try -1
  // and 3, the nearest on either side.
  auto outOfRange = [](const std::exception_ptr& e) {
    auto* typed = base::ExceptionAs<base::ArgumentOutOfRangeException>(e);
    return typed && typed->ParamName() == "index";
  };
  const Case cases[] = {
      {"remove before the list", [](auto& m) { return Undo::Remove<std::string>(-1, m.Items()); },
       outOfRange},
      {"remove past the list", [](auto& m) { return Undo::Remove<std::string>(3, m.Items()); },
       outOfRange},
      {"remove of a value not held",
       [](auto& m) { return Undo::Remove(std::string("zz"), m.Items()); }, outOfRange},
      {"dictionary add of a held key",
       [](auto& m) { return Undo::Add(std::string("x"), 9, m.Stock()); },
       [](const std::exception_ptr& e) {
         return base::ExceptionAs<base::ArgumentException>(e) != nullptr;
       }},
      {"dictionary remove of a missing key",
       [](auto& m) { return Undo::Remove<std::string, int32_t>("zz", m.Stock()); },
       [](const std::exception_ptr& e) {
         return base::ExceptionAs<base::KeyNotFoundException>(e) != nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameplayModel model;
    // Gives saved an earlier state to lose. The data snapshot below is taken after this increment,
    // so it has gold at 11.
    auto saved = Undo::Increment(model.Gold());
    const auto before = saved;
    const TestData data = model.data;
    try {
      // The edit is evaluated as an argument, so when it throws, SaveTo is never entered and saved
      // keeps the earlier state.
      UndoState::SaveTo(c.edit(model), saved);
      // Reached when the edit returns normally; without it such a case would skip the exception
      // check unnoticed.
      ADD_FAILURE() << "the edit succeeded";
    } catch (...) {
      EXPECT_TRUE(c.expected(std::current_exception()));
    }
    EXPECT_EQ(model.data, data);
    EXPECT_EQ(saved, before);
  }
}

// Removing index 2 takes "c" out of [a b c]. Position 2 then lies beyond the end of the one-item
// list, and the undo has to throw and leave that list as it is instead of adding "c" somewhere
// else.
TEST(UndoTest, UndoOfARemovalFailsWhenThePlaceIsGone) {
  TestGameplayModel model;
  auto state = Undo::Remove<std::string>(2, model.Items());
  model.data.items = {"new"};  // replaced meanwhile, shorter than the removal's index
  EXPECT_THROW(state->Undo(model), base::ArgumentOutOfRangeException);
  EXPECT_THAT(model.data.items, ElementsAre("new"));
}

class UndoEnqueueTest : public ::testing::Test {
 protected:
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> queue =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  // Initialised from queue, so it must stay declared after it.
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queueSlot{queue};
  TestGameplayModel model;
};

// Undoing does not withdraw the queued event but queues it a second time, so listeners hear about
// the data going back too.
TEST_F(UndoEnqueueTest, EventIsQueuedByTheChangeAndAgainByTheUndo) {
  core::Event<IGameplayModelReadonly> changed("UserWrapper.OnChanged");
  auto state = Undo::Enqueue(changed);
  EXPECT_THAT(queue->Recorded(), ElementsAre("UserWrapper.OnChanged(IGameplayModelReadonly)"));

  state->Undo(model);
  EXPECT_THAT(queue->Recorded(), ElementsAre("UserWrapper.OnChanged(IGameplayModelReadonly)",
                                             "UserWrapper.OnChanged(IGameplayModelReadonly)"));
}

TEST_F(UndoEnqueueTest, UndoQueuesTheArgumentAgainAfterTheEventsOwnerIsGone) {
  std::vector<int32_t> delivered;
  UndoStatePtr<IGameplayModel> state;
  {
    core::Event<IGameplayModelReadonly, int32_t> gold("UserWrapper.OnGold");
    gold.Subscribe([&](const auto&, const int32_t& x) { delivered.push_back(x); }, "View");
    state = Undo::Enqueue(gold, 5);
    // Hands over the first 5 while the event object still exists; the second is queued and
    // delivered after the block has destroyed it, so the state cannot depend on that object's
    // lifetime.
    queue->Deliver();
  }
  state->Undo(model);
  queue->Deliver();
  EXPECT_THAT(delivered, ElementsAre(5, 5));
}

}  // namespace
}  // namespace game
