#include "platform/text/text_services.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::text {
namespace {

TEST(IcuTextServicesTest, LettersAreGeneralCategoryLAndNothingElse) {
  const IcuTextServices services("en-US");
  struct Case {
    char16_t c;
    bool letter;
  };
  const Case kCases[] = {
      {u'a', true},
      {u'Z', true},
      {u'\u00E9', true},  // é
      {u'\u4E00', true},  // Lo
      {u'\u02B0', true},  // Lm
      {u'\u01C5', true},  // Lt
      {u'1', false},
      {u' ', false},
      {u'!', false},
      {u'_', false},
      {u'\u0660', false},                      // Arabic-Indic digit zero (Nd)
      {u'\u2160', false},                      // Roman numeral one (Nl)
      {u'\u0301', false},                      // combining acute (Mn)
      {static_cast<char16_t>(0xD83D), false},  // a lone high surrogate
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(services.IsLetter(c.c), c.letter);
  }
}

TEST(IcuTextServicesTest, LowerCasesUnitByUnitAndKeepsTheLength) {
  const IcuTextServices services("en-US");
  EXPECT_EQ(services.ToLowerCurrentCulture(u"HeLLo, W\u00D6RLD 42!"), u"hello, w\u00F6rld 42!");
  // Simple mappings only: capital dotted I is one unit, final sigma is not special.
  EXPECT_EQ(services.ToLowerCurrentCulture(u"\u0130I\u03A3\u03A3"), u"ii\u03C3\u03C3");
  // A supplementary letter (Deseret capital long I) stays as its two surrogates.
  std::u16string deseret = u"\U00010400A";
  EXPECT_EQ(services.ToLowerCurrentCulture(deseret), u"\U00010400a");
  EXPECT_EQ(services.ToLowerCurrentCulture(u""), u"");
}

TEST(IcuTextServicesTest, TurkicCulturesLowerCaseCapitalIToDotlessI) {
  const char* const kTurkic[] = {"tr-TR", "tr", "TR_tr", "az-Latn-AZ", "tr_TR.UTF-8"};
  for (const char* culture : kTurkic) {
    SCOPED_TRACE(culture);
    const IcuTextServices services(culture);
    EXPECT_TRUE(services.TurkicCasing());
    EXPECT_EQ(services.ToLowerCurrentCulture(u"I\u0130i"), u"\u0131ii");
  }
  const char* const kOthers[] = {"en-US", "", "trk", "de_DE", "C"};
  for (const char* culture : kOthers) {
    SCOPED_TRACE(culture);
    const IcuTextServices services(culture);
    EXPECT_FALSE(services.TurkicCasing());
    EXPECT_EQ(services.ToLowerCurrentCulture(u"I\u0130"), u"ii");
  }
}

}  // namespace
}  // namespace platform::text
