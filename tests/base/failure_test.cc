/*
 * Checks that Failure wraps a std::exception_ptr and answers questions about it: type name,
 * message, typed access, and two optional codes set by a caller. A table covers no exception, one
 * of the base types, a standard one and a thrown int.
 */
#include "base/failure.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/exceptions.h"

namespace base {
namespace {

TEST(FailureTest, FactsOfEveryKind) {
  struct Case {
    const char* name;
    std::exception_ptr e;
    std::string typeName;
    std::string message;
    // True when the exception derives from base's own Exception, which As must then find.
    bool isBase;
  };
  const std::vector<Case> cases{
      {"none", nullptr, "", "", false},
      {"base", std::make_exception_ptr(ObjectDisposedException("x", "gone")),
       "base::ObjectDisposedException", "gone", true},
      {"std", std::make_exception_ptr(std::runtime_error("r")), "std::runtime_error", "r", false},
      {"not std", std::make_exception_ptr(42), "", "unknown exception", false},
  };
  for (const auto& c : cases) {
    const Failure failure(c.e);
    EXPECT_EQ(static_cast<bool>(failure), c.e != nullptr) << c.name;
    EXPECT_EQ(failure.Exception(), c.e) << c.name;
    EXPECT_EQ(failure.TypeName(), c.typeName) << c.name;
    EXPECT_EQ(failure.Message(), c.message) << c.name;
    EXPECT_EQ(failure.Message(), ExceptionMessage(c.e)) << c.name;
    EXPECT_EQ(failure.As<Exception>() != nullptr, c.isBase) << c.name;
    // Building from an exception leaves both codes unset; they are filled by the With calls.
    EXPECT_FALSE(failure.WebStatus()) << c.name;
    EXPECT_FALSE(failure.LogicCode()) << c.name;
  }
}

TEST(FailureTest, AsFindsTheStoredObjectByBaseTypeInCopiesToo) {
  const Failure failure(std::make_exception_ptr(ObjectDisposedException("x")));
  const Failure copy = failure;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(copy.As<ObjectDisposedException>(),
            ExceptionAs<ObjectDisposedException>(copy.Exception()));
  // The copy, asked by the parent type, must give the same address as the original, so copies
  // share the stored exception and do not clone it.
  EXPECT_EQ(copy.As<InvalidOperationException>(), failure.As<ObjectDisposedException>());
  EXPECT_EQ(copy.As<ArgumentException>(), nullptr);
  EXPECT_EQ(copy.As<std::exception>(), ExceptionAs<std::exception>(copy.Exception()));
}

TEST(FailureTest, FactsOfAnUpperLayerAreKeptAsGiven) {
  Failure failure(std::make_exception_ptr(Exception("e")));
  // The setters change failure itself and can be chained, and a negative code is kept as it is.
  failure.WithWebStatus(7).WithLogicCode(-3);
  EXPECT_EQ(failure.WebStatus(), 7);
  EXPECT_EQ(failure.LogicCode(), -3);
}

}  // namespace
}  // namespace base
