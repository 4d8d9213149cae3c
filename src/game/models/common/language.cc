/*
 * Maps between locale codes and languages by scanning the one table kLanguages, where the first
 * matching entry wins. ToNormalizedLocale accepts loose input, while ToLanguage needs an exact
 * code, so a device locale has to be normalized before it is looked up.
 */
#include "game/models/common/language.h"

#include <algorithm>

namespace game {

namespace {

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  });
}

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string LanguageExtensions::ToNormalizedLocale(std::string_view locale) {
  // A single character cannot name a language; taking two of it would run past its end.
  if (IsBlank(locale) || locale.size() < 2) return std::string(kDefaultLocale);
  // These checks must precede the prefix match: "zh-Hant" would otherwise stop at "zh-CN", the
  // first "zh" entry, and "in-ID" would match nothing and become "en-US".
  if (locale.find("zh-Hans") != std::string_view::npos) return "zh-CN";
  if (locale.find("zh-Hant") != std::string_view::npos) return "zh-TW";
  if (locale.find("in-ID") != std::string_view::npos) return "id-ID";
  // The region is ignored, so "PT-br" gives "pt-PT".
  const char prefix[] = {ToLowerAscii(locale[0]), ToLowerAscii(locale[1])};
  std::string_view start(prefix, 2);
  for (const auto& entry : kLanguages) {
    if (entry.locale.starts_with(start)) return std::string(entry.locale);
  }
  return std::string(kDefaultLocale);
}

Language LanguageExtensions::ToLanguage(std::string_view locale) {
  for (const auto& entry : kLanguages) {
    if (entry.locale == locale) return entry.language;
  }
  return Language::None;
}

std::optional<std::string> LanguageExtensions::ToLocale(Language language) {
  for (const auto& entry : kLanguages) {
    if (entry.language == language) return std::string(entry.locale);
  }
  return std::nullopt;
}

base::CultureInfo LanguageExtensions::GetCultureInfo(Language language) {
  // The fallback serves values outside the table, such as 12; None has the code "" and keeps it.
  return base::CultureInfo(ToLocale(language).value_or(std::string(kDefaultLocale)));
}

base::CultureInfo LanguageExtensions::GetCultureInfo(std::string_view locale) {
  return base::CultureInfo(ToNormalizedLocale(locale));
}

}  // namespace game
