/*
 * Checks the three conversions of a client version: validating its text, packing it into one
 * integer and writing it back. Validation and packing differ on purpose in the tables: a quoted
 * version is not valid but still packs, and text that cannot be packed gives 0.
 */
#include "core/models/settings/client_version.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

TEST(ClientVersionTest, IsValidAcceptsOnlyTheWholePattern) {
  struct Case {
    std::string version;
    bool valid;
  };
  // The minor part needs exactly two digits and the optional patch one. The entry with bytes D9 A1
  // starts with a non-ASCII digit, which is refused.
  const Case cases[] = {
      {"1.89", true},      {"1.89.2", true},   {"10.00", true},     {"1.9", false},
      {"1.890", false},    {"1.89.10", false}, {"a1.89", false},    {"1.89 ", false},
      {" 1.89", false},    {"1.89\n", false},  {"1.89.", false},    {".89", false},
      {"1.8a", false},     {"", false},        {"1.89.2.1", false}, {"\xd9\xa1.89", false},
      {"\"1.89\"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClientVersion::IsValid(c.version), c.valid) << '"' << c.version << '"';
  }
}

TEST(ClientVersionTest, ToIntPacksTheParts) {
  struct Case {
    std::string version;
    int32_t value;
  };
  // Major times 1000 plus minor times 10 plus patch: "1.89.2" gives 1000 + 890 + 2 = 1892.
  // "3000000.00" would exceed int32_t and gives 0.
  const Case cases[] = {
      {"1.89", 1890},     {"1.89.2", 1892}, {"2.05", 2050}, {"\"1.89\"", 1890},   {"1.89.0", 1890},
      {"1.89.2.7", 1892}, {"1.5", 1050},    {"1.89b", 0},   {"abc", 0},           {"", 0},
      {"1", 0},           {"1..2", 0},      {"1.89.", 0},   {"99999999999.1", 0}, {"3000000.00", 0},
      {"1.89 ", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClientVersion::ToInt(c.version), c.value) << '"' << c.version << '"';
  }
}

TEST(ClientVersionTest, ToStringWritesThePatchOnlyWhenNotZero) {
  struct Case {
    int32_t value;
    std::string version;
  };
  const Case cases[] = {
      {1005, "1.00.5"}, {1000, "1.00"}, {1890, "1.89"}, {1892, "1.89.2"}, {2050, "2.05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClientVersion::ToString(c.value), c.version) << c.value;
    // Packing the written text must return the starting value.
    EXPECT_EQ(ClientVersion::ToInt(c.version), c.value) << c.version;
  }
}

}  // namespace
}  // namespace core
