#include "platform/text/culture_facts.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/utf16.h"

namespace platform::text {
namespace {

std::string CultureFactsUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Whether ICU holds data for the language of `locale` (not merely its root fallback).
bool CultureFactsHasLanguage(const icu::Locale& locale) {
  const char* language = locale.getLanguage();
  if (language == nullptr || *language == '\0') return false;
  int32_t count = 0;
  const icu::Locale* available = icu::DateFormat::getAvailableLocales(count);
  return std::any_of(available, available + count, [&](const icu::Locale& candidate) {
    return std::string_view(candidate.getLanguage()) == language;
  });
}

std::u16string CultureFactsPattern(const icu::DateFormat* format) {
  const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format);
  if (simple == nullptr) return {};
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  return std::u16string(reinterpret_cast<const char16_t*>(pattern.getBuffer()),
                        static_cast<size_t>(pattern.length()));
}

}  // namespace

std::string CultureFacts::ToPlatformPattern(std::u16string_view icuPattern) {
  std::u16string out;
  bool quoted = false;
  for (size_t i = 0; i < icuPattern.size(); ++i) {
    char16_t c = icuPattern[i];
    if (c == u'\u202F' || c == u'\u00A0') c = u' ';
    if (c == u'\'') {
      quoted = !quoted;
      out.push_back(c);
      continue;
    }
    if (quoted) {
      out.push_back(c);
      continue;
    }
    size_t run = 1;
    while (i + run < icuPattern.size() && icuPattern[i + run] == c) ++run;
    switch (c) {
      case u'a':
      case u'b':
      case u'B':
        out += u"tt";
        break;
      case u'y':
        out.append(run == 1 ? 4 : run, u'y');
        break;
      case u'K':
        out.append(std::min<size_t>(run, 2), u'h');
        break;
      case u'k':
        out.append(std::min<size_t>(run, 2), u'H');
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run - 1;
  }
  return base::ToUtf8(out);
}

base::CultureInfo CultureFacts::For(std::string_view name) {
  base::CultureInfo culture{std::string(name)};
  std::string icuName(name);
  std::replace(icuName.begin(), icuName.end(), '-', '_');
  const icu::Locale locale(icuName.c_str());
  if (locale.isBogus() || !CultureFactsHasLanguage(locale)) return culture;

  std::unique_ptr<icu::DateFormat> time(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
  std::unique_ptr<icu::DateFormat> date(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  if (auto pattern = CultureFactsPattern(time.get()); !pattern.empty()) {
    culture.ShortTimePattern = ToPlatformPattern(pattern);
  }
  if (auto pattern = CultureFactsPattern(date.get()); !pattern.empty()) {
    culture.ShortDatePattern = ToPlatformPattern(pattern);
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    int32_t count = 0;
    const icu::UnicodeString* amPm = symbols.getAmPmStrings(count);
    if (amPm != nullptr && count >= 2) {
      culture.AMDesignator = CultureFactsUtf8(amPm[0]);
      culture.PMDesignator = CultureFactsUtf8(amPm[1]);
    }
  }
  return culture;
}

}  // namespace platform::text
