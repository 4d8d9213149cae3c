/*
 * Checks the memory report that RuntimeProfilerService builds from an IRuntimeProfiler and sends
 * through the Firebase service. The fixture puts recording and settable fakes into the service
 * slots, and the service pulls them during Initialize, so the slots must be filled first. Reports
 * leave at Initialize, at Uninitialize and when work queued by SendReport is drained on the fake
 * main thread. The last two tests leave the service out and check which profiler
 * RuntimeProfiler::Create makes with and without a Java runtime.
 */
#include "plugins/runtime_profiler/runtime_profiler_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/app/backend_state_service.h"
#include "platform/java/java_runtime.h"
#include "support/fake_main_thread.h"
#include "support/recording_firebase_service.h"
#include "support/scoped_service.h"
#include "support/scripted_java_runtime.h"

namespace plugins {
namespace {

using test_support::RecordingFirebaseService;
using test_support::ScriptedJavaRuntime;
using ReportPairs = std::vector<std::pair<std::string, std::string>>;

// Both queries answer from one flag. Left false, an Uninitialize counts as a restart; set to true,
// it counts as a quit.
class SettableBackendState final : public core::IBackendStateService {
 public:
  bool Closing() const override { return closing; }
  bool Stopping() const override { return closing; }
  bool closing = false;
};

// A profiler whose every getter answers its value; notes the updates and the disposal.
class FixedProfiler final : public IRuntimeProfiler {
 public:
  void UpdateMemoryInfo() override { ++updates; }
  // The dalvik, native and other values sit in separate decimal places, so a total shows which
  // parts went into it: 1 + 10 + 100 gives 111, and a part left out or added twice would change
  // one digit.
  int64_t GetDalvikPssKb() override { return 1; }
  int64_t GetDalvikPrivateDirtyKb() override { return 2; }
  int64_t GetDalvikSharedDirtyKb() override { return 3; }
  int64_t GetNativePssKb() override { return 10; }
  int64_t GetNativePrivateDirtyKb() override { return 20; }
  int64_t GetNativeSharedDirtyKb() override { return 30; }
  int64_t GetOtherPssKb() override { return 100; }
  int64_t GetOtherPrivateDirtyKb() override { return 200; }
  int64_t GetOtherSharedDirtyKb() override { return 300; }
  // 1023 and 1024 lie on either side of one kilobyte: the first is reported as 0, the second as 1.
  int64_t GetDeviceTotalMemory() override { return 1023; }
  int64_t GetDeviceAvailableMemory() override { return 1024; }
  // 5000 / 1024 is about 4.88, so the report shows 4; rounding to nearest would show 5.
  int64_t GetDeviceThresholdMemory() override { return 5000; }
  bool IsDeviceMemoryLow() override { return true; }
  // A negative value tells truncation from flooring: -1500 / 1024 is about -1.46, which truncates
  // to -1 but would floor to -2.
  int64_t GetJVMTotalMemory() override { return -1500; }
  int64_t GetJVMAvailableMemory() override { return 2048; }
  int64_t GetJVMMaxMemory() override { return 4096; }
  int64_t GetNativeTotalMemory() override { return 1 << 20; }
  int64_t GetNativeAvailableMemory() override { return 0; }
  int64_t GetNativeAllocatedMemory() override { return 3000; }
  void Dispose() override { ++disposals; }

  int updates = 0;
  int disposals = 0;
};

class RuntimeProfilerServiceTest : public ::testing::Test {
 protected:
  std::vector<RecordingFirebaseService::Event> Reports() const { return firebase->Events(); }

  std::shared_ptr<RecordingFirebaseService> firebase = std::make_shared<RecordingFirebaseService>();
  std::shared_ptr<SettableBackendState> backendState = std::make_shared<SettableBackendState>();
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::FakeMainThreadEvents> mainThreadEvents =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);

