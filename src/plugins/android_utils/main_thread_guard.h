#pragma once

// The main-thread guards of the Java calls: a record of the main thread, written once on the main
// thread before the first scene, and checks that a Java call is made there. Each `TRecord` keeps
// a record of its own (two guard classes share this code and never their record).
//
// Threads: the record is written once by compare-and-swap and only read afterwards, so the checks
// take no lock; on success a check is one load and one compare. The caller's name of a failed
// check is built only then, from the call site the wrapper passes on.

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/source_location.h"
#include "base/type_name.h"
#include "platform/java/java_runtime.h"

namespace plugins {

template <class TRecord>
class MainThreadGuard {
 public:
  MainThreadGuard() = delete;

  // Records the calling thread as the main thread.
  static void Initialize() {
    std::thread::id unset;
    if (!MainThread().compare_exchange_strong(unset, std::this_thread::get_id())) {
      throw base::InvalidOperationException("MainThreadId is already set");
    }
  }

  static bool IsCurrent() {
    const std::thread::id main = MainThread().load(std::memory_order_acquire);
    if (main == std::thread::id()) throw base::InvalidOperationException("MainThread is not set");
    return main == std::this_thread::get_id();
  }

  // `TCaller` is the wrapper that checks, `where` its method's place.
  template <class TCaller = void>
  static void CheckCurrent(std::string_view method,
                           base::SourceLocation where = base::SourceLocation::current()) {
    if (MainThread().load(std::memory_order_acquire) == std::this_thread::get_id()) return;
    throw base::InvalidOperationException(base::Format(
        "Method {0} must be called on Main Thread\r\n {1}", method, GetCallerName<TCaller>(where)));
  }

  // "{0}.{1}(), line {2}": the wrapper's short type name ("null" without one), its method and line.
  template <class TCaller = void>
  static std::string GetCallerName(base::SourceLocation where) {
    const std::string_view function = base::UnqualifiedFunctionName(where.function_name());
    if (function.empty()) return "<stack trace failed>";
    std::string type = "null";
    if constexpr (!std::is_void_v<TCaller>) type = base::ShortTypeName<TCaller>();
    return base::Format("{0}.{1}(), line {2}", type, function,
                        static_cast<std::uint32_t>(where.line()));
  }

  template <class T = void>
  static T CheckMainThreadAndCall(const platform::java::JavaObject& object, std::string_view method,
                                  const platform::java::JavaArgs& args = {}) {
    ThrowUnlessCurrent(method);
    return object.Call<T>(method, args);
  }

  template <class T = void>
  static T CheckMainThreadAndCallStatic(const platform::java::JavaClass& javaClass,
                                        std::string_view method,
                                        const platform::java::JavaArgs& args = {}) {
    ThrowUnlessCurrent(method);
    return javaClass.CallStatic<T>(method, args);
  }

  // For the guards' own tests only: forgets the record.
  static void ResetForTests() { MainThread().store(std::thread::id()); }

 protected:
  static void ThrowUnlessCurrent(std::string_view method) {
    if (!IsCurrent()) {
      throw base::InvalidOperationException(
          base::Format("{0} was called NOT from Main thread", method));
    }
  }

 private:
  static std::atomic<std::thread::id>& MainThread() {
    static std::atomic<std::thread::id> mainThread;
    return mainThread;
  }
};

namespace AndroidUtils {

class MainThreadJavaExtension final : public MainThreadGuard<MainThreadJavaExtension> {};

}  // namespace AndroidUtils

namespace Android {

// The second copy, with a record of its own. Its call operations are kept for older callers;
// new code checks with CheckMainThread and then calls the handle.
class MainThreadJavaExtension final : public MainThreadGuard<MainThreadJavaExtension> {
 public:
  template <class THandle>
  static const THandle& CheckMainThread(const THandle& handle) {
    if (!IsCurrent()) {
      throw base::InvalidOperationException("Method was called NOT from Main thread");
    }
    return handle;
  }
};

}  // namespace Android

}  // namespace plugins
