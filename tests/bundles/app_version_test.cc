/*
 * Tests how version text is parsed, and how versions are compared, hashed and printed. A table
 * runs each text through Parse and TryParse under a given setting of the static AllowTwoParts,
 * which the fixture puts back afterwards.
 */
#include "bundles/app_version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/exceptions.h"

namespace bundles {
namespace {

class AppVersionTest : public ::testing::Test {
 protected:
  // The flag is shared by the whole process, so a table case that leaves it true would change how
  // later tests parse.
  ~AppVersionTest() override { AppVersion::AllowTwoParts = false; }
};

TEST_F(AppVersionTest, ParsingFollowsThePartsRule) {
  // Names the exception expected from Parse; the version of a case is compared only for No.
  enum class Fails { No, Argument, Format, Overflow };
  struct Case {
    const char* text;
    bool twoParts;
    Fails fails;
    AppVersion version;
  };
  for (const Case& c : {
           Case{"1.89.2", false, Fails::No, {1, 89, 2}},
           Case{" 1 . +89 . -2 ", false, Fails::No, {1, 89, -2}},
           Case{"1.23", false, Fails::Argument, {}},
           Case{"1.23", true, Fails::No, {1, 23, 0}},
           Case{"1.2.3.4", true, Fails::No, {1, 2, 0}},
           Case{"1.2.3.4", false, Fails::Argument, {}},
           Case{"1", false, Fails::Argument, {}},
           Case{"1", true, Fails::Argument, {}},
           Case{"1.x.0", false, Fails::Format, {}},
           Case{"1..0", false, Fails::Format, {}},
           Case{"1.2147483648.0", false, Fails::Overflow, {}},
           Case{"-2147483648.0.0", false, Fails::No, {INT32_MIN, 0, 0}},
           Case{"999999999.0999999999.2147483647",
                false,
                Fails::No,
                {999999999, 999999999, INT32_MAX}},
           Case{"1.0.2147483648", false, Fails::Overflow, {}},
           Case{"1.0.12345678x", false, Fails::Format, {}},
       }) {
    SCOPED_TRACE(std::string(c.text) + (c.twoParts ? " (two parts allowed)" : ""));
    AppVersion::AllowTwoParts = c.twoParts;
    switch (c.fails) {
      case Fails::No:
        EXPECT_EQ(AppVersion::Parse(c.text), c.version);
        EXPECT_EQ(AppVersion::TryParse(c.text), c.version);
        break;
      case Fails::Argument:
        EXPECT_THROW(AppVersion::Parse(c.text), base::ArgumentException);
        break;
      case Fails::Format:
        EXPECT_THROW(AppVersion::Parse(c.text), base::FormatException);
        break;
      case Fails::Overflow:
        EXPECT_THROW(AppVersion::Parse(c.text), base::OverflowException);
        break;
    }
    if (c.fails != Fails::No) {
      // TryParse reports all three kinds of failure in the same way, without throwing.
      EXPECT_EQ(AppVersion::TryParse(c.text), std::nullopt);
    }
  }
}

TEST_F(AppVersionTest, OrderHashAndText) {
  const AppVersion v140{1, 4, 0};
  EXPECT_TRUE((AppVersion{1, 4, 1}).IsGreater(v140));
  // An earlier part outranks the later ones, so 2.0.0 beats 1.9.9.
  EXPECT_TRUE((AppVersion{2, 0, 0}).IsGreater(AppVersion{1, 9, 9}));
  // The comparison is strict: a version is not greater than itself.
  EXPECT_FALSE(v140.IsGreater(v140));
  EXPECT_FALSE((AppVersion{1, 3, 9}).IsGreater(v140));
  // Worked through: 1 * 397 = 397, 397 ^ 4 = 393, 393 * 397 = 156021, and ^ 0 leaves it unchanged.
  EXPECT_EQ(v140.Hash(), 156021u);
  // Negative parts enter as unsigned 32-bit values and the products wrap. The multiplication binds
  // tighter than the last ^.
  EXPECT_EQ((AppVersion{-1, -1, -1}).Hash(),
            ((0xFFFFFFFFu * 397u) ^ 0xFFFFFFFFu) * 397u ^ 0xFFFFFFFFu);
  EXPECT_EQ(v140.ToString(), "1.4.0");
  EXPECT_EQ((AppVersion{-1, INT32_MAX, INT32_MIN}).ToString(), "-1.2147483647.-2147483648");
  EXPECT_EQ(AppVersion::Zero, (AppVersion{0, 0, 0}));
}

}  // namespace
}  // namespace bundles
