// The main-thread guard's cost on a Java call: a static call of a no-op method through
// CheckMainThreadAndCallStatic on the main thread against the same bridge call unguarded, over a
// runtime that only counts (no recording, so the guard's share is what differs). Target: the
// guarded call within 1.10 times the plain one.
//
// The crash reports' cost on logging: 10,000 Info lines through the engine logger with the
// crash-report service attached over the desktop's reporter, the main thread draining its queue
// every 500 lines as frames would, against the same lines with no handler. Target: within 1.6
// times.
//
// The analytics service's hand-off: 4 threads log 2,500 events each through the service, timed
// until the main thread's drain has handed the 10,000th to the wrapper, against the same events
// filtered and handed to the wrapper on one thread. Target: within 2.5 times.
//
//   plugins_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/app/service_cache.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/threads/main_thread.h"
#include "core/models/threads/main_thread_events.h"
#include "logging/engine_logger.h"
#include "logging/log_manager.h"
#include "platform/crash_reports/local_crash_reporter.h"
#include "platform/java/java_runtime.h"
#include "plugins/analytics/firebase.h"
#include "plugins/analytics/firebase_service.h"
#include "plugins/android_utils/main_thread_guard.h"
#include "plugins/crash_reports/crash_report_service.h"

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

constexpr int kLinesPerFrame = 500;

// The desktop's reporter, counting the lines it is handed and, while checking, whether each is
// the next one logged.
class CountingReporter final : public platform::crash_reports::ICrashReporter {
 public:
  CountingReporter()
      : _reporter(std::filesystem::temp_directory_path() / "plugins_bench_crash_reports") {}
  void SetUserId(std::string_view id) override { _reporter.SetUserId(id); }
  void Log(std::string_view line) override {
    if (checking && line.find("line " + std::to_string(lines) + ";") == std::string_view::npos) {
      outOfOrder = true;
    }
    ++lines;
    _reporter.Log(line);
  }
  void SetCustomKey(std::string_view key, std::string_view value) override {
    _reporter.SetCustomKey(key, value);
  }
  void RecordException(const platform::crash_reports::NonFatalReport& report) override {
    _reporter.RecordException(report);
  }

  bool checking = false;
  bool outOfOrder = false;
  int64_t lines = 0;

 private:
  platform::crash_reports::LocalCrashReporter _reporter;
};

void LogLines(logging::ILog& log, int count, core::MainThread* frames) {
  for (int i = 0; i < count; ++i) {
    log.InfoFormat("AutoRefresh line {0};", i);
    if (frames != nullptr && (i + 1) % kLinesPerFrame == 0) frames->Dispatch();
  }
  if (frames != nullptr) frames->Dispatch();
}

void BM_BreadcrumbLines(benchmark::State& state) {
  logging::LogManager::TryInitializeDefault();
  logging::LogManager::Enable(true);
  logging::ILog& log = logging::LogManager::GetLogger("Bench");
  const int count = static_cast<int>(state.range(0));
  // The main thread is another one, so the lines wait for the frames' drains.
  auto mainThread = std::make_shared<core::MainThread>();
  std::thread([&] { mainThread->Initialize().Wait(); }).join();
  auto events = std::make_shared<core::MainThreadEvents>(mainThread);
  mainThread->AddEvents(events);
  auto previous = core::ServiceCache<core::IMainThreadEvents>::Service.exchange(events);
  auto reporter = std::make_shared<CountingReporter>();
  auto service = std::make_shared<plugins::CrashReportService>(reporter);
  service->Initialize().Wait();

  reporter->checking = true;
  LogLines(log, count, mainThread.get());
  reporter->checking = false;
  if (reporter->lines != count || reporter->outOfOrder) {
    state.SkipWithError("the reporter did not get every line in order");
  } else {
    for (auto _ : state) LogLines(log, count, mainThread.get());
  }
  service->Uninitialize().Wait();
  core::ServiceCache<core::IMainThreadEvents>::Service.store(std::move(previous));
  std::thread([&] { mainThread->Uninitialize().Wait(); }).join();
}
BENCHMARK(BM_BreadcrumbLines)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LogLinesNoReporter(benchmark::State& state) {
  logging::LogManager::TryInitializeDefault();
  logging::LogManager::Enable(true);
  logging::ILog& log = logging::LogManager::GetLogger("Bench");
  const int count = static_cast<int>(state.range(0));
  if (!logging::EngineLogger::LogAdded.IsEmpty() ||
      !logging::EngineLogger::BreadcrumbAdded.IsEmpty()) {
    state.SkipWithError("a handler is attached");
    return;
  }
  for (auto _ : state) LogLines(log, count, nullptr);
}
BENCHMARK(BM_LogLinesNoReporter)->Arg(10000)->Unit(benchmark::kMillisecond);

constexpr int kAnalyticsProducers = 4;

// The wrapper's side: counts the events it is handed and, while checking, whether each
// producer's come in its order and with the filtered keys.
class CountingFirebase final : public plugins::IFirebase {
 public:
  void SetUserId(std::string_view) override {}
  void SetSessionId(std::string_view) override {}
  void SetSessionTimeout(int64_t) override {}
  void LogEvent(std::string_view, const plugins::FirebaseWrapperParams& params) override {
    if (checking) Check(params);
    delivered.fetch_add(1, std::memory_order_release);
  }
  void LogEvent(std::string_view, std::string_view, std::string_view) override {}
  void LogEvent(std::string_view, std::string_view, int32_t) override {}
  void LogEvent(std::string_view, std::string_view, double) override {}
  void LogEvent(std::string_view, std::string_view, std::nullptr_t) override {}
  void LogScreen(std::string_view, std::string_view) override {}