 private:
  // Members are built in declaration order and destroyed in reverse, so the slots must stay below
  // the fakes they are given. They are also the first to go, while the fakes still exist.
  core::test::ScopedService<core::IFirebaseService> _firebaseSlot{firebase};
  core::test::ScopedService<core::IMainThreadEvents> _mainThreadSlot{mainThreadEvents};
  core::test::ScopedService<core::IBackendStateService> _backendSlot{backendState};
};

TEST_F(RuntimeProfilerServiceTest, TheDesktopReportShowsMinusOneMinusThreeAndZero) {
  auto service =
      std::make_shared<RuntimeProfilerService>(std::make_shared<RuntimeProfilerEditor>());
  // Wait blocks until the start has finished, so the first report is already recorded on the next
  // line.
  service->Initialize().Wait();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].name, "MemoryReport");
  // The pairs are compared as a vector, so the order of the parameters is checked along with their
  // values. Each total is the sum of three parts that all read -1, hence -3.
  const ReportPairs expected{{"DalvikPss", "-1"},
                             {"DalvikPrivateDirty", "-1"},
                             {"DalvikSharedDirty", "-1"},
                             {"NativePss", "-1"},
                             {"NativePrivateDirty", "-1"},
                             {"NativeSharedDirty", "-1"},
                             {"OtherPss", "-1"},
                             {"OtherPrivateDirty", "-1"},
                             {"OtherSharedDirty", "-1"},
                             {"TotalPss", "-3"},
                             {"TotalPrivateDirty", "-3"},
                             {"TotalSharedDirty", "-3"},
                             {"DeviceTotalMemory", "0"},
                             {"DeviceAvailableMemory", "0"},
                             {"DeviceThresholdMemory", "0"},
                             {"DeviceIsMemoryLow", "False"},
                             {"JVMTotalMemory", "0"},
                             {"JVMAvailableMemory", "0"},
                             {"JVMMaxMemory", "0"},
                             {"NativeTotalMemory", "0"},
                             {"NativeAvailableMemory", "0"},
                             {"NativeAllocatedMemory", "0"}};
  EXPECT_EQ(reports[0].parameters, expected);
  service->Uninitialize().Wait();
}

TEST_F(RuntimeProfilerServiceTest, KilobytesAreSentAsReadAndBytesTruncatedToKilobytes) {
  auto profiler = std::make_shared<FixedProfiler>();
  auto service = std::make_shared<RuntimeProfilerService>(profiler);
  service->Initialize().Wait();
  // One report goes with one UpdateMemoryInfo, so its getters all follow a single refresh.
  EXPECT_EQ(profiler->updates, 1);
  // The first twelve values are passed on or summed without conversion. The device, JVM and native
  // sizes are divided by 1024, so 1 << 20 becomes "1024" and 3000 becomes "2".
  const ReportPairs expected{{"DalvikPss", "1"},
                             {"DalvikPrivateDirty", "2"},
                             {"DalvikSharedDirty", "3"},
                             {"NativePss", "10"},
                             {"NativePrivateDirty", "20"},
                             {"NativeSharedDirty", "30"},
                             {"OtherPss", "100"},
                             {"OtherPrivateDirty", "200"},
                             {"OtherSharedDirty", "300"},
                             {"TotalPss", "111"},
                             {"TotalPrivateDirty", "222"},
                             {"TotalSharedDirty", "333"},
                             {"DeviceTotalMemory", "0"},
                             {"DeviceAvailableMemory", "1"},
                             {"DeviceThresholdMemory", "4"},
                             {"DeviceIsMemoryLow", "True"},
                             {"JVMTotalMemory", "-1"},
                             {"JVMAvailableMemory", "2"},
                             {"JVMMaxMemory", "4"},
                             {"NativeTotalMemory", "1024"},
                             {"NativeAvailableMemory", "0"},
                             {"NativeAllocatedMemory", "2"}};
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].parameters, expected);
  service->Uninitialize().Wait();
}

TEST_F(RuntimeProfilerServiceTest, ARestartReportsAndKeepsTheProfilerAndAQuitReleasesIt) {
  auto profiler = std::make_shared<FixedProfiler>();
  auto service = std::make_shared<RuntimeProfilerService>(profiler);
  service->Initialize().Wait();
  // With closing still false this stop sends the second report but keeps the profiler, which the
  // next Initialize needs again.
  service->Uninitialize().Wait();  // a restart
  EXPECT_EQ(Reports().size(), 2u);
  EXPECT_EQ(profiler->disposals, 0);

  service->Initialize().Wait();
  // The flag has to be set before Uninitialize, which uses it to decide on disposal. The second
  // round adds a report at its start and one at its stop, making four, and the profiler is
  // disposed once.
  backendState->closing = true;
  service->Uninitialize().Wait();
  EXPECT_EQ(Reports().size(), 4u);
  EXPECT_EQ(profiler->disposals, 1);
}

TEST_F(RuntimeProfilerServiceTest, SendReportRunsOnTheMainThreadUnderItsTag) {
  auto service = std::make_shared<RuntimeProfilerService>(std::make_shared<FixedProfiler>());
  service->Initialize().Wait();
  // The thread is joined before the checks, so the queued tag is certain to be there and the
  // captured reference can't outlive the service.
  std::thread([&] { service->SendReport(); }).join();
  EXPECT_EQ(mainThreadEvents->PendingTags(),
            std::vector<std::string>{"RuntimeProfilerService.SendReport"});
  // Still just the report from Initialize: calling SendReport queues work, and the second report
  // appears after Drain.
  EXPECT_EQ(Reports().size(), 1u);
  mainThreadEvents->Drain();
  EXPECT_EQ(Reports().size(), 2u);
  service->Uninitialize().Wait();
}

