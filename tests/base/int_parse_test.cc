/*
 * Checks from one table how text is read as a 32-bit integer, with a number out of range reported
 * apart from text that is no number.
 */
#include "base/int_parse.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace base {
namespace {

TEST(IntParseTest, ThePlatformsGrammarTellsNoNumberFromOverflow) {
  struct Case {
    const char* text;
    IntParseResult result;
    int32_t value;
  };
  // White space is allowed around the number but not inside it, and one sign may come first.
  // Leading zeros do not count towards overflow: the long row of zeros before 12 is still Ok.
  for (const Case& c : {
           Case{"42", IntParseResult::Ok, 42},
           Case{" \t-7\r\n", IntParseResult::Ok, -7},
           Case{"+0", IntParseResult::Ok, 0},
           Case{"2147483647", IntParseResult::Ok, INT32_MAX},
           Case{"-2147483648", IntParseResult::Ok, INT32_MIN},
           Case{"00000000000000000012", IntParseResult::Ok, 12},
           Case{"2147483648", IntParseResult::Overflow, 0},
           Case{"-2147483649", IntParseResult::Overflow, 0},
           Case{"99999999999999999999", IntParseResult::Overflow, 0},
           Case{"", IntParseResult::NotANumber, 0},
           Case{"-", IntParseResult::NotANumber, 0},
           Case{"1 2", IntParseResult::NotANumber, 0},
           Case{"0x10", IntParseResult::NotANumber, 0},
           Case{"--1", IntParseResult::NotANumber, 0},
           Case{"1.0", IntParseResult::NotANumber, 0},
       }) {
    SCOPED_TRACE(c.text);
    int32_t value = 0;
    EXPECT_EQ(TryParseInt32(c.text, value), c.result);
    // The value is compared only after Ok; the zeros in the other rows are not checked.
    if (c.result == IntParseResult::Ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
}  // namespace base
