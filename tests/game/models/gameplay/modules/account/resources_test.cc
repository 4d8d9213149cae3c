/*
 * Pins the arithmetic of an amount made of two currencies, crystals and soft currency. Most checks
 * go through the JSON text, which shows both currencies in one comparison, so an operation that
 * touches the wrong one is noticed. In-place operations are told apart from those returning a new
 * amount, and the tolerant emptiness test from the exact comparison of IsEnough.
 */
#include "game/models/gameplay/modules/account/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json_main.h"

namespace game {
namespace {

Resources CurrencyAmount(double crystals, double softCurrency) {
  return Resources::With([&](Resources& amount) {
    amount.Crystals = crystals;
    amount.SoftCurrency = softCurrency;
  });
}

// Crystals appear under "g" and soft currency under "t"; a whole number is written without a
// fraction, so 3.0 reads as 3.
std::string CurrencyText(const Resources& amount) { return json::ToJsonStr(amount); }

TEST(ResourcesTest, TheBuildersSetOnlyTheirCurrency) {
  EXPECT_EQ(CurrencyText(Resources::Empty()), R"({"g":0,"t":0})");
  EXPECT_EQ(CurrencyText(Resources::OfCrystals(3)), R"({"g":3,"t":0})");
  EXPECT_EQ(CurrencyText(Resources::OfSoftCurrency(4)), R"({"g":0,"t":4})");
  EXPECT_EQ(CurrencyText(CurrencyAmount(1.5, 2)), R"({"g":1.5,"t":2})");
  auto read = json::FromJsonStr<Resources>(R"({"g":7,"t":-2.5})");
  ASSERT_TRUE(read);
  EXPECT_EQ(CurrencyText(*read), R"({"g":7,"t":-2.5})");
}

TEST(ResourcesTest, EmptyUsesTheToleranceWhileEnoughComparesPlainly) {
  struct Case {
    Resources amount;
    bool empty;
  };
  // The limit is 0.001 and is itself still empty, while 0.0011 is not. It applies to the
  // magnitude: -0.0005 counts as empty and -0.002 does not.
  const std::vector<Case> emptyCases = {
      {CurrencyAmount(0, 0), true},       {CurrencyAmount(0.001, 0), true},
      {CurrencyAmount(0.0011, 0), false}, {CurrencyAmount(0, -0.0005), true},
      {CurrencyAmount(0, -0.002), false}, {CurrencyAmount(0.0004, 0.0004), true},
  };
  for (const auto& c : emptyCases) {
    SCOPED_TRACE(CurrencyText(c.amount));
    EXPECT_EQ(c.amount.IsEmpty(), c.empty);
  }

  struct EnoughCase {
    Resources held;
    Resources required;
    bool enough;
  };
  // 4.9995 misses 5 by 0.0005, which IsEmpty would forgive and IsEnough does not. A negative
  // requirement is met by zero, and 5 soft currency does not make up for 1 missing crystal.
  const std::vector<EnoughCase> enoughCases = {
      {CurrencyAmount(5, 0), CurrencyAmount(5, 0), true},
      {CurrencyAmount(4.9995, 0), CurrencyAmount(5, 0), false},
      {CurrencyAmount(10, 0), CurrencyAmount(10, 1), false},
      {CurrencyAmount(0, 0), CurrencyAmount(-1, 0), true},
      {CurrencyAmount(0, 0), CurrencyAmount(0, 0), true},
      {CurrencyAmount(0, 5), CurrencyAmount(1, 0), false},
  };
  for (const auto& c : enoughCases) {
    SCOPED_TRACE(CurrencyText(c.held) + " against " + CurrencyText(c.required));
    EXPECT_EQ(c.held.IsEnough(c.required), c.enough);
  }
}

TEST(ResourcesTest, InPlaceOperationsChangeEveryCurrency) {
  Resources amount = CurrencyAmount(3, 10);
  // Amounts may go negative: 3 - 5 stays -2 and is not raised to zero.
  amount.Subtract(CurrencyAmount(5, 4));
  EXPECT_EQ(CurrencyText(amount), R"({"g":-2,"t":6})");
  amount.Add(CurrencyAmount(1, 0.5));
  EXPECT_EQ(CurrencyText(amount), R"({"g":-1,"t":6.5})");
  amount.Multiply(2);
  EXPECT_EQ(CurrencyText(amount), R"({"g":-2,"t":13})");
  amount.Map([](double value) { return value + 0.25; });
  EXPECT_EQ(CurrencyText(amount), R"({"g":-1.75,"t":13.25})");
}

TEST(ResourcesTest, RoundingFollowsTheMidpointRule) {
  struct Case {
    double value;
    double toEven;
    double awayFromZero;
  };
  // The rules differ only at exact halves: 2.5 gives 2 or 3 and -2.5 gives -2 or -3. For 3.5 the
  // even neighbour is also the one farther from zero, so both give 4.
  const std::vector<Case> cases = {
      {2.5, 2, 3}, {3.5, 4, 4}, {-2.5, -2, -3}, {1.4, 1, 1}, {1.6, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Resources amount = CurrencyAmount(c.value, c.value);
    const Resources even = amount.Rounded(MidpointRounding::ToEven);
    const Resources away = amount.Rounded(MidpointRounding::AwayFromZero);
    EXPECT_EQ(even.Crystals, c.toEven);
    EXPECT_EQ(even.SoftCurrency, c.toEven);
    EXPECT_EQ(away.Crystals, c.awayFromZero);
    EXPECT_EQ(away.SoftCurrency, c.awayFromZero);
  }
  // 0.5 tells the two rules apart here too: rounding to even would leave 0 where 1 is expected.
  Resources inPlace = CurrencyAmount(2.5, 0.5);
  inPlace.Round(MidpointRounding::AwayFromZero);
  EXPECT_EQ(CurrencyText(inPlace), R"({"g":3,"t":1})");
}

TEST(ResourcesTest, CopyingOperationsLeaveTheReceiverAsItIs) {
  // Opposite signs show the direction of rounding: for -1.25, Ceiling goes up to -1 and Floor goes
  // down to -2, whatever the magnitude. The quarters are exact in binary, so the texts carry no
  // rounding noise.
  const Resources amount = CurrencyAmount(1.25, -1.25);
  EXPECT_EQ(CurrencyText(amount.Ceiling()), R"({"g":2,"t":-1})");
  EXPECT_EQ(CurrencyText(amount.Floor()), R"({"g":1,"t":-2})");
  EXPECT_EQ(CurrencyText(amount.Added(CurrencyAmount(1, 1))), R"({"g":2.25,"t":-0.25})");
  EXPECT_EQ(CurrencyText(amount.Subtracted(CurrencyAmount(0.25, 0.75))), R"({"g":1,"t":-2})");
  EXPECT_EQ(CurrencyText(amount.Multiplied(10)), R"({"g":12.5,"t":-12.5})");
  EXPECT_EQ(CurrencyText(amount.Rounded(MidpointRounding::ToEven)), R"({"g":1,"t":-1})");
  EXPECT_EQ(CurrencyText(amount.Mapped([](double value) { return -value; })),
            R"({"g":-1.25,"t":1.25})");
  // Checked after all the calls above, so a change made by one of them would show here.
  EXPECT_EQ(CurrencyText(amount), R"({"g":1.25,"t":-1.25})");

  Resources clone = amount.Clone();
  // Changing the clone must not reach the amount it was made from.
  clone.Add(CurrencyAmount(1, 0));
  EXPECT_EQ(amount.Crystals, 1.25);
}

TEST(ResourcesTest, TheHashTakesCrystalsThenSoftCurrency) {
  EXPECT_EQ(CurrencyAmount(1, 2).CalcHash(), static_cast<int32_t>(core::Hash::Of(1.0).With(2.0)));
  // The same two numbers exchanged must hash differently, so the order in which the currencies
  // enter the hash is part of the result.
  EXPECT_NE(CurrencyAmount(1, 2).CalcHash(), CurrencyAmount(2, 1).CalcHash());
}

}  // namespace
}  // namespace game
