/*
 * Tests the guard that ties Java calls to the main thread. Two separate copies of it exist, each
 * with its own record of the main thread that must be set once by Initialize before IsCurrent can
 * answer. Guarded calls check the thread first and reach Java only if that passes. The tests run
 * bodies on a short-lived thread, carry the exception back and compare its message.
 */
#include "plugins/android_utils/main_thread_guard.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "platform/java/java_runtime.h"
#include "support/scripted_java_runtime.h"

namespace plugins {
namespace {

using platform::java::BoxedBool;
using platform::java::BoxedFloat;
using platform::java::BoxedInt;
using platform::java::JavaClass;
using platform::java::JavaException;
using test_support::RecordedJavaCall;
using test_support::ScriptedJavaRuntime;

constexpr const char* kGuardedClass = "com.velmora.test.Guarded";

using UtilsGuard = AndroidUtils::MainThreadJavaExtension;
using AndroidGuard = Android::MainThreadJavaExtension;

// A wrapper whose method checks the thread, as the platform wrappers do.
struct GuardedWrapper {
  // Holds the line of the check below, so the expected message need not contain a fixed number.
  static inline int checkLine = 0;
  static void GetString() {
    // The check must stay on the very next line. Anything put between the two, even a comment,
    // would make the recorded line differ from the one in the message.
    checkLine = __LINE__ + 1;
    UtilsGuard::CheckCurrent<GuardedWrapper>("GetString");
  }
};

// Runs `body` on a thread of its own and gives back what it threw.
template <class TBody>
std::exception_ptr ThrownOnPoolThread(TBody body) {
  std::exception_ptr thrown;
  // Capturing by reference is fine because the thread is joined before the function returns.
  std::thread thread([&] {
    try {
      // An exception that leaves a thread's function ends the process, so it is caught here and
      // carried over as a pointer.
      body();
    } catch (...) {
      thrown = std::current_exception();
    }
  });
  thread.join();
  return thrown;
}

// Turns a captured exception into text that can be compared. Only InvalidOperationException gives
// its own message; the two markers keep another exception type, or none at all, from matching an
// expected text.
std::string MessageOf(const std::exception_ptr& thrown) {
  try {
    // Rethrowing a null pointer is undefined behaviour, so the case where nothing was thrown is
    // tested first.
    if (thrown) std::rethrow_exception(thrown);
  } catch (const base::InvalidOperationException& e) {
    return e.Message();
  } catch (...) {
    return "<another failure>";
  }
  return "<nothing thrown>";
}

// The guards keep their record in static state that outlives a test, so both are cleared before
// and after. Otherwise Initialize in a second test would fail with "MainThreadId is already set".
class MainThreadGuardTest : public ::testing::Test {
 protected:
  MainThreadGuardTest() : _installed(runtime) {
    runtime.RegisterClass(kGuardedClass);
    UtilsGuard::ResetForTests();
    AndroidGuard::ResetForTests();
  }
  ~MainThreadGuardTest() override {
    UtilsGuard::ResetForTests();
    AndroidGuard::ResetForTests();
  }

  ScriptedJavaRuntime runtime;

