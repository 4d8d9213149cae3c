#pragma once

// A fixture for transport tests: the services an HTTP command pulls (a timer factory over a
// schedule the test drives, the error classifier, a strategy factory over a proxy-free client
// of the test's own, a fake main thread) and bounded waits for what pool threads do.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

// Steps recorded from any thread, waited for with a bound.
class StepLog {
 public:
  // Notifies under the lock, so that a waiter that returns may destroy the log at once.
  void Add(std::string step) {
    std::lock_guard lock(_mutex);
    _steps.push_back(std::move(step));
    _changed.notify_all();
  }
  std::vector<std::string> Steps() const {
    std::lock_guard lock(_mutex);
    return _steps;
  }
  // Whether `step` was recorded within the bound.
  bool WaitFor(const std::string& step,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] {
      return std::find(_steps.begin(), _steps.end(), step) != _steps.end();
    });
  }

 private:
  mutable std::mutex _mutex;
  mutable std::condition_variable _changed;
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

  // Polls `condition` until it holds or the bound passes; for state that pool threads change.
  static bool Eventually(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until some timer of the schedule is armed.
  bool WaitForArmedTimer();
  // Lets virtual time pass once a timer is armed.
  void AdvanceWhenArmed(int64_t ms);
  // Runs the main-thread actions queued so far, as a frame would.
  size_t DrainMainThread() { return _mainThreadEventsQueue->Drain(); }

  ManualTimerSchedule timers;
  platform::http::HttpClient client{NoProxyOptions()};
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
  ScopedService<ITimerFactory> _timerFactory{
      std::make_shared<CustomTimerFactory>(timers.Schedule())};
  ScopedService<IErrorClassifier> _classifier{classifier};
  ScopedService<IHttpCmdStrategyFactory> _strategyFactory{
      std::make_shared<WebRequestStrategyFactory>(client)};
  ScopedService<core::IFirebaseService> _firebase{firebase};
};

}  // namespace core::test
