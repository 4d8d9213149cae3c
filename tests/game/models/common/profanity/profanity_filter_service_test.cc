/*
 * Checks masking and detection of listed words in UTF-16 and UTF-8 text. Tests put JSON lists into
 * a recording resource service and then start the filter, which reads four lists: whole words,
 * word beginnings, parts found anywhere, and abbreviations. Censor masks matches of the first
 * three, while Censored also counts abbreviations. The fixture keeps the resource service
 * registered for as long as the filter lives, and lists have to be set before Start because
 * Initialize reads them.
 */
#include "game/models/common/profanity/profanity_filter_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/utf16.h"
#include "json/json_exception.h"
#include "platform/text/text_services.h"
#include "support/recording_text_resources_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using Result = ProfanityFilterService::Result;
using Results = std::vector<Result>;

// A filter over the lists the test sets, initialised as the application does.
class ProfanityFilterFixture : public ::testing::Test {
 protected:
  std::shared_ptr<ProfanityFilterService> Start(const std::string& culture = "en-US") {
    // Stored in the member before it is initialised, so TearDown uninitialises whatever was
    // created here.
    filter = std::make_shared<ProfanityFilterService>(
        std::make_shared<platform::text::IcuTextServices>(culture));
    filter->Initialize();
    return filter;
  }
  void TearDown() override {
    // A test that never calls Start leaves the pointer null.
    if (filter) filter->Uninitialize();
  }

  std::shared_ptr<plugins::test::RecordingTextResourcesService> resources =
      std::make_shared<plugins::test::RecordingTextResourcesService>();
  // Declared after the resources it registers, because members are initialised in order of
  // declaration.
  core::test::ScopedService<plugins::ITextResourcesService> registered{resources};
  std::shared_ptr<ProfanityFilterService> filter;
};

class ProfanityFilterServiceTest : public ProfanityFilterFixture {
 protected:
  void SetUp() override {
    // Only two of the four lists exist for these tests, so word beginnings and abbreviations never
    // match in them.
    resources->Set("ProfanityWords", R"(["bad"])");
    resources->Set("ProfanityWordParts", R"(["dog"])");
    Start();
  }
};

TEST_F(ProfanityFilterServiceTest, MasksWholeWordsAndPartsAndKeepsTheRestOfTheText) {
  struct Case {
    std::u16string text;
    std::u16string censored;
  };
  // In "HotDogBAD bad" the part "dog" is masked inside the word, the "BAD" after it stays because
  // a letter precedes it, and the last "bad" follows a space and is masked. Unmasked characters
  // keep their case, since lower-casing serves the search only.
  const Case kCases[] = {
      {u"Bad!", u"***!"},
      {u"so bad", u"so ***"},    // at the very end
      {u"nobad", u"nobad"},      // no separator before it
      {u"badge", u"badge"},      // the mismatch 'g' is a letter
      {u"9bad", u"9***"},        // a digit separates words
      {u"hotdogs", u"hot***s"},  // a part, inside a word
      {u"DOG", u"***"},          // searched lower-cased
      {u"HotDogBAD bad", u"Hot***BAD ***"},
      {u"bad-bad", u"***-***"},
      {u"b\u00E4d bad", u"b\u00E4d ***"},  // a non-ASCII letter is part of its word
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(base::ToUtf8(c.text));
    EXPECT_EQ(filter->Censor(c.text, u'*', 0), c.censored);
    // Detection has to agree with masking: it is true exactly when masking changed the text.
    EXPECT_EQ(filter->Censored(c.text), c.censored != c.text);
  }
}

