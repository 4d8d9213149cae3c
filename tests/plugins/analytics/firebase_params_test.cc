/*
 * Pins down how Firebase event parameters are built before any service sees them. Raw keys, event
 * names and values pass through the static filters; a parameter set then turns each typed value
 * into text, keeps insertion order, and enforces a size limit and unique keys. The last test
 * follows a finished set through the LogEvent extension into a recording service, where the event
 * takes its name from the enum value.
 */
#include "plugins/analytics/firebase_params.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "plugins/analytics/firebase_event_type.h"
#include "support/log_capture.h"
#include "support/recording_firebase_service.h"

namespace plugins {
namespace {

using Firebase::FirebaseParams;
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs PairsOf(const FirebaseParams& params) {
  Pairs pairs;
  // Copies the pairs in the order Result() yields them, so comparing two Pairs also checks the
  // parameter order.
  for (const auto& [key, value] : params.Result()) pairs.emplace_back(key, value);
  return pairs;
}

// Whitespace runs become one underscore first, and a run beside an existing underscore merges into
// it; only then are other characters removed. That order is why "a_ b" gives "a_b". Names are also
// cut to 40 characters: the 45-letter case loses its last five.
TEST(FirebaseParamsTest, KeysKeepLettersDigitsAndUnderscoresWithWhitespaceRunsJoined) {
  const std::pair<const char*, const char*> cases[] = {
      {"Error Code", "Error_Code"},
      {"two  blanks", "two_blanks"},
      {"a_ b", "a_b"},
      {" lead", "_lead"},
      {"tab\tand\nline", "tab_and_line"},
      {"a - b", "a__b"},  // the dash parts the blanks before it is removed
      {"!?.,", ""},       // only removed characters: an empty name, not "empty"
      {"", "empty"},
      {"caf\xC3\xA9 \xD0\xB8\xD0\xBC\xD1\x8F 42", "caf\xC3\xA9_\xD0\xB8\xD0\xBC\xD1\x8F_42"},
      {"no\xC2\xA0"
       "break",
       "no_break"},  // U+00A0 is whitespace
      {"smile\xF0\x9F\x98\x80!", "smile"},
      {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs", "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"},
  };
  // Event names and parameter keys share one table because both filters must agree on every row.
  for (const auto& [key, filtered] : cases) {
    EXPECT_EQ(FirebaseParams::FilterKeyParam(key), filtered) << key;
    EXPECT_EQ(FirebaseParams::FilterEventName(key), filtered) << key;
  }
}

// Unlike keys, values keep their blanks and punctuation; only the length and the empty case are
// handled.
TEST(FirebaseParamsTest, ValuesAreCutToAHundredUnitsAndAnEmptyOneIsSentAsEmpty) {
  EXPECT_EQ(FirebaseParams::FilterValueParam(""), "empty");
  EXPECT_EQ(FirebaseParams::FilterValueParam(" a b!"), " a b!");
  EXPECT_EQ(FirebaseParams::FilterValueParam(std::string(150, 'v')), std::string(100, 'v'));
  // Units, not bytes: 100 two-byte letters pass whole.
  std::string cyrillic;
  // Each of these letters takes two bytes in UTF-8 but one UTF-16 unit, so the text is 200 bytes
  // and exactly 100 units long. The 101st letter added below is the first one cut.
  for (int i = 0; i < 100; ++i) cyrillic += "\xD0\xB8";
  EXPECT_EQ(FirebaseParams::FilterValueParam(cyrillic), cyrillic);
  EXPECT_EQ(FirebaseParams::FilterValueParam(cyrillic + "\xD0\xB8"), cyrillic);
}

// Keeping half of a surrogate pair would leave text that cannot be encoded as valid UTF-8. With 99
// letters the pair covers units 100 and 101, so the result shrinks to 99 units; with 98 it covers
// 99 and 100 and fits.
TEST(FirebaseParamsTest, ACutThroughASurrogatePairMovesBackOneUnit) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // two units
  // The 100th unit is the pair's first half: the pair goes whole.
  EXPECT_EQ(FirebaseParams::FilterValueParam(std::string(99, 'a') + emoji + "b"),
            std::string(99, 'a'));
  // The pair ends at the 100th unit: it stays.
  EXPECT_EQ(FirebaseParams::FilterValueParam(std::string(98, 'a') + emoji + "b"),
            std::string(98, 'a') + emoji);
}

// The fixed underlying type makes it legal to cast 9 to this enum although no enumerator has that
// value.
enum class ParamKind : int32_t { Alpha = 1, Beta = 2 };
JSON_ENUM(ParamKind, Alpha, Beta);

// Booleans are capitalised, a named enum value goes by its name and an unnamed one by its number.
// An empty optional still produces a parameter, with the text "empty", rather than being left out.
TEST(FirebaseParamsTest, TypedValuesTakeTheirTextForms) {
  FirebaseParams params("Tag", "t");
  params.AddParam("isNewUser", true)
      .AddParam("off", false)
      .AddParam("count", int32_t{-7})
      .AddParam("big", int64_t{1} << 40)
      .AddParam("kind", ParamKind::Beta)
      .AddParam("unnamed", static_cast<ParamKind>(9))
      .AddParam("missing", std::optional<int32_t>())
      .AddParam("present", std::optional<int32_t>(3));
  EXPECT_EQ(PairsOf(params), (Pairs{{"Tag", "t"},
                                    {"isNewUser", "True"},
                                    {"off", "False"},
                                    {"count", "-7"},
                                    {"big", "1099511627776"},
                                    {"kind", "Beta"},
                                    {"unnamed", "9"},
                                    {"missing", "empty"},
                                    {"present", "3"}}));
}

TEST(FirebaseParamsTest, TheTwentySixthParameterIsDroppedWithAWarning) {
  test_support::LogCapture logs;
  FirebaseParams params;
  // Indexes 0 to 24 fill the 25 places. The adds of k25 and k26 return normally, so a caller
  // learns of the loss only from the log.
  for (int i = 0; i < 27; ++i) params.AddParam("k" + std::to_string(i), "v");
  EXPECT_EQ(params.Result().size(), 25u);
  EXPECT_EQ(PairsOf(params).back().first, "k24");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "You reach firebase param count limit!!"));
}

