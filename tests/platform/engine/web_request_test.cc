#include "platform/engine/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/main_thread_queue.h"
#include "support/loopback_server.h"

namespace platform::engine {
namespace {

using namespace std::chrono_literals;
using test_support::Behaviour;
using test_support::Drop;
using test_support::LoopbackServer;
using test_support::Reply;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string BodyText(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _server.On("Echo", [](const test_support::ReceivedRequest&) {
      return Reply{.text = "{\"a\":1}", .headers = {{"x-reply", "yes"}}};
    });
  }

  std::unique_ptr<WebRequest> Make(const LoopbackServer& server, std::string method = "POST") {
    auto request = std::make_unique<WebRequest>(server.BaseUrl() + "/plain", std::move(method),
                                                std::make_unique<DownloadHandlerBuffer>(),
                                                std::make_unique<UploadHandlerRaw>(Bytes("{}")));
    request->UploadHandler()->SetContentType("application/json");
    request->SetRequestHeader("server-method", "Echo");
    return request;
  }

  // Drains the main-thread queue, as the frame host does each frame, until `done` holds. Waits
  // for loopback I/O only, with a bound generous enough for a TLS handshake under the thread
  // sanitizer on a loaded machine (seen to take more than 5 s).
  template <class F>
  static bool DrainUntil(F done) {
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      MainThreadQueue::Shared().Drain();
      std::this_thread::yield();
    }
    return true;
  }

  LoopbackServer _server{{}};
};

TEST_F(WebRequestTest, CompletesOnTheDrainingThreadWithTheReply) {
  auto request = Make(_server);
  request->SetRequestHeader("Accept", "*/*");
  request->SetRequestHeader("Accept-Encoding", "gzip");
  request->SetRequestHeader("request-id", "7");  // after them on the wire too
  int completions = 0;
  std::thread::id completedOn;
  request->SendWebRequest().SetCompleted([&](WebRequestAsyncOperation& operation) {
    ++completions;
    completedOn = std::this_thread::get_id();
    EXPECT_TRUE(operation.IsDone());
  });
  ASSERT_TRUE(DrainUntil([&] { return completions > 0; }));
  EXPECT_EQ(completedOn, std::this_thread::get_id());
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_FALSE(request->IsNetworkError());
  EXPECT_FALSE(request->IsHttpError());
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(BodyText(request->DownloadHandler()->Data()), "{\"a\":1}");
  EXPECT_EQ(request->GetResponseHeader("X-Reply"), "yes");
  EXPECT_FALSE(request->GetResponseHeader("missing"));
  const auto received = _server.Requests().at(0);
  EXPECT_EQ(received.Header("Content-Type"), "application/json");
  EXPECT_EQ(received.Header("server-method"), "Echo");
  EXPECT_LT(received.Position("server-method"), received.Position("Accept"));
  EXPECT_LT(received.Position("Accept"), received.Position("Accept-Encoding"));
  EXPECT_LT(received.Position("Accept-Encoding"), received.Position("request-id"));
  EXPECT_LT(received.Position("request-id"), received.headers.size());
  EXPECT_THROW(request->SendWebRequest(), base::InvalidOperationException);
  MainThreadQueue::Shared().Drain();
  EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, HttpAndNetworkErrorsSetTheirFlags) {
  _server.Script({.status = 404});
  auto notFound = Make(_server);
  notFound->SendWebRequest();
  ASSERT_TRUE(DrainUntil([&] { return notFound->IsDone(); }));
  EXPECT_TRUE(notFound->IsHttpError());
  EXPECT_FALSE(notFound->IsNetworkError());
  EXPECT_EQ(notFound->ResponseCode(), 404);
  EXPECT_EQ(notFound->Error(), "HTTP/1.1 404 Not Found");

  // A reused connection that dies before any reply fails the request (libcurl does not resend).
  _server.Script({.drop = Drop::Reset});
  auto reset = Make(_server);
  reset->SendWebRequest();
  ASSERT_TRUE(DrainUntil([&] { return reset->IsDone(); }));
  EXPECT_TRUE(reset->IsNetworkError());
  EXPECT_FALSE(reset->IsHttpError());
  EXPECT_EQ(reset->ResponseCode(), 0);
  EXPECT_NE(reset->Error(), "");
}

TEST_F(WebRequestTest, GzipRepliesArriveAsTheyCame) {
  _server.Script({.gzip = true});
  auto request = Make(_server);
  request->SendWebRequest();
  ASSERT_TRUE(DrainUntil([&] { return request->IsDone(); }));
  EXPECT_EQ(request->GetResponseHeader("Content-Encoding"), "gzip");
  const auto data = request->DownloadHandler()->Data();
  ASSERT_GE(data.size(), 2u);
  EXPECT_EQ(data[0], 0x1F);
  EXPECT_EQ(data[1], 0x8B);
}

