/*
 * Checks that exceptions keep their message, extra fields and inner exception apart, and that
 * ExceptionAs and ExceptionMessage can look into a std::exception_ptr without the caller
 * rethrowing it.
 */
#include "base/exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace base {
namespace {

TEST(ExceptionsTest, MessageAndParameterAreKeptApart) {
  ArgumentNullException e("action");
  EXPECT_STREQ(e.what(), "Value cannot be null.");
  EXPECT_EQ(e.ParamName(), "action");
  ObjectDisposedException d("Services", "gone");
  EXPECT_EQ(d.Message(), "gone");
  EXPECT_EQ(d.ObjectName(), "Services");
}

TEST(ExceptionsTest, ExceptionAsFindsTheStoredObjectByBaseType) {
  auto e = std::make_exception_ptr(ObjectDisposedException("x"));
  // The pointer refers to the object held by e, so it may be used only while an exception_ptr
  // keeps that object alive.
  const auto* asInvalid = ExceptionAs<InvalidOperationException>(e);
  ASSERT_NE(asInvalid, nullptr);
  EXPECT_EQ(asInvalid, ExceptionAs<ObjectDisposedException>(e));
  EXPECT_EQ(ExceptionAs<ArgumentException>(e), nullptr);
  EXPECT_EQ(ExceptionAs<Exception>(nullptr), nullptr);
}

TEST(ExceptionsTest, ExceptionMessageOfEveryKind) {
  EXPECT_EQ(ExceptionMessage(nullptr), "");
  EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(std::runtime_error("r"))), "r");
  // An int is not a std::exception and has no what(), so a fixed text is returned.
  EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(42)), "unknown exception");
}

TEST(ExceptionsTest, InnerExceptionIsKept) {
  auto inner = std::make_exception_ptr(TimeoutException());
  InvalidOperationException outer("outer", inner);
  EXPECT_EQ(outer.InnerException(), inner);
  EXPECT_STREQ(outer.what(), "outer");
}

}  // namespace
}  // namespace base
