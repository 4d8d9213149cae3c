#pragma once

// A fixture for transport tests: the services an HTTP command pulls (the executor and a timer
// factory of a TaskEnvironment the test drives, the error classifier, a strategy factory over a
// proxy-free client of the test's own that completes on that executor, a fake main thread). The
// commands' steps run on the test thread inside RunUntilIdle, AdvanceBy and RunUntil; only
// RunUntil waits, and only for real I/O.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/network/http_strategy.h"
#include "core/models/network/web_request_strategy.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/timers/custom_timer_factory.h"
#include "core/models/timers/timer_interfaces.h"
#include "platform/http/http_client.h"
#include "support/fake_error_classifier.h"
#include "support/fake_main_thread.h"
#include "support/manual_timer_schedule.h"
#include "support/recording_firebase_service.h"
#include "support/scoped_service.h"
#include "support/task_environment.h"

namespace core::test {

// Strategies over the system HTTP client the fixture owns.
class WebRequestStrategyFactory : public IHttpCmdStrategyFactory {
 public:
  explicit WebRequestStrategyFactory(platform::http::HttpClient& client) : _client(client) {}
  std::shared_ptr<HttpCmdStrategy> Create(std::string tag, HttpCmdCallbacks callbacks,
                                          HttpResponseFactory newResponse) override {
    return std::make_shared<HttpCmdWebRequestStrategy>(std::move(tag), std::move(callbacks),
                                                       std::move(newResponse), true, _client);
  }

 private:
  platform::http::HttpClient& _client;
};

// Whether a failure is one the transport retries: a WebException of a connection status.
bool IsConnectionStatus(const std::exception_ptr& e);

// Steps recorded in order, from any thread.
class StepLog {
 public:
  void Add(std::string step) {
    std::lock_guard lock(_mutex);
    _steps.push_back(std::move(step));
  }
  std::vector<std::string> Steps() const {
    std::lock_guard lock(_mutex);
    return _steps;
  }
  bool Contains(const std::string& step) const {
    std::lock_guard lock(_mutex);
    return std::find(_steps.begin(), _steps.end(), step) != _steps.end();
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _steps;
};

class TransportFixture : public ::testing::Test {
 protected:
  static std::shared_ptr<FakeErrorClassifier> MakeClassifier();
  static platform::http::HttpClientOptions NoProxyOptions() {
    platform::http::HttpClientOptions options;
    options.noProxy = true;
    return options;
  }
  // Options for a client of the test's own: no proxy, completions on the environment's executor.
  platform::http::HttpClientOptions ClientOptions() const {
    auto options = NoProxyOptions();
    options.executor = env.Executor();
    return options;
  }

  size_t RunUntilIdle() { return env.RunUntilIdle(); }
  // Runs until idle, then lets `ms` of virtual time pass.
  void AdvanceBy(int64_t ms) { env.AdvanceBy(std::chrono::milliseconds(ms)); }
  bool TimerArmed() { return env.TimerArmed(); }
  // The bounded wait for I/O.
  bool RunUntil(const std::function<bool()>& done) { return env.RunUntil(done); }
  bool RunUntilStep(const StepLog& log, const std::string& step) {
    return env.RunUntil([&] { return log.Contains(step); });
  }
  bool RunUntilCompleted(const base::Task& task) { return env.RunUntilCompleted(task); }
  // Runs the main-thread actions queued so far, as a frame would, then the executor until idle.
  size_t DrainMainThread() {
    const size_t ran = _mainThreadEventsQueue->Drain();
    RunUntilIdle();
    return ran;
  }
  // The bounded wait for I/O, with a frame whenever the executor is idle.
  bool RunWithFramesUntil(const std::function<bool()>& done) {
    return RunUntil([&] {
      DrainMainThread();
      return done();
    });
  }

  TaskEnvironment env;
  ManualTimerSchedule& timers = env.Timers();
  platform::http::HttpClient client{ClientOptions()};
  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();
  // Connection failures by status, logic errors by type; tests may replace the predicates
  // before a run starts.
  std::shared_ptr<FakeErrorClassifier> classifier = MakeClassifier();

 private:
  std::shared_ptr<FakeMainThread> _mainThread = std::make_shared<FakeMainThread>();
  ScopedService<IMainThread> _mainThreadService{_mainThread};
  std::shared_ptr<FakeMainThreadEvents> _mainThreadEventsQueue =
      std::make_shared<FakeMainThreadEvents>(_mainThread);
  ScopedService<IMainThreadEvents> _mainThreadEvents{_mainThreadEventsQueue};
  ScopedService<base::IExecutor> _executor{env.Executor()};
  ScopedService<ITimerFactory> _timerFactory{
      std::make_shared<CustomTimerFactory>(timers.Schedule())};
  ScopedService<IErrorClassifier> _classifier{classifier};
  ScopedService<IHttpCmdStrategyFactory> _strategyFactory{
      std::make_shared<WebRequestStrategyFactory>(client)};
  ScopedService<core::IFirebaseService> _firebase{firebase};
};

}  // namespace core::test
