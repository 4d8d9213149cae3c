#include "platform/text/culture_compare.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <cstring>
#include <memory>

namespace platform::text {
namespace {

// The default locale, where "C" and "POSIX" (ICU's en_US_POSIX, which keeps ASCII in byte order)
// stand for the invariant culture: the root order.
icu::Locale DefaultCultureLocale() {
  const icu::Locale& locale = icu::Locale::getDefault();
  if (std::strcmp(locale.getVariant(), "POSIX") == 0 || locale.getLanguage()[0] == '\0') {
    return icu::Locale::getRoot();
  }
  return locale;
}

// Made once; a collator's comparisons may run on many threads at once. None when ICU cannot
// make one, and the order is then the bytes'.
const icu::Collator* DefaultCollator() {
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(
        icu::Collator::createInstance(DefaultCultureLocale(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return collator.get();
}

}  // namespace

int CompareDefaultCulture(std::string_view a, std::string_view b) {
  if (const icu::Collator* collator = DefaultCollator()) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                              icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_SUCCESS(status)) return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
  }
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace platform::text
