#include "core/models/network/united_exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <string>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"

namespace core {
namespace {

TEST(UnitedExceptionTest, JoinsTheWholeChain) {
  const auto innermost = std::make_exception_ptr(base::IOException("disk full"));
  const auto middle = std::make_exception_ptr(LogicException(3, "cannot save", innermost));
  const UnitedException united("Logger: crash", middle);
  EXPECT_EQ(
      united.Message(),
      "UnitedException: Logger: crash\nLogicException: cannot save\nIOException: disk full\n");
  const std::string& trace = united.StackTrace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3);
  EXPECT_EQ(trace.rfind("   at ", 0), 0u);
  EXPECT_TRUE(trace.ends_with("\n\n"));  // its own trace is empty and comes last
  EXPECT_EQ(united.InnerException(), middle);

  const UnitedException formatted("{0} failed", "Save");
  EXPECT_EQ(formatted.Message(), "UnitedException: Save failed\n");
  EXPECT_EQ(formatted.StackTrace(), "\n");
}

}  // namespace
}  // namespace core