  bool checking = false;
  bool wrong = false;
  std::atomic<int64_t> delivered{0};

 private:
  void Check(const plugins::FirebaseWrapperParams& params) {
    std::string producer;
    std::string index;
    std::string frameTime;
    if (!params.StringParams.TryGetValue("Producer", producer) ||
        !params.StringParams.TryGetValue("Index", index) ||
        !params.StringParams.TryGetValue("Frame_Time", frameTime)) {
      wrong = true;
      return;
    }
    const int from = std::stoi(producer);
    const int at = std::stoi(index);
    if (from < 0 || from >= kAnalyticsProducers || at != _next[from]) wrong = true;
    if (from >= 0 && from < kAnalyticsProducers) _next[from] = at + 1;
  }
  int _next[kAnalyticsProducers] = {};
};

class NoErrorClassifier final : public core::IErrorClassifier {
 public:
  bool IsConnectionError(const std::exception_ptr&) const override { return false; }
  bool IsNetworkUnreachableError(const std::exception_ptr&) const override { return false; }
  bool IsLogicError(const std::exception_ptr&) const override { return false; }
};

// Each producer's events: four parameters, one of them a key the filter rewrites.
std::vector<std::vector<core::IFirebaseService::Parameters>> AnalyticsEvents(int count) {
  std::vector<std::vector<core::IFirebaseService::Parameters>> events(kAnalyticsProducers);
  for (int producer = 0; producer < kAnalyticsProducers; ++producer) {
    for (int i = 0; i < count / kAnalyticsProducers; ++i) {
      events[producer].push_back({{"Tag", "AutoRefresh"},
                                  {"Producer", std::to_string(producer)},
                                  {"Index", std::to_string(i)},
                                  {"Frame Time", std::to_string(16 + i % 7)}});
    }
  }
  return events;
}

// The producers log their events while this thread drains the main thread's queue, until the
// wrapper has the last one.
void LogBurst(plugins::FirebaseService& service, CountingFirebase& firebase,
              core::MainThread& frames,
              const std::vector<std::vector<core::IFirebaseService::Parameters>>& events,
              int64_t total) {
  const int64_t start = firebase.delivered.load(std::memory_order_acquire);
  std::vector<std::thread> producers;
  producers.reserve(events.size());
  for (const auto& own : events) {
    producers.emplace_back([&service, &own] {
      for (const auto& parameters : own) service.LogEvent("AutoRefresh", parameters);
    });
  }
  while (firebase.delivered.load(std::memory_order_acquire) - start < total) {
    frames.Dispatch();
    std::this_thread::yield();
  }
  for (auto& producer : producers) producer.join();
}

void BM_AnalyticsBurst(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto events = AnalyticsEvents(count);
  // The main thread is another one, so the events wait for this thread's drains.
  auto mainThread = std::make_shared<core::MainThread>();
  std::thread([&] { mainThread->Initialize().Wait(); }).join();
  auto queue = std::make_shared<core::MainThreadEvents>(mainThread);
  mainThread->AddEvents(queue);
  auto previousEvents = core::ServiceCache<core::IMainThreadEvents>::Service.exchange(queue);
  auto previousClassifier = core::ServiceCache<core::IErrorClassifier>::Service.exchange(
      std::make_shared<NoErrorClassifier>());
  auto firebase = std::make_shared<CountingFirebase>();
  auto service = std::make_shared<plugins::FirebaseService>(firebase);
  service->Initialize().Wait();

  firebase->checking = true;
  LogBurst(*service, *firebase, *mainThread, events, count);
  firebase->checking = false;
  if (firebase->delivered.load() != count || firebase->wrong) {
    state.SkipWithError("the wrapper did not get every event in its producer's order");
  } else {
    for (auto _ : state) LogBurst(*service, *firebase, *mainThread, events, count);
  }
  service->Uninitialize().Wait();
  core::ServiceCache<core::IErrorClassifier>::Service.store(std::move(previousClassifier));
  core::ServiceCache<core::IMainThreadEvents>::Service.store(std::move(previousEvents));
  std::thread([&] { mainThread->Uninitialize().Wait(); }).join();
}
BENCHMARK(BM_AnalyticsBurst)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnalyticsDirect(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto events = AnalyticsEvents(count);
  CountingFirebase firebase;
  const auto handOver = [&] {
    for (const auto& own : events) {
      for (const auto& parameters : own) {
        plugins::FirebaseWrapperParams params;
        for (const auto& [key, value] : parameters) params.Add(key, value);
        firebase.LogEvent("AutoRefresh", params);
      }
    }
  };
  firebase.checking = true;
  handOver();
  firebase.checking = false;
  if (firebase.delivered.load() != count || firebase.wrong) {
    state.SkipWithError("the wrapper did not get every event in its producer's order");
    return;
  }
  for (auto _ : state) handOver();
}
BENCHMARK(BM_AnalyticsDirect)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
