/*
 * Runs requests and responses without a network: a request is built in place, and a response is
 * fed through InitHttpOnOk or InitHttpOnError as a transport would do. Small subclasses count the
 * hooks, which shows what ran and what was skipped. On success the data goes from raw bytes to
 * charset, JSON text and DTO; on failure the response keeps the exception, status and headers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/http_request.h"
#include "core/models/network/http_response.h"
#include "core/models/network/json_request.h"
#include "core/models/network/json_response.h"
#include "json/json_exception.h"
#include "json/record.h"
#include "platform/http/web_exception.h"
#include "support/log_capture.h"

namespace core {
namespace {

// JSON uses the short keys, so Count = 3 is written as "c":3.
struct PingDto {
  int32_t Count = 0;
  std::optional<std::string> Name;
  JSON_RECORD(PingDto, JF(Count, "c"), JF(Name, "n"));
};

// A request that counts its builds.
class CountingRequest : public JsonRequest<> {
 public:
  using JsonRequest::JsonRequest;
  int builds = 0;

 protected:
  void OnPreBuildWebRequest() override { ++builds; }
};

// Records which hooks the base class calls. OnJsonOk passes the call on, so that counting doesn't
// replace the base's own handling, while OnJsonError just counts.
class RecordingResponse : public JsonResponse<CountingRequest, PingDto> {
 public:
  int onOk = 0;
  int onError = 0;
  // Holds optionals so that a call without headers can be told from no call at all.
  std::vector<std::optional<core::HttpHeaders>> processed;

 protected:
  void OnJsonOk(CountingRequest& request) override {
    ++onOk;
    JsonResponse::OnJsonOk(request);
  }
  void OnJsonError(CountingRequest&) override { ++onError; }
  void ProcessHeaders(const std::optional<core::HttpHeaders>& headers) override {
    processed.push_back(headers);
  }
};

// Copies the bytes unchanged: where char is signed, 0xC3 is negative, but the conversion to
// uint8_t restores 0xC3. A literal passed here ends at its first zero byte.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(HttpRequestTest, BuildNeedsAUrlAndRunsTheHookEachTime) {
  CountingRequest missing(std::nullopt, "POST");
  try {
    missing.BuildRequest();
    FAIL();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Url must be set");
  }
  // The Url check comes before the hook, so a refused build leaves no trace in the subclass.
  EXPECT_EQ(missing.builds, 0);

  CountingRequest request(std::string("http://127.0.0.1/x"), "POST");
  EXPECT_EQ(request.ContentType(), "application/json");
  request.BuildRequest();
  request.BuildRequest();
  // Building twice runs the hook twice, so an override must tolerate being repeated on one
  // request.
  EXPECT_EQ(request.builds, 2);
  EXPECT_EQ(request.UseHttpGet().HttpMethod(), "GET");
  EXPECT_FALSE(request.HttpBody().has_value());  // a plain JSON request sends no body
}

TEST(HttpRequestTest, HeadersJoinTheValuesOfOneName) {
  HttpRequest request(std::string("http://127.0.0.1/"), "GET");
  EXPECT_EQ(request.ContentType(), "text/html");
  request.HttpHeaders().Add("a", "1");
  request.HttpHeaders().Add("B", "2");
  request.HttpHeaders().Add("A", "3");
  // Names match regardless of case: "a" and "A" become one entry with the values joined in the
  // order added, "1, 3", which leaves two entries out of three calls.
  auto headers = request.Headers();
  ASSERT_EQ(headers.Count(), 2);
  EXPECT_EQ(headers["a"], "1, 3");
  EXPECT_EQ(headers["B"], "2");
  EXPECT_EQ(request.HttpHeaders().Get("b"), "2");
}

TEST(HttpRequestTest, TypedJsonRequestSendsItsValueAsUtf8) {
  PingDto dto;
  dto.Count = 3;
  dto.Name = "\xC3\xA9t\xC3\xA9";
  JsonRequest<PingDto> request(dto, std::string("http://127.0.0.1/"), "POST");
  EXPECT_EQ(request.Json(), "{\"c\":3,\"n\":\"\xC3\xA9t\xC3\xA9\"}");
  // The body is filled by BuildRequest, not by the constructor; until then only the JSON text is
  // there.
  EXPECT_FALSE(request.HttpBody().has_value());
  request.BuildRequest();
  EXPECT_EQ(request.HttpBody(), Bytes(*request.Json()));
  EXPECT_EQ(request.ContentType(), "application/json");
}

TEST(HttpResponseTest, CharsetComesFromTheContentTypeOnlyWhenNoneIsGiven) {
  struct Case {
    std::string contentType;
    std::optional<std::string> given;
    std::string mediaType;
    std::optional<std::string> charset;
  };
  // A charset given by the caller wins, as in the UTF-8 row against latin1. Otherwise it is cut
  // out of the content type up to the next semicolon, so "charset=windows-1251; x=y" gives
  // windows-1251. The search is case-sensitive: "CharSet=" yields none.
  const Case cases[] = {
      {"text/html; charset=utf-8", std::nullopt, "text/html", "utf-8"},
      {"text/html; charset=windows-1251; x=y", std::nullopt, "text/html", "windows-1251"},
      {"text/html; CharSet=utf-8", std::nullopt, "text/html", std::nullopt},
      {"text/html; charset=\"utf-8\"", std::nullopt, "text/html", ""},
      {"application/json", std::nullopt, "application/json", std::nullopt},
      {"text/html; charset=latin1", std::string("UTF-8"), "text/html", "UTF-8"},
      {"text/html; charset=latin1", std::string(""), "text/html", "latin1"},
      {"", std::nullopt, "", std::nullopt},
  };
  for (const auto& c : cases) {
    CountingRequest request(std::string("http://x/"), "POST");
    RecordingResponse response;
    response.InitHttpOnOk(request, 200, c.contentType, c.given, Bytes("{\"c\":1}"), HttpHeaders{});
    EXPECT_EQ(response.HttpContentType(), c.mediaType) << c.contentType;
    EXPECT_EQ(response.HttpCharset(), c.charset) << c.contentType;
  }
}

TEST(HttpResponseTest, NoDataLeavesTheBodyFieldsAloneAndSkipsInitOnOk) {
  CountingRequest request(std::string("http://x/"), "POST");
  RecordingResponse response;
  HttpHeaders headers{{"user-agreement-token", "t"}};
  // The missing data is the fifth argument. The status is still stored and the headers still reach
  // ProcessHeaders, but the content type isn't even parsed.
  response.InitHttpOnOk(request, 200, "text/html; charset=utf-8", std::nullopt, std::nullopt,
                        headers);
  EXPECT_EQ(response.HttpCode(), 200);
  EXPECT_FALSE(response.HttpContentType().has_value());
  EXPECT_FALSE(response.HttpCharset().has_value());
  EXPECT_FALSE(response.HttpHeaders().has_value());  // kept only on failure
  EXPECT_EQ(response.onOk, 0);
  ASSERT_EQ(response.processed.size(), 1u);
  EXPECT_EQ(response.processed[0], headers);
}

// Every JSON reply (plain, game and GET) reads its body through BodyData.
TEST(HttpResponseTest, ReadingABodyThatIsNotThereIsResponseJsonIsNull) {
  RecordingResponse response;
  // Two lambdas have two different types; the unary plus turns both into the same function pointer
  // type, which the braced list needs to be iterable.
  for (auto read : {+[](const HttpResponseBase& r) { (void)BodyData(r); },
                    +[](const HttpResponseBase& r) { (void)DecodeBody(r); }}) {
    try {
      read(response);
      // Unlike FAIL, this doesn't leave the test, so the second reader is still tried after the
      // first one fails.
      ADD_FAILURE();
    } catch (const base::Exception& e) {
      EXPECT_EQ(e.Message(), "Response JSON is null");
    }
  }
}

TEST(HttpResponseTest, ReplyIsDecodedAndParsed) {
  CountingRequest request(std::string("http://x/"), "POST");
  RecordingResponse response;
  // A byte-order mark and a trailing signature are left out of the JSON.
  response.InitHttpOnOk(request, 200, "text/html", std::nullopt,
                        Bytes("\xEF\xBB\xBF{\"c\":7,\"n\":\"a!b\"}!0123"), std::nullopt);
  // The "!" inside the string value survives while "!0123" after the closing brace is dropped, so
  // the text can't simply be cut at its first "!".
  EXPECT_EQ(response.Json(), "{\"c\":7,\"n\":\"a!b\"}");
  ASSERT_TRUE(response.Dto().has_value());
  EXPECT_EQ(response.Dto()->Count, 7);
  EXPECT_EQ(response.onOk, 1);
}

TEST(HttpResponseTest, FailureKeepsTheReplyStatusAndHeaders) {
  using platform::http::WebException;
  using platform::http::WebExceptionStatus;
  auto reply = std::make_shared<platform::http::HttpResponseMessage>();
  reply->statusCode = 404;
  // Only a WebException that carries a reply has a status to take over, here 404. Without a reply,
  // or for another type of exception, the code is 0.
  const std::pair<std::exception_ptr, int32_t> cases[] = {
      {std::make_exception_ptr(
           WebException("nf", WebExceptionStatus::ProtocolError, nullptr, reply)),
       404},
      {std::make_exception_ptr(WebException("down", WebExceptionStatus::ConnectFailure)), 0},
      {std::make_exception_ptr(base::InvalidOperationException("x")), 0},
  };
  for (const auto& [e, code] : cases) {
    CountingRequest request(std::string("http://x/"), "POST");
    RecordingResponse response;
    HttpHeaders headers{{"a", "b"}};
    response.InitHttpOnError(request, e, headers, 12);
    EXPECT_EQ(response.HttpCode(), code);
    // The response keeps the very same exception object, so its type and details stay available to
    // the caller.
    EXPECT_EQ(response.Exception(), e);
    EXPECT_EQ(response.HttpHeaders(), headers);
    EXPECT_EQ(response.BytesRead(), 12);
    EXPECT_EQ(response.onError, 1);
  }
}

TEST(HttpResponseTest, UnreadableJsonIsLoggedShortAndThrown) {
  // Must exist before the response is processed, or the warning would be logged with nobody
  // capturing it.
  test_support::LogCapture logs;
  // Longer than the 64 characters the log line shows, and not valid JSON from its first character.
  std::string text(100, 'x');
  CountingRequest request(std::string("http://x/"), "POST");
  RecordingResponse response;
  try {
    response.InitHttpOnOk(request, 200, "text/html", std::nullopt, Bytes(text), std::nullopt);
    FAIL();
  } catch (const json::JsonException& e) {
    // The exception names only the target type; the excerpt of the reply goes to the log alone.
    // The parser's own error is kept as the inner exception.
    EXPECT_EQ(e.Message(), "Failed to parse Response JSON to " + base::FullTypeName<PingDto>());
    EXPECT_TRUE(e.InnerException());
  }
  auto warning = logs.Find(logging::LoggingLevel::Warn, "Failed to parse Response JSON to ");
  ASSERT_TRUE(warning.has_value());
  EXPECT_EQ(warning->Message, "Failed to parse Response JSON to " + base::FullTypeName<PingDto>() +
                                  ": " + std::string(64, 'x') + "...");
  EXPECT_TRUE(warning->Exception);
}

TEST(HttpResponseTest, ExcerptCountsCharactersNotBytes) {
  EXPECT_EQ(detail::JsonExcerpt(std::nullopt), "");
  EXPECT_EQ(detail::JsonExcerpt(std::string(63, 'a')), std::string(63, 'a'));
  // The mark appears as soon as the text reaches 64 characters, even though nothing has been cut
  // off yet; 63 is the longest text returned bare.
  EXPECT_EQ(detail::JsonExcerpt(std::string(64, 'a')), std::string(64, 'a') + "...");
  std::string wide;
  // Each character takes two bytes, so 70 of them are 140 bytes. A limit counted in bytes would
  // stop after 32 characters instead of 64.
  for (int i = 0; i < 70; ++i) wide += "\xC3\xA9";
  std::string first64;
  for (int i = 0; i < 64; ++i) first64 += "\xC3\xA9";
  EXPECT_EQ(detail::JsonExcerpt(wide), first64 + "...");
}

}  // namespace
}  // namespace core
