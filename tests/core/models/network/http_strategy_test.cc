#include "core/models/network/http_strategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/models/network/engine_web_exception.h"
#include "core/models/network/logic_exception.h"
#include "core/models/network/web_request_strategy.h"
#include "json/json_exception.h"
#include "platform/http/web_exception.h"
#include "support/transport_fixture.h"

namespace core {
namespace {

using platform::http::WebException;
using platform::http::WebExceptionStatus;

std::exception_ptr Web(WebExceptionStatus status, int32_t replyStatus = 0) {
  std::shared_ptr<platform::http::HttpResponseMessage> reply;
  if (replyStatus != 0) {
    reply = std::make_shared<platform::http::HttpResponseMessage>();
    reply->statusCode = replyStatus;
  }
  return std::make_exception_ptr(WebException("failed", status, nullptr, reply));
}

TEST(HttpCmdStrategyTest, WrappingTurnsDisposalAndParseFailuresIntoWebFailures) {
  auto disposed = std::make_exception_ptr(base::ObjectDisposedException("stream", "closed"));
  auto wrapped = HttpCmdStrategy::WrappException(disposed);
  const auto* web = base::ExceptionAs<WebException>(wrapped);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Message(), "Aborted by timeout: closed");
  EXPECT_EQ(web->Status(), WebExceptionStatus::RequestCanceled);
  EXPECT_EQ(web->InnerException(), disposed);

  auto parse = std::make_exception_ptr(json::JsonException("bad"));
  auto wrappedParse = HttpCmdStrategy::WrappException(parse);
  web = base::ExceptionAs<WebException>(wrappedParse);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Message(), "Response data read not fully: bad");
  EXPECT_EQ(web->Status(), WebExceptionStatus::ReceiveFailure);

  auto other = std::make_exception_ptr(LogicException(5, "rule"));
  EXPECT_EQ(HttpCmdStrategy::WrappException(other), other);
}

class HttpCmdStrategyWarnTest : public test::TransportFixture {};

TEST_F(HttpCmdStrategyWarnTest, WarningsAreLogicConnectionAndServerBusyFailures) {
  auto strategy = std::make_shared<HttpCmdWebRequestStrategy>(
      "Warn", HttpCmdCallbacks{}, [] { return nullptr; }, false, client);
  const std::pair<std::exception_ptr, bool> cases[] = {
      {std::make_exception_ptr(LogicException(9, "relogin")), true},
      {Web(WebExceptionStatus::NameResolutionFailure), true},
      {Web(WebExceptionStatus::ConnectFailure), true},
      {Web(WebExceptionStatus::ReceiveFailure), true},
      {Web(WebExceptionStatus::SendFailure), true},
      {Web(WebExceptionStatus::RequestCanceled), true},
      {Web(WebExceptionStatus::ConnectionClosed), true},
      {Web(WebExceptionStatus::Timeout), false},
      {Web(WebExceptionStatus::TrustFailure), false},
      {Web(WebExceptionStatus::ProtocolError, 408), true},
      {Web(WebExceptionStatus::ProtocolError, 500), true},
      {Web(WebExceptionStatus::ProtocolError, 503), true},
      {Web(WebExceptionStatus::ProtocolError, 404), false},
      {std::make_exception_ptr(EngineWebException("e", false, true, 404, false)), true},
      {std::make_exception_ptr(EngineWebException("e", false, false, 200, false)), false},
      {std::make_exception_ptr(base::InvalidOperationException("x")), false},
  };
  int index = 0;
  for (const auto& [e, warn] : cases) {
    EXPECT_EQ(strategy->IsWarnException(e), warn) << index;
    ++index;
  }
}

}  // namespace
}  // namespace core
