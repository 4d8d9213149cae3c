/*
 * Checks a seeded generator whose whole state, a table of 56 words and two indices, can be hashed,
 * cloned and stored as JSON. Each step advances both indices, subtracts one table word from
 * another and yields a value from 0 to 2147483646; the bounded, double and byte draws are built on
 * such steps. The expected numbers are fixed, so a change in the arithmetic or in the number of
 * steps a draw takes shows up as a different sequence.
 */
#include "game/models/common/stateful_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "json/json_exception.h"
#include "json/json_main.h"

namespace game {
namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Worked values from two transcriptions of the generator's steps made apart from this code (a
// script and a build under UBSan). Seeds 2147483647 and 1000000000 wrap around in 32 bits while
// seeding, so UBSan builds also check that no step overflows.
struct SeedCase {
  int32_t seed;
  int32_t hash;  // CalcHash() right after seeding
  int32_t first;
  int32_t last;  // table words 1 and 55
  // The first five results of Next() after seeding.
  std::array<int32_t, 5> next;
};

// Seeds 42 and -42 share one row of values because the sign is dropped. The smallest int32 has no
// positive counterpart in 32 bits and is treated as the largest, so those two rows agree as well.
const SeedCase kSeedCases[] = {
    {0,
     2057246308,
     1440537475,
     25386146,
     {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
    {1,
     -1339367589,
     288681816,
     740713381,
     {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
    {42,
     -1875454303,
     307240031,
     4358958,
     {1434747710, 302596119, 269548474, 1122627734, 361709742}},
    {-42,
     -1875454303,
     307240031,
     4358958,
     {1434747710, 302596119, 269548474, 1122627734, 361709742}},
    {kInt32Max,
     337669752,
     1440537475,
     25386148,
     {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    {kInt32Min,
     337669752,
     1440537475,
     25386148,
     {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    {161803398,
     292386632,
     1149719650,
     963785308,
     {1639093931, 386245568, 1693263304, 12808401, 104424774}},
    {1000000000,
     561807473,
     984383558,
     565473101,
     {1965755388, 874852998, 527432995, 308392674, 2086242696}},
};

// A generator at indices (0, 21) whose next step is word 1 minus word 22.
StatefulRandom WithNextStep(int32_t word1, int32_t word22) {
  // The indices move before they are used, so (0, 21) reads words 1 and 22. Going through JSON
  // sets the table directly, without seeding.
  std::vector<int32_t> table(56, 0);
  table[1] = word1;
  table[22] = word22;
  std::string text = "{\"i\":0,\"p\":21,\"a\":" + json::ToJsonStr(table) + "}";
  return json::FromJsonStr<StatefulRandom>(text).value();
}

TEST(StatefulRandomTest, SeedingAndFirstDrawsMatchTheWorkedValues) {
  for (const auto& c : kSeedCases) {
    SCOPED_TRACE(c.seed);
    StatefulRandom random(c.seed);
    ASSERT_TRUE(random.SeedArray().has_value());
    const auto& table = *random.SeedArray();
    ASSERT_EQ(table.size(), 56u);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[1], c.first);
    EXPECT_EQ(table[55], c.last);
    EXPECT_EQ(random.Inext(), 0);
    EXPECT_EQ(random.Inextp(), 21);
    // Hashed before the draws below, because each draw changes the table and the indices.
    EXPECT_EQ(random.CalcHash(), c.hash);
    for (int32_t expected : c.next) EXPECT_EQ(random.Next(), expected);
  }
}

TEST(StatefulRandomTest, BoundedDrawsMatchTheWorkedValuesAndTakeTheirSteps) {
  {
    StatefulRandom random(42);
    std::vector<int32_t> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(random.Next(100));
    // Each draw is the step scaled to the bound: 1434747710 is about 0.668 of the modulus, which
    // gives 66 out of 100.
    EXPECT_EQ(draws, (std::vector<int32_t>{66, 14, 12, 52, 16}));
  }
  {
    StatefulRandom random(42);
    EXPECT_EQ(random.NextDouble(), 0.66810646591154232);
  }
  {
    StatefulRandom random(42);
    // The range holds a single value, yet a step is still taken, so the sequence does not depend
    // on how wide the range is here.
    EXPECT_EQ(random.Next(7, 7), 7);
    EXPECT_EQ(random.Inext(), 1);
    EXPECT_EQ(random.Inextp(), 22);
    EXPECT_EQ(random.Next(0), 0);  // still one step
    EXPECT_EQ(random.Inext(), 2);
  }
  {
    // The widest range takes the large-range path: two steps.
    StatefulRandom random(42);
    // The width, 4294967295, does not fit in an int32, and one step yields fewer than 2147483648
    // different values.
    EXPECT_EQ(random.Next(kInt32Min, kInt32Max), 1434747709);
    EXPECT_EQ(random.Inext(), 2);
    EXPECT_EQ(random.Inextp(), 23);
  }
  {
    StatefulRandom random(7);
    std::vector<int32_t> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(random.Next(-10, 10));
    // The minimum is included and the maximum is not, so these lie from -10 to 9.
    EXPECT_EQ(draws, (std::vector<int32_t>{-3, 7, 3, -9, -3}));
  }
}

TEST(StatefulRandomTest, SampleMultipliesByTheReciprocalAndStaysBelowOne) {
  // 45509672 / 2147483647.0 would give ...315 in the last digits.
  EXPECT_EQ(WithNextStep(45509672, 0).NextDouble(), 0.021192092458341312);
  // The largest step, and a difference of exactly the modulus, which steps down to it.
  EXPECT_EQ(WithNextStep(2147483646, 0).NextDouble(), 0.9999999995343387);
  StatefulRandom atModulus = WithNextStep(kInt32Max, 0);
  // 2147483647 minus 0 equals the modulus and becomes 2147483646. Left as it was, it would scale
  // to 1.0 and a bounded draw could return its excluded maximum.
  EXPECT_EQ(atModulus.Next(), 2147483646);
  // A negative difference is lifted by the modulus.
  EXPECT_EQ(WithNextStep(5, 10).Next(), kInt32Max - 5);
}

TEST(StatefulRandomTest, IndicesWrapFromFiftyFiveToOneAndNeverUseWordZero) {
  StatefulRandom random(42);
  // The second index starts 21 ahead, so it reaches the last word after 34 steps, while the first
  // needs 55.
  for (int i = 0; i < 34; ++i) random.Next();
  EXPECT_EQ(random.Inext(), 34);
  EXPECT_EQ(random.Inextp(), 55);
  random.Next();
  EXPECT_EQ(random.Inextp(), 1);
  for (int i = 0; i < 20; ++i) random.Next();
  // 34, 1 and 20 steps make 55 in all, and the next one wraps this index to 1.
  EXPECT_EQ(random.Inext(), 55);
  random.Next();
  EXPECT_EQ(random.Inext(), 1);
  EXPECT_EQ((*random.SeedArray())[0], 0);
}

TEST(StatefulRandomTest, NextBytesTakesOneStepPerByte) {
  StatefulRandom random(42);
  std::array<uint8_t, 3> bytes{};
  random.NextBytes(bytes);
  // The low bytes of 1434747710, 302596119 and 269548474.
  EXPECT_EQ(bytes, (std::array<uint8_t, 3>{62, 23, 186}));
  // An empty span takes no step, so the index stays at 3 and the next draw is the fourth value for
  // seed 42.
  random.NextBytes({});
  EXPECT_EQ(random.Inext(), 3);
  EXPECT_EQ(random.Next(), 1122627734);
}

TEST(StatefulRandomTest, FailedDrawsThrowAndLeaveTheStateAlone) {
  StatefulRandom random(42);
  // The hash taken here is compared after both failures, which shows that arguments are checked
  // before any step is taken.
  const int32_t before = random.CalcHash();
  try {
    random.Next(-1);
    FAIL() << "no throw";
  } catch (const base::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "maxValue");
    EXPECT_STREQ(e.what(), "maxValue must be positive");
  }
  try {
    random.Next(5, 4);
    FAIL() << "no throw";
  } catch (const base::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "minValue");
    EXPECT_STREQ(e.what(), "minValue > maxValue");
  }
  EXPECT_EQ(random.CalcHash(), before);
  EXPECT_EQ(random.Next(), 1434747710);

  // A default-constructed generator has no table. It hashes to 0, and drawing from it throws even
  // when the bounds are valid.
  StatefulRandom empty;
  EXPECT_EQ(empty.CalcHash(), 0);
  EXPECT_THROW(empty.Next(), base::InvalidOperationException);
  EXPECT_THROW(empty.Next(3, 9), base::InvalidOperationException);
  std::array<uint8_t, 1> byte{};
  EXPECT_THROW(empty.NextBytes(byte), base::InvalidOperationException);
}

TEST(StatefulRandomTest, CloneFollowsTheSameSequenceIndependently) {
  StatefulRandom source(1);
  source.Next();
  auto clone = source.Clone();
  EXPECT_EQ(clone->CalcHash(), source.CalcHash());
  // The source has used up its first value, so the clone goes on with the second for seed 1.
  EXPECT_EQ(clone->Next(), 237820880);
  EXPECT_EQ(clone->Next(), 1002897798);
  EXPECT_EQ(source.Next(), 237820880);  // untouched by the clone's draws
  // Two separate buffers, since a shared table would let draws on one generator disturb the other.
  EXPECT_NE(source.SeedArray()->data(), clone->SeedArray()->data());
}

TEST(StatefulRandomTest, JsonRoundTripKeepsTheHashAndTheFutureSequence) {
  StatefulRandom random(1000000000);
  random.Next();
  std::string text = json::ToJsonStr(random);
  // After one step the indices are 1 and 22, and the table begins with its unused zero word.
  EXPECT_EQ(text.rfind("{\"i\":1,\"p\":22,\"a\":[0,", 0), 0u) << text;

  StatefulRandom back = json::FromJsonStr<StatefulRandom>(text).value();
  EXPECT_EQ(back.CalcHash(), random.CalcHash());
  // The list starts at the second value for this seed, because the first was drawn before writing.
  for (int32_t expected : {874852998, 527432995, 308392674, 2086242696}) {
    EXPECT_EQ(back.Next(), expected);
  }
}

TEST(StatefulRandomTest, ReadingRefusesATableOrIndexADrawCouldNotUse) {
  // The right size with valid contents, so the index cases below can fail on the index alone.
  std::string table56 = json::ToJsonStr(std::vector<int32_t>(56, 1));
  struct Case {
    std::string text;
    std::string problem;
  };
  // Sizes 55 and 57 sit on either side of the only accepted one, and indices -1 and 56 lie just
  // outside 0 to 55. Each message has to name the offending key or size.
  const Case cases[] = {
      {R"({"i":0,"p":21,"a":[1,2,3]})", "table \"a\" has 3 elements"},
      {"{\"i\":0,\"p\":21,\"a\":" + json::ToJsonStr(std::vector<int32_t>(55, 1)) + "}",
       "has 55 elements"},
      {"{\"i\":0,\"p\":21,\"a\":" + json::ToJsonStr(std::vector<int32_t>(57, 1)) + "}",
       "has 57 elements"},
      {R"({"i":0,"p":21,"a":[]})", "has 0 elements"},
      {"{\"i\":56,\"p\":21,\"a\":" + table56 + "}", "index \"i\" is 56"},
      {"{\"i\":-1,\"p\":21,\"a\":" + table56 + "}", "index \"i\" is -1"},
      {"{\"i\":0,\"p\":56,\"a\":" + table56 + "}", "index \"p\" is 56"},
      {"{\"i\":0,\"p\":-2147483648,\"a\":" + table56 + "}", "index \"p\" is -2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    try {
      json::FromJsonStr<StatefulRandom>(c.text);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no throw";
    } catch (const json::JsonException& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
  // The edges are accepted.
  auto edge = json::FromJsonStr<StatefulRandom>("{\"i\":55,\"p\":0,\"a\":" + table56 + "}");
  ASSERT_TRUE(edge.has_value());
  // Index 55 wraps to 1 and index 0 advances to 1, so both read the same word and the difference
  // is 0.
  EXPECT_EQ(edge->Next(), 0);  // word 1 minus word 1
  EXPECT_EQ(edge->Inext(), 1);
}

}  // namespace
}  // namespace game
