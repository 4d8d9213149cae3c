/*
 * Checks that strings sort by the letters' order in the default culture, where byte order would
 * put "Banana" before "apple".
 */
#include "platform/text/culture_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::text {
namespace {

TEST(CultureCompareTest, LettersOrderAsWordsNotAsBytes) {
  std::vector<std::string> names = {"cherry", "Banana", "apple", "Éclair", "banana"};
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareDefaultCulture(a, b) < 0;
  });
  // The input has "Banana" ahead of "banana", so a tie under the stable sort would leave them
  // reversed.
  EXPECT_EQ(names, (std::vector<std::string>{"apple", "banana", "Banana", "cherry", "Éclair"}));
  EXPECT_EQ(CompareDefaultCulture("same", "same"), 0);
  EXPECT_LT(CompareDefaultCulture("", "a"), 0);
  EXPECT_GT(CompareDefaultCulture("b", "a"), 0);
}

}  // namespace
}  // namespace platform::text
