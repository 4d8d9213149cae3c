/*
 * Writes records whose members have texts of limited length, filled with their longest values, and
 * compares the complete output. Extremes is written alone and then as list items inside Mixed,
 * where a string and lists of numbers surround it. The expected text is put together from
 * ExtremesKeys and Repeat, so a change to a member or its key must be made there as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "json/json_main.h"
#include "json/writers/json2_writer.h"

namespace json {
namespace {

// Every member at its longest text, with names much longer than the keys.
struct Extremes {
  // A sign and 19 digits make 20 characters, as many as the 20 digits of the largest unsigned
  // value below.
  int64_t SmallestLongValue = std::numeric_limits<int64_t>::min();
  uint64_t LargestUnsignedValue = std::numeric_limits<uint64_t>::max();
  int32_t SmallestIntValue = std::numeric_limits<int32_t>::min();
  int8_t SmallestByteValue = std::numeric_limits<int8_t>::min();
  // Sign, 17 significant digits and a three-digit exponent come together here, for 24 characters
  // in all.
  double LongestDoubleValue = -2.2250738585072014e-308;
  float LongestFloatValue = -1.17549435e-38F;
  double NegativeInfinityValue = -std::numeric_limits<double>::infinity();
  bool TrueValue = true;
  std::optional<bool> AbsentFlag;
  std::optional<int64_t> PresentLong = std::numeric_limits<int64_t>::min();
  JSON_RECORD(Extremes, JF(SmallestLongValue, "a"), JF(LargestUnsignedValue, "b"),
              JF(SmallestIntValue, "c"), JF(SmallestByteValue, "d"), JF(LongestDoubleValue, "e"),
              JF(LongestFloatValue, "f"), JF(NegativeInfinityValue, "g"), JF(TrueValue, "h"),
              JF(AbsentFlag, "i"), JF(PresentLong, "j"));
};

// True is written as 1, infinity without quotation marks, and the empty optional "i" is left out
// along with its key.
constexpr const char* ExtremesKeys =
    R"({"a":-9223372036854775808,"b":18446744073709551615,"c":-2147483648,"d":-128,)"
    R"("e":-2.2250738585072014E-308,"f":-1.17549435E-38,"g":-Infinity,"h":1,)"
    R"("j":-9223372036854775808})";

// Bounded runs between members of no bound, and lists of bounded items around the chunk size.
struct Mixed {
  std::string Name = "n";
  std::vector<Extremes> Items;
  int32_t Count = std::numeric_limits<int32_t>::min();
  std::vector<int64_t> Numbers;
  std::vector<std::vector<int32_t>> Grid;
  JSON_RECORD(Mixed, JF(Name, "n"), JF(Items, "i"), JF(Count, "c"), JF(Numbers, "u"),
              JF(Grid, "g"));
};

std::string Repeat(const std::string& item, size_t count) {
  std::string text;
  // The comma goes before each item but the first, so a count of 0 gives an empty text and the
  // brackets around it stay bare.
  for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + item;
  return text;
}

TEST(BoundedRunsTest, LongestValuesInBothModes) {
  EXPECT_EQ(ToJsonStr(Extremes()), ExtremesKeys);
  // The second argument switches from the short keys to the member names; the values stay the
  // same.
  EXPECT_EQ(ToJsonStr(Extremes(), true),
            R"({"SmallestLongValue":-9223372036854775808,)"
            R"("LargestUnsignedValue":18446744073709551615,"SmallestIntValue":-2147483648,)"
            R"("SmallestByteValue":-128,"LongestDoubleValue":-2.2250738585072014E-308,)"
            R"("LongestFloatValue":-1.17549435E-38,"NegativeInfinityValue":-Infinity,)"
            R"("TrueValue":1,"PresentLong":-9223372036854775808})");
  // The run-time writer writes the absent flag as null, longer than the flag's own text.
  std::string withNull = Json2WriterStr(false, true).Serialize(Extremes());
  EXPECT_NE(withNull.find(R"("h":1,"i":null,"j":)"), std::string::npos) << withNull;
}

TEST(BoundedRunsTest, ListsAcrossChunksAndRunsAroundOtherMembers) {
  // The counts sit on both sides of 64 and 128. The remainders below keep the output small: 1000
  // gives 90 items and 6 rows, and 63 gives an empty grid.
  for (size_t count : {0, 1, 63, 64, 65, 128, 129, 1000}) {
    Mixed mixed;
    mixed.Items.resize(count % 130);
    mixed.Numbers.assign(count, std::numeric_limits<int64_t>::min());
    mixed.Grid.assign(count % 7, std::vector<int32_t>(count, -1));
    std::string expected = R"({"n":"n","i":[)" + Repeat(ExtremesKeys, count % 130) +
                           R"(],"c":-2147483648,"u":[)" + Repeat("-9223372036854775808", count) +
                           R"(],"g":[)" + Repeat("[" + Repeat("-1", count) + "]", count % 7) + "]}";
    // Written alone, and after a long text so that the runs meet the end of the room.
    EXPECT_EQ(ToJsonStr(mixed), expected) << count;
    Mixed wide = mixed;
    // The name's length grows with the count, so the members after it start at a different place
    // in each pass.
    wide.Name.assign(40'000 + count, 'x');
    std::string text = ToJsonStr(wide);
    // The names differ, so the texts are compared from the key "i" on. The search matches the
    // name's closing quotation mark, the comma and the key, and adding 2 steps over the first two
    // characters.
    EXPECT_EQ(text.substr(text.find(R"(","i")") + 2), expected.substr(expected.find(R"("i")")))
        << count;
    // The run-time writer has to give exactly the same text.
    EXPECT_EQ(Json2WriterStr().Serialize(mixed), expected) << count;
  }
}

}  // namespace
}  // namespace json
