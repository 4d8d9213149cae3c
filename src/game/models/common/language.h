#pragma once

// The languages the game supports, their locale codes, and how a device or stored locale is
// mapped to one of them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/culture_info.h"
#include "json/contracts/enum_names.h"

namespace game {

// There are no values 12 and 13.
enum class Language : int32_t {
  None = 0,
  English = 1,
  Russian = 2,
  Spanish = 3,
  Portuguese = 4,
  German = 5,
  French = 6,
  Italian = 7,
  Turkish = 8,
  Korean = 9,
  Chinese = 10,
  CineseHk = 11,
  Vietnamese = 14,
  Ukrainian = 15,
  Arabic = 16,
  Hindi = 17,
  Indonesian = 18,
  Malay = 19,
  Thai = 20,
};
JSON_ENUM(Language, None, English, Russian, Spanish, Portuguese, German, French, Italian, Turkish,
          Korean, Chinese, CineseHk, Vietnamese, Ukrainian, Arabic, Hindi, Indonesian, Malay, Thai);

class LanguageExtensions final {
 public:
  LanguageExtensions() = delete;

  struct Entry {
    Language language;
    std::string_view locale;
  };
  // In table order, which decides ToNormalizedLocale's prefix match.
  static constexpr Entry kLanguages[] = {
      {Language::None, ""},
      {Language::English, "en-US"},
      {Language::Russian, "ru-RU"},
      {Language::Spanish, "es-ES"},
      {Language::Portuguese, "pt-PT"},
      {Language::German, "de-DE"},
      {Language::French, "fr-FR"},
      {Language::Italian, "it-IT"},
      {Language::Turkish, "tr-TR"},
      {Language::Korean, "ko-KR"},
      {Language::Chinese, "zh-CN"},
      {Language::CineseHk, "zh-TW"},
      {Language::Vietnamese, "vi-VN"},
      {Language::Ukrainian, "uk-UA"},
      {Language::Arabic, "ar-AE"},
      {Language::Hindi, "hi-IN"},
      {Language::Indonesian, "id-ID"},
      {Language::Malay, "ms-MY"},
      {Language::Thai, "th-TH"},
  };
  static constexpr std::string_view kDefaultLocale = "en-US";

  // A supported locale code for any locale; a missing locale is passed as the empty text. Blank
  // and single-character locales give "en-US".
  static std::string ToNormalizedLocale(std::string_view locale);
  // The language whose code equals `locale` exactly (case-sensitive); None otherwise.
  static Language ToLanguage(std::string_view locale);
  // The language's code; none for a value without one ("" for None).
  static std::optional<std::string> ToLocale(Language language);
  static std::optional<std::string> ToLocale(int32_t language) {
    return ToLocale(static_cast<Language>(language));
  }
  // The culture of the language's code, or of "en-US" for a value without one.
  static base::CultureInfo GetCultureInfo(Language language);
  // The culture of ToNormalizedLocale(locale).
  static base::CultureInfo GetCultureInfo(std::string_view locale);
};

}  // namespace game
