// The client's shipped English table names every item and object of the embedded world: its
// banners and pushes show their texts, never their keys.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "apps/local_server/static_set.h"
#include "game/models/common/localization/language_file.h"
#include "json/json_main.h"
#include "json/value.h"
#include "platform/engine/text_asset.h"
#include "support/shipped_resources.h"

namespace local_server {
namespace {

// Every text of the tables that is an item's or an object's name or description key.
void CollectWorldTextKeys(const json::Value& value, std::set<std::string>& keys) {
  static const std::regex kKey(R"((item|object)\.[a-z0-9_]+\.(name|description))");
  switch (value.GetKind()) {
    case json::Value::Kind::Text:
      if (std::regex_match(value.AsText(), kKey)) keys.insert(value.AsText());
      break;
    case json::Value::Kind::Array:
      for (const json::Value& item : value.AsArray()) CollectWorldTextKeys(item, keys);
      break;
    case json::Value::Kind::Object:
      for (const auto& [name, member] : value.AsObject()) CollectWorldTextKeys(member, keys);
      break;
    default:
      break;
  }
}

// Each key has a text of its own in the client's shipped English table.
void ExpectEnglishTexts(const std::set<std::string>& keys) {
  platform::engine::TextAsset::SetFolder(test_support::ShippedResourcesDir());
  auto file = platform::engine::TextAsset::Load("Strings/en");
  platform::engine::TextAsset::SetFolder({});
  ASSERT_TRUE(file);
  const game::LocalizationTable table = game::LanguageFile::Parse(file->Text());
  for (const std::string& key : keys) {
    auto text = table.find(key);
    ASSERT_NE(text, table.end()) << "no English text for " << key;
    EXPECT_FALSE(text->second.empty()) << key;
    EXPECT_NE(text->second, key);
  }
}

TEST(WorldTextsTest, EveryItemAndObjectOfTheEmbeddedWorldHasAnEnglishNameAndDescription) {
  std::set<std::string> keys;
  CollectWorldTextKeys(json::Parse(StaticDataText()), keys);
  // The tables' own rows: every item and object row names both of its texts.
  ASSERT_GT(keys.size(), 40u);
  EXPECT_TRUE(keys.count("item.campfire.name"));
  EXPECT_TRUE(keys.count("object.smelting_kiln.description"));
  ExpectEnglishTexts(keys);
}

// The adviser's hints of the embedded world: each trigger's description has its English text.
TEST(WorldTextsTest, EveryHintOfTheEmbeddedWorldHasAnEnglishText) {
  const auto member = [](const json::Value& value, std::string_view name) -> const json::Value& {
    for (const auto& [key, found] : value.AsObject()) {
      if (key == name) return found;
    }
    throw std::out_of_range(std::string(name));
  };
  const json::Value world = json::Parse(StaticDataText());
  std::set<std::string> keys;
  for (const json::Value& trigger : member(member(world, "w"), "t").AsArray()) {
    keys.insert(member(member(trigger, "d"), "c").AsText());
  }
  ASSERT_TRUE(keys.count("hint.visit_location_homebase"));
  ExpectEnglishTexts(keys);
}

}  // namespace
}  // namespace local_server
