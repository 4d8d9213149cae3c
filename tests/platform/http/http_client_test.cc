/*
 * Runs HttpClient against loopback servers and compares what the caller gets with what the server
 * recorded. The base fixture builds a POST, sends it and turns the completion into a value the
 * test can wait for; a script given to the server changes how a coming request is answered. Two
 * derived fixtures add downloads into a body sink and a TLS server. The certificate hook is shared
 * by the whole process, so it is cleared after each test. The shared client accepts its options
 * only before its first use.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "platform/http/text_encoding.h"
#include "platform/http/tls_verification.h"
#include "platform/http/web_exception.h"
#include "support/certificate_der.h"
#include "support/loopback_server.h"

namespace platform::http {
namespace {

using namespace std::chrono_literals;
using test_support::Behaviour;
using test_support::Drop;
using test_support::LoopbackServer;
using test_support::Reply;

// Real-time bounds, generous: a TLS handshake under the thread sanitizer on a loaded machine
// takes seconds. A request's own timeout stays below the wait for its completion.
constexpr auto kRequestTimeout = 30s;
// Longer than the request's own limit, so a stuck request shows up as a Timeout result and not as
// a missing completion.
constexpr auto kWait = 60s;

std::vector<std::uint8_t> PayloadBytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Packs with zlib directly into a string, the type a Reply takes its body in. The result may
// contain zero bytes, so its length comes from the stream and not from a terminator.
std::string GzipOf(std::string_view text) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound plus slack lets the one deflate call below finish the whole stream.
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A port on 127.0.0.1 with nobody listening.
std::uint16_t ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left at 0, so the system picks a free one, and getsockname then tells which it
  // was.
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // The socket never listened, and closing it gives the port up, so a connection to it is refused.
  close(fd);
  return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
 protected:
  static HttpClientOptions LoopbackOptions() {
    HttpClientOptions options;
    options.noProxy = true;
    return options;
  }

  // The hooks set by the tests capture their local variables. One left in place would be called by
  // a later test after those are gone.
  void TearDown() override { SetServerCertificateValidation(nullptr); }

  // The server-method header selects the handler that a test registered with On under the same
  // name.
  HttpRequestMessage Post(std::string url, std::string serverMethod = "Echo") {
    HttpRequestMessage request;
    request.url = std::move(url);
    request.method = "POST";
    request.headers = {{"server-method", std::move(serverMethod)}};
    request.contentType = "application/json";
    request.body = PayloadBytes("{\"q\":1}");
    request.timeout = kRequestTimeout;
    return request;
  }

  // Sends on the given client, or on the fixture's own when there is none, and blocks until the
  // completion has run.
  HttpResult SendAndWait(HttpRequestMessage request, HttpClient* client = nullptr) {
    // The completion shares ownership of the promise, so one that arrives after this function gave
    // up still has a live promise to set.
    auto promise = std::make_shared<std::promise<HttpResult>>();
    auto future = promise->get_future();
    (client ? *client : _client).Send(std::move(request), [promise](HttpResult result) {
      promise->set_value(std::move(result));
    });
    if (future.wait_for(kWait) != std::future_status::ready) {
      ADD_FAILURE() << "no completion";
      // The empty result has no error and no response. The failure recorded above is what marks
      // the test, since StatusOf would read this result as Success.
      return {};
    }
    return future.get();
  }

  // Success means that there was no WebException. An error of another type gives Success too, so
  // tests that need a good result check error itself first.
  static WebExceptionStatus StatusOf(const HttpResult& result) {
    const auto* failure = base::ExceptionAs<WebException>(result.error);
    return failure ? failure->Status() : WebExceptionStatus::Success;
  }

  // Declared before the client and therefore destroyed after it, so the client shuts down while
  // its server is still there.
  LoopbackServer _server{{}};
  HttpClient _client{LoopbackOptions()};
};

TEST_F(HttpClientTest, SendsHeadersInOrderThenTheStandardOnesAndReadsTheReply) {
  _server.On("Echo", [](const test_support::ReceivedRequest&) {
    return Reply{.text = "{\"a\":1}", .headers = {{"x-reply", "yes"}}};
  });
  auto request = Post(_server.BaseUrl() + "/plain?x=1", "Echo");
  request.headers.emplace_back("client-ver", "104");
  // An empty value must still arrive as a field. libcurl drops a header written as a name and a
  // bare colon, so the client has to pass this one in another form.
  request.headers.emplace_back("locale-name", "");

  const HttpResult result = SendAndWait(std::move(request));

  ASSERT_FALSE(result.error) << base::ExceptionMessage(result.error);
  ASSERT_TRUE(result.response);
  EXPECT_TRUE(result.requestSent);
  EXPECT_EQ(result.response->statusCode, 200);
  EXPECT_EQ(Text(result.response->body), "{\"a\":1}");
  // The server sent the name in lowercase, so the lookup has to ignore case.
  EXPECT_EQ(FindHeader(result.response->headers, "X-REPLY"), "yes");
  EXPECT_EQ(result.response->contentType, "text/html");
  // The length of the reply text: the seven characters of {"a":1}.
  EXPECT_EQ(result.response->contentLength, 7);

  const auto requests = _server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& received = requests[0];
  EXPECT_EQ(received.path, "/plain");
  EXPECT_EQ(received.query, "x=1");
  EXPECT_EQ(received.body, "{\"q\":1}");
  std::vector<std::pair<std::string, std::string>> ours;
  for (const auto& header : received.headers) {
    // These two are left out of the order check. Content-Length is checked by itself below.
    if (header.first != "Host" && header.first != "Content-Length") ours.push_back(header);
  }
  // The caller's fields come first, in the order they were added, followed by Content-Type, Accept
  // and Accept-Encoding.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"server-method", "Echo"}, {"client-ver", "104"},
      {"locale-name", ""},       {"Content-Type", "application/json"},
      {"Accept", "*/*"},         {"Accept-Encoding", "gzip"}};
  EXPECT_EQ(ours, expected);
  EXPECT_EQ(received.Header("Content-Length"), "7");
}

TEST_F(HttpClientTest, PostWithoutBodySendsZeroLengthAndGetSendsNone) {
  auto post = Post(_server.BaseUrl() + "/plain");
  // No body at all, which differs from the GET below: a POST still has to state a length of 0.
  post.body.reset();
  EXPECT_FALSE(SendAndWait(std::move(post)).error);
  HttpRequestMessage get;
  // A GET made here carries no server-method header, so the query names the handler.
  get.url = _server.BaseUrl() + "/plain?method=Echo";
  EXPECT_FALSE(SendAndWait(std::move(get)).error);

  const auto requests = _server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Content-Length"), "0");
  EXPECT_EQ(requests[1].method, "GET");
  // Neither header may appear, as a GET without a body has nothing to describe.
  EXPECT_FALSE(requests[1].Header("Content-Length"));
  EXPECT_FALSE(requests[1].Header("Content-Type"));
}