TEST_F(WebRequestTest, AbortEndsAtOnceAndCompletesOnceAtTheNextDrain) {
  _server.Script({.stall = true});
  auto request = Make(_server);
  int completions = 0;
  request->SendWebRequest().SetCompleted([&](WebRequestAsyncOperation&) { ++completions; });
  ASSERT_TRUE(_server.WaitForHeld(1));
  request->Abort();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_EQ(request->Error(), "Request aborted");
  EXPECT_EQ(completions, 0);
  MainThreadQueue::Shared().Drain();
  EXPECT_EQ(completions, 1);
  _server.Release();
  // The aborted transfer's own completion is dropped.
  auto next = Make(_server);
  next->SendWebRequest();
  ASSERT_TRUE(DrainUntil([&] { return next->IsDone(); }));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(request->Error(), "Request aborted");
}

TEST_F(WebRequestTest, ADetachedOrDisposedRequestNeverCompletes) {
  _server.Script({.stall = true});
  auto detached = Make(_server);
  int completions = 0;
  auto& operation = detached->SendWebRequest();
  operation.SetCompleted([&](WebRequestAsyncOperation&) { ++completions; });
  operation.SetCompleted(nullptr);
  ASSERT_TRUE(_server.WaitForHeld(1));
  detached->Abort();

  _server.Script({.stall = true});
  auto disposed = Make(_server);
  disposed->SendWebRequest().SetCompleted([&](WebRequestAsyncOperation&) { ++completions; });
  ASSERT_TRUE(_server.WaitForHeld(2));
  disposed->Dispose();
  EXPECT_FALSE(disposed->DownloadHandler());
  _server.Release();
  disposed.reset();

  auto next = Make(_server);
  next->SendWebRequest();
  ASSERT_TRUE(DrainUntil([&] { return next->IsDone(); }));
  MainThreadQueue::Shared().Drain();
  EXPECT_EQ(completions, 0);
}

TEST_F(WebRequestTest, RefusesUnsafeHeadersAndLateSettings) {
  auto request = Make(_server);
  EXPECT_THROW(request->SetRequestHeader("x", "a\r\nb"), base::ArgumentException);
  EXPECT_THROW(request->SetRequestHeader("x\n", "v"), base::ArgumentException);
  EXPECT_THROW(request->SetRequestHeader("Accept", "text/plain"), base::ArgumentException);
  EXPECT_THROW(request->SetCertificateHandler(nullptr), base::ArgumentNullException);
  request->SendWebRequest();
  EXPECT_THROW(request->SetRequestHeader("x", "v"), base::InvalidOperationException);
  ASSERT_TRUE(DrainUntil([&] { return request->IsDone(); }));

  // A request the client refuses ends as a network error, completed at the next drain.
  WebRequest ftp("ftp://127.0.0.1/", "GET", std::make_unique<DownloadHandlerBuffer>(), nullptr);
  int completions = 0;
  ftp.SendWebRequest().SetCompleted([&](WebRequestAsyncOperation&) { ++completions; });
  EXPECT_TRUE(ftp.IsNetworkError());
  MainThreadQueue::Shared().Drain();
  EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, TheCertificateHandlerDecidesTls) {
  class Handler : public CertificateHandler {
   public:
    explicit Handler(bool accept) : _accept(accept) {}
    bool ValidateCertificate(std::span<const std::uint8_t> der) override {
      return _accept && !der.empty();
    }

   private:
    bool _accept;
  };
  LoopbackServer tls({.tls = true});
  tls.On("Echo", [](const test_support::ReceivedRequest&) { return Reply::Json("{}"); });
  for (const bool accept : {true, false}) {
    auto request = Make(tls);
    request->SetCertificateHandler(std::make_shared<Handler>(accept));
    request->SendWebRequest();
    ASSERT_TRUE(DrainUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->IsNetworkError(), !accept);
    EXPECT_EQ(request->ResponseCode(), accept ? 200 : 0);
  }
  // Without a handler the platform's validation applies: the test certificate is not trusted.
  auto plain = Make(tls);
  plain->SendWebRequest();
  ASSERT_TRUE(DrainUntil([&] { return plain->IsDone(); }));
  EXPECT_TRUE(plain->IsNetworkError());
}

}  // namespace
}  // namespace platform::engine
