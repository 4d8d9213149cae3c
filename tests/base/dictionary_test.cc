/*
 * Checks Dictionary as a slot-based map whose enumeration order is part of its contract: entries
 * are walked slot by slot, an add takes the slot freed last, and it appends when no slot is free.
 * The order table turns short step lists into Add, Remove and Clear calls and compares the
 * resulting keys. Further tests cover exception texts, growth, copy and move, equality and changes
 * through iterators. A longer test replays the slot rule in a plain vector and compares the two.
 * The last one uses a value type with a budget of copies to make copying and growing fail midway.
 */
#include "base/dictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace base {
namespace {

using StringMap = Dictionary<std::string, int>;

template <class Map>
std::vector<std::string> KeysOf(const Map& map) {
  // Keys() is called twice, so iterators from two separate calls have to form one range over the
  // same map.
  return {map.Keys().begin(), map.Keys().end()};
}

// One step of an order scenario: "+k" adds k, "-k" removes k, "clear" clears.
struct OrderCase {
  const char* name;
  // A step other than "clear" is read by its first character, so it must not be empty: '+' adds,
  // anything else removes, and the rest of the string is the key.
  std::vector<std::string> steps;
  std::vector<std::string> expected;
};

// gtest finds this overload by argument-dependent lookup and prints the case name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class DictionaryOrderTest : public testing::TestWithParam<OrderCase> {};

// LastFreedReusedFirst shows the rule: a, b, c fill slots 0, 1, 2, and d takes slot 1 after b
// goes. Then a frees slot 0 and c frees slot 2, so e takes slot 2, f takes slot 0, and the walk
// gives f, d, e.
TEST_P(DictionaryOrderTest, EnumeratesSlotsWithLastFreedReusedFirst) {
  StringMap map;
  int value = 0;
  for (const std::string& step : GetParam().steps) {
    if (step == "clear") {
      map.Clear();
    } else if (step[0] == '+') {
      map.Add(step.substr(1), ++value);
    } else {
      // A "-k" step must name a key that is present. A failed ASSERT leaves the test body here,
      // since later steps would run on a map in the wrong state.
      ASSERT_TRUE(map.Remove(step.substr(1))) << step;
    }
  }
  EXPECT_EQ(KeysOf(map), GetParam().expected);
  EXPECT_EQ(map.Count(), static_cast<int32_t>(GetParam().expected.size()));
  // Enumeration goes by slot and lookup by key, so the right order alone would not show that a key
  // can still be found after slots were reused.
  for (const std::string& key : GetParam().expected) EXPECT_TRUE(map.ContainsKey(key)) << key;
}

// The name generator at the end makes each case name part of a test name, so the names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, DictionaryOrderTest,
    testing::Values(
        OrderCase{"InsertionOrder", {"+a", "+b", "+c"}, {"a", "b", "c"}},
        OrderCase{"FreedSlotTakenByNextAdd", {"+a", "+b", "+c", "-b", "+d"}, {"a", "d", "c"}},
        OrderCase{"LastFreedReusedFirst",
                  {"+a", "+b", "+c", "-b", "+d", "-a", "-c", "+e", "+f"},
                  {"f", "d", "e"}},
        OrderCase{"FreeSlotsBeforeAppending",
                  {"+a", "+b", "-a", "-b", "+c", "+d", "+e"},
                  {"d", "c", "e"}},
        OrderCase{"RemoveLastThenAdd", {"+a", "+b", "-b", "+c"}, {"a", "c"}},
        OrderCase{"ReAddRemovedKeyTakesItsSlot", {"+a", "+b", "+c", "-a", "+a"}, {"a", "b", "c"}},
        OrderCase{"RemoveEverythingThenAdd", {"+a", "+b", "-a", "-b", "+c"}, {"c"}},
        OrderCase{
            "ClearForgetsFreeSlots", {"+a", "+b", "+c", "-a", "clear", "+x", "+y"}, {"x", "y"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The message of the E that `action` throws, or "no exception".
template <class E, class F>
std::string ThrownMessage(F&& action) {
  // Only E and types derived from it are caught. Another exception leaves through this function
  // and fails the calling test, so a wrong type is not mistaken for a missing one.
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return "no exception";
}

// A scoped enum has no text form of its own, so messages about such a key leave the key out.
enum class Slot { kHead, kBody };

TEST(DictionaryTest, AddOfPresentKeyFailsAndChangesNothing) {
  StringMap map{{"a", 1}};
  EXPECT_EQ(ThrownMessage<ArgumentException>([&] { map.Add("a", 2); }),
            "An item with the same key has already been added. Key: a");
  EXPECT_EQ(map["a"], 1);
  // Add throws on a present key while TryAdd returns false; both must leave the stored 1 and the
  // count alone.
  EXPECT_FALSE(map.TryAdd("a", 3));
  EXPECT_EQ(map["a"], 1);
  EXPECT_EQ(map.Count(), 1);
}

TEST(DictionaryTest, MessagesNameTheKeyWhenItHasAPlainText) {
  StringMap strings;
  Dictionary<int64_t, int> ints{{-7, 1}};
  Dictionary<Slot, int> enums{{Slot::kHead, 1}};
  // Reading a missing key through [] throws even on a non-const map, unlike std::map, which would
  // insert a default value.
  EXPECT_EQ(ThrownMessage<KeyNotFoundException>([&] { (void)strings["x"]; }),
            "The given key 'x' was not present in the dictionary.");
  // as_const selects the const overload, which must report a missing key in the same way.
  EXPECT_EQ(ThrownMessage<KeyNotFoundException>([&] { (void)std::as_const(ints)[42]; }),
            "The given key '42' was not present in the dictionary.");
  EXPECT_EQ(ThrownMessage<KeyNotFoundException>([&] { (void)enums[Slot::kBody]; }),
            "The given key was not present in the dictionary.");
  EXPECT_EQ(ThrownMessage<ArgumentException>([&] { ints.Add(-7, 2); }),
            "An item with the same key has already been added. Key: -7");
  EXPECT_EQ(ThrownMessage<ArgumentException>([&] { enums.Add(Slot::kHead, 2); }),
            "An item with the same key has already been added.");
  EXPECT_EQ(strings.Count(), 0) << "a read never inserts";
}

TEST(DictionaryTest, SetOverwritesInPlaceOrAppends) {
  StringMap map{{"a", 1}, {"b", 2}};
  // "a" is overwritten in its slot and "c" is appended, so the order is a, b, c. The += works on
  // the stored value and turns 2 into 7.
  map.Set("a", 10);
  map.Set("c", 3);
  map["b"] += 5;
  EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(map["a"], 10);
  EXPECT_EQ(map["b"], 7);
  int value = 0;
  EXPECT_TRUE(map.TryGetValue("c", value));
  EXPECT_EQ(value, 3);
  // value still holds 3 from the hit above, so the 0 checked next can only come from the failed
  // lookup.
  EXPECT_FALSE(map.TryGetValue("z", value));
  EXPECT_EQ(value, 0) << "a miss resets the out value";
  EXPECT_EQ(map.find("z"), map.end());
  EXPECT_EQ(map.find("b")->second, 7);
  EXPECT_FALSE(map.Remove("z"));
  EXPECT_FALSE(StringMap().Remove("z"));
}

TEST(DictionaryTest, GrowthKeepsOrderAndLookups) {
  // No reserve call precedes the adds, so the table has to grow on the way, and the entries must
  // keep their order when it does.
  Dictionary<int, int> map;
  for (int i = 0; i < 1000; ++i) map.Add(i * 1024, i);  // keys sharing low bits
  ASSERT_EQ(map.Count(), 1000);
  int expected = 0;
  for (const auto& [key, value] : map) {
    EXPECT_EQ(key, expected * 1024);
    EXPECT_EQ(value, expected);
    ++expected;
  }
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(map[i * 1024], i);
}

// The two vectors model the slot rule beside the real map. In round 0 the keys 0, 3, ... 297 are
// removed in that order, so re-adding 0 puts it in the slot of 297 and the group ends up reversed.
// From round 1 on, 20 slots freed by the previous round lie deeper in the stack: the first 20 of
// the 40 new keys take them and the other 20 are appended.
TEST(DictionaryTest, LookupsHoldAfterManyRemovesAndReAdds) {
  Dictionary<int, std::string> map;
  std::vector<int> order;  // the expected enumeration, slot by slot (-1 = free)
  std::vector<int> freed;  // free slots, last freed at the back
  auto add = [&](int key) {
    map.Add(key, std::to_string(key));
    if (freed.empty()) {
      order.push_back(key);
    } else {
      order[freed.back()] = key;
      freed.pop_back();
    }
  };
  auto remove = [&](int key) {
    // ASSERT returns from the lambda only, so after a failed remove the model keeps the key and
    // the test goes on.
    ASSERT_TRUE(map.Remove(key));
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i] == key) {
        // -1 can mark a free slot because the keys used here are zero or greater.
        order[i] = -1;
        freed.push_back(static_cast<int>(i));
      }
    }
  };
  for (int i = 0; i < 300; ++i) add(i);
  for (int round = 0; round < 5; ++round) {
    for (int i = round; i < 300; i += 3) remove(i);
    for (int i = round; i < 300; i += 3) add(i);
    // The offset keeps these keys apart from 0 to 299 and from the other rounds: round 0 uses
    // 100000 to 100039.
    for (int i = 0; i < 40; ++i) add(100000 * (round + 1) + i);
    for (int i = 0; i < 40; i += 2) remove(100000 * (round + 1) + i);
  }
  std::vector<int> expected;
  for (int key : order) {
    if (key >= 0) expected.push_back(key);
  }
  std::vector<int> actual(map.Keys().begin(), map.Keys().end());
  EXPECT_EQ(actual, expected);
  for (int key : expected) EXPECT_EQ(map[key], std::to_string(key));
  // Each round leaves 20 of its 40 extra keys, so 300 + 5 * 20 = 400 entries remain.
  EXPECT_EQ(map.Count(), static_cast<int32_t>(expected.size()));
  // This was the first extra key of round 0 and, with an even i, was removed there.
  EXPECT_FALSE(map.ContainsKey(100000));
}

TEST(DictionaryTest, CopyIsCompactedAndMoveEmptiesTheSource) {
  StringMap map{{"a", 1}, {"b", 2}, {"c", 3}};
  map.Remove("b");
  // Copying drops the free slot left by "b", so "d" is appended in the copy and gives a, c, d. The
  // source still has that slot and puts "d" there, giving a, d, c. The two must compare equal all
  // the same.
  StringMap copy = map;
  copy.Add("d", 4);
  map.Add("d", 4);
  EXPECT_EQ(KeysOf(copy), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"a", "d", "c"}));
  EXPECT_EQ(copy, map);
  EXPECT_EQ(StringMap(StringMap()).Count(), 0);

  StringMap moved = std::move(map);
  EXPECT_EQ(KeysOf(moved), (std::vector<std::string>{"a", "d", "c"}));
  EXPECT_EQ(map.Count(), 0);  // NOLINT: a moved-from dictionary is empty and usable
  map.Add("z", 1);
  EXPECT_EQ(KeysOf(map), std::vector<std::string>{"z"});

  copy = moved;
  // Replacing moved after the assignment shows that copy holds entries of its own.
  moved = StringMap{{"q", 1}};
  EXPECT_EQ(KeysOf(copy), (std::vector<std::string>{"a", "d", "c"}));
  EXPECT_EQ(copy["c"], 3);
  EXPECT_EQ(KeysOf(moved), std::vector<std::string>{"q"});
}