TEST_F(HttpClientTest, KeepAliveReusesTheConnectionAndRecordsTheRemoteAddress) {
  const std::string url = _server.BaseUrl() + "/plain";
  EXPECT_FALSE(SendAndWait(Post(url)).error);
  // The first exchange is over, yet its address is still listed as in use, because the connection
  // stays open for the next request.
  EXPECT_EQ(_client.UsingAddresses(url), std::vector<std::string>{"127.0.0.1"});
  EXPECT_FALSE(SendAndWait(Post(url)).error);
  EXPECT_EQ(_client.UsedAddresses(url), std::vector<std::string>{"127.0.0.1"});
  // The lookup goes by server, so a port that was not contacted has no addresses.
  EXPECT_TRUE(_client.UsedAddresses("http://127.0.0.1:1/").empty());

  auto closing = Post(url);
  // Turning keep-alive off sends Connection: close, and once the exchange ends no address of that
  // server is in use.
  closing.keepAlive = false;
  EXPECT_FALSE(SendAndWait(std::move(closing)).error);
  EXPECT_EQ(_server.Requests().back().Header("Connection"), "close");
  EXPECT_TRUE(_client.UsingAddresses(url).empty());
}

// What one request set (no reuse of its connection, a GET, a body) must not stay with the next
// one, which rides the same kept-alive connection.
TEST_F(HttpClientTest, ARequestCarriesNothingOfTheOneBefore) {
  const std::string url = _server.BaseUrl() + "/plain";
  auto closing = Post(url, "Upper");
  closing.keepAlive = false;
  ASSERT_FALSE(SendAndWait(std::move(closing)).error);
  HttpRequestMessage get;
  get.url = url + "?method=Echo";
  ASSERT_FALSE(SendAndWait(std::move(get)).error);
  const HttpResult echoed = SendAndWait(Post(url));
  ASSERT_FALSE(echoed.error);

  const auto requests = _server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_FALSE(requests[1].Header("Content-Length"));
  EXPECT_FALSE(requests[1].Header("Connection"));
  EXPECT_EQ(requests[2].method, "POST");
  EXPECT_FALSE(requests[2].Header("Connection"));
  EXPECT_EQ(requests[2].connection, requests[1].connection);  // kept alive again
  // The first request closed its connection, so the GET had to open a new one, which the last POST
  // then shares.
  EXPECT_NE(requests[1].connection, requests[0].connection);
}

// The client keeps header buffers for later requests: a longer, then a shorter, then a longer
// list again must each arrive as its own request wrote it.
TEST_F(HttpClientTest, HeaderFieldsInAReusedBufferAreExactlyTheRequestsOwn) {
  const std::string url = _server.BaseUrl() + "/plain";
  struct Case {
    HttpHeaders headers;
    HttpHeaders headersAfterAccept;
    std::string contentType;
  };
  const std::string longValue(3000, 'v');
  std::vector<Case> cases(3);
  // Twelve fields of about 3000 characters each, some 36000 in total, so the one short field that
  // follows leaves most of a kept buffer unused.
  for (int i = 0; i < 12; ++i) {
    cases[0].headers.emplace_back("x-long-" + std::to_string(i), longValue + std::to_string(i));
  }
  cases[0].headersAfterAccept = {{"sign-code", "first"}};
  cases[0].contentType = "application/json";
  cases[1].headers = {{"x-short", "s"}};
  // Empty values stand among full ones, so a leftover from the long list would show as a wrong
  // value or an extra field.
  cases[2].headers = {{"x-a", "1"}, {"x-empty", ""}, {"x-b", std::string(5000, 'b')}};
  cases[2].headersAfterAccept = {{"sign-code", "third"}, {"x-c", ""}};
  for (const auto& c : cases) {
    auto request = Post(url);
    request.headers = c.headers;
    request.headers.emplace_back("server-method", "Echo");
    request.headersAfterAccept = c.headersAfterAccept;
    request.contentType = c.contentType;
    ASSERT_FALSE(SendAndWait(std::move(request)).error);
  }

  const auto requests = _server.Requests();
  ASSERT_EQ(requests.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    HttpHeaders expected = cases[i].headers;
    expected.emplace_back("server-method", "Echo");
    // The second case sets no content type, so the one from the first request must not appear.
    if (!cases[i].contentType.empty()) expected.emplace_back("Content-Type", cases[i].contentType);
    expected.emplace_back("Accept", "*/*");
    expected.emplace_back("Accept-Encoding", "gzip");
    // These fields follow the client's own Accept-Encoding, unlike the other fields of the caller,
    // which come before Content-Type.
    expected.insert(expected.end(), cases[i].headersAfterAccept.begin(),
                    cases[i].headersAfterAccept.end());
    HttpHeaders received;
    for (const auto& header : requests[i].headers) {
      if (header.first != "Host" && header.first != "Content-Length") received.push_back(header);
    }
    EXPECT_EQ(received, expected) << i;
  }
  EXPECT_EQ(requests[2].connection, requests[0].connection);  // kept alive throughout
}

TEST_F(HttpClientTest, ServerKeysAndResolution) {
  // The key is the scheme, host and port in lowercase. Path and query are dropped, and the missing
  // port becomes 80 for http.
  EXPECT_EQ(HttpClient::ServerKey("HTTP://LocalHost/x?y"), "http://localhost:80");
  EXPECT_EQ(HttpClient::ServerKey("https://127.0.0.1:8443"), "https://127.0.0.1:8443");
  EXPECT_EQ(HttpClient::ResolveHost("127.0.0.1"), std::vector<std::string>{"127.0.0.1"});
  // The top-level name invalid is reserved and does not resolve, so the failure does not depend on
  // the network.
  EXPECT_THROW(HttpClient::ResolveHost("name.invalid."), SocketException);
}

TEST_F(HttpClientTest, InflatesExactlyGzipAndLeavesOtherSpellingsAlone) {
  _server.On("Echo",
             [](const test_support::ReceivedRequest&) { return Reply::Json("{\"g\":\"zip\"}"); });
  // The text is padded to 5000 bytes before packing, so the inflated size is known and the size on
  // the wire is smaller.
  _server.Script({.gzip = true, .padTo = 5000});
  const HttpResult inflated = SendAndWait(Post(_server.BaseUrl() + "/plain"));
  ASSERT_FALSE(inflated.error) << base::ExceptionMessage(inflated.error);
  EXPECT_TRUE(inflated.response->decompressed);
  EXPECT_EQ(inflated.response->contentEncoding, "gzip");
  EXPECT_EQ(inflated.response->body.size(), 5000u);
  // rawLength counts the bytes as they came over the wire, before inflating.
  EXPECT_LT(inflated.response->rawLength, 5000);
  EXPECT_EQ(Text(inflated.response->body).substr(0, 11), "{\"g\":\"zip\"}");

  const std::string packed = GzipOf("{\"x\":1}");
  _server.On("Upper", [&](const test_support::ReceivedRequest&) {
    // The body really is gzip, but the encoding is spelled in capitals. The client inflates only
    // the exact lowercase name, so the caller gets the packed bytes as they were sent.
    return Reply{.text = packed, .headers = {{"Content-Encoding", "GZIP"}}};
  });
  const HttpResult asSent = SendAndWait(Post(_server.BaseUrl() + "/plain", "Upper"));
  ASSERT_FALSE(asSent.error);
  EXPECT_FALSE(asSent.response->decompressed);
  EXPECT_EQ(Text(asSent.response->body), packed);
}

