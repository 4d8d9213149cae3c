/*
 * Checks when unused resources are unloaded and how shutdown waits for that work. The collection
 * count shows whether an unload began, and callbacks or tasks show that it ended. Time is under
 * the test's control in two separate ways: the clock override spaces out low-memory reports, and
 * the manual timer schedule drives the shutdown timeout. Frames let a running unload proceed, so
 * leaving them out keeps it unfinished.
 */
#include "core/views/services/resources_unloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/task.h"
#include "core/models/timers/custom_timer_factory.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "support/manual_timer_schedule.h"
#include "support/scoped_service.h"
#include "support/views/view_fixture.h"

namespace core {
namespace {

using platform::engine::Resources;

// One flag answers both questions, so a test can switch from a restart to a full quit by setting
// it.
class SwitchableBackendState final : public IBackendStateService {
 public:
  bool Closing() const override { return closing; }
  bool Stopping() const override { return closing; }
  bool closing = false;
};

class ResourcesUnloaderTest : public test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    unloader = host->CreateObject("App")->AddComponent<ResourcesUnloader>();
    unloader->Initialize();
  }

  // Members are built in the order written: timers and backendState must stay above the slots that
  // use them. All of them exist before SetUp creates and initializes the unloader.
  base::ScopedClockOverride steadyClock{std::chrono::seconds(500)};
  test::ManualTimerSchedule timers;
  std::shared_ptr<SwitchableBackendState> backendState = std::make_shared<SwitchableBackendState>();
  test::ScopedService<IBackendStateService> backendSlot{backendState};
  test::ScopedService<ITimerFactory> timerSlot{
      std::make_shared<CustomTimerFactory>(timers.Schedule())};
  std::shared_ptr<ResourcesUnloader> unloader;
};

TEST_F(ResourcesUnloaderTest, AnUnloadCollectsThenUnloadsAndCallsBackWhenItEnds) {
  const int collections = Resources::CollectionCount();
  int completed = 0;
  unloader->Unload([&] { ++completed; });
  // The collection happens inside the call, while the callback has to wait for frames.
  EXPECT_EQ(Resources::CollectionCount(), collections + 1);
  EXPECT_EQ(completed, 0);
  for (int i = 0; i < 3 && completed == 0; ++i) RunFrame();
  EXPECT_EQ(completed, 1);
}

TEST_F(ResourcesUnloaderTest, AnUnloadAskedWhileOneRunsJoinsIt) {
  const int collections = Resources::CollectionCount();
  std::vector<int> completed;
  unloader->Unload([&] { completed.push_back(1); });
  unloader->Unload([&] { completed.push_back(2); });
  // A null callback is accepted and joins the running unload like the others.
  unloader->Unload(nullptr);
  for (int i = 0; i < 3 && completed.size() < 2; ++i) RunFrame();
  EXPECT_EQ(completed, (std::vector<int>{1, 2}));
  // Three requests cost a single collection, and the callbacks ran in the order they were asked
  // for.
  EXPECT_EQ(Resources::CollectionCount(), collections + 1);
}

TEST_F(ResourcesUnloaderTest, UnloadFromAnotherThreadRunsAtTheNextFrame) {
  const int collections = Resources::CollectionCount();
  bool completed = false;
  std::thread worker([&] { unloader->Unload([&] { completed = true; }); });
  worker.join();
  // The worker has finished, yet nothing was collected: the work waits for the next frame on the
  // test's thread.
  EXPECT_EQ(Resources::CollectionCount(), collections);
  for (int i = 0; i < 4 && !completed; ++i) RunFrame();
  EXPECT_TRUE(completed);
  EXPECT_EQ(Resources::CollectionCount(), collections + 1);
}

TEST_F(ResourcesUnloaderTest, LowMemoryReportsUnloadAtMostOncePerThirtySeconds) {
  struct Report {
    int atSeconds;
    bool unloads;
  };
  // The gap must exceed thirty seconds and counts from the last unload, not the last report. After
  // the unload at 0, reports at 10 and 30 are skipped and 40 unloads; 71 is 31 seconds later and
  // unloads again.
  const std::vector<Report> reports = {{0, true}, {10, false}, {30, false}, {40, true}, {71, true}};
  int last = 0;
  for (const auto& report : reports) {
    // The clock moves by the difference between reports, here 0, 10, 20, 10 and 31 seconds.
    steadyClock.Advance(std::chrono::seconds(report.atSeconds - last));
    last = report.atSeconds;
    const int collections = Resources::CollectionCount();
    platform::engine::Application::RaiseLowMemory();
    EXPECT_EQ(Resources::CollectionCount(), collections + (report.unloads ? 1 : 0))
        << report.atSeconds;
    // These frames let an unload end, so that the next report does not merely join it.
    RunFrame();
    RunFrame();
  }
  EXPECT_TRUE(
      Logged(logging::LoggingLevel::Error, "ApplicationOnLowMemory. Try remove unused resources"));
  EXPECT_TRUE(Logged(logging::LoggingLevel::Info,
                     "Memory Warning Received again. Skip unload because of timeout"));
}

TEST_F(ResourcesUnloaderTest, UninitializingWhileQuittingReturnsAtOnceAndUnloadsNothing) {
  // With the application closing, shutdown neither waits nor starts a collection.
  backendState->closing = true;
  const int collections = Resources::CollectionCount();
  EXPECT_TRUE(unloader->Uninitialize().IsCompleted());
  EXPECT_EQ(Resources::CollectionCount(), collections);
}

TEST_F(ResourcesUnloaderTest, UninitializingForARestartWaitsForTheUnload) {
  auto task = unloader->Uninitialize();
  EXPECT_FALSE(task.IsCompleted());
  for (int i = 0; i < 3 && !task.IsCompleted(); ++i) RunFrame();
  EXPECT_TRUE(task.IsCompleted());
  // Passing the ten-second limit after the unload has ended must not produce a late warning.
  timers.Advance(std::chrono::seconds(11));
  EXPECT_FALSE(Logged(logging::LoggingLevel::Warn, "Resources unloading timeout"));
}

TEST_F(ResourcesUnloaderTest, UninitializingForARestartGivesUpAfterTenSeconds) {
  auto task = unloader->Uninitialize();
  // No frame runs in this test, so the unload cannot finish and only the timer can complete the
  // task: not at nine seconds, but at ten.
  timers.Advance(std::chrono::seconds(9));
  EXPECT_FALSE(task.IsCompleted());
  timers.Advance(std::chrono::seconds(1));
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(Logged(logging::LoggingLevel::Warn, "Resources unloading timeout"));
}

TEST_F(ResourcesUnloaderTest, TheApplicationsQuitReleasesAWaitingUninitialization) {
  auto task = unloader->Uninitialize();
  host->RequestQuit();
  RunFrame();
  EXPECT_TRUE(task.IsCompleted());
  const int collections = Resources::CollectionCount();
  // After the quit a low-memory report must no longer start an unload.
  platform::engine::Application::RaiseLowMemory();
  EXPECT_EQ(Resources::CollectionCount(), collections);
}

}  // namespace
}  // namespace core
