/*
 * Compares two families of neighbour lookups, one over indexable lists and one over sequences that
 * may be walked once, and checks indexed access and random picking. The families differ on
 * purpose-built edge cases: an absent element or a repeated one gives different answers, so they
 * are not interchangeable. OnePass supplies a sequence that cannot be restarted and counts how
 * often a walk is begun. Random picking is checked against a twin generator with the same seed,
 * whose state must stay in step.
 */
#include "game/models/common/extensions/list_extensions.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/common/stateful_random.h"

namespace game {
namespace {

// A sequence that can be walked once: its input iterator shares the one position.
class OnePass {
 public:
  explicit OnePass(std::vector<int> values) : _values(std::move(values)) {}

  struct Iterator {
    using iterator_concept = std::input_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    // Copies of the iterator point at the same owner and therefore move together. The OnePass must
    // outlive them.
    OnePass* owner = nullptr;
    int operator*() const { return owner->_values[owner->_position]; }
    Iterator& operator++() {
      ++owner->_position;
      return *this;
    }
    // Returns nothing, which an input iterator may do: the old position cannot be handed back once
    // the shared one has moved.
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const {
      return owner->_position >= owner->_values.size();
    }
  };

  Iterator begin() {
    // A second call does not rewind; it goes on from wherever the first walk stopped. The count
    // reveals code that starts over.
    ++_begins;
    return Iterator{this};
  }
  std::default_sentinel_t end() { return {}; }
  int Begins() const { return _begins; }

 private:
  std::vector<int> _values;
  size_t _position = 0;
  int _begins = 0;
};

// With the ring flag, the end of the list leads to its other end; without it, the answer there is
// the type's default, 0 for int and "" for a string. An empty list gives the default from NextTo
// even with the ring.
TEST(ListExtensionsTest, NextToAndPreviousToWithAndWithoutRing) {
  const std::vector<int> list{1, 2, 3};
  EXPECT_EQ(ListExtensions::NextTo(list, 1, false), 2);
  EXPECT_EQ(ListExtensions::NextTo(list, 3, true), 1);
  EXPECT_EQ(ListExtensions::NextTo(list, 3, false), 0);  // the type's default
  EXPECT_EQ(ListExtensions::NextTo(list, 9, false), 1);  // absent: the first element
  EXPECT_EQ(ListExtensions::NextTo(std::vector<int>{}, 1, true), 0);
  EXPECT_EQ(ListExtensions::PreviousTo(list, 1, true), 3);
  EXPECT_EQ(ListExtensions::PreviousTo(list, 1, false), 0);
  EXPECT_EQ(ListExtensions::PreviousTo(list, 3, false), 2);
  // Unlike NextTo, which answers an absent element with the first one, PreviousTo throws, and the
  // ring flag does not change that.
  EXPECT_THROW(ListExtensions::PreviousTo(list, 9, true), base::ArgumentOutOfRangeException);
  EXPECT_THROW(ListExtensions::PreviousTo(std::vector<int>{}, 9, true),
               base::ArgumentOutOfRangeException);

  const std::vector<std::string> names{"a", "b"};
  EXPECT_EQ(ListExtensions::NextTo(names, std::string("b"), false), "");
}

TEST(ListExtensionsTest, OneAtNamesTheTypeTheIndexAndTheCount) {
  const std::vector<int> list{1, 2, 3};
  EXPECT_EQ(ListExtensions::OneAt(list, 2), 3);
  // The nearest indexes outside a list of three, one on each side.
  for (int32_t index : {-1, 3}) {
    try {
      ListExtensions::OneAt(list, index);
      ADD_FAILURE() << index;
    } catch (const core::LogicException& e) {
      EXPECT_EQ(e.Code(), 0);
      EXPECT_EQ(std::string(e.what()), "Couldn't find [ int ] with [ " + std::to_string(index) +
                                           " ]: there are only [ 3 ] number of elements.");
    }
  }
}

TEST(ListExtensionsTest, PickRandomTakesExactlyOneDrawOfTheGenerator) {
  const std::vector<int> list{10, 20, 30, 40, 50};
  StatefulRandom random(42);
  StatefulRandom twin(42);
  const int picked = ListExtensions::PickRandom(
      list, [&random](int32_t min, int32_t max) { return random.Next(min, max); });
  // The twin makes the one draw that is expected, with the upper bound 5 exclusive. A different
  // range or a second draw would leave the two generators in different states.
  EXPECT_EQ(picked, list[static_cast<size_t>(twin.Next(0, 5))]);
  EXPECT_EQ(random.CalcHash(), twin.CalcHash());  // one step each

  std::vector<std::pair<int32_t, int32_t>> asked;
  // Records the bounds it is asked for and answers 4, the last valid index, so the expected
  // element is 50.
  auto fixed = [&asked](int32_t min, int32_t max) {
    asked.emplace_back(min, max);
    return 4;
  };
  EXPECT_EQ(ListExtensions::PickRandom(list, fixed), 50);
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 5}}));

  try {
    ListExtensions::PickRandom(
        std::vector<int>{}, [&random](int32_t min, int32_t max) { return random.Next(min, max); });
    FAIL() << "no throw";
  } catch (const base::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Couldn't pick random from empty collection.");
  }
  EXPECT_EQ(random.CalcHash(), twin.CalcHash());  // no draw for an empty list
  // 5 is one past the last index, so the picker's answer is checked before it is used to read the
  // list.
  EXPECT_THROW(ListExtensions::PickRandom(list, [](int32_t, int32_t) { return 5; }),
               base::ArgumentOutOfRangeException);
}

