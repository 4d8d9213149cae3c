/*
 * Checks how MakeFailure turns an exception_ptr into a base::Failure, with one row per kind of
 * exception and one for none. The original exception is kept beside the facts drawn from it, and
 * the web status and logic code are filled only for their own exception types.
 */
#include "core/models/network/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "platform/http/web_exception.h"

namespace core {
namespace {

using platform::http::WebException;
using platform::http::WebExceptionStatus;

TEST(MakeFailureTest, FillsTheTransportFactsOfEveryKind) {
  struct Case {
    const char* name;
    std::exception_ptr e;
    std::string typeName;
    std::string message;
    std::optional<int32_t> webStatus;
    std::optional<int32_t> logicCode;
  };
  // A LogicException without a code reports 0, not an absent code; absence means another kind of
  // exception. std::logic_error is such another kind, despite the similar name. A null pointer
  // yields empty texts instead of failing.
  const std::vector<Case> cases{
      {"none", nullptr, "", "", std::nullopt, std::nullopt},
      {"web", std::make_exception_ptr(WebException("cut", WebExceptionStatus::ReceiveFailure)),
       "platform::http::WebException", "cut", 3, std::nullopt},
      {"logic with code", std::make_exception_ptr(LogicException(17, "refused")),
       "core::LogicException", "refused", std::nullopt, 17},
      {"logic without code", std::make_exception_ptr(LogicException("refused")),
       "core::LogicException", "refused", std::nullopt, 0},
      {"other", std::make_exception_ptr(std::logic_error("l")), "std::logic_error", "l",
       std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const base::Failure failure = MakeFailure(c.e);
    // Pointers to exceptions compare equal only when they refer to the same exception object, so a
    // copy would not pass.
    EXPECT_EQ(failure.Exception(), c.e) << c.name;
    EXPECT_EQ(failure.TypeName(), c.typeName) << c.name;
    EXPECT_EQ(failure.Message(), c.message) << c.name;
    EXPECT_EQ(failure.WebStatus(), c.webStatus) << c.name;
    EXPECT_EQ(failure.LogicCode(), c.logicCode) << c.name;
  }
  // Ties the literal 3 in the web row to the enumerator it stands for.
  EXPECT_EQ(static_cast<int32_t>(WebExceptionStatus::ReceiveFailure), 3);
}

}  // namespace
}  // namespace core
