/*
 * Exercises small helpers for dictionaries, strings, dates, stored exceptions and JSON cloning.
 * Each test builds its own data, so the tests can run in any order. Inside the dictionary test the
 * order does matter: one dictionary is changed step by step, and later expectations start from the
 * values left by earlier ones. The clone test relies on a record declared just above it, with one
 * member deliberately kept out of the JSON form.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/date_time_extensions.h"
#include "game/models/common/extensions/dictionary_extensions.h"
#include "game/models/common/extensions/exception_extensions.h"
#include "game/models/common/extensions/generic_extensions.h"
#include "game/models/common/extensions/string_extensions.h"
#include "game/models/common/vec2_int_ref.h"

namespace game {
namespace {

// RemoveValueByKey subtracts an amount from the entry, and a missing key counts as 0: taking 5
// from the absent "k" creates it with -5.
TEST(DictionaryExtensionsTest, RemoveValueByKeyKeepsTheEntryAndItemsKeepTheOrder) {
  base::Dictionary<std::string, int32_t> counts;
  RemoveValueByKey(counts, "k", 5);
  EXPECT_EQ(counts.find("k")->second, -5);
  counts.Add("j", 3);
  RemoveValueByKey(counts, "j", 3);
  ASSERT_NE(counts.find("j"), counts.end());  // stays at 0
  EXPECT_EQ(counts.find("j")->second, 0);
  // -5 - 2147483647 is -2147483652, four below the int32 minimum. Wrapping adds 2^32 and gives
  // 2147483644, which is the maximum minus 3.
  RemoveValueByKey(counts, "k", std::numeric_limits<int32_t>::max());
  EXPECT_EQ(counts.find("k")->second, std::numeric_limits<int32_t>::max() - 3);  // wrapped

  base::Dictionary<int32_t, double> amounts;
  amounts.Add(1, 2.5);
  RemoveValueByKey(amounts, 1, 0.75);
  EXPECT_EQ(amounts.find(1)->second, 1.75);
  base::Dictionary<int32_t, int64_t> big;
  // 2^40 does not fit in int32, so this row fails if the amount is narrowed on the way.
  RemoveValueByKey(big, 7, int64_t{1} << 40);
  EXPECT_EQ(big.find(7)->second, -(int64_t{1} << 40));

  std::vector<std::pair<std::string, int32_t>> items;
  for (const auto& [key, value] : Items(counts)) items.emplace_back(key, value);
  // "k" was inserted before "j", so it comes first although "j" sorts lower; changing a value does
  // not move its entry.
  EXPECT_EQ(items, (std::vector<std::pair<std::string, int32_t>>{{"k", counts.find("k")->second},
                                                                 {"j", 0}}));
}

// AllAfter gives nullopt for a part that is not found, which keeps that case apart from an empty
// rest. Without leaves the place to the following call, and a part found elsewhere stays: "y" is
// in "x/y.asset" but not at its start.
TEST(StringExtensionsTest, AllAfterAndWithout) {
  EXPECT_EQ(AllAfter("a.bndl/x/y.asset", ".bndl/"), "x/y.asset");
  EXPECT_EQ(AllAfter("a.bndl/x.bndl/y", ".bndl/"), "x.bndl/y");  // after the first
  EXPECT_EQ(AllAfter("abc", "x"), std::nullopt);
  EXPECT_EQ(AllAfter("abc", ""), "abc");
  EXPECT_EQ(Without("x/y.asset", ".asset").AtEnd(), "x/y");
  EXPECT_EQ(Without("x/y.asset", ".bndl").AtEnd(), "x/y.asset");
  EXPECT_EQ(Without("x/y.asset", "x/").AtStart(), "y.asset");
  EXPECT_EQ(Without("x/y.asset", "y").AtStart(), "x/y.asset");
  EXPECT_EQ(Without("a-b--c-", "-").Anywhere(), "abc");
  // Matches do not overlap: the first "aa" is taken out, then the second, and nothing is left.
  EXPECT_EQ(Without("aaaa", "aa").Anywhere(), "");
  EXPECT_EQ(Without("text", "").Anywhere(), "text");  // an empty part takes nothing out
  EXPECT_EQ(Without("text", "").AtEnd(), "text");
}

TEST(DateTimeExtensionsTest, StartOfWeekAndDaysTo) {
  // Wednesday 2024-03-06 10:30 -> Sunday 2024-03-03 00:00.
  const base::DateTime wednesday(2024, 3, 6, 10, 30, 0, base::DateTimeKind::Utc);
  const base::DateTime start = StartOfWeek(wednesday);
  EXPECT_EQ(start, base::DateTime(2024, 3, 3, base::DateTimeKind::Utc));
  EXPECT_EQ(start.Kind(), base::DateTimeKind::Utc);
  // A Sunday is the first day of its own week, so just the time of day is dropped.
  EXPECT_EQ(StartOfWeek(base::DateTime(2024, 3, 3, 23, 59, 59)), base::DateTime(2024, 3, 3));
  // Saturday is the last day, six days after its Sunday; here the step back crosses the end of a
  // leap February.
  EXPECT_EQ(StartOfWeek(base::DateTime(2024, 3, 2, 0, 0, 1)), base::DateTime(2024, 2, 25));

  using base::DayOfWeek;
  // Counts forward through the week, never backward, so results lie in 0 to 6: Saturday to Sunday
  // to Monday is 2.
  EXPECT_EQ(DaysTo(DayOfWeek::Saturday, DayOfWeek::Monday), 2);
  EXPECT_EQ(DaysTo(DayOfWeek::Monday, DayOfWeek::Saturday), 5);
  EXPECT_EQ(DaysTo(DayOfWeek::Friday, DayOfWeek::Friday), 0);
  EXPECT_EQ(DaysTo(DayOfWeek::Sunday, DayOfWeek::Saturday), 6);
}

TEST(ExceptionExtensionsTest, TryThrowThrowsOnlyAFailureThatIsThere) {
  EXPECT_NO_THROW(TryThrow(std::exception_ptr()));
  EXPECT_NO_THROW(TryThrow(std::optional<core::LogicException>()));
  // The stored exception has to come out with its own type, not as a general wrapper.
  EXPECT_THROW(TryThrow(std::make_exception_ptr(base::IOException("disk"))), base::IOException);
  try {
    TryThrow(std::optional<core::LogicException>(core::LogicException(150, "Too far.")));
    FAIL() << "no throw";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 150);
    EXPECT_STREQ(e.what(), "Too far.");
  }
}

struct Marked {
  int32_t Kept = 0;
  std::vector<Vec2IntRef> Cells;
  int32_t Unmarked = 0;  // not in the JSON form
  JSON_RECORD(Marked, JF(Kept, "k"), JF(Cells, "c"));
};

TEST(GenericExtensionsTest, JsonCloneCopiesTheMarkedMembersDeeply) {
  Marked source;
  source.Kept = 4;
  source.Cells = {Vec2IntRef(1, 2)};
  source.Unmarked = 9;
  Marked clone = JsonClone(source);
  EXPECT_EQ(clone.Kept, 4);
  ASSERT_EQ(clone.Cells.size(), 1u);
  EXPECT_TRUE(clone.Cells[0] == Vec2IntRef(1, 2));
  // The source holds 9, but the member never reaches the JSON, so the clone keeps its default
  // initializer.
  EXPECT_EQ(clone.Unmarked, 0);
  // Changed after cloning, to show that the clone has cells of its own.
  source.Cells[0].X = 7;
  EXPECT_EQ(clone.Cells[0].X, 1);
}

}  // namespace
}  // namespace game