// Returns the failure's message, or "<started>" if Initialize went through, so an unexpected
// success shows up as a plain text mismatch. An exception of another type is not caught here and
// fails the calling test.
std::string RuntimeProfilerStartFailure(const std::shared_ptr<RuntimeProfilerService>& service) {
  try {
    service->Initialize().Wait();
  } catch (const base::InvalidOperationException& e) {
    return e.Message();
  }
  return "<started>";
}

TEST_F(RuntimeProfilerServiceTest, EachPulledServiceIsRequired) {
  auto service = std::make_shared<RuntimeProfilerService>(std::make_shared<FixedProfiler>());
  {
    // Empties one slot for the length of the block; afterwards the fixture's service is found
    // again, which is why each block names a different missing service. The same profiler service
    // is tried three times, so a failed start must not stop a later one.
    core::test::ScopedService<core::IFirebaseService> none{nullptr};
    EXPECT_EQ(RuntimeProfilerStartFailure(service), "Couldn't find IFirebaseService service.");
  }
  {
    core::test::ScopedService<core::IMainThreadEvents> none{nullptr};
    EXPECT_EQ(RuntimeProfilerStartFailure(service), "Couldn't find IMainThreadEvents service.");
  }
  {
    core::test::ScopedService<core::IBackendStateService> none{nullptr};
    EXPECT_EQ(RuntimeProfilerStartFailure(service), "Couldn't find IBackendStateService service.");
  }
  // The missing services are noticed before anything is sent, even when Firebase itself is
  // present.
  EXPECT_TRUE(Reports().empty());
}

TEST(RuntimeProfilerAndroidTest, CallsTheProfilerClassWithTheContextHeldUntilDisposed) {
  ScriptedJavaRuntime runtime;
  // The class must be registered and the runtime installed before Create is called, as that is
  // when the Java-backed profiler is chosen over the desktop one.
  runtime.RegisterClass(RuntimeProfilerAndroid::kClassName);
  runtime.Answer("GetNativePssKb", std::int64_t{77});
  // 1 << 33 does not fit in 32 bits, so a result narrowed to int anywhere on the way would fail
  // the comparison below.
  runtime.Answer("GetDeviceTotalMemory", std::int64_t{1} << 33);
  runtime.Answer("IsDeviceMemoryLow", true);
  const platform::java::ScopedJavaRuntime installed(runtime);

  auto created = RuntimeProfiler::Create();
  ASSERT_TRUE(std::dynamic_pointer_cast<RuntimeProfilerAndroid>(created));
  EXPECT_EQ(runtime.LiveHandles(), 1);  // the application context
  created->UpdateMemoryInfo();
  EXPECT_EQ(created->GetNativePssKb(), 77);
  EXPECT_EQ(created->GetDeviceTotalMemory(), std::int64_t{1} << 33);
  EXPECT_TRUE(created->IsDeviceMemoryLow());
  // No answer was scripted for this getter, and it reads as 0.
  EXPECT_EQ(created->GetJVMMaxMemory(), 0);
  // The calls leave no extra handles behind: the context is still the only live one.
  EXPECT_EQ(runtime.LiveHandles(), 1);

  const std::string cls = RuntimeProfilerAndroid::kClassName;
  // The two device queries pass the application context, while the other calls take no arguments.
  const std::vector<test_support::RecordedJavaCall> expected{
      {cls, "UpdateMemoryInfo", {}, "", true},
      {cls, "GetNativePssKb", {}, "", true},
      {cls, "GetDeviceTotalMemory", {"Object:getApplicationContext"}, "", true},
      {cls, "IsDeviceMemoryLow", {"Object:getApplicationContext"}, "", true},
      {cls, "GetJVMMaxMemory", {}, "", true}};
  const auto calls = runtime.Calls();
  // Other calls may come before these five, so only the tail is compared. The size check must be
  // an ASSERT, since calls.end() - 5 on a shorter vector would be undefined.
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(std::vector<test_support::RecordedJavaCall>(calls.end() - 5, calls.end()), expected);

  created->Dispose();
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

TEST(RuntimeProfilerAndroidTest, WithoutAJavaSideTheDesktopReplacementIsMade) {
  EXPECT_TRUE(std::dynamic_pointer_cast<RuntimeProfilerEditor>(RuntimeProfiler::Create()));
}

}  // namespace
}  // namespace plugins
