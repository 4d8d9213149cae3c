/*
 * Checks how times are snapped to a 100 ms grid and how the next due event is picked from several
 * parts. SelectNextEvent asks the parts in order, handing each the current bound, and lowers the
 * bound to the time of every event it accepts. The test parts write the bounds they receive into
 * one shared list, so a test can check the winner as well as the order and limits of the
 * questions.
 */
#include "game/models/gameplay/normalization/normalizable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/time_grid.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

// The date is fixed, so cases differ only in the time of day. Milliseconds are added as ticks on
// top of whole seconds.
base::DateTime ClockAt(int hour, int minute, int second, int ms) {
  return base::DateTime(2026, 12, 28, hour, minute, second) +
         base::TimeSpan(int64_t{ms} * base::TimeSpan::TicksPerMillisecond);
}

// A time already on the grid stays put in both modes. Otherwise the normal mode goes up, even for
// a single tick and across a second (999 ms becomes the next second), while lite goes down, so 150
// ms becomes 100 ms.
TEST(TimeGridTest, RoundsUpOffTheGridAndDownWhenLite) {
  struct Case {
    base::DateTime time;
    bool lite;
    base::DateTime expected;
  };
  const Case cases[] = {
      {ClockAt(10, 0, 0, 50), false, ClockAt(10, 0, 0, 100)},
      {ClockAt(10, 0, 0, 100), false, ClockAt(10, 0, 0, 100)},
      {ClockAt(10, 0, 0, 100), true, ClockAt(10, 0, 0, 100)},
      {ClockAt(10, 0, 0, 150), true, ClockAt(10, 0, 0, 100)},
      {ClockAt(10, 0, 0, 999), false, ClockAt(10, 0, 1, 0)},
      {ClockAt(10, 0, 0, 0) + base::TimeSpan(1), false, ClockAt(10, 0, 0, 100)},  // one tick past
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time.Ticks());
    EXPECT_EQ(NormalizeTime(c.time, c.lite), c.expected);
  }
  EXPECT_EQ(RoundDownToSeconds(ClockAt(11, 0, 0, 150)), ClockAt(11, 0, 0, 0));
}

// A test part that offers one event at a time, or none; it notes the bound it was asked with.
class TestPart final : public INormalizable<IGameplayModel> {
 public:
  TestPart(std::string name, std::vector<std::string>& asked)
      : _name(std::move(name)), _asked(asked) {}

  // The part returns its event even when it lies after the bound, so dropping late events is left
  // entirely to SelectNextEvent.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& /*model*/,
                                                        base::DateTime time) override {
    _asked.push_back(_name + "@" + std::to_string(time.Ticks()));
    if (!due) return nullptr;
    return std::make_unique<Named>(*due, _name);
  }

  // An event that names its part.
  class Named final : public NEventBase<ISharedModel> {
   public:
    Named(base::DateTime time, std::string part) : NEventBase(time), part(std::move(part)) {}
    std::string part;
  };

  std::optional<base::DateTime> due;

 private:
  std::string _name;
  std::vector<std::string>& _asked;
};

class SelectNextEventTest : public ::testing::Test {
 protected:
  // The lambda hands out a plain pointer to a part that the fixture owns. Null stands for a part
  // the player does not have.
  LazyNormalizable Of(TestPart* part) {
    return LazyNormalizable([part](IGameplayModel&) { return part; });
  }
  std::string Winner(base::DateTime time) {
    // The absent part sits between a and b to show that a gap neither ends the search nor changes
    // the bound.
    const LazyNormalizable lazies[] = {Of(&a), Of(nullptr), Of(&b), Of(&c)};
    auto event = SelectNextEvent(model, lazies, time);
    // The cast holds because every event in this fixture is made by a TestPart, which creates
    // nothing but Named.
    return event ? static_cast<TestPart::Named&>(*event).part : "none";
  }

  test::FakeGameplayModel model;
  // Declared before the parts, which keep a reference to it, so it also outlives them.
  std::vector<std::string> asked;
  TestPart a{"a", asked};
  TestPart b{"b", asked};
  TestPart c{"c", asked};
};

TEST_F(SelectNextEventTest, EarliestWinsAndTheBoundShrinks) {
  a.due = base::DateTime(50);
  b.due = base::DateTime(30);
  c.due = base::DateTime(40);
  EXPECT_EQ(Winner(base::DateTime(100)), "b");
  // a lowers the bound from 100 to 50 and b lowers it to 30. c is still asked, but its event at 40
  // is now too late.
  EXPECT_EQ(asked, (std::vector<std::string>{"a@100", "b@50", "c@30"}));  // the absent part skipped
}

// The bound is inclusive, which explains the tie: a sets it to 30, and b at 30 is not after it, so
// b takes over. An event at 101 fails against 100, while one at exactly 100 is accepted.
TEST_F(SelectNextEventTest, TiesGoToTheLaterPartAndEventsAfterTheBoundAreIgnored) {
  a.due = base::DateTime(30);
  b.due = base::DateTime(30);
  c.due = base::DateTime(31);  // after the bound that a and b left
  EXPECT_EQ(Winner(base::DateTime(100)), "b");
  a.due = base::DateTime(101);
  b.due.reset();
  c.due.reset();
  EXPECT_EQ(Winner(base::DateTime(100)), "none");
  a.due = base::DateTime(100);  // at the bound itself
  EXPECT_EQ(Winner(base::DateTime(100)), "a");
}

}  // namespace
}  // namespace game