TEST_F(HttpClientTest, RepliesDecodeByTheirOwnCharset) {
  _server.On("Echo", [](const test_support::ReceivedRequest&) {
    // The text holds an accented letter as two UTF-8 bytes. It would come out wrong if a reply
    // were decoded with a charset other than its own.
    return Reply::Json("{\"n\":\"caf\xC3\xA9\"}");
  });
  struct Case {
    Behaviour behaviour;
    std::string charset;
  };
  const std::vector<Case> cases{
      {{.contentType = "text/html; charset=ISO-8859-1", .encoding = "ISO-8859-1"}, "ISO-8859-1"},
      {{.byteOrderMark = true, .gzip = true}, ""},
      {{.contentType = "text/html; charset=UTF-16LE",
        .encoding = "UTF-16LE",
        .byteOrderMark = true},
       "UTF-16LE"},
  };
  for (const Case& c : cases) {
    _server.Script(c.behaviour);
    const HttpResult result = SendAndWait(Post(_server.BaseUrl() + "/plain"));
    ASSERT_FALSE(result.error) << c.charset;
    const std::string charset = CharsetFromContentType(result.response->contentType);
    EXPECT_EQ(charset, c.charset);
    // Each variant must decode to the same UTF-8 text, and a byte order mark at the start must not
    // remain in it.
    EXPECT_EQ(TextEncoding::GetEncoding(charset).Decode(result.response->body),
              "{\"n\":\"caf\xC3\xA9\"}")
        << c.charset;
  }
}

TEST_F(HttpClientTest, ATimeoutEndsAStalledExchange) {
  _server.Script({.stall = true});
  auto request = Post(_server.BaseUrl() + "/plain");
  // Short enough to keep the test quick, while the scripted stall would hold the reply for as long
  // as the server is not released.
  request.timeout = 300ms;
  const HttpResult result = SendAndWait(std::move(request));
  EXPECT_EQ(StatusOf(result), WebExceptionStatus::Timeout);
  // The request did go out before the time ran out, so a caller deciding about a retry knows that
  // the server may have acted on it.
  EXPECT_TRUE(result.requestSent);
  // Lets the stalled handler go; it would otherwise still be holding when the server is destroyed.
  _server.Release();
}

TEST_F(HttpClientTest, AbortCompletesOnceWithRequestCanceled) {
  _server.Script({.stall = true});
  auto calls = std::make_shared<std::atomic<int>>(0);
  auto promise = std::make_shared<std::promise<HttpResult>>();
  auto future = promise->get_future();
  // The lambda holds both pointers by value. Setting a promise twice would throw, so a second
  // completion is only counted and the test can report it.
  auto transfer = _client.Send(Post(_server.BaseUrl() + "/plain"), [=](HttpResult result) {
    if (calls->fetch_add(1) == 0) promise->set_value(std::move(result));
  });
  // The abort has to meet an exchange in progress, so the test first waits until the server holds
  // the request.
  ASSERT_TRUE(_server.WaitForHeld(1));
  EXPECT_EQ(_client.ActiveTransfers(), 1u);
  transfer->Abort();
  transfer->Abort();
  ASSERT_EQ(future.wait_for(kWait), std::future_status::ready);
  EXPECT_EQ(_client.ActiveTransfers(), 0u);  // it left before its completion ran
  const HttpResult result = future.get();
  EXPECT_EQ(StatusOf(result), WebExceptionStatus::RequestCanceled);
  EXPECT_EQ(base::ExceptionMessage(result.error),
            "The request was aborted: The request was canceled.");
  _server.Release();
  // A later reply or abort changes nothing.
  transfer->Abort();
  // The client still works after an abort. This full exchange also gives a stray second completion
  // time to show before the count is read.
  EXPECT_EQ(SendAndWait(Post(_server.BaseUrl() + "/plain")).response->statusCode, 200);
  EXPECT_EQ(calls->load(), 1);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsRunning) {
  _server.Script({.stall = true});
  auto promise = std::make_shared<std::promise<HttpResult>>();
  auto future = promise->get_future();
  {
    // Lives only in this block, so its destructor runs while the server still holds the request.
    HttpClient client(LoopbackOptions());
    client.Send(Post(_server.BaseUrl() + "/plain"),
                [promise](HttpResult result) { promise->set_value(std::move(result)); });
    ASSERT_TRUE(_server.WaitForHeld(1));
  }
  // The completion has to run even though the client is gone; a caller waiting for it would
  // otherwise hang.
  ASSERT_EQ(future.wait_for(kWait), std::future_status::ready);
  EXPECT_EQ(StatusOf(future.get()), WebExceptionStatus::RequestCanceled);
  _server.Release();
}

TEST_F(HttpClientTest, BrokenConnectionsMapToTheirStatus) {
  struct Case {
    Drop drop;
    WebExceptionStatus status;
  };
  for (const Case c : {Case{Drop::Reset, WebExceptionStatus::ReceiveFailure},
                       Case{Drop::Close, WebExceptionStatus::ConnectionClosed}}) {
    HttpClient fresh(LoopbackOptions());  // a new connection, which libcurl never resends on
    _server.Script({.drop = c.drop});
    // On a new connection a reset counts as a failed receive, while an orderly close without a
    // reply counts as a closed connection.
    EXPECT_EQ(StatusOf(SendAndWait(Post(_server.BaseUrl() + "/plain"), &fresh)), c.status)
        << static_cast<int>(c.drop);
  }

  const HttpResult refused =
      SendAndWait(Post("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"));
  EXPECT_EQ(StatusOf(refused), WebExceptionStatus::ConnectFailure);
  // No connection was made, so nothing can have reached a server.
  EXPECT_FALSE(refused.requestSent);
  const auto* failure = base::ExceptionAs<WebException>(refused.error);
  ASSERT_TRUE(failure);
  // The WebException names the stage that failed, and its inner exception keeps the socket error
  // behind it.
  const auto* socket = base::ExceptionAs<SocketException>(failure->InnerException());
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->SocketErrorCode(), SocketError::ConnectionRefused);
}