TEST(DictionaryTest, EqualityComparesContentNotOrder) {
  StringMap ab{{"a", 1}, {"b", 2}};
  StringMap ba{{"b", 2}, {"a", 1}};
  EXPECT_EQ(ab, ba);
  // The three unequal cases differ in one thing each: a value, the count, and a key at equal
  // count.
  EXPECT_NE(ab, (StringMap{{"a", 1}, {"b", 3}}));
  EXPECT_NE(ab, (StringMap{{"a", 1}}));
  EXPECT_NE(ab, (StringMap{{"a", 1}, {"c", 2}}));
  EXPECT_EQ(StringMap(), StringMap());
}

TEST(DictionaryTest, ReserveAndClearKeepWorking) {
  StringMap map;
  map.reserve(100);
  for (int i = 0; i < 100; ++i) map.Add(std::to_string(i), i);
  map.Add("100", 100);  // grows
  EXPECT_EQ(map.begin()->first, "0");
  map.reserve(10);  // never shrinks
  map.Clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.begin(), map.end());
  map.Add("x", 1);
  EXPECT_EQ(KeysOf(map), std::vector<std::string>{"x"});
}

TEST(DictionaryTest, ValuesAreMutableThroughTheViewAndIteration) {
  Dictionary<Slot, std::vector<int>> map{{Slot::kHead, {1}}, {Slot::kBody, {2}}};
  for (std::vector<int>& values : map.Values()) values.push_back(0);
  // The loop above appends 0 to both lists; this one appends the number of the key, 0 for kHead
  // and 1 for kBody, giving {1, 0, 0} and {2, 0, 1}.
  for (auto& [slot, values] : map) values.push_back(static_cast<int>(slot));
  EXPECT_EQ(map[Slot::kHead], (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(map[Slot::kBody], (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(map.Values().size(), 2u);
}

TEST(DictionaryTest, RemoveDuringEnumerationKeepsTheWalkGoing) {
  Dictionary<int, int> map;
  for (int i = 0; i < 10; ++i) map.Add(i, i);
  std::vector<int> seen;
  // Removing the current entry frees its slot but must leave the iterator able to step to the next
  // one. The loop does not read the entry again after removing it.
  for (auto it = map.begin(); it != map.end(); ++it) {
    seen.push_back(it->first);
    if (it->first % 2 == 0) map.Remove(it->first);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(std::vector<int>(map.Keys().begin(), map.Keys().end()),
            (std::vector<int>{1, 3, 5, 7, 9}));
}

// A value whose copy fails once `copiesLeft` reaches 0 (moves copy too, as a const key does).
struct FragileValue {
  // The budget is static, so all instances share it, temporaries included. With 2, two copies
  // succeed and the third takes it to -1 and throws.
  static inline int copiesLeft = 1000;
  std::string text = "some text long enough to live on the heap";
  FragileValue() = default;
  // Declaring this constructor suppresses the implicit move constructor, so a move lands here and
  // uses up budget too. text is already built when the throw happens, and unwinding destroys it.
  FragileValue(const FragileValue& other) : text(other.text) {
    if (--copiesLeft < 0) throw std::runtime_error("copy failed");
  }
  FragileValue& operator=(const FragileValue&) = default;
};

TEST(DictionaryTest, FailedCopyOrGrowthLeavesTheSourceIntact) {
  Dictionary<std::string, FragileValue> map;
  map.reserve(4);
  for (int i = 0; i < 4; ++i) map.Add(std::to_string(i), FragileValue());
  // Two of the four values copy and the third throws, so the copy fails half built while map must
  // stay whole.
  FragileValue::copiesLeft = 2;
  EXPECT_THROW({ auto copy = map; }, std::runtime_error);  // NOLINT(performance-*): the copy fails
  // The failed copy left the budget at -1, so it is set anew; with 0 the very next copy throws.
  FragileValue::copiesLeft = 0;
  EXPECT_THROW(map.Add("4", FragileValue()), std::runtime_error);  // fails while growing
  // With the budget restored, the same Add can be tried again. It succeeds only if the failed one
  // left no entry for "4".
  FragileValue::copiesLeft = 1000;
  EXPECT_EQ(KeysOf(map).size(), 4u);
  map.Add("4", FragileValue());
  EXPECT_EQ(map.Count(), 5);
}

}  // namespace
}  // namespace base
