/*
 * Checks a callback wrapper that is called as an rvalue and gives up its target in that call, so
 * that one target runs at most once.
 */
#include "base/once_callback.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace base {
namespace {

TEST(OnceCallbackTest, RunsOnceWithMoveOnlyCapturesAndIsEmptyAfter) {
  auto value = std::make_unique<int>(7);
  // The unique_ptr capture makes this lambda move-only, which std::function would not accept.
  OnceCallback<int(int)> add = [value = std::move(value)](int n) { return *value + n; };
  ASSERT_TRUE(add);
  EXPECT_EQ(std::move(add)(1), 8);
  EXPECT_FALSE(add);  // NOLINT: the point is the state after the call
  EXPECT_THROW(std::move(add)(1), std::bad_function_call);

  OnceCallback<void()> moved = [] {};
  OnceCallback<void()> target = std::move(moved);
  EXPECT_FALSE(moved);  // NOLINT
  EXPECT_TRUE(target);
}

TEST(OnceCallbackTest, EmptySourcesStayEmpty) {
  EXPECT_FALSE(OnceCallback<void()>());
  EXPECT_FALSE(OnceCallback<void()>(nullptr));
  // An empty std::function is an object like any other, so the wrapper has to ask whether it holds
  // a target.
  EXPECT_FALSE(OnceCallback<void()>(std::function<void()>()));
  void (*none)() = nullptr;
  EXPECT_FALSE(OnceCallback<void()>(none));
  EXPECT_TRUE(OnceCallback<void()>(std::function<void()>([] {})));
}

TEST(OnceCallbackTest, TheCallbackIsEmptyWhileItRunsSoItMayBeSetAgainFromInside) {
  struct Holder {
    OnceCallback<void()> next;
    std::string log;
  } holder;
  // The wrapper is already empty while this lambda runs, so the assignment inside sets a new
  // target for the next call.
  holder.next = [&holder] {
    holder.log += holder.next ? "set" : "empty";
    holder.next = [&holder] { holder.log += ",second"; };
  };
  std::move(holder.next)();
  ASSERT_TRUE(holder.next);
  std::move(holder.next)();
  EXPECT_EQ(holder.log, "empty,second");
}

}  // namespace
}  // namespace base
