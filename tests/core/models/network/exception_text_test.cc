/*
 * Checks the text made from an exception's throw site, both alone and inside a FaultDto. The
 * failure is really thrown and caught first, then formatted.
 */
#include "core/models/network/exception_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/models/network/fault_dto.h"
#include "json/contracts/scalar_text.h"

namespace core {
namespace {

using ::testing::MatchesRegex;

std::exception_ptr JsonFormatFailure() {
  try {
    json::scalar_text::ThrowFormat();
  } catch (...) {
    return std::current_exception();
  }
}

// The throw site reaches logs and fault records: the same text from every compiler and checkout.
TEST(ExceptionTextTest, TheThrowSiteNamesTheFunctionAndTheFileFromTheSourceRoot) {
  const auto failure = JsonFormatFailure();
  // The line number is left as a pattern so that edits to the source file don't break the test,
  // while function and path must match exactly.
  const char* site = "   at ThrowFormat in src/json/contracts/scalar_text\\.cc:line [0-9]+";
  EXPECT_THAT(ExceptionStackTrace(failure), MatchesRegex(site));
  EXPECT_THAT(FaultDto(failure).ToString(),
              MatchesRegex(std::string("Code 0: Input string was not in a correct format\\.\n"
                                       "base::FormatException\n") +
                           site));
  // A standard exception that was never thrown has no site to show.
  EXPECT_EQ(ExceptionStackTrace(std::make_exception_ptr(std::runtime_error("x"))), "");
}

}  // namespace
}  // namespace core
