// The shipped German table: every key it shares with the English table fills in the same
// placeholders, every text the settings form, its tabs, the account links, the notification
// rows and the help desk's reply banner name is in both tables, and the two language names the
// switch shows are German.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "game/models/common/localization/language_file.h"
#include "platform/engine/text_asset.h"
#include "support/shipped_resources.h"

namespace game {
namespace {

LocalizationTable Shipped(const char* language) {
  platform::engine::TextAsset::SetFolder(test_support::ShippedResourcesDir());
  auto file = platform::engine::TextAsset::Load(std::string("Strings/") + language);
  platform::engine::TextAsset::SetFolder({});
  EXPECT_TRUE(file) << language;
  return file ? LanguageFile::Parse(file->Text()) : LocalizationTable();
}

// The "{n}" placeholders of a text.
std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{[0-9]+\})");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
       it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

// The key literals of the settings form's folders, templates (with "{0}") left out.
std::set<std::string> SettingsFormKeys() {
  static const std::regex literal(R"re("(l10n:[^"{]+)")re");
  const auto src = test_support::ShippedResourcesDir().parent_path().parent_path().parent_path();
  std::set<std::string> keys;
  for (const char* folder :
       {"game/view_models/modules/settings_form", "game/view_models/modules/settings",
        "game/view_models/modules/account_links"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src / folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), literal);
           it != std::sregex_iterator(); ++it) {
        keys.insert((*it)[1].str());
      }
    }
  }
  return keys;
}

TEST(ShippedGermanTextsTest, SharedKeysFillInTheSamePlaceholdersAndNoTextIsEmpty) {
  const auto english = Shipped("en");
  const auto german = Shipped("de");
  EXPECT_GT(german.size(), 50u);
  for (const auto& [key, text] : german) {
    EXPECT_FALSE(text.empty()) << key;
    const auto found = english.find(key);
    if (found == english.end()) {
      ADD_FAILURE() << "a German text without an English one: " << key;
      continue;
    }
    EXPECT_EQ(Placeholders(text), Placeholders(found->second)) << key;
  }
}

TEST(ShippedGermanTextsTest, TheSettingsFormsTextsAreInBothTables) {
  const auto english = Shipped("en");
  const auto german = Shipped("de");
  auto keys = SettingsFormKeys();
  EXPECT_GT(keys.size(), 40u);
  // The help desk's reply banner, shown over the form.
  keys.insert("l10n:notification/support-answer#label");
  for (const auto& key : keys) {
    const std::string inFile = LanguageFile::KeyInFile(key);
    EXPECT_TRUE(english.count(inFile)) << "no English text for " << key;
    EXPECT_TRUE(german.count(inFile)) << "no German text for " << key;
  }
  for (const char* code : {"en-us", "de-de"}) {
    const std::string key = LanguageFile::KeyInFile(
        std::string("l10n:settings-popup/settings/language?id=") + code + "#label");
    ASSERT_TRUE(german.count(key)) << key;
    EXPECT_NE(german.at(key), english.at(key)) << key;
  }
  EXPECT_EQ(german.at("l10n:settings-form/effects/hero-level#label"), "Stufe {0}");
}

}  // namespace
}  // namespace game
