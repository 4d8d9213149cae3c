// The main-thread guard's cost on a Java call: a static call of a no-op method through
// CheckMainThreadAndCallStatic on the main thread against the same bridge call unguarded, over a
// runtime that only counts (no recording, so the guard's share is what differs). Target: the
// guarded call within 1.10 times the plain one.
//
//   plugins_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <string_view>

#include "platform/java/java_runtime.h"
#include "plugins/android_utils/main_thread_guard.h"

namespace {

using platform::java::JavaArgs;
using platform::java::JavaRef;
using platform::java::JavaResult;
using platform::java::JavaType;

// A Java side whose calls do nothing: it counts them and the live references.
class CountingJavaRuntime final : public platform::java::IJavaRuntime {
 public:
  bool IsAvailable() const override { return true; }
  JavaRef FindClass(std::string_view) override {
    live.fetch_add(1, std::memory_order_relaxed);
    return 1;
  }
  JavaRef NewObject(JavaRef, const JavaArgs&) override { return FindClass({}); }
  JavaRef GetStaticObject(JavaRef, std::string_view) override { return FindClass({}); }
  JavaResult CallStatic(JavaRef, std::string_view, const JavaArgs&, JavaType,
                        std::string_view) override {
    calls.fetch_add(1, std::memory_order_relaxed);
    return {};
  }
  JavaResult Call(JavaRef, std::string_view, const JavaArgs&, JavaType, std::string_view) override {
    calls.fetch_add(1, std::memory_order_relaxed);
    return {};
  }
  void Release(JavaRef) noexcept override { live.fetch_sub(1, std::memory_order_relaxed); }

  std::atomic<int64_t> calls{0};
  std::atomic<int64_t> live{0};
};

using BenchGuard = plugins::AndroidUtils::MainThreadJavaExtension;

// Runs `call` once per iteration over one class handle and checks the count and the handles.
template <class TCall>
void RunJavaCalls(benchmark::State& state, TCall call) {
  CountingJavaRuntime runtime;
  const platform::java::ScopedJavaRuntime installed(runtime);
  BenchGuard::ResetForTests();
  BenchGuard::Initialize();
  int64_t iterations = 0;
  {
    const platform::java::JavaClass noop("com.velmora.bench.Noop");
    call(noop);
    if (runtime.calls.load() != 1) {
      state.SkipWithError("the call did not reach the Java side");
      return;
    }
    for (auto _ : state) {
      call(noop);
      ++iterations;
    }
  }
  if (runtime.calls.load() != iterations + 1 || runtime.live.load() != 0) {
    state.SkipWithError("a call went missing or a handle was left alive");
  }
  BenchGuard::ResetForTests();
}

void BM_GuardedJavaCall(benchmark::State& state) {
  RunJavaCalls(state, [](const platform::java::JavaClass& noop) {
    BenchGuard::CheckMainThreadAndCallStatic(noop, "noop");
  });
}
BENCHMARK(BM_GuardedJavaCall);

void BM_PlainJavaCall(benchmark::State& state) {
  RunJavaCalls(state, [](const platform::java::JavaClass& noop) { noop.CallStatic("noop"); });
}
BENCHMARK(BM_PlainJavaCall);

}  // namespace

BENCHMARK_MAIN();