TEST(EnumerableExtensionsTest, NextToAndPreviousToOverOneEnumeration) {
  const std::list<int> repeated{1, 1, 2};
  // The search goes on past equal elements: after 1, 1 the next different one is 2. In {3, 3}
  // nothing different follows, so the result is the default.
  EXPECT_EQ(EnumerableExtensions::NextTo(repeated, 1, false), 2);
  EXPECT_EQ(EnumerableExtensions::NextTo(repeated, 2, true), 1);
  EXPECT_EQ(EnumerableExtensions::NextTo(repeated, 2, false), 0);
  EXPECT_EQ(EnumerableExtensions::NextTo(std::list<int>{3, 3}, 3, false), 0);
  EXPECT_EQ(EnumerableExtensions::NextTo(repeated, 9, true), 0);  // absent: none

  const std::list<int> list{1, 2, 3};
  EXPECT_EQ(EnumerableExtensions::PreviousTo(list, 2, false), 1);
  EXPECT_EQ(EnumerableExtensions::PreviousTo(list, 1, true), 3);
  EXPECT_EQ(EnumerableExtensions::PreviousTo(list, 1, false), 0);
  EXPECT_EQ(EnumerableExtensions::PreviousTo(list, 9, false), 3);  // absent: the last element
  EXPECT_EQ(EnumerableExtensions::PreviousTo(std::list<int>{}, 9, true), 0);

  // The ring's last element comes from the same single walk.
  OnePass once({40, 50, 60});
  // The match is the first element, so the walk has to run on to the end to find 60.
  EXPECT_EQ(EnumerableExtensions::PreviousTo(once, 40, true), 60);
  EXPECT_EQ(once.Begins(), 1);
  OnePass again({40, 50, 60});
  // Here the first element has to be remembered in passing, because by the time 60 matches, the
  // sequence cannot be started again.
  EXPECT_EQ(EnumerableExtensions::NextTo(again, 60, true), 40);
  EXPECT_EQ(again.Begins(), 1);

  EXPECT_TRUE(EnumerableExtensions::Equals(std::string("x"), std::string("x")));
  std::vector<int> seen;
  EnumerableExtensions::ForEach(list, [&seen](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace game