TEST_F(HttpClientTest, EveryStatusOtherThan200IsAProtocolErrorWithTheReply) {
  // Even 204 is an error here, because 200 is the one status that counts as success unless the
  // request accepts more.
  for (const int status : {204, 302, 404, 500, 503}) {
    _server.Script({.status = status});
    const HttpResult result = SendAndWait(Post(_server.BaseUrl() + "/plain"));
    ASSERT_EQ(StatusOf(result), WebExceptionStatus::ProtocolError) << status;
    const auto* failure = base::ExceptionAs<WebException>(result.error);
    ASSERT_TRUE(failure->Response());
    EXPECT_EQ(failure->Response()->statusCode, status);
    // The reply can be read from the result as well as from the exception, and both give the same
    // one.
    EXPECT_EQ(result.response, failure->Response());
  }
  _server.Script({.status = 404});
  EXPECT_EQ(base::ExceptionMessage(SendAndWait(Post(_server.BaseUrl() + "/plain")).error),
            "The remote server returned an error: (404) Not Found.");
}

TEST_F(HttpClientTest, RedirectsAreNotFollowed) {
  const std::string elsewhere = _server.BaseUrl() + "/elsewhere";
  _server.On("Echo", [&](const test_support::ReceivedRequest&) {
    return Reply{.text = "{}", .headers = {{"Location", elsewhere}}};
  });
  // Changes only the status; the Location field comes from the handler above.
  _server.Script({.status = 302});
  const HttpResult result = SendAndWait(Post(_server.BaseUrl() + "/plain"));
  EXPECT_EQ(StatusOf(result), WebExceptionStatus::ProtocolError);
  EXPECT_EQ(FindHeader(result.response->headers, "Location"), elsewhere);
  // One recorded request shows that the Location was handed to the caller and not visited.
  EXPECT_EQ(_server.Requests().size(), 1u);
}

// A sink that keeps every byte it is given, asking to stop once it holds more than `refuseAbove`.
// Written on the client's thread, read after the completion.
class KeptBody : public IHttpBodySink {
 public:
  // The default limit is the largest size there is, so a plain KeptBody accepts any body.
  explicit KeptBody(std::size_t refuseAbove = SIZE_MAX) : _refuseAbove(refuseAbove) {}
  bool Begin(const HttpResponseMessage& head) override {
    // Counted, so a test can tell a sink that was never started from one that was started and got
    // no bytes.
    ++begins;
    status = head.statusCode;
    return true;
  }
  bool Write(std::span<const std::uint8_t> bytes) override {
    body.insert(body.end(), bytes.begin(), bytes.end());
    // The bytes are stored before the check, so the body can exceed the limit by part of the last
    // piece. Returning false asks the client to stop.
    return body.size() <= _refuseAbove;
  }

  int begins = 0;
  int32_t status = 0;
  std::vector<std::uint8_t> body;

 private:
  std::size_t _refuseAbove;
};

class HttpClientFileBodyTest : public HttpClientTest {
 protected:
  // Asks for the bytes as stored and rules out every other encoding, so the sink receives exactly
  // the file.
  static constexpr const char* kIdentity = "identity;q=1.0, *;q=0.0";

  HttpClientFileBodyTest() : file(std::size_t{300} << 10) {
    // The values repeat every 256 bytes (3, 10, 17 and so on), so a lost or misplaced piece shows
    // in the comparison unless it shifts the data by a multiple of 256.
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7 + 3);
    _server.PutFile("/files/a.bin", file);
  }

  // Builds a GET without a body whose reply goes to the sink. The test keeps its own pointer to
  // the sink and reads it after the completion.
  HttpRequestMessage Download(const std::string& path, std::shared_ptr<KeptBody> sink) const {
    HttpRequestMessage request;
    request.url = _server.BaseUrl() + path;
    request.acceptEncoding = kIdentity;
    request.bodySink = std::move(sink);
    request.timeout = kRequestTimeout;
    return request;
  }

  std::vector<std::uint8_t> file;
};

// The sink takes the whole body beyond the client's reply cap, and nothing of it is collected;
// a sink that asks to stop ends the transfer as a message over its limit.
TEST_F(HttpClientFileBodyTest, TheSinkTakesTheBodyPastTheReplyCapAndItsRefusalEndsTheTransfer) {
  auto options = LoopbackOptions();
  // The file is 307200 bytes, 300 times this cap, so the download can succeed only if the cap does
  // not apply to a sink.
  options.maxResponseBytes = 1024;
  HttpClient capped(options);
  auto sink = std::make_shared<KeptBody>();
  const HttpResult result = SendAndWait(Download("/files/a.bin", sink), &capped);
  ASSERT_FALSE(result.error) << base::ExceptionMessage(result.error);
  EXPECT_EQ(result.response->statusCode, 200);
  EXPECT_TRUE(result.response->body.empty());
  EXPECT_EQ(sink->begins, 1);
  EXPECT_EQ(sink->status, 200);
  EXPECT_EQ(sink->body, file);
  EXPECT_EQ(_server.Requests().back().Header("Accept-Encoding"), kIdentity);

  // Stops once it holds more than 65536 bytes, well before the end of the file.
  auto refusing = std::make_shared<KeptBody>(std::size_t{64} << 10);
  const HttpResult refused = SendAndWait(Download("/files/a.bin", refusing), &capped);
  EXPECT_EQ(StatusOf(refused), WebExceptionStatus::MessageLengthLimitExceeded);
  EXPECT_LT(refusing->body.size(), file.size());
}

// A ranged reply is a success only for a request that accepts one; an error status never
// reaches the sink.
TEST_F(HttpClientFileBodyTest, APartialReplyIsASuccessOnlyWhenAcceptedAndErrorsSkipTheSink) {
  auto sink = std::make_shared<KeptBody>();
  auto ranged = Download("/files/a.bin", sink);
  // An open range from byte 1000 to the end, so 306200 of the 307200 bytes are due.
  ranged.headers.emplace_back("Range", "bytes=1000-");
  ranged.acceptPartialContent = true;
  const HttpResult partial = SendAndWait(std::move(ranged));
  ASSERT_FALSE(partial.error) << base::ExceptionMessage(partial.error);
  EXPECT_EQ(partial.response->statusCode, 206);
  EXPECT_EQ(FindHeader(partial.response->headers, "Content-Range"),
            "bytes 1000-" + std::to_string(file.size() - 1) + "/" + std::to_string(file.size()));
  EXPECT_EQ(sink->body, std::vector<std::uint8_t>(file.begin() + 1000, file.end()));

  auto unasked = std::make_shared<KeptBody>();
  auto plain = Download("/files/a.bin", unasked);
  // The same range without acceptPartialContent. The server's 206 is then an error like any other
  // status, and the sink is not started.
  plain.headers.emplace_back("Range", "bytes=1000-");
  EXPECT_EQ(StatusOf(SendAndWait(std::move(plain))), WebExceptionStatus::ProtocolError);
  EXPECT_EQ(unasked->begins, 0);

  _server.ScriptFile("/files/a.bin", {.status = 404});
  auto missing = std::make_shared<KeptBody>();
  const HttpResult notFound = SendAndWait(Download("/files/a.bin", missing));
  EXPECT_EQ(StatusOf(notFound), WebExceptionStatus::ProtocolError);
  EXPECT_EQ(notFound.response->statusCode, 404);
  EXPECT_EQ(missing->begins, 0);
  EXPECT_TRUE(missing->body.empty());
}

