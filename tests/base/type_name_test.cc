/*
 * Compares the text made from types, exceptions and call stacks with exact strings or fixed parts
 * of them. The empty types in game::models and in an unnamed namespace exist only for their names.
 * Two functions in base, kept out of the unnamed namespace, give the stack tests a named frame to
 * look for. The exception tests use the same pieces together: type names, messages and the frames
 * of each throw site.
 */
#include "base/type_name.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "base/stack_trace.h"

namespace game::models {
struct IGameplayModel {};
template <class T>
struct IGuardService {};
struct Outer {
  struct Inner {};
};
template <class A, class B>
struct Pair {};
}  // namespace game::models

namespace {
struct Local {};
}  // namespace

namespace base {

// External linkage: only exported functions have names in a backtrace.
[[gnu::noinline]] std::string TraceFromHere() { return CurrentStackTrace(); }
// Capturing and describing are separate steps here, unlike in TraceFromHere. It must not be
// inlined, because the test expects this function as the first frame.
[[gnu::noinline]] std::string DescribedFromHere() {
  return DescribeStackFrames(CaptureStackFrames());
}

namespace {

using game::models::IGameplayModel;
using game::models::IGuardService;

TEST(TypeNameTest, ShortNamesDropEveryNamespace) {
  EXPECT_EQ(ShortTypeName<IGameplayModel>(), "IGameplayModel");
  EXPECT_EQ(ShortTypeName<IGuardService<IGameplayModel>>(), "IGuardService<IGameplayModel>");
  // The extra parentheses keep the preprocessor from splitting the macro argument at the
  // template's comma. The expected text has a space between the two closing brackets.
  EXPECT_EQ((ShortTypeName<game::models::Pair<IGameplayModel, IGuardService<int>>>()),
            "Pair<IGameplayModel, IGuardService<int> >");
  // The short form drops the enclosing class as well as the namespaces.
  EXPECT_EQ(ShortTypeName<game::models::Outer::Inner>(), "Inner");
  EXPECT_EQ(ShortTypeName<Local>(), "Local");
  EXPECT_EQ(ShortTypeName<int>(), "int");
}

TEST(TypeNameTest, FullNamesKeepThem) {
  // Template arguments are qualified too, not just the outer name.
  EXPECT_EQ(FullTypeName<IGuardService<IGameplayModel>>(),
            "game::models::IGuardService<game::models::IGameplayModel>");
  EXPECT_EQ(TypeName(typeid(game::models::Outer::Inner), true), "game::models::Outer::Inner");
  EXPECT_EQ(TypeName(typeid(game::models::Outer::Inner), false), "Inner");
}

TEST(TypeNameTest, CacheIsSafeAcrossThreads) {
  // Four threads ask for the same type 200 times each, so the first lookups can meet while the
  // name is not yet stored.
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([] {
      for (int k = 0; k < 200; ++k) {
        EXPECT_EQ(TypeName(typeid(IGuardService<IGameplayModel>), false),
                  "IGuardService<IGameplayModel>");
      }
    });
  }
  // Destroying a thread that is still joinable would terminate the process.
  for (auto& t : threads) t.join();
}

TEST(DescribeExceptionTest, TypeMessageThrowSiteAndInner) {
  EXPECT_EQ(DescribeException(nullptr), "");
  EXPECT_EQ(DescribeException(std::make_exception_ptr(std::runtime_error("boom"))),
            "std::runtime_error: boom");
  // A thrown value that is no std::exception has no message to show, so it gets a fixed text.
  EXPECT_EQ(DescribeException(std::make_exception_ptr(42)), "unknown exception");

  auto inner = std::make_exception_ptr(FormatException("bad text"));
  auto outer = std::make_exception_ptr(InvalidOperationException("outer failed", inner));
  std::string text = DescribeException(outer);
  // Finding the text at position 0 is a test for a prefix. The outer type and message come first,
  // then the inner ones after the arrow, then the inner frames.
  EXPECT_EQ(text.rfind("base::InvalidOperationException: outer failed ---> base::FormatException: "
                       "bad text\n   at ",
                       0),
            0u)
      << text;
  // The outer exception's own frames follow this separator.
  EXPECT_NE(text.find("\n   --- End of inner exception stack trace ---\n   at "),
            std::string::npos);
  // A source file and line must be resolved for a frame, so the test needs a build whose frames
  // can be mapped to lines.
  EXPECT_NE(text.find("type_name_test.cc:line "), std::string::npos);
}

TEST(StackTraceTest, OneDemangledFramePerLine) {
  std::string trace = TraceFromHere();
  ASSERT_EQ(trace.rfind("   at ", 0), 0u);
  EXPECT_NE(trace.find("TraceFromHere"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("CurrentStackTrace"), std::string::npos);
  // Mangled C++ names of nested scope begin with this prefix, so finding it would mean that a
  // symbol was left undecoded.
  EXPECT_EQ(trace.find("_ZN"), std::string::npos);
  // Each newline must be followed by a new frame. A newline at the very end fails as well, since
  // nothing follows it.
  for (size_t at = trace.find('\n'); at != std::string::npos; at = trace.find('\n', at + 1)) {
    EXPECT_EQ(trace.compare(at + 1, 6, "   at "), 0);
  }
  // Skipping one frame should leave out the test body, whose generated class name contains the
  // text searched for.
  std::string skipped = CurrentStackTrace(1);
  EXPECT_EQ(skipped.find("StackTraceTest_OneDemangledFramePerLine"), std::string::npos);
  // Captured frames describe as the same text, from the capturing function on.
  std::string described = DescribedFromHere();
  EXPECT_EQ(described.rfind("   at base::DescribedFromHere", 0), 0u) << described;
  EXPECT_EQ(described.find("CaptureStackFrames"), std::string::npos);
}

}  // namespace
}  // namespace base
