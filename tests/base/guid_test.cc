/*
 * Checks the conversions of a Guid between bytes and text, the text forms that parsing takes or
 * refuses, and the values NewGuid makes. One array of bytes and its text serve as the reference
 * pair for both directions.
 */
#include "base/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "base/exceptions.h"

namespace base {
namespace {

// The first three groups of the text are stored with their lowest byte first, so 33 22 11 00 reads
// "00112233". The last eight bytes keep their order.
constexpr Guid::Bytes kBytes = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
constexpr const char* kText = "00112233-4455-6677-8899-aabbccddeeff";

TEST(GuidTest, TextUsesTheMixedByteOrder) {
  Guid guid(kBytes);
  EXPECT_EQ(guid.ToString(), kText);
  EXPECT_EQ(Guid::Parse(kText).ToByteArray(), kBytes);
  EXPECT_EQ(Guid::FromBytes(kBytes), guid);
  EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(GuidTest, ParsesEveryFormInEitherCase) {
  const char* forms[] = {
      "00112233-4455-6677-8899-aabbccddeeff",   "00112233-4455-6677-8899-AABBCCDDEEFF",
      "00112233445566778899aabbccddeeff",       "{00112233-4455-6677-8899-aabbccddeeff}",
      "(00112233-4455-6677-8899-AaBbCcDdEeFf)", "  00112233445566778899AABBCCDDEEFF\n",
  };
  for (const char* text : forms) EXPECT_EQ(Guid::Parse(text), Guid(kBytes)) << text;
}

TEST(GuidTest, RejectsMalformedText) {
  const char* bad[] = {
      "",
      "00112233-4455-6677-8899-aabbccddeef",     // short
      "00112233-4455-6677-8899-aabbccddeeff0",   // long
      "001122334-455-6677-8899-aabbccddeeff",    // dash misplaced
      "00112233-4455-6677-8899-aabbccddeefg",    // not hex
      "{00112233-4455-6677-8899-aabbccddeeff)",  // mismatched brackets
      "{00112233445566778899aabbccddeeff}",      // brackets around N
      "0011223344556677-8899aabbccddeeff",
  };
  for (const char* text : bad) {
    // Both entry points must refuse the same texts, one with an empty result and the other by
    // throwing.
    EXPECT_FALSE(Guid::TryParse(text).has_value()) << text;
    EXPECT_THROW(Guid::Parse(text), FormatException) << text;
  }
}

TEST(GuidTest, FromBytesNeedsSixteen) {
  const uint8_t fifteen[15] = {};
  try {
    Guid::FromBytes(fifteen);
    // Reached only if FromBytes did not throw. FAIL records a failure and returns, so the handler
    // below plays no part in it.
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_EQ(e.ParamName(), "b");
  }
}

TEST(GuidTest, NewGuidsAreVersionFourAndDistinct) {
  std::unordered_set<Guid> seen;
  for (int i = 0; i < 1000; ++i) {
    Guid guid = Guid::NewGuid();
    std::string text = guid.ToString();
    // Position 14 starts the third group and holds the version digit. Position 19 starts the
    // fourth, where the two variant bits 10 leave only 8, 9, a or b.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
    EXPECT_EQ(Guid::Parse(text), guid);
    EXPECT_TRUE(seen.insert(guid).second);
  }
}

}  // namespace
}  // namespace base