 private:
  // Declared after the runtime so that it is uninstalled before the runtime is destroyed.
  platform::java::ScopedJavaRuntime _installed;
};

TEST_F(MainThreadGuardTest, EachCopyRecordsItsMainThreadOnceAndApart) {
  EXPECT_EQ(MessageOf(ThrownOnPoolThread([] { (void)UtilsGuard::IsCurrent(); })),
            "MainThread is not set");

  UtilsGuard::Initialize();
  EXPECT_TRUE(UtilsGuard::IsCurrent());
  // A second Initialize is refused even from another thread, so the recorded main thread cannot be
  // replaced by accident.
  EXPECT_EQ(MessageOf(ThrownOnPoolThread([] { UtilsGuard::Initialize(); })),
            "MainThreadId is already set");
  EXPECT_TRUE(UtilsGuard::IsCurrent());  // the first record stays
  // The answer is taken on the other thread, where it can only be reported by throwing. No
  // exception therefore means that IsCurrent returned false.
  EXPECT_FALSE(ThrownOnPoolThread([] {
    if (UtilsGuard::IsCurrent()) throw std::logic_error("a pool thread is not the main thread");
  }));

  // Initializing one copy leaves the other unset, so startup code has to initialize both.
  EXPECT_THROW((void)AndroidGuard::IsCurrent(), base::InvalidOperationException);
  EXPECT_NO_THROW(AndroidGuard::Initialize());
  EXPECT_TRUE(AndroidGuard::IsCurrent());
}

TEST_F(MainThreadGuardTest, CheckCurrentNamesTheCallingWrapperMethodAndLine) {
  // Before any record the check fails with its own message, not "MainThread is not set".
  const std::string unset = MessageOf(ThrownOnPoolThread([] { GuardedWrapper::GetString(); }));
  // checkLine is read only after GetString has run once, since that call sets it; before that it
  // is 0.
  const std::string expected =
      "Method GetString must be called on Main Thread\r\n GuardedWrapper"
      ".GetString(), line " +
      std::to_string(GuardedWrapper::checkLine);
  EXPECT_EQ(unset, expected);

  UtilsGuard::Initialize();
  EXPECT_NO_THROW(GuardedWrapper::GetString());
  // The message is the same whether the main thread was never recorded or is simply a different
  // one.
  EXPECT_EQ(MessageOf(ThrownOnPoolThread([] { GuardedWrapper::GetString(); })), expected);
}

TEST_F(MainThreadGuardTest, CallerNameFallsBackWithoutTypeOrPlace) {
  // An empty source location wins over a known type: the type alone is not enough to name a
  // caller.
  EXPECT_EQ(UtilsGuard::GetCallerName<GuardedWrapper>(base::SourceLocation()),
            "<stack trace failed>");
  const auto here = base::SourceLocation::current();
  // Without a type the prefix is "null". The expected function name goes through the same helper
  // as a real one, since compilers write function_name() differently.
  EXPECT_EQ(UtilsGuard::GetCallerName(here),
            "null." + std::string(base::UnqualifiedFunctionName(here.function_name())) +
                "(), line " + std::to_string(here.line()));
}

TEST_F(MainThreadGuardTest, GuardedCallsOffTheMainThreadMakeNoJavaCall) {
  UtilsGuard::Initialize();
  AndroidGuard::Initialize();
  const JavaClass guarded(kGuardedClass);
  // The class object itself already holds a handle, so the count is compared with this starting
  // value and not with zero.
  const int handlesBefore = runtime.LiveHandles();

  EXPECT_EQ(MessageOf(ThrownOnPoolThread(
                [&] { UtilsGuard::CheckMainThreadAndCallStatic(guarded, "Save"); })),
            "Save was called NOT from Main thread");
  EXPECT_EQ(MessageOf(ThrownOnPoolThread([&] {
              (void)AndroidGuard::CheckMainThreadAndCallStatic<bool>(guarded, "IsExist",
                                                                     {std::string("k")});
            })),
            "IsExist was called NOT from Main thread");
  // This form has no method name to report, so the text begins with the plain word "Method".
  EXPECT_EQ(MessageOf(ThrownOnPoolThread([&] { (void)AndroidGuard::CheckMainThread(guarded); })),
            "Method was called NOT from Main thread");
  EXPECT_TRUE(runtime.Calls().empty());
  EXPECT_EQ(runtime.LiveHandles(), handlesBefore);
}

// Boxed and plain values must stay apart, because Java picks a method by its parameter types:
// BoxedInt{5} arrives as Integer while a bare 3 arrives as int, and likewise for the two booleans.
TEST_F(MainThreadGuardTest, GuardedCallsOnTheMainThreadPassTheirArgumentsInOrderAndKind) {
  UtilsGuard::Initialize();
  AndroidGuard::Initialize();
  runtime.Answer("GetInt", std::int32_t{7});
  {
    const JavaClass guarded(kGuardedClass);
    UtilsGuard::CheckMainThreadAndCallStatic(
        guarded, "Set",
        {std::string("k"), BoxedInt{5}, BoxedFloat{1.5f}, BoxedBool{true}, 3, true});
    EXPECT_EQ(UtilsGuard::CheckMainThreadAndCallStatic<std::int32_t>(guarded, "GetInt",
                                                                     {std::string("k")}),
              7);
    EXPECT_EQ(AndroidGuard::CheckMainThread(guarded).Name(), kGuardedClass);
  }
  const std::vector<RecordedJavaCall> expected{
      {kGuardedClass,
       "Set",
       {"String:k", "Integer:5", "Float:1.5", "Boolean:true", "int:3", "boolean:true"},
       "",
       true},
      {kGuardedClass, "GetInt", {"String:k"}, "", true}};
  EXPECT_EQ(runtime.Calls(), expected);
  // Checked after the inner scope has closed, when the class object has given up its handle.
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

TEST_F(MainThreadGuardTest, AJavaFailureReachesTheCallerAfterEveryHandleIsReleased) {
  UtilsGuard::Initialize();
  runtime.Fail("Initialization", "java.lang.IllegalStateException", "no storage");
  try {
    const platform::java::CurrentActivity activity;
    const platform::java::JavaObject context = activity.ApplicationContext();
    const JavaClass guarded(kGuardedClass);
    UtilsGuard::CheckMainThreadAndCallStatic(guarded, "Initialization", {context.Arg()});
    // Reached only if the guarded call returns normally, which would mean the Java exception was
    // lost.
    FAIL() << "the Java failure was swallowed";
  } catch (const JavaException& e) {
    EXPECT_EQ(e.ClassName(), "java.lang.IllegalStateException");
    EXPECT_EQ(e.Message(), "no storage");
    // By the time the handler runs, unwinding has already destroyed the activity, the context and
    // the class, so nothing may remain.
    EXPECT_EQ(runtime.LiveHandles(), 0);
  }
  // Handles go back in the reverse order of construction: the class, the context, then the
  // activity and the player class it was read from.
  EXPECT_EQ(runtime.Released(),
            (std::vector<std::string>{kGuardedClass, "getApplicationContext", "currentActivity",
                                      platform::java::CurrentActivity::kPlayerClassName}));
  EXPECT_EQ(runtime.CallsOf("Initialization").at(0).arguments,
            std::vector<std::string>{"Object:getApplicationContext"});
}

}  // namespace
}  // namespace plugins
