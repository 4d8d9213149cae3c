/*
 * Checks a text wrapper that may hold no text, read from and written to JSON under the key "c".
 * ToText keeps missing text apart as nullopt, while ToString flattens it to an empty string.
 */
#include "game/models/common/localized_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "json/json_main.h"

namespace game {
namespace {

// The pointer lets a row tell a missing "n" (null) from an "n" that is an empty object.
struct TextRow {
  std::shared_ptr<LocalizedText> Name;
  JSON_RECORD(TextRow, JF(Name, "n"));
};

TEST(LocalizedTextTest, ConvertsToAndFromTextAndReadsKeyC) {
  auto forest = json::FromJsonStr<LocalizedText>(R"({"c":"Forest"})");
  ASSERT_TRUE(forest);
  EXPECT_EQ(LocalizedText::ToText(&*forest), "Forest");
  EXPECT_EQ(forest->ToString(), "Forest");

  auto empty = json::FromJsonStr<LocalizedText>("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(LocalizedText::ToText(&*empty), std::nullopt);
  EXPECT_EQ(empty->ToString(), "");

  // A null pointer is accepted and gives the same answer as a record without text.
  EXPECT_EQ(LocalizedText::ToText(std::shared_ptr<const LocalizedText>()), std::nullopt);
  auto made = LocalizedText::From("Cave");
  EXPECT_EQ(made->Value, "Cave");
  EXPECT_EQ(json::ToJsonStr(*made), R"({"c":"Cave"})");
}

TEST(LocalizedTextTest, AnAbsentRecordAndARecordWithoutTextAreApart) {
  auto absent = json::FromJsonStr<TextRow>("{}");
  auto untexted = json::FromJsonStr<TextRow>(R"({"n":{}})");
  ASSERT_TRUE(absent && untexted);
  EXPECT_EQ(absent->Name, nullptr);
  ASSERT_NE(untexted->Name, nullptr);
  EXPECT_EQ(untexted->Name->ToString(), "");
}

}  // namespace
}  // namespace game