// Five redirects are followed and a sixth is not; the sink sees only the last reply's body.
TEST_F(HttpClientFileBodyTest, AtMostTheAllowedRedirectsAreFollowed) {
  for (int hop = 1; hop <= 6; ++hop) {
    const std::string path = "/files/r" + std::to_string(hop);
    // The hops form a chain from r1 to r6 that ends at the file. Starting at r2 takes five
    // redirects, starting at r1 takes six.
    const std::string next = hop == 6 ? "/files/a.bin" : "/files/r" + std::to_string(hop + 1);
    _server.PutFile(path, PayloadBytes("hop"));
    // Scripted twice, so that each of the two downloads below finds a redirect waiting on the hops
    // they share.
    _server.ScriptFile(path, {.redirectTo = next});
    _server.ScriptFile(path, {.redirectTo = next});
  }
  auto five = std::make_shared<KeptBody>();
  auto followed = Download("/files/r2", five);
  followed.maxRedirects = 5;
  const HttpResult result = SendAndWait(std::move(followed));
  ASSERT_FALSE(result.error) << base::ExceptionMessage(result.error);
  EXPECT_EQ(five->begins, 1);
  EXPECT_EQ(five->body, file);
  // The five hops r2 to r6 plus the file itself.
  EXPECT_EQ(_server.Requests().size(), 6u);

  auto six = std::make_shared<KeptBody>();
  auto tooMany = Download("/files/r1", six);
  tooMany.maxRedirects = 5;
  EXPECT_NE(StatusOf(SendAndWait(std::move(tooMany))), WebExceptionStatus::Success);
  // Running out of redirects ends in a failure, and the body of the last hop does not go to the
  // sink either.
  EXPECT_EQ(six->begins, 0);
  EXPECT_EQ(_server.Requests().size(), 12u);  // r1 to r6, and a.bin never
}

// Each hop is held to the request's rule, a relative one as its absolute address: a hop the rule
// refuses (another loopback address here) fails the request before it is asked.
TEST_F(HttpClientFileBodyTest, ARedirectIsFollowedOnlyWhereTheRequestsRuleAllows) {
  const std::string named = _server.BaseUrl();
  // Keeps the port and changes only the host, to a second loopback address, so just the start of
  // the address tells the two apart.
  const std::string other =
      "http://127.0.0.2" + named.substr(std::string("http://127.0.0.1").size());
  std::vector<std::string> asked;
  // Notes every address it is asked about, which lets the test check both that it was asked and in
  // what form.
  const auto rule = [&](std::string_view url) {
    asked.emplace_back(url);
    return url.starts_with(named);
  };
  _server.PutFile("/files/near", PayloadBytes("near"));
  _server.PutFile("/files/far", PayloadBytes("far"));
  // A relative target: against /files/near it resolves to /files/a.bin, and the rule is shown that
  // full address.
  _server.ScriptFile("/files/near", {.redirectTo = "a.bin"});
  _server.ScriptFile("/files/far", {.redirectTo = other + "/files/a.bin"});

  auto near = std::make_shared<KeptBody>();
  auto followed = Download("/files/near", near);
  followed.maxRedirects = 5;
  followed.allowRedirectTo = rule;
  const HttpResult result = SendAndWait(std::move(followed));
  ASSERT_FALSE(result.error) << base::ExceptionMessage(result.error);
  EXPECT_EQ(near->body, file);
  // Asked once: the rule is put to redirect targets, not to the address the request started with.
  EXPECT_EQ(asked, std::vector<std::string>{named + "/files/a.bin"});

  auto far = std::make_shared<KeptBody>();
  auto refused = Download("/files/far", far);
  refused.maxRedirects = 5;
  refused.allowRedirectTo = rule;
  EXPECT_EQ(StatusOf(SendAndWait(std::move(refused))), WebExceptionStatus::ServerProtocolViolation);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked.back(), other + "/files/a.bin");
  EXPECT_EQ(far->begins, 0);
  EXPECT_EQ(_server.Requests().size(), 3u);  // near, a.bin and far: nothing after the refusal
}

// A body that does not come fails as a time-out after the stall limit, long before the exchange's
// own limit (a bounded wait of real I/O: about one second; libcurl judges the speed over its last
// five seconds, so bytes just before the stall lengthen the wait by as much).
TEST_F(HttpClientFileBodyTest, ABodyThatDoesNotComeFailsAfterTheStallLimit) {
  // The server holds back from byte 0, so no part of the body arrives.
  _server.ScriptFile("/files/a.bin", {.holdAfter = 0});
  auto sink = std::make_shared<KeptBody>();
  auto request = Download("/files/a.bin", sink);
  // Far below the request's own limit of 30 seconds. Both limits give Timeout, so it is the short
  // run of the test that shows which one applied.
  request.stallTimeout = std::chrono::seconds(1);
  const HttpResult result = SendAndWait(std::move(request));
  _server.Release();
  EXPECT_EQ(StatusOf(result), WebExceptionStatus::Timeout);
  EXPECT_TRUE(sink->body.empty());
}

TEST_F(HttpClientTest, RefusesUnsafeRequestsBeforeSending) {
  const std::string url = _server.BaseUrl() + "/plain";
  // Starts each case from a valid POST and changes one thing, so the refusal can come only from
  // that change.
  const auto with = [&](auto change) {
    auto request = Post(url);
    change(request);
    return request;
  };
  // The cases cover control characters in names, values and the content type, names that are not
  // tokens, fields the client writes itself, addresses without a host or with another scheme, and
  // a GET with a body. A line break let through would start a header of its own.
  const std::vector<HttpRequestMessage> refused{
      with([](auto& r) { r.headers.emplace_back("x-bad", "a\r\nInjected: 1"); }),
      with([](auto& r) { r.headers.emplace_back("x-bad", "a\nb"); }),
      with([](auto& r) { r.headers.emplace_back("x-bad", std::string("a\0b", 3)); }),
      with([](auto& r) { r.headers.emplace_back("x\r\nbad", "v"); }),
      with([](auto& r) {
        // The text is split because a hexadecimal escape takes in all hex digits that follow it:
        // written in one piece, the b would become part of the number. The cases below are split
        // for the same reason.
        r.headers.emplace_back("x-bad",
                               "a\x01"
                               "b");
      }),
      with([](auto& r) {
        r.headers.emplace_back("x-bad",
                               "a\x1b"
                               "b");
      }),
      with([](auto& r) { r.headers.emplace_back("x-bad", "a\x7f"); }),
      with([](auto& r) {
        r.headers.emplace_back(
            "x\x01"
            "bad",
            "v");
      }),
      with([](auto& r) {
        r.headers.emplace_back(
            "x\x7f"
            "bad",
            "v");
      }),
      with([](auto& r) { r.headers.emplace_back("caf\xC3\xA9", "v"); }),
      with([](auto& r) { r.headers.emplace_back("x(bad)", "v"); }),
      with([](auto& r) { r.headers.emplace_back("x/bad", "v"); }),
      with([](auto& r) { r.headers.emplace_back("x\"bad", "v"); }),
      with([](auto& r) { r.contentType = "text/html\x01"; }),
      with([](auto& r) { r.headers.emplace_back("Accept", "text/plain"); }),
      with([](auto& r) { r.headers.emplace_back("content-length", "3"); }),
      with([](auto& r) { r.contentType = "text/html\r\nX: 1"; }),
      with([](auto& r) { r.url = "ftp://127.0.0.1/"; }),
      with([](auto& r) { r.url = "file:///etc/passwd"; }),
      with([](auto& r) { r.url = "http://"; }),
      with([](auto& r) { r.url = "http:///plain"; }),  // libcurl would take "plain" for the host
      with([](auto& r) { r.url = "http:/127.0.0.1/plain"; }),
      with([](auto& r) { r.url = "HTTPS:///x"; }),
      with([](auto& r) { r.method = "GET"; }),  // with a body
  };
  for (std::size_t i = 0; i < refused.size(); ++i) {
    // The refusal is thrown by Send itself, on the caller's thread, and does not come as an error
    // in a completion.
    EXPECT_THROW(_client.Send(refused[i], [](const HttpResult&) {}), base::ArgumentException) << i;
  }
  EXPECT_TRUE(_server.Requests().empty());
}

