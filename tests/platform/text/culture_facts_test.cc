/*
 * Checks the culture data looked up by code and the rewriting of ICU date and time patterns into
 * the platform's letters. A code without data of its own, such as "xx", keeps the name it was
 * asked for and gets the invariant values, so the lookup still yields a culture.
 */
#include "platform/text/culture_facts.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::text {
namespace {

// The short time patterns of ICU 72 (Debian 12) in the platform's letters.
TEST(CultureFactsTest, ShortTimePatternsOfTheGamesLanguages) {
  struct Case {
    const char* code;
    const char* pattern;
  };
  for (const Case& c :
       {Case{"en", "h:mm tt"}, Case{"ko", "tt h:mm"}, Case{"ar", "h:mm tt"}, Case{"hi", "h:mm tt"},
        Case{"es", "H:mm"}, Case{"id", "HH.mm"}, Case{"ru", "HH:mm"}, Case{"pt", "HH:mm"},
        Case{"de", "HH:mm"}, Case{"fr", "HH:mm"}, Case{"it", "HH:mm"}, Case{"tr", "HH:mm"},
        Case{"zh", "HH:mm"}, Case{"vi", "HH:mm"}, Case{"uk", "HH:mm"}, Case{"xx", "HH:mm"},
        Case{"", "HH:mm"}}) {
    SCOPED_TRACE(c.code);
    const auto culture = CultureFacts::For(c.code);
    EXPECT_EQ(culture.Name, c.code);
    EXPECT_EQ(culture.ShortTimePattern, c.pattern);
  }
}

TEST(CultureFactsTest, DesignatorsComeFromTheCultureAndTheInvariantOnesOtherwise) {
  const auto en = CultureFacts::For("en-US");
  EXPECT_EQ(en.AMDesignator, "AM");
  EXPECT_EQ(en.PMDesignator, "PM");
  EXPECT_EQ(en.ShortDatePattern, "M/d/yy");
  const auto ko = CultureFacts::For("ko");
  EXPECT_EQ(ko.PMDesignator, "\xEC\x98\xA4\xED\x9B\x84");  // 오후
  const auto none = CultureFacts::For("xx");
  EXPECT_EQ(none, base::CultureInfo("xx"));
}

TEST(CultureFactsTest, IcuPatternsBecomeThePlatformsLetters) {
  struct Case {
    std::u16string icu;
    const char* platform;
  };
  // No-break spaces become plain ones, "a" and "B" both become "tt", and a single "y" widens to
  // "yyyy" while "yy" stays. Quoted text is copied untouched: the "h" in "H'h'mm" is not a pattern
  // letter.
  for (const Case& c :
       {Case{u"h:mm\u202Fa", "h:mm tt"}, Case{u"a h:mm", "tt h:mm"}, Case{u"B h:mm", "tt h:mm"},
        Case{u"d.M.y", "d.M.yyyy"}, Case{u"dd/MM/yy", "dd/MM/yy"}, Case{u"K:mm", "h:mm"},
        Case{u"kk:mm", "HH:mm"}, Case{u"H'h'mm", "H'h'mm"}, Case{u"HH\u00A0'a'", "HH 'a'"}}) {
    SCOPED_TRACE(c.platform);
    EXPECT_EQ(CultureFacts::ToPlatformPattern(c.icu), c.platform);
  }
}

}  // namespace
}  // namespace platform::text
