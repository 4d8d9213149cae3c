#include "core/models/network/response_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/hasher.h"

namespace core {
namespace {

constexpr std::string_view kPre = "0123456789abcdef0123456789abcdef";
constexpr std::string_view kPost = "Scene.UseBeduser1key1";

std::vector<uint8_t> ResponseBytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Sign(std::string_view json) {
  return Hasher::GetMd5(std::string(kPre) + std::string(json) + std::string(kPost));
}

TEST(ResponseReaderTest, SplitsOffATrailingSignatureOnly) {
  struct Case {
    std::string body, json, signature;
  };
  const Case cases[] = {
      {R"({"a":1}!abc)", R"({"a":1})", "abc"},
      {R"({"a":"x!y"})", R"({"a":"x!y"})", ""},  // "!" inside, "}" last: no signature
      {R"({"a":"x!y"}!abc)", R"({"a":"x!y"})", "abc"},
      {"text!sig", "text", "sig"},  // no "}" at all
      {"", "", ""},
      {R"({"a":1}!)", R"({"a":1})", ""},
  };
  for (const auto& c : cases) {
    auto body = ResponseBytes(c.body);
    ResponseReader reader(body, std::nullopt);
    EXPECT_EQ(reader.Json(), c.json) << c.body;
    EXPECT_EQ(reader.Signature(), c.signature) << c.body;
  }
}

TEST(ResponseReaderTest, SignatureCoversTheJsonWithoutTheByteOrderMark) {
  std::string json = "{\"n\":\"\xC3\xA9t\xC3\xA9\"}";
  auto body = ResponseBytes("\xEF\xBB\xBF" + json + "!" + Sign(json));
  ResponseReader reader(body, std::string("utf-8"));
  EXPECT_EQ(reader.Json(), json);
  EXPECT_TRUE(reader.IsValid(kPre, kPost));
  EXPECT_TRUE(reader.IsValid(kPre, kPost));       // from the remembered digest
  EXPECT_FALSE(reader.IsValid(kPre, "another"));  // other seeds: computed anew
  EXPECT_TRUE(reader.IsValid(kPre, kPost));
}

// Only the first mark is the body's own; a second one is text, signed with the JSON.
TEST(ResponseReaderTest, OfTwoLeadingByteOrderMarksOnlyTheFirstIsLeftOut) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string json = R"({"a":1})";
  auto body = ResponseBytes(mark + mark + json + "!" + Sign(mark + json));
  ResponseReader reader(body, std::nullopt);
  EXPECT_EQ(reader.Json(), mark + json);
  EXPECT_TRUE(reader.IsValid(kPre, kPost));

  // UTF-16 little-endian: "{}" after two marks, checked over the UTF-8 of the decoded text.
  const std::string utf16 = std::string("\xFF\xFE\xFF\xFE{\0}\0", 8);
  auto wide = ResponseBytes(utf16);
  ResponseReader wideReader(wide, std::string("utf-16le"));
  EXPECT_EQ(wideReader.Json(), mark + "{}");
}

TEST(ResponseReaderTest, OnlyTheExactLowerCaseDigestMatches) {
  std::string json = R"({"a":1})";
  std::string upper = Sign(json);
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::pair<std::string, bool> cases[] = {
      {json + "!" + Sign(json), true},
      {json + "!" + upper, false},
      {json + "!", false},
      {json, false},
      {json + "!" + Sign(R"({"a":2})"), false},
  };
  for (const auto& [text, valid] : cases) {
    auto body = ResponseBytes(text);
    ResponseReader reader(body, std::nullopt);
    EXPECT_EQ(reader.IsValid(kPre, kPost), valid) << text;
  }
}

TEST(ResponseReaderTest, OtherCharsetsAreSignedAsTheirUtf8) {
  std::string utf8 = "{\"n\":\"\xC3\xA9\"}";
  auto body = ResponseBytes("{\"n\":\"\xE9\"}!" + Sign(utf8));  // é in ISO-8859-1
  ResponseReader reader(body, std::string("ISO-8859-1"));
  EXPECT_EQ(reader.Json(), utf8);
  EXPECT_TRUE(reader.IsValid(kPre, kPost));
}

TEST(ResponseReaderTest, UnknownCharsetFailsAtOnce) {
  auto body = ResponseBytes("{}");
  EXPECT_THROW(ResponseReader(body, std::string("no-such-charset")), base::ArgumentException);
}

}  // namespace
}  // namespace core