TEST_F(HttpClientTest, HeaderTokensAndFieldTextAreSentAsTheyAre) {
  auto request = Post(_server.BaseUrl() + "/plain");
  // All of these punctuation marks are allowed in a header name, so the check must not be stricter
  // than the token rule.
  request.headers.emplace_back("x-A_b.c!#$%&'*+^`|~9", "v");
  request.headers.emplace_back("x-tab", "a\tb");
  // Bytes above 0x7F are accepted in a value, although the same letters in a name are refused.
  request.headers.emplace_back("x-text", "caf\xC3\xA9 (\"quoted\"), <b>");
  ASSERT_FALSE(SendAndWait(std::move(request)).error);
  const auto received = _server.Requests().at(0);
  EXPECT_EQ(received.Header("x-A_b.c!#$%&'*+^`|~9"), "v");
  EXPECT_EQ(received.Header("x-tab"), "a\tb");
  EXPECT_EQ(received.Header("x-text"), "caf\xC3\xA9 (\"quoted\"), <b>");
}

TEST_F(HttpClientTest, AFailedTransferCarriesNoReply) {
  struct Case {
    // Sent byte for byte in place of a normal reply, so the server can break the protocol on
    // purpose.
    std::string raw;
    WebExceptionStatus status;
  };
  // The first two promise ten bytes and deliver three. The 404 among them must be a ReceiveFailure
  // too, because a cut reply cannot be trusted even for its status.
  const std::vector<Case> cases{
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", WebExceptionStatus::ReceiveFailure},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 10\r\n\r\nabc",
       WebExceptionStatus::ReceiveFailure},
      {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabc",
       WebExceptionStatus::ServerProtocolViolation},
      // Cut inside the head: libcurl itself ends these with success.
      {"HTTP/1.1 200 OK\r\nContent-Le", WebExceptionStatus::ReceiveFailure},
      {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", WebExceptionStatus::ReceiveFailure},
      {"HTTP/1.1 404 Not Found\r\nContent-Le", WebExceptionStatus::ReceiveFailure},
      {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n", WebExceptionStatus::ReceiveFailure},
  };
  for (const Case& c : cases) {
    // The close after the raw bytes is what cuts the reply short; otherwise the client would wait
    // for the rest.
    _server.Script({.drop = Drop::Close, .raw = c.raw});
    const HttpResult result = SendAndWait(Post(_server.BaseUrl() + "/plain"));
    EXPECT_EQ(StatusOf(result), c.status) << c.raw;
    EXPECT_FALSE(result.response) << c.raw;
    const auto* failure = base::ExceptionAs<WebException>(result.error);
    ASSERT_TRUE(failure) << c.raw;
    // The exception has no reply either, so a caller cannot take a partial one for the server's
    // answer.
    EXPECT_FALSE(failure->Response()) << c.raw;
  }
}

// A folded line (one that begins with a blank) as the first header field of a reply, after an
// earlier reply on the same client: libcurl must not fold it into the earlier transfer's
// headers (freed memory, which the address sanitizer reports). The reply is refused.
TEST_F(HttpClientTest, AFoldedFirstHeaderLineAfterAnotherReplyIsRefused) {
  const std::string url = _server.BaseUrl() + "/plain";
  const std::string folded = "HTTP/1.1 200 OK\r\n X-Folded: b\r\nContent-Length: 2\r\n\r\n{}";
  struct Case {
    Behaviour before;
    WebExceptionStatus status;
  };
  // The earlier reply is once a failed one and once a complete one, since the client may clean up
  // differently after each.
  const std::vector<Case> cases{
      {{.drop = Drop::Close, .raw = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nX-A: a\r\n\r\nabc"},
       WebExceptionStatus::ReceiveFailure},
      {{.raw = "HTTP/1.1 200 OK\r\nX-A: a\r\nContent-Length: 2\r\n\r\n{}"},
       WebExceptionStatus::Success},
  };
  for (const Case& c : cases) {
    // A new client for each case, so the earlier transfer is exactly the one scripted next.
    HttpClient client(LoopbackOptions());
    _server.Script(c.before);
    EXPECT_EQ(StatusOf(SendAndWait(Post(url), &client)), c.status);
    _server.Script({.raw = folded});
    const HttpResult refused = SendAndWait(Post(url), &client);
    EXPECT_EQ(StatusOf(refused), WebExceptionStatus::ServerProtocolViolation)
        << base::ExceptionMessage(refused.error);
    EXPECT_FALSE(refused.response);
    // The refusal must not spoil the client: an ordinary request goes through right after it.
    const HttpResult after = SendAndWait(Post(url), &client);
    ASSERT_FALSE(after.error) << base::ExceptionMessage(after.error);
    EXPECT_EQ(after.response->statusCode, 200);
  }
}

TEST_F(HttpClientTest, ACorruptGzipBodyIsAReceiveFailure) {
  const std::string packed = GzipOf("{\"a\":\"" + std::string(5000, 'a') + "\"}");
  // The second body lacks the last 6 of the 8 trailer bytes, so all the compressed data is there
  // but its checksum and size cannot be verified.
  for (const std::string& body : {std::string("not gzip"), packed.substr(0, packed.size() - 6)}) {
    _server.On("Echo", [&](const test_support::ReceivedRequest&) {
      return Reply{.text = body, .headers = {{"Content-Encoding", "gzip"}}};
    });
    const HttpResult result = SendAndWait(Post(_server.BaseUrl() + "/plain"));
    EXPECT_EQ(StatusOf(result), WebExceptionStatus::ReceiveFailure) << body.size();
    // Unlike an error status, a body that cannot be inflated leaves no response to look at.
    EXPECT_FALSE(result.response);
  }
}

TEST_F(HttpClientTest, AReplyWithABadContentLengthIsRefusedAndItsConnectionDropped) {
  // Puts the given length lines into an otherwise valid reply. The body is five bytes, so some of
  // the cases contain the correct number next to something wrong.
  const auto reply = [](std::string_view lengths, std::string_view body = "hello") {
    return "HTTP/1.1 200 OK\r\n" + std::string(lengths) + "\r\n" + std::string(body);
  };
  const std::string url = _server.BaseUrl() + "/plain";
  // The two different lengths come in both orders, so neither the first nor the last may simply
  // win. The others are a suffix, a list, signs, an empty value, a hexadecimal form and a number
  // too large to hold.
  for (const std::string lengths :
       {"Content-Length: 5\r\nContent-Length: 6\r\n", "Content-Length: 6\r\nContent-Length: 5\r\n",
        "Content-Length: 5abc\r\n", "Content-Length: 5, 5\r\n", "Content-Length: -5\r\n",
        "Content-Length: +5\r\n", "Content-Length: \r\n", "Content-Length: 0x5\r\n",
        "Content-Length: 99999999999999999999999\r\n"}) {
    _server.Script({.raw = reply(lengths)});
    const HttpResult refused = SendAndWait(Post(url));
    EXPECT_EQ(StatusOf(refused), WebExceptionStatus::ServerProtocolViolation) << lengths;
    EXPECT_FALSE(refused.response) << lengths;
    ASSERT_FALSE(SendAndWait(Post(url)).error) << lengths;
    const auto requests = _server.Requests();
    // Without a usable length nobody can say where the reply ends, and bytes left on the
    // connection would be read as the start of the next reply. The following request must
    // therefore use another one.
    EXPECT_NE(requests.back().connection, requests[requests.size() - 2].connection) << lengths;
  }
  // The same length twice is one length.
  _server.Script({.raw = reply("Content-Length: 5\r\ncontent-length: 5\r\n")});
  // The repeated field differs only in the case of its name, so names are compared without regard
  // to case.
  const HttpResult accepted = SendAndWait(Post(url));
  ASSERT_FALSE(accepted.error) << base::ExceptionMessage(accepted.error);
  EXPECT_EQ(Text(accepted.response->body), "hello");
  EXPECT_EQ(accepted.response->contentLength, 5);
}

TEST_F(HttpClientTest, ARequestMeetingADeadReusedConnectionFailsInsteadOfGoingOutAgain) {
  const std::string url = _server.BaseUrl() + "/plain";
  for (const Drop drop : {Drop::Close, Drop::Reset}) {
    HttpClient client(LoopbackOptions());
    // Opens the connection and leaves it alive, so that the next request reuses it.
    ASSERT_FALSE(SendAndWait(Post(url), &client).error);
    const std::size_t before = _server.Requests().size();
    // The server reads the request on the kept-alive connection and closes it without a reply.
    _server.Script({.drop = drop});
    const HttpResult result = SendAndWait(Post(url), &client);
    // Both kinds of drop give ConnectionClosed here, while a reset on a new connection gave
    // ReceiveFailure. libcurl by itself would resend on a fresh connection, and a POST could then
    // be carried out twice.
    EXPECT_EQ(StatusOf(result), WebExceptionStatus::ConnectionClosed) << static_cast<int>(drop);
    EXPECT_TRUE(result.requestSent);
    EXPECT_FALSE(result.response);
    auto requests = _server.Requests();
    ASSERT_EQ(requests.size(), before + 1) << static_cast<int>(drop);  // exactly one copy
    // The request really did go out on the old connection; otherwise the case under test would not
    // have occurred.
    EXPECT_EQ(requests[before].connection, requests[before - 1].connection);

    // Whoever decides about a retry sends it on a fresh connection.
    ASSERT_FALSE(SendAndWait(Post(url), &client).error);
    requests = _server.Requests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_NE(requests.back().connection, requests[before].connection);
  }
}

TEST_F(HttpClientTest, RepliesAboveTheirCapsFail) {
  HttpClientOptions defaults;
  // The defaults are 32 MiB as received, 64 MiB after inflating, and ten connections per server.
  EXPECT_EQ(defaults.maxResponseBytes, 32u << 20);
  EXPECT_EQ(defaults.maxInflatedBytes, 64u << 20);
  EXPECT_EQ(defaults.maxConnectionsPerServer, 10u);

  auto options = LoopbackOptions();
  options.maxResponseBytes = 1024;
  options.maxInflatedBytes = 2048;
  HttpClient capped(options);
  _server.On("Echo", [](const test_support::ReceivedRequest&) { return Reply::Json("{}"); });
  // One byte above the cap of 1024.
  _server.Script({.padTo = 1025});
  EXPECT_EQ(StatusOf(SendAndWait(Post(_server.BaseUrl() + "/plain"), &capped)),
            WebExceptionStatus::MessageLengthLimitExceeded);
  _server.Script({.gzip = true, .padTo = 2049});  // small on the wire, too large inflated
  EXPECT_EQ(StatusOf(SendAndWait(Post(_server.BaseUrl() + "/plain"), &capped)),
            WebExceptionStatus::MessageLengthLimitExceeded);
  // Exactly at the inflated cap, so the cap is inclusive. Packed, the padded text also stays below
  // the 1024 bytes allowed on the wire.
  _server.Script({.gzip = true, .padTo = 2048});
  EXPECT_FALSE(SendAndWait(Post(_server.BaseUrl() + "/plain"), &capped).error);
}

TEST_F(HttpClientTest, RequestsBeyondTheConnectionLimitWaitForAFreeConnection) {
  auto options = LoopbackOptions();
  options.maxConnectionsPerServer = 2;
  HttpClient limited(options);
  // One stall for each of the four requests, so the second pair is held as well.
  for (int i = 0; i < 4; ++i) _server.Script({.stall = true});
  std::vector<std::future<HttpResult>> results;
  for (int i = 0; i < 4; ++i) {
    auto promise = std::make_shared<std::promise<HttpResult>>();
    results.push_back(promise->get_future());
    limited.Send(Post(_server.BaseUrl() + "/plain"),
                 [promise](HttpResult result) { promise->set_value(std::move(result)); });
  }
  ASSERT_TRUE(_server.WaitForHeld(2));
  _server.Release();
  // The last two get connections only once the first two have been answered.
  ASSERT_TRUE(_server.WaitForRequests(4));
  // Checked after all four requests have arrived, so the two held now are the later pair and not
  // the first one.
  ASSERT_TRUE(_server.WaitForHeld(2));
  _server.Release();
  for (auto& result : results) {
    ASSERT_EQ(result.wait_for(kWait), std::future_status::ready);
    EXPECT_FALSE(result.get().error);
  }
  // Never a third connection: the last two waited for the first two's.
  EXPECT_EQ(_server.PeakConnections(), 2u);
}

TEST_F(HttpClientTest, ReportsTheSentRequestOnce) {
  // Atomic, because the callback that raises it need not run on the test's thread.
  std::atomic<int> sent{0};
  auto promise = std::make_shared<std::promise<HttpResult>>();
  auto future = promise->get_future();
  // The third argument is called when the request has been sent, apart from the completion, and by
  // the time of the completion it must have run exactly once.
  _client.Send(
      Post(_server.BaseUrl() + "/plain"),
      [promise](HttpResult result) { promise->set_value(std::move(result)); }, [&] { ++sent; });
  ASSERT_EQ(future.wait_for(kWait), std::future_status::ready);
  EXPECT_TRUE(future.get().requestSent);
  EXPECT_EQ(sent.load(), 1);
}

TEST(HttpClientSharedTest, TakesItsOptionsOnFirstUse) {
  HttpClientOptions options;
  options.maxResponseBytes = 1024;
  HttpClient::ConfigureShared(options);  // nothing in this program used the shared client yet
  // Creates the shared client with the options above. From here on they are fixed, and a second
  // call throws even with equal options.
  HttpClient::Shared();
  EXPECT_THROW(HttpClient::ConfigureShared(options), base::InvalidOperationException);
}

class HttpClientTlsTest : public HttpClientTest {
 protected:
  LoopbackServer _tlsServer{{.tls = true}};
  std::string Url() const { return _tlsServer.BaseUrl() + "/plain"; }
};

TEST_F(HttpClientTlsTest, TrustedCertificatesPassWithoutTheHook) {
  std::atomic<int> consulted{0};
  // The hook would refuse everything. The request passes all the same, because a certificate that
  // validates is not shown to the hook.
  SetServerCertificateValidation([&](const CertificateContext&) {
    ++consulted;
    return false;  // cannot take trust away
  });
  auto options = LoopbackOptions();
  // Adds the test server's own certificate to those the client trusts, so the normal validation
  // succeeds.
  options.extraTrustedCertificatesPem = _tlsServer.CertificatePem();
  HttpClient trusting(options);
  const HttpResult result = SendAndWait(Post(Url()), &trusting);
  ASSERT_FALSE(result.error) << base::ExceptionMessage(result.error);
  EXPECT_EQ(result.response->statusCode, 200);
  EXPECT_EQ(consulted.load(), 0);
}

TEST_F(HttpClientTlsTest, UntrustedCertificatesFailUnlessTheHookAddsTrust) {
  // No hook is set and the certificate is unknown, so the normal validation decides.
  EXPECT_EQ(StatusOf(SendAndWait(Post(Url()))), WebExceptionStatus::TrustFailure);

  // A hook that answers false leaves the failure as it was.
  SetServerCertificateValidation([](const CertificateContext&) { return false; });
  EXPECT_EQ(StatusOf(SendAndWait(Post(Url()))), WebExceptionStatus::TrustFailure);

  std::vector<CertificateContext> seen;
  // The hook may be called on a thread of the client, so the list is shared under a lock.
  std::mutex seenMutex;
  SetServerCertificateValidation([&](const CertificateContext& context) {
    std::lock_guard lock(seenMutex);
    seen.push_back(context);
    return true;
  });
  // A client without earlier connections, so that the handshake and its single call to the hook
  // surely belong to this request.
  HttpClient fresh(LoopbackOptions());
  const HttpResult accepted = SendAndWait(Post(Url()), &fresh);
  ASSERT_FALSE(accepted.error) << base::ExceptionMessage(accepted.error);
  std::lock_guard lock(seenMutex);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].host, "127.0.0.1");
  // The hook gets the certificate in its binary DER form, so the server's PEM text is converted
  // before comparing.
  EXPECT_EQ(seen[0].certificate, test_support::CertificateDer(_tlsServer.CertificatePem()));
}

