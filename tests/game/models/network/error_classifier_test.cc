#include "game/models/network/error_classifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/engine_web_exception.h"
#include "core/models/network/logic_exception.h"
#include "platform/http/web_exception.h"

namespace game {
namespace {

using platform::http::SocketError;
using platform::http::SocketException;
using platform::http::WebException;
using platform::http::WebExceptionStatus;
using S = WebExceptionStatus;

std::exception_ptr Web(S status, std::exception_ptr inner = nullptr) {
  return std::make_exception_ptr(WebException("web", status, std::move(inner)));
}

std::exception_ptr Engine(bool network, bool http, int64_t status, bool aborted) {
  return std::make_exception_ptr(core::EngineWebException("err", network, http, status, aborted));
}

std::exception_ptr Socket(SocketError code) {
  return std::make_exception_ptr(SocketException(code));
}

TEST(ErrorClassifierTest, ClassifiesByTheRules) {
  struct Case {
    std::string name;
    std::exception_ptr e;
    bool connection;
    bool unreachable;
    bool logic;
  };
  const auto deepSocket = std::make_exception_ptr(base::InvalidOperationException(
      "outer", std::make_exception_ptr(
                   base::IOException("middle", Socket(SocketError::NetworkUnreachable)))));
  const auto deepRefused = std::make_exception_ptr(base::InvalidOperationException(
      "outer", std::make_exception_ptr(
                   base::IOException("middle", Socket(SocketError::ConnectionRefused)))));
  const std::vector<Case> cases{
      {"none", nullptr, false, false, false},
      {"logic", std::make_exception_ptr(core::LogicException(3, "x")), false, false, true},
      {"other", std::make_exception_ptr(base::InvalidOperationException("x")), false, false, false},
      {"protocol error", Web(S::ProtocolError), false, false, false},
      {"timeout", Web(S::Timeout), true, false, false},
      {"secure channel", Web(S::SecureChannelFailure), true, false, false},
      {"trust", Web(S::TrustFailure), true, false, false},
      {"canceled", Web(S::RequestCanceled), true, false, false},
      {"name resolution", Web(S::NameResolutionFailure), true, true, false},
      {"connect", Web(S::ConnectFailure), true, true, false},
      {"length limit", Web(S::MessageLengthLimitExceeded), false, false, false},
      {"server protocol", Web(S::ServerProtocolViolation), false, false, false},
      {"unknown", Web(S::UnknownError), false, false, false},
      {"socket in a web failure", Web(S::UnknownError, Socket(SocketError::TimedOut)), true, false,
       false},
      {"socket two deep, 10051", deepSocket, true, true, false},
      {"socket two deep, refused", deepRefused, true, false, false},
      {"engine network 503", Engine(true, false, 503, false), false, false, false},
      {"engine network 500", Engine(true, false, 500, false), false, false, false},
      {"engine network 404", Engine(true, false, 404, false), false, false, false},
      {"engine network 503 aborted", Engine(true, false, 503, true), true, false, false},
      {"engine network 0", Engine(true, false, 0, false), true, false, false},
      {"engine http 500", Engine(false, true, 500, false), false, false, false},
      {"engine aborted", Engine(false, false, 0, true), true, false, false},
  };
  const ErrorClassifier classifier;
  for (const Case& c : cases) {
    EXPECT_EQ(classifier.IsConnectionError(c.e), c.connection) << c.name;
    EXPECT_EQ(classifier.IsNetworkUnreachableError(c.e), c.unreachable) << c.name;
    EXPECT_EQ(classifier.IsLogicError(c.e), c.logic) << c.name;
  }
  EXPECT_EQ(ErrorClassifier::ConnectionStatuses.size(), 13u);
}

TEST(ErrorClassifierTest, EngineFailuresNameTheirCause) {
  struct Case {
    bool network, http;
    int64_t status;
    bool aborted;
    std::string error;
    std::string message;
  };
  const std::vector<Case> cases{
      {true, true, 0, true, "Cannot connect", "Connection error (Cannot connect)"},
      {false, true, 404, true, "x", "Http error (Status: NotFound)"},
      {false, true, 599, false, "x", "Http error (Status: 599)"},
      {false, false, 0, true, "", "Aborted."},
      {false, false, 200, false, "ignored", ""},
      {false, false, 302, false, "", "Invalid http status code (Redirect), <empty error message>"},
      {false, false, 204, false, "odd", "Invalid http status code (NoContent), odd"},
  };
  for (const Case& c : cases) {
    const core::EngineWebException e(c.error, c.network, c.http, c.status, c.aborted);
    EXPECT_EQ(e.Message(), c.message);
    EXPECT_EQ(e.StatusCode(), c.status);
    EXPECT_EQ(e.Error(), c.error);
  }
}

}  // namespace
}  // namespace game
