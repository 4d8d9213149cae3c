#include "game/models/gameplay/normalization/normalizable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/time_grid.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

base::DateTime ClockAt(int hour, int minute, int second, int ms) {
  return base::DateTime(2026, 12, 28, hour, minute, second) +
         base::TimeSpan(int64_t{ms} * base::TimeSpan::TicksPerMillisecond);
}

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
  LazyNormalizable Of(TestPart* part) {
    return LazyNormalizable([part](IGameplayModel&) { return part; });
  }
  std::string Winner(base::DateTime time) {
    const LazyNormalizable lazies[] = {Of(&a), Of(nullptr), Of(&b), Of(&c)};
    auto event = SelectNextEvent(model, lazies, time);
    return event ? static_cast<TestPart::Named&>(*event).part : "none";
  }

  test::FakeGameplayModel model;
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
  EXPECT_EQ(asked, (std::vector<std::string>{"a@100", "b@50", "c@30"}));  // the absent part skipped
}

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

// An event's block may be the one of the event dropped before it: whatever the order of makes
// and drops over two sizes, each living event keeps a block of its own and its contents.
TEST(NEventBlockTest, EachLivingEventKeepsABlockOfItsOwnWhateverWasDroppedBefore) {
  struct Living {
    std::unique_ptr<INEvent<IGameplayModel>> event;
    int64_t ticks;
    std::string part;  // empty for the smaller NEventEmpty
  };
  std::vector<Living> living;
  int64_t made = 0;
  const auto make = [&](bool named) {
    ++made;
    const std::string part = named ? "part " + std::to_string(made) : "";
    std::unique_ptr<INEvent<IGameplayModel>> event;
    if (named) {
      event = std::make_unique<TestPart::Named>(base::DateTime(made), part);
    } else {
      event = std::make_unique<NEventEmpty>(base::DateTime(made));
    }
    living.push_back(Living{std::move(event), made, part});
  };
  // m: make an empty event, n: make a named one, f: drop the first living, l: drop the last.
  for (const char step : std::string("mlmmlnmfnnlfmlnlff")) {
    if (step == 'm' || step == 'n') {
      make(step == 'n');
    } else if (!living.empty()) {
      living.erase(step == 'f' ? living.begin() : living.end() - 1);
    }
    for (size_t i = 0; i < living.size(); ++i) {
      SCOPED_TRACE(std::string(1, step) + " at " + std::to_string(i));
      EXPECT_EQ(living[i].event->Time(), base::DateTime(living[i].ticks));
      if (!living[i].part.empty()) {
        EXPECT_EQ(static_cast<TestPart::Named&>(*living[i].event).part, living[i].part);
      }
      for (size_t j = 0; j < i; ++j) EXPECT_NE(living[i].event.get(), living[j].event.get());
    }
  }
}

}  // namespace
}  // namespace game