TEST_F(ProfanityFilterServiceTest, StartsAtTheGivenIndex) {
  // Index 1 lies inside the first "bad", so that word is not seen from its beginning and stays.
  // The second starts at 4, after a space.
  EXPECT_EQ(filter->Censor(u"bad bad", u'#', 1), u"bad ###");
  EXPECT_EQ(filter->Censor(u"dog dog", u'*', 2), u"dog ***");
  EXPECT_FALSE(filter->Censored(u"bad", 1));
  // A start right after a separator may begin a word.
  EXPECT_EQ(filter->Censor(u"x bad", u'*', 2), u"x ***");
  // A start past the end returns the text unchanged, while a negative one throws.
  EXPECT_EQ(filter->Censor(u"bad", u'*', 10), u"bad");
  EXPECT_THROW(filter->Censor(u"bad", u'*', -1), base::ArgumentOutOfRangeException);
}

TEST_F(ProfanityFilterServiceTest, EmptyTextsAreNeverCensored) {
  EXPECT_EQ(filter->Censor(u"", u'*', 0), u"");
  EXPECT_FALSE(filter->Censored(u""));
  EXPECT_FALSE(filter->ContainsProfanityAbbreviation(u""));
}

TEST_F(ProfanityFilterServiceTest, Utf8FormsConvertAndCountPositionsInUtf16Units) {
  // "😀" is two UTF-16 units and four UTF-8 bytes; the index counts units.
  EXPECT_EQ(filter->Censor(std::string("\xF0\x9F\x98\x80 bad"), u'*', 0), "\xF0\x9F\x98\x80 ***");
  // The emoji takes units 0 and 1, the space 2, and the first "bad" 3 to 5. Index 4 is therefore
  // inside that word, and only the second is masked.
  EXPECT_EQ(filter->Censor(std::string("\xF0\x9F\x98\x80 bad bad"), u'*', 4),
            "\xF0\x9F\x98\x80 bad ***");
  // The byte 0xFF is not valid UTF-8, yet it comes back as it was, not as a replacement character.
  EXPECT_EQ(filter->Censor(std::string("fine \xFF"), u'*', 0), "fine \xFF");
  EXPECT_TRUE(filter->Censored(std::string("a hotdog")));
  EXPECT_FALSE(filter->Censored(std::string("a hot cat")));
}

TEST_F(ProfanityFilterServiceTest, SearchesReportTheStretchesAndTheWordPartsListIsNeverNone) {
  // Each stretch is a start and an exclusive end, so {6, 9} covers units 6, 7 and 8.
  EXPECT_EQ(filter->FindWords(u"bad x bad", 0), (Results{{0, 3}, {6, 9}}));
  EXPECT_EQ(filter->FindWords(u"none here", 0), std::nullopt);
  EXPECT_EQ(filter->FindWordStarts(u"bad", 0), std::nullopt);  // no list
  EXPECT_EQ(filter->FindAbbreviation(u"bad"), std::nullopt);
  EXPECT_EQ(filter->FindWordParts(u"hotdogdog", 0), (Results{{3, 6}, {6, 9}}));
  // With a parts list loaded, no match is an empty list, unlike the whole-word search, which gives
  // nullopt. A caller must not take a present result for a hit.
  EXPECT_EQ(filter->FindWordParts(u"cat", 0), Results{});
  // Start 4 with length 3 ends at 7.
  EXPECT_EQ(Result::FromLength(4, 3), Result::FromEnd(4, 7));
}

TEST_F(ProfanityFilterFixture, WordStartsMaskTheBeginningOfLongerWords) {
  resources->Set("ProfanityWordStarts", R"(["bad"])");
  Start();
  // Only the listed beginning is masked, not the rest of the word. In "nobadge" the same letters
  // stand inside a word and do not count.
  EXPECT_EQ(filter->Censor(u"badge", u'*', 0), u"***ge");
  EXPECT_EQ(filter->Censor(u"nobadge", u'*', 0), u"nobadge");
  EXPECT_TRUE(filter->Censored(u"Badger"));
}