TEST_F(HttpClientTlsTest, AHookThatThrowsRefuses) {
  // The return type has to be written out: the body only throws, so it would otherwise be deduced
  // as void and not fit the hook.
  SetServerCertificateValidation([](const CertificateContext&) -> bool {
    throw base::InvalidOperationException("broken hook");
  });
  // The exception must neither leave the client nor count as approval; it has the same effect as
  // answering false.
  EXPECT_EQ(StatusOf(SendAndWait(Post(Url()))), WebExceptionStatus::TrustFailure);
}

TEST_F(HttpClientTlsTest, AHandshakeWithAPlainServerIsASecureChannelFailure) {
  // A server that answers the TLS hello with plain HTTP.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  // The bind above used port 0, so the port the system chose is read back here for the address
  // below.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // Serves one connection: it reads part of the TLS hello, answers in plain text and closes. The
  // client must see a failed handshake, not a 400 reply.
  std::thread plain([listener] {
    const int connection = accept(listener, nullptr, nullptr);
    char hello[512];
    [[maybe_unused]] const auto readBytes = read(connection, hello, sizeof hello);
    const std::string_view reply = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
    [[maybe_unused]] const auto written = write(connection, reply.data(), reply.size());
    close(connection);
  });
  const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  // Told apart from TrustFailure, because no certificate was ever presented that could be judged.
  EXPECT_EQ(StatusOf(SendAndWait(Post(url))), WebExceptionStatus::SecureChannelFailure);
  // The thread has to finish before the listener is closed, since it uses that socket to accept.
  plain.join();
  close(listener);
}