// Uniqueness is judged on the filtered key: "Error Code" is stored as "Error_Code", so the second
// add collides although the raw texts differ.
TEST(FirebaseParamsTest, AKeyPresentAfterFilteringIsRefusedAndKeepsItsFirstValue) {
  FirebaseParams params("Error Code", "first");
  EXPECT_THROW(params.AddParam("Error_Code", "second"), base::ArgumentException);
  EXPECT_EQ(PairsOf(params), (Pairs{{"Error_Code", "first"}}));
}

TEST(FirebaseExtensionsTest, AnEventIsNamedAfterItsTypeWithTheSetsParametersInOrder) {
  test_support::RecordingFirebaseService service;
  FirebaseExtensions::LogEvent(service, FirebaseEventType::MemoryReport);
  // The enumerator's spelling is the event name that gets sent, so renaming it would change what
  // is logged.
  FirebaseExtensions::LogEvent(service, FirebaseEventType::BudnlesDownloadCompleted,
                               FirebaseParams("Time", "1.5").AddParam("ParallelCount", 10));
  // A value without an enumerator does not fail; its number becomes the event name.
  FirebaseExtensions::LogEvent(service, static_cast<FirebaseEventType>(99));
  const auto events = service.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "MemoryReport");
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[1].name, "BudnlesDownloadCompleted");
  EXPECT_EQ(events[1].parameters,
            (core::IFirebaseService::Parameters{{"Time", "1.5"}, {"ParallelCount", "10"}}));
  EXPECT_EQ(events[2].name, "99");
}

}  // namespace
}  // namespace plugins
