/*
 * Pins down the JSON forms of dates, time spans and GUIDs, in both directions. A date becomes a
 * count of milliseconds from 1970, a span becomes its tick count, and a GUID becomes hyphenated
 * text or base64. The facade calls and the writer classes are both checked, because they differ in
 * how they treat the part of a date below one millisecond.
 */
#include <gtest/gtest.h>

#include "base/date_time.h"
#include "base/guid.h"
#include "json/json_main.h"
#include "json/writers/json2_writer.h"

namespace json {
namespace {

using base::DateTime;
using base::Guid;
using base::TimeSpan;

TEST(TimeContractsTest, DatesAreWholeMillisecondsFrom1970) {
  DateTime epoch(1970, 1, 1);
  // A millisecond has 10,000 ticks, so 9,999 ticks past the epoch still give 0.
  EXPECT_EQ(ToJsonStr(epoch + TimeSpan::FromTicks(9999)), "0");
  EXPECT_EQ(ToJsonStr(epoch - TimeSpan::FromTicks(1)), "0");  // truncated toward zero
  EXPECT_EQ(ToJsonStr(epoch - TimeSpan::FromTicks(10000)), "-1");
  EXPECT_EQ(ToJsonStr(DateTime(1970, 1, 1, 0, 0, 0, base::DateTimeKind::Utc)), "0");
  // Near today's clock readings a fraction of 0.9999 ms still cuts off.
  DateTime late = DateTime::FromUnixTimeMilliseconds(1'700'000'000'123) + TimeSpan::FromTicks(9999);
  EXPECT_EQ(ToJsonStr(late), "1700000000123");

  DateTime back = *FromJsonStr<std::optional<DateTime>>("-1");
  EXPECT_EQ(back.Year(), 1969);
  EXPECT_EQ(back.Hour(), 23);
  EXPECT_EQ(back.Millisecond(), 999);
  EXPECT_EQ(FromJsonStr<DateTime>("\"1500.9\""), epoch + TimeSpan::FromMilliseconds(1500));
  // The earliest date, 1 January of year 1, is -62135596800000, so one millisecond less is out of
  // range.
  EXPECT_THROW(FromJsonStr<DateTime>("-62135596800001"), base::ArgumentOutOfRangeException);
  EXPECT_THROW(FromJsonStr<DateTime>("true"), base::InvalidCastException);
  EXPECT_THROW(FromJsonStr<DateTime>("null"), base::InvalidCastException);
  EXPECT_FALSE(FromJsonStr<std::optional<DateTime>>("null"));

  // Spans travel as ticks, not milliseconds: 1500 ms * 10,000 = 15000000.
  EXPECT_EQ(ToJsonStr(TimeSpan::FromMilliseconds(1500)), "15000000");
  EXPECT_EQ(FromJsonStr<TimeSpan>("15000000"), TimeSpan::FromMilliseconds(1500));
}

TEST(TimeContractsTest, TheStringRunTimeWriterKeepsTheFraction) {
  DateTime epoch(1970, 1, 1);
  EXPECT_EQ(Json2WriterStr().Serialize(epoch + TimeSpan::FromTicks(15000)), "1.5");
  EXPECT_EQ(Json2WriterStr().Serialize(epoch + TimeSpan::FromMilliseconds(-20)), "-20");
  TextBuffer buffer;
  // 15,000 ticks are 1.5 ms; the buffer writer cuts this to 1 where the string writer above keeps
  // the fraction.
  Json2Writer(&buffer).Write(epoch + TimeSpan::FromTicks(15000));
  EXPECT_EQ(buffer.ToString(), u"1");
}

TEST(GuidContractTest, WrittenLowerCaseAndReadFromTextOrBase64) {
  Guid guid = Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
  EXPECT_EQ(ToJsonStr(guid), "\"0f8fad5b-d9cb-469f-a165-70867728950e\"");
  EXPECT_EQ(FromJsonStr<Guid>("\"0f8fad5b-d9cb-469f-a165-70867728950e\""), guid);
  EXPECT_EQ(FromJsonStr<Guid>("\"{0F8FAD5B-D9CB-469F-A165-70867728950E}\""), guid);
  std::string base64 = Json2WriterStr(true).Serialize(guid);
  EXPECT_EQ(base64.size(), 24u + 2u);
  EXPECT_EQ(Json2WriterStr().Serialize(guid).size(), 36u + 2u);
  EXPECT_EQ(FromJsonStr<Guid>(base64), guid);
  // The first three groups are stored low byte first: 0f8fad5b becomes the bytes 5B AD 8F 0F,
  // whose first three encode as W62P.
  EXPECT_EQ(base64, "\"W62PD8vZn0ahZXCGdyiVDg==\"");
  EXPECT_THROW(FromJsonStr<Guid>("\"AAAAAAAAAAAAAAAAAAAA\""), base::FormatException);  // 15 bytes
  EXPECT_THROW(FromJsonStr<Guid>("\"0f8fad5b-d9cb-469f-a165-70867728950x\""),
               base::FormatException);
  EXPECT_THROW(FromJsonStr<Guid>("false"), base::InvalidCastException);
}

}  // namespace
}  // namespace json
