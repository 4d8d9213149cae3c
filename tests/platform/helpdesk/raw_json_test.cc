// Raw values of the help desk's answers: the four reads kept apart by kind, the JSON form read
// and written back, and the answer text the receiver object gets.

#include "platform/helpdesk/raw_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/helpdesk/raw_value.h"

namespace platform::helpdesk {
namespace {

TEST(RawValueTest, TheReadsKeepNumbersAndTextsApart) {
  const RawValue number = RawValue::Integer(12);
  const RawValue digits = RawValue::Text("12");
  EXPECT_EQ(number.AsText(), "12");
  EXPECT_EQ(digits.AsText(), "12");
  EXPECT_EQ(number.AsInteger(), 12);
  EXPECT_EQ(digits.AsInteger(), 12);
  // AsText and AsInteger convert between digits and numbers, while TextValue takes only a real
  // text and throws for a number.
  EXPECT_EQ(digits.TextValue(), "12");
  EXPECT_THROW(number.TextValue(), MalformedAnswerException) << "a number is no text value";

  // An absent value reads as the empty default of each kind and does not throw; TextValue alone
  // tells it apart by returning no text.
  const RawValue absent;
  EXPECT_EQ(absent.AsText(), "");
  EXPECT_EQ(absent.AsInteger(), 0);
  EXPECT_FALSE(absent.AsBoolean());
  EXPECT_EQ(absent.TextValue(), std::nullopt);
  EXPECT_EQ(RawValue::Boolean(true).AsText(), "true");
  // A double converts when it is whole: 2.0 reads as 2, while 1.5 throws in the next test.
  EXPECT_EQ(RawValue::Double(2.0).AsInteger(), 2);
}

TEST(RawValueTest, ReadsOfTheWrongKindOrRangeFail) {
  // Each read must throw rather than clip or guess. The text of twenty nines is beyond 64 bits,
  // and 1 shifted left by 31 is 2147483648, one more than AsInteger32 can hold.
  const std::function<void()> reads[] = {
      [] { (void)RawValue::Text("12a").AsInteger(); },
      [] { (void)RawValue::Text("").AsInteger(); },
      [] { (void)RawValue::Text("99999999999999999999").AsInteger(); },
      [] { (void)RawValue::Double(1.5).AsInteger(); },
      [] { (void)RawValue::Double(1e30).AsInteger(); },
      [] { (void)RawValue::Integer(int64_t{1} << 31).AsInteger32(); },
      [] { (void)RawValue::Boolean(true).AsInteger(); },
      [] { (void)RawValue::Text("true").AsBoolean(); },
      [] { (void)RawValue::FromList({}).AsText(); },
      [] { (void)RawValue::FromRecord({}).TextValue(); },
      [] { (void)RawValue().RequireList("users"); },
      [] { (void)RawValue::FromRecord({}).RequireList("users"); },
  };
  for (size_t i = 0; i < std::size(reads); ++i) {
    EXPECT_THROW(reads[i](), MalformedAnswerException) << "read " << i;
  }
}

TEST(RawJsonTest, ValuesReadTheirKindsAndKeepTheirKeysInOrder) {
  const RawValue value =
      ParseRawJson(R"({"b":1,"a":"1","d":1.5,"t":true,"n":null,"l":[{"x":-2}],"b":2})");
  ASSERT_EQ(value.GetKind(), RawValue::Kind::Record);
  // Both entries named b are kept; a lookup by key stops at the first, so it gives 1 and not 2.
  EXPECT_EQ(value["b"], RawValue::Integer(1)) << "the first of equal keys";
  EXPECT_EQ(value["a"], RawValue::Text("1"));
  EXPECT_EQ(value["d"], RawValue::Double(1.5));
  EXPECT_EQ(value["t"], RawValue::Boolean(true));
  // A null member reads as absent, but Has still reports its key, so null and missing can be told
  // apart.
  EXPECT_TRUE(value["n"].IsAbsent());
  EXPECT_TRUE(value.Has("n"));
  EXPECT_EQ(value["l"].Items()->at(0)["x"].AsInteger(), -2);
  EXPECT_EQ((*value.Members())[0].Key, "b");
  EXPECT_EQ((*value.Members())[1].Key, "a");
  // Written back in full: the order, the null and the second b all survive.
  EXPECT_EQ(ToRawJson(value), R"({"b":1,"a":"1","d":1.5,"t":true,"n":null,"l":[{"x":-2}],"b":2})");
  // A quote, a backslash, a line break and a control character must be escaped on writing and
  // restored on reading.
  EXPECT_EQ(ParseRawJson(ToRawJson(RawValue::Text("a\"b\\c\n\x01"))),
            RawValue::Text("a\"b\\c\n\x01"));
  // Without the decimal part, the text 3 would come back as an integer and no longer equal the
  // value written.
  EXPECT_EQ(ToRawJson(RawValue::Double(3.0)), "3.0") << "read back as a double";
  // The number is above the largest signed 64-bit integer, 9223372036854775807, so it is read as a
  // double instead of failing.
  EXPECT_EQ(ParseRawJson("12345678901234567890"), RawValue::Double(12345678901234567890.0));
}

TEST(RawJsonTest, TextThatIsNotOneJsonValueFailsWithoutQuotingIt) {
  for (const char* bad :
       {"", "{", "[1,]x", "{\"a\" 1}", "{1:2}", "[1 2]", "\"secret", "1 2", "nul", "[1,,2]"}) {
    try {
      ParseRawJson(bad);
      ADD_FAILURE() << "parsed: " << bad;
    } catch (const MalformedAnswerException& e) {
      // The unterminated text is the case that matters here: the message may describe the failure
      // but must not repeat the input, since answers can hold private data.
      EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
    }
  }
}

TEST(RawJsonTest, AnAnswerReadsBackItsIdValueAndError) {
  const HelpDeskAnswer ok{"7", RawValue::FromRecord({{"requests", RawValue::FromList({})}}),
                          std::nullopt};
  // The envelope has three keys: r for the request id, v for the value and e for the error, with
  // null when there is none.
  EXPECT_EQ(FormatAnswer(ok), R"({"r":"7","v":{"requests":[]},"e":null})");
  const HelpDeskAnswer okBack = ParseAnswer(FormatAnswer(ok));
  EXPECT_EQ(okBack.RequestId, "7");
  EXPECT_EQ(okBack.Value, ok.Value);
  EXPECT_FALSE(okBack.Error);

  const HelpDeskAnswer refused{"8", RawValue(), HelpDeskError{422, "Comment is \"empty\""}};
  const HelpDeskAnswer refusedBack = ParseAnswer(FormatAnswer(refused));
  EXPECT_TRUE(refusedBack.Value.IsAbsent());
  EXPECT_EQ(refusedBack.Error, refused.Error);

  // In turn: not a record, no id, an id that is a number, and an error that is not a record. Each
  // throws, so no half-read answer gets out.
  for (const char* bad : {R"([1])", R"({"v":1})", R"({"r":7})", R"({"r":"1","e":"x"})"}) {
    EXPECT_THROW(ParseAnswer(bad), MalformedAnswerException) << bad;
  }
}

}  // namespace
}  // namespace platform::helpdesk