TEST_F(ProfanityFilterFixture, AWordPassedOnAFailedLongerBranchIsNotReported) {
  resources->Set("ProfanityWords", R"(["ab", "abcd"])");
  Start();
  // Both words are masked in full: "ab" is cut off by the space, while the second goes on to the
  // longer entry.
  EXPECT_EQ(filter->Censor(u"ab abcd", u'*', 0), u"** ****");
  // 'ab' is entered towards 'abcd', which then fails at the space.
  EXPECT_EQ(filter->Censor(u"abc d", u'*', 0), u"abc d");
  // The failed attempt at "abcx" must not stop the search; the "ab" at index 5 is still found.
  EXPECT_EQ(filter->Censor(u"abcx ab", u'*', 0), u"abcx **");
}

TEST_F(ProfanityFilterFixture, AbbreviationsCountForCensoredOnlyAndAlwaysFromTheStart) {
  resources->Set("ProfanityAbbreviation", R"(["wtf"])");
  Start();
  EXPECT_TRUE(filter->Censored(u"so WTF"));
  // Masking ignores the abbreviation list, so a text can count as censored and still come back
  // unchanged.
  EXPECT_EQ(filter->Censor(u"so WTF", u'*', 0), u"so WTF");
  EXPECT_TRUE(filter->Censored(u"wtf is it", 4));  // index does not apply to abbreviations
  EXPECT_TRUE(filter->ContainsProfanityAbbreviation(u"Wtf"));
  // The abbreviation must end where the word ends.
  EXPECT_FALSE(filter->ContainsProfanityAbbreviation(u"wtfx"));
}

TEST_F(ProfanityFilterFixture, MissingListsMeanNothingIsFound) {
  resources->Set("ProfanityWordParts", "null");  // reads as nothing
  Start();
  // All four lists are asked for in this order, even though three are absent and one reads as
  // null.
  EXPECT_EQ(resources->Requested(),
            (std::vector<std::string>{"ProfanityWords", "ProfanityWordStarts", "ProfanityWordParts",
                                      "ProfanityAbbreviation"}));
  EXPECT_EQ(filter->Censor(u"bad dog", u'*', 0), u"bad dog");
  EXPECT_FALSE(filter->Censored(u"bad dog"));
  // Here no parts list was loaded, so the result is nullopt instead of the empty list given when
  // one exists.
  EXPECT_EQ(filter->FindWordParts(u"dog", 0), std::nullopt);
}

TEST_F(ProfanityFilterFixture, ResourceNamesAreMatchedWithoutRegardToCase) {
  resources->Set("profanitywords", R"(["bad"])");
  Start();
  EXPECT_TRUE(filter->Censored(u"bad"));
}

TEST_F(ProfanityFilterFixture, TheTurkishCultureLowerCasesCapitalIToDotlessI) {
  resources->Set("ProfanityWords", R"(["k\u0131z", "kiz"])");
  Start("tr-TR");
  EXPECT_EQ(filter->Censor(u"KIZ ki\u0307z K\u0130Z", u'*', 0), u"*** ki\u0307z ***");
}

TEST_F(ProfanityFilterFixture, ABrokenListFailsInitialisationWithTheReadersError) {
  resources->Set("ProfanityWords", R"(["bad")");
  // Built locally instead of through Start, so that TearDown does not uninitialise a filter whose
  // initialisation threw.
  auto service = std::make_shared<ProfanityFilterService>(
      std::make_shared<platform::text::IcuTextServices>("en-US"));
  EXPECT_THROW(service->Initialize(), json::JsonException);
}

// Uses no fixture, because the fixture would register a resource service.
TEST(ProfanityFilterServiceWithoutResourcesTest, InitialisationNeedsTheTextResourcesService) {
  core::test::ScopedService<plugins::ITextResourcesService> none(nullptr);
  auto service = std::make_shared<ProfanityFilterService>(
      std::make_shared<platform::text::IcuTextServices>("en-US"));
  EXPECT_THROW(service->Initialize(), base::InvalidOperationException);
}

}  // namespace
}  // namespace game