TEST_F(HttpClientTlsTest, ACertificateHandlerReplacesChainValidation) {
  // Gives a fixed verdict and keeps the certificate it was shown, which the test reads after the
  // request has completed.
  class Handler : public CertificateHandler {
   public:
    explicit Handler(bool accept) : _accept(accept) {}
    bool ValidateCertificate(std::span<const std::uint8_t> der) override {
      seen.assign(der.begin(), der.end());
      return _accept;
    }
    std::vector<std::uint8_t> seen;

   private:
    bool _accept;
  };
  auto options = LoopbackOptions();
  options.extraTrustedCertificatesPem = _tlsServer.CertificatePem();
  // This client trusts the certificate through its options, so the refusal below can come only
  // from the handler.
  HttpClient trusting(options);

  auto refusing = std::make_shared<Handler>(false);
  auto request = Post(Url());
  request.certificateHandler = refusing;
  // Here the handler differs from the process-wide hook: it is asked even about a trusted
  // certificate, and its refusal counts.
  EXPECT_EQ(StatusOf(SendAndWait(std::move(request), &trusting)), WebExceptionStatus::TrustFailure);
  EXPECT_EQ(refusing->seen, test_support::CertificateDer(_tlsServer.CertificatePem()));

  auto accepting = std::make_shared<Handler>(true);
  request = Post(Url());
  request.certificateHandler = accepting;
  // The fixture's client does not know the certificate, so the handler's approval alone is enough.
  EXPECT_FALSE(SendAndWait(std::move(request)).error);  // untrusted by the default client
}

}  // namespace
}  // namespace platform::http
