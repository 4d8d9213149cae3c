#include "core/models/diagnostics/memory_leaks_tracker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "base/clock.h"
#include "core/models/timers/custom_timer_factory.h"
#include "logging/log_manager.h"
#include "support/app_fixture.h"
#include "support/log_capture.h"
#include "support/manual_timer_schedule.h"

namespace core {
namespace {

using logging::LoggingLevel;

// A service with the id the test gives it.
class FakeService final : public IService {
 public:
  explicit FakeService(int64_t id) : _id(id) {}
  int64_t Id() const override { return _id; }
  base::Task Initialize() override { return base::Task::Completed(); }
  void Pause() override {}
  void Resume() override {}
  base::Task Uninitialize() override { return base::Task::Completed(); }

 private:
  int64_t _id;
};

constexpr std::string_view kLeak = "uninitialized, but not removed by GC. Memory leak possible.";

class MemoryLeaksTrackerTest : public test::AppFixture {
 protected:
  void SetUp() override {
    logging::LogManager::TryInitializeDefault();
    MemoryLeaksTracker::Start(app, _timers, [this] { return collections.load(); });
  }
  void TearDown() override {
    MemoryLeaksTracker::Stop();
    test::AppFixture::TearDown();
  }

  // One check after a collection.
  void CollectAndCheck() {
    ++collections;
    MemoryLeaksTracker::Check();
  }

  base::ScopedClockOverride clock;
  std::atomic<int32_t> collections{0};
  test_support::LogCapture logs;

 private:
  test::ManualTimerSchedule _schedule;
  CustomTimerFactory _timers{_schedule.Schedule()};
};

TEST_F(MemoryLeaksTrackerTest, AServiceAliveTooLongAfterUninitialiseIsReportedAfterEachCollection) {
  auto service = std::make_shared<FakeService>(41);
  MemoryLeaksTracker::Registered(service);
  MemoryLeaksTracker::Uninitialized(service);

  clock.Advance(std::chrono::minutes(5));
  CollectAndCheck();
  EXPECT_EQ(logs.Count(LoggingLevel::Warn), 0u) << "not past the timeout yet";

  clock.Advance(std::chrono::minutes(1));
  MemoryLeaksTracker::Check();
  EXPECT_EQ(logs.Count(LoggingLevel::Warn), 0u) << "no collection since the last check";

  CollectAndCheck();
  auto leak = logs.Find(LoggingLevel::Warn, kLeak);
  ASSERT_TRUE(leak.has_value());
  EXPECT_EQ(leak->Message,
            "core::(anonymous namespace)::FakeService with id: 41 " + std::string(kLeak));
  CollectAndCheck();
  EXPECT_EQ(logs.Count(LoggingLevel::Warn), 2u);

  MemoryLeaksTracker::Registered(service);  // registered again after a restart
  CollectAndCheck();
  EXPECT_EQ(logs.Count(LoggingLevel::Warn), 2u);
}

TEST_F(MemoryLeaksTrackerTest, AReleasedServiceIsDroppedAtTheFirstCheckAfterACollection) {
  auto released = std::make_shared<FakeService>(7);
  MemoryLeaksTracker::Registered(released);
  released.reset();

  // Without a collection the dead entry stays and hides a newcomer with its id.
  auto hidden = std::make_shared<FakeService>(7);
  MemoryLeaksTracker::Registered(hidden);
  MemoryLeaksTracker::Check();
  MemoryLeaksTracker::Uninitialized(hidden);
  clock.Advance(std::chrono::minutes(6));
  CollectAndCheck();  // drops the dead entry
  EXPECT_FALSE(logs.Contains(LoggingLevel::Warn, kLeak));

  // Now the id is free: the next service with it is tracked itself.
  MemoryLeaksTracker::Registered(hidden);
  MemoryLeaksTracker::Uninitialized(hidden);
  clock.Advance(std::chrono::minutes(6));
  CollectAndCheck();
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "FakeService with id: 7 "));
}

TEST_F(MemoryLeaksTrackerTest, ReportsAnotherLiveServiceWithTheSameIdAndAnUntrackedOne) {
  auto first = std::make_shared<FakeService>(3);
  auto second = std::make_shared<FakeService>(3);
  MemoryLeaksTracker::Registered(first);
  MemoryLeaksTracker::Registered(second);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "Trying register service with same id. (registered: "
                            "core::(anonymous namespace)::FakeService, registering: "
                            "core::(anonymous namespace)::FakeService)"));

  MemoryLeaksTracker::Uninitialized(std::make_shared<FakeService>(99));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn,
                            "Service: core::(anonymous namespace)::FakeService does not tracked!"));
}

TEST_F(MemoryLeaksTrackerTest, FollowsTheApplicationsServiceEventsUntilStopped) {
  auto service = std::make_shared<FakeService>(12);
  app.OnServiceRegistered.Raise(service);
  app.OnServiceUninitialized.Raise(service);
  clock.Advance(std::chrono::minutes(6));
  CollectAndCheck();
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "with id: 12 "));

  MemoryLeaksTracker::Stop();
  logs.Clear();
  app.OnServiceUninitialized.Raise(service);  // no longer heard
  CollectAndCheck();
  EXPECT_EQ(logs.Logs().size(), 0u);
}

TEST_F(MemoryLeaksTrackerTest, TheTimerChecksAtOnceAndThenEvery5000Ms) {
  MemoryLeaksTracker::Stop();
  test::ManualTimerSchedule schedule;
  CustomTimerFactory timers{schedule.Schedule()};
  std::atomic<int> counted{0};
  MemoryLeaksTracker::Start(app, timers, [&] { return counted++; });
  EXPECT_EQ(counted.load(), 1);  // Start takes the current count

  schedule.Advance(base::Ticks{0});
  EXPECT_EQ(counted.load(), 2);
  schedule.Advance(std::chrono::milliseconds(4999));
  EXPECT_EQ(counted.load(), 2);
  schedule.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(counted.load(), 3);
  schedule.Advance(std::chrono::milliseconds(10000));
  EXPECT_EQ(counted.load(), 5);

  MemoryLeaksTracker::Stop();
  schedule.Advance(std::chrono::milliseconds(10000));
  EXPECT_EQ(counted.load(), 5);
}

}  // namespace
}  // namespace core
