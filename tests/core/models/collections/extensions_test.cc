#include "core/models/collections/extensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {
namespace {

struct Scored {
  int id;
  int score;
};

struct FindCase {
  std::vector<int> scores;
  int maxId;  // 0 = the empty value
  int minId;
};

TEST(EnumerableExtensionsTest, FindMaxAndMinKeepTheFirstOfEqualKeys) {
  const FindCase cases[] = {
      {{3, 5, 5}, 2, 1}, {{2, 1, 1}, 1, 2}, {{4}, 1, 1}, {{}, 0, 0}, {{-1, -3, -1, -3}, 1, 2},
  };
  for (const FindCase& c : cases) {
    std::vector<Scored> items;
    for (int score : c.scores) items.push_back({static_cast<int>(items.size()) + 1, score});
    auto score = [](const Scored& s) { return s.score; };
    EXPECT_EQ(FindMax(items, score).id, c.maxId) << testing::PrintToString(c.scores);
    EXPECT_EQ(FindMin(items, score).id, c.minId) << testing::PrintToString(c.scores);
  }
}

// A range without a size that counts its steps.
struct CountingRange {
  int length;
  int* steps;
  struct Iterator {
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    int position;
    int* steps;
    int operator*() const { return position; }
    Iterator& operator++() {
      ++position;
      ++*steps;
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& other) const { return position == other.position; }
  };
  Iterator begin() const { return {0, steps}; }
  Iterator end() const { return {length, steps}; }
};

TEST(EnumerableExtensionsTest, NullOrEmptyForms) {
  int steps = 0;
  EXPECT_FALSE(IsNullOrEmpty(CountingRange{5, &steps}));
  EXPECT_TRUE(IsNullOrEmpty(CountingRange{0, &steps}));
  EXPECT_EQ(steps, 0) << "only the first element is looked at";

  std::shared_ptr<std::vector<int>> none;
  std::optional<std::vector<int>> empty = std::vector<int>{};
  const std::vector<int> three{1, 2, 3};
  EXPECT_TRUE(IsNullOrEmpty(none));
  EXPECT_TRUE(IsNullOrEmpty(empty));
  EXPECT_FALSE(IsNullOrEmpty(&three));
  EXPECT_TRUE(OrEmpty(none).empty());
  EXPECT_EQ(&OrEmpty(&three), &three);
}

TEST(EnumerableExtensionsTest, LastIndexOfAndToHashSet) {
  std::vector<std::string> words{"a", "b", "a", "c"};
  EXPECT_EQ(LastIndexOf(words, "a"), 2);
  EXPECT_EQ(LastIndexOf(words, "z"), -1);
  EXPECT_EQ(ToHashSet(words), (std::unordered_set<std::string>{"a", "b", "c"}));
}

TEST(ListExtensionsTest, ConcatWalksBothListsAndSeesAppends) {
  using Lists = std::pair<std::vector<char>, std::vector<char>>;
  const std::pair<Lists, std::vector<char>> cases[] = {
      {{{'a', 'b'}, {'c'}}, {'a', 'b', 'c'}},
      {{{}, {}}, {}},
      {{{}, {'c'}}, {'c'}},
      {{{'a'}, {}}, {'a'}},
  };
  for (const auto& [lists, expected] : cases) {
    auto joined = Concat(lists.first, lists.second);
    EXPECT_EQ(ToList(joined), expected);
  }
  std::vector<int> first{1};
  std::vector<int> second{2};
  std::vector<int> seen;
  for (int value : Concat(first, second)) {
    seen.push_back(value);
    if (value == 1) second.push_back(3);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ListConcatEnumerable<int>::Enumerator() == std::default_sentinel);
}

TEST(ListExtensionsTest, GetAndRemoveAt) {
  std::vector<int> list{1, 2, 3};
  EXPECT_EQ(GetAndRemoveAt(list, 1), 2);
  for (int bad : {2, -1}) {
    try {
      GetAndRemoveAt(list, bad);
      FAIL() << bad;
    } catch (const base::ArgumentException& e) {
      EXPECT_STREQ(e.what(), "index < 0 || index >= list.Count");
    }
  }
  EXPECT_EQ(list, (std::vector<int>{1, 3}));
}

TEST(ListExtensionsTest, AsFormattedString) {
  EXPECT_EQ(AsFormattedString(std::vector<int>{1, 2}), "[ 1, 2 ]");
  EXPECT_EQ(AsFormattedString(std::vector<int>{}), "[  ]");
  EXPECT_EQ(AsFormattedString(std::vector<std::shared_ptr<std::string>>{nullptr}), "[ Null ]");
  EXPECT_EQ(AsFormattedString(std::vector<std::optional<int64_t>>{7, std::nullopt}), "[ 7, Null ]");
  std::vector<Scored> items{{1, 10}, {2, 20}};
  EXPECT_EQ(AsFormattedString(items, [](const Scored& s) { return s.score; }), "[ 10, 20 ]");
  EXPECT_EQ(AsFormattedString(
                items, [](const Scored& s) -> const char* { return s.id == 1 ? "one" : nullptr; }),
            "[ one, Null ]");
  EXPECT_EQ(AsFormattedString(items, [](const Scored& s) { return std::to_string(s.id) + "!"; }),
            "[ 1!, 2! ]");
}

using Counts = base::Dictionary<std::string, int64_t>;

std::vector<std::pair<std::string, int64_t>> EntriesOf(const Counts& counts) {
  return {counts.begin(), counts.end()};
}

TEST(DictionaryExtensionsTest, SafeGetGetOrAddAndAddValueByKey) {
  Counts counts{{"a", 1}};
  EXPECT_EQ(SafeGet(counts, "a"), 1);
  EXPECT_EQ(SafeGet(counts, "b"), 0);
  EXPECT_EQ(SafeGet(counts, "b", 9), 9);
  int calls = 0;
  auto factory = [&] { return ++calls * 100; };
  EXPECT_EQ(GetOrAdd(counts, "a", factory), 1);
  EXPECT_EQ(GetOrAdd(counts, "c", factory), 100);
  EXPECT_EQ(GetOrAdd(counts, "c", factory), 100);
  EXPECT_EQ(calls, 1);

  AddValueByKey(counts, "d", 2);
  EXPECT_EQ(counts["d"], 2) << "an absent key stores the value itself";
  AddValueByKey(counts, "d", 3);
  EXPECT_EQ(counts["d"], 5);
  AddValueByKey(counts, "e", 4,
                [](int64_t current, int64_t value) { return current * 10 + value; });
  AddValueByKey(counts, "e", 4,
                [](int64_t current, int64_t value) { return current * 10 + value; });
  EXPECT_EQ(counts["e"], 44);
  base::Dictionary<int, double> sums;
  AddValueByKey(sums, 1, 0.5);
  AddValueByKey(sums, 1, 0.25);
  EXPECT_EQ(sums[1], 0.75);
}

TEST(DictionaryExtensionsTest, MergeFollowsTheSecondOrderAndItsClashRule) {
  Counts first{{"a", 1}, {"b", 2}, {"x", 0}};
  first.Remove("x");  // a free slot: the first new key fills it
  Counts second{{"c", 30}, {"b", 20}, {"d", 40}};
  Counts concat = Concat(first, second, [](int64_t a, int64_t b) { return a - b; });
  EXPECT_EQ(EntriesOf(concat),
            (decltype(EntriesOf(concat)){{"a", 1}, {"b", -18}, {"c", 30}, {"d", 40}}))
      << "a concatenation starts from a compact copy";

  Merge(first, second);
  EXPECT_EQ(EntriesOf(first),
            (decltype(EntriesOf(first)){{"a", 1}, {"b", 20}, {"c", 30}, {"d", 40}}));
  Counts reused{{"a", 1}, {"x", 0}, {"b", 2}};
  reused.Remove("x");
  Merge(reused, second, [](int64_t a, int64_t b) { return a + b; });
  EXPECT_EQ(EntriesOf(reused),
            (decltype(EntriesOf(reused)){{"a", 1}, {"c", 30}, {"b", 22}, {"d", 40}}));

  base::Dictionary<int32_t, int32_t> ints{{1, 1}, {2, 2}};
  Merge(ints, base::Dictionary<int32_t, int32_t>{{2, 5}, {3, 3}});
  EXPECT_EQ(ints, (base::Dictionary<int32_t, int32_t>{{1, 1}, {2, 7}, {3, 3}})) << "counts add";
}

TEST(CollectionExtensionsTest, CopiesAndJoins) {
  std::unordered_set<int> set{5};
  EXPECT_EQ(ToList(base::Dictionary<int, int>{{2, 0}, {1, 0}}.Keys()), (std::vector<int>{2, 1}));
  EXPECT_EQ(ToArray(std::vector<int>{3, 4}), (std::vector<int>{3, 4}));
  AddRange(set, std::vector<int>{1, 5, 1, 2});
  EXPECT_EQ(set, (std::unordered_set<int>{1, 2, 5}));
  EXPECT_EQ(Combine(std::vector<int>{1}, std::vector<int>{}), std::vector<int>{1});
  EXPECT_EQ(Combine(std::vector<int>{1, 2}, std::vector<int>{3}), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace core
