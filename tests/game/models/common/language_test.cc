/*
 * Checks how locale strings, language numbers and culture names map onto each other. Normalizing
 * is lenient and ends in a supported code for each input tried, with "en-US" as the fallback;
 * looking up a language is strict and wants the exact code. The last test fixes the JSON form, in
 * which a language is its bare number.
 */
#include "game/models/common/language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/models/common/localization_settings.h"
#include "json/json_main.h"

namespace game {
namespace {

TEST(LanguageExtensionsTest, NormalizesAnyLocaleToASupportedCode) {
  struct Case {
    std::string locale;
    std::string normalized;
  };
  // The first two letters decide, in either case: "uk_UA" and "Ru" both match. "zh-Hant" is looked
  // for before that and leads to "zh-TW", so "zh-HK", which lacks it, becomes "zh-CN".
  const Case kCases[] = {
      {"en-GB", "en-US"},      {"pt-BR", "pt-PT"},      {"zh-Hans-CN", "zh-CN"},
      {"zh-Hant-HK", "zh-TW"}, {"in-ID", "id-ID"},      {"ja-JP", "en-US"},
      {"", "en-US"},           {"   ", "en-US"},        {"\t\n", "en-US"},
      {"EN", "en-US"},         {"Ru", "ru-RU"},         {"tr", "tr-TR"},
      {"zh", "zh-CN"},         {"zh-HK", "zh-CN"},      {"uk_UA", "uk-UA"},
      {"th-TH", "th-TH"},      {"ms", "ms-MY"},         {"x", "en-US"},  // one character
      {"r", "en-US"},          {"my-zh-Hant", "zh-TW"},                  // "zh-Hant" anywhere
      {"zh-hans", "zh-CN"},  // not "zh-Hans": by the prefix
      {" ru", "en-US"},      // the prefix is taken as it stands
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(LanguageExtensions::ToNormalizedLocale(c.locale), c.normalized);
    EXPECT_EQ(LanguageExtensions::GetCultureInfo(c.locale).Name, c.normalized);
  }
}

TEST(LanguageExtensionsTest, EveryLanguageRoundTripsThroughItsCode) {
  // Walks the table itself, so an entry added later is covered too. An entry with an empty code is
  // left out of the normalizing check, because "" normalizes to "en-US".
  for (const auto& entry : LanguageExtensions::kLanguages) {
    SCOPED_TRACE(std::string(entry.locale));
    EXPECT_EQ(LanguageExtensions::ToLocale(entry.language), std::string(entry.locale));
    EXPECT_EQ(LanguageExtensions::ToLanguage(entry.locale), entry.language);
    // Normalizing picks the first code of a prefix: "zh-TW" becomes "zh-CN".
    if (!entry.locale.empty() && entry.language != Language::CineseHk) {
      EXPECT_EQ(LanguageExtensions::ToNormalizedLocale(entry.locale), entry.locale);
    }
  }
  EXPECT_EQ(LanguageExtensions::ToNormalizedLocale("zh-TW"), "zh-CN");
  EXPECT_EQ(std::size(LanguageExtensions::kLanguages), 19u);
  EXPECT_EQ(LanguageExtensions::ToLocale(Language::CineseHk), "zh-TW");
  // These numbers are written into JSON, so renumbering the enum would change the meaning of saved
  // data. Thai is 20 in a table of 19 entries: a language's number is not its position there.
  EXPECT_EQ(static_cast<int32_t>(Language::Vietnamese), 14);
  EXPECT_EQ(static_cast<int32_t>(Language::Thai), 20);
}

TEST(LanguageExtensionsTest, OnlyExactCodesAreLanguagesAndGapsHaveNoCode) {
  EXPECT_EQ(LanguageExtensions::ToLanguage("en-us"), Language::None);
  EXPECT_EQ(LanguageExtensions::ToLanguage(""), Language::None);
  EXPECT_EQ(LanguageExtensions::ToLanguage("en"), Language::None);
  EXPECT_EQ(LanguageExtensions::ToLanguage("ru-RU"), Language::Russian);
  // A number without a language gives nullopt, whereas None is a known language whose code is
  // empty.
  EXPECT_EQ(LanguageExtensions::ToLocale(12), std::nullopt);
  EXPECT_EQ(LanguageExtensions::ToLocale(13), std::nullopt);
  EXPECT_EQ(LanguageExtensions::ToLocale(21), std::nullopt);
  EXPECT_EQ(LanguageExtensions::ToLocale(Language::None), "");
  EXPECT_EQ(LanguageExtensions::ToLocale(9), "ko-KR");
  // The culture lookup has no empty answer: a number in a gap falls back to "en-US".
  EXPECT_EQ(LanguageExtensions::GetCultureInfo(static_cast<Language>(12)).Name, "en-US");
  EXPECT_EQ(LanguageExtensions::GetCultureInfo(Language::German), base::CultureInfo("de-DE"));
}

TEST(LanguageTest, TravelsAsItsNumberAndTheSettingsByKey) {
  EXPECT_EQ(json::ToJsonStr(Language::CineseHk), "11");
  EXPECT_EQ(json::FromJsonStr<Language>("11"), Language::CineseHk);
  auto settings = json::FromJsonStr<LocalizationSettings>(R"({"s":["en-US","ru-RU"]})");
  // Both the settings and the list inside can be absent, so the test stops here before either is
  // dereferenced.
  ASSERT_TRUE(settings && settings->SupportedLanguages);
  EXPECT_EQ(*settings->SupportedLanguages, (std::vector<std::string>{"en-US", "ru-RU"}));
  EXPECT_EQ(json::ToJsonStr(*settings), R"({"s":["en-US","ru-RU"]})");
}

}  // namespace
}  // namespace game
