#include "platform/text/text_services.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include <cctype>

namespace platform::text {

namespace {

constexpr char16_t kCapitalI = u'I';
constexpr char16_t kDotlessSmallI = u'\u0131';

// The language part of a locale code: what comes before the first '-' or '_', lower-cased.
std::string LanguageOf(std::string_view cultureName) {
  std::string language;
  for (char c : cultureName) {
    if (c == '-' || c == '_' || c == '@' || c == '.') break;
    language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return language;
}

}  // namespace

IcuTextServices::IcuTextServices(std::string_view cultureName) {
  std::string language = LanguageOf(cultureName);
  _turkicCasing = language == "tr" || language == "az";
}

std::shared_ptr<IcuTextServices> IcuTextServices::ForDefaultCulture() {
  const char* name = uloc_getDefault();
  return std::make_shared<IcuTextServices>(name ? std::string_view(name) : std::string_view());
}

bool IcuTextServices::IsLetter(char16_t c) const { return u_isalpha(c) != 0; }

std::u16string IcuTextServices::ToLowerCurrentCulture(std::u16string_view text) const {
  std::u16string lower(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (_turkicCasing && c == kCapitalI) {
      lower[i] = kDotlessSmallI;
    } else {
      // The simple mapping keeps BMP code points in the BMP and a surrogate unit unchanged; the
      // check only guards the length should a future table differ.
      UChar32 mapped = u_tolower(c);
      lower[i] = mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
    }
  }
  return lower;
}

}  // namespace platform::text
