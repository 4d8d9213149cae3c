/*
 * Takes one memory reading and logs it as an analytics event. The two lifecycle hooks send it
 * directly on their own thread, while SendReport goes through the main thread's queue; all of them
 * end in SendReportImpl. The dependencies pulled in GetServices must be in place before any
 * report. The profiler is kept across restarts and let go only on closing.
 */
#include "plugins/runtime_profiler/runtime_profiler_service.h"

#include <utility>

#include "base/exceptions.h"
#include "plugins/analytics/firebase_event_type.h"
#include "plugins/analytics/firebase_params.h"

namespace plugins {
namespace {

// Byte counts are divided by this so that the sizes in the event share one unit. The division
// truncates toward zero: 1536 bytes give 1, and the desktop's -1 gives 0, while its heap rows,
// sent undivided, stay -1.
constexpr int64_t kBytesPerKilobyte = 1024;

}  // namespace

RuntimeProfilerService::RuntimeProfilerService()
    : RuntimeProfilerService(RuntimeProfiler::Create()) {}

RuntimeProfilerService::RuntimeProfilerService(std::shared_ptr<IRuntimeProfiler> profiler)
    : _profiler(std::move(profiler)) {
  // Tests the member, because the parameter is already empty after the move. The member is const,
  // so later uses need no null check.
  if (!_profiler) throw base::ArgumentNullException("profiler");
}

void RuntimeProfilerService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_firebase);
  services.PullRequired(_mainThread);
  services.PullRequired(_backendStateService);
}

base::Task RuntimeProfilerService::OnInitialize() {
  SendReportImpl();
  return base::Task::Completed();
}

base::Task RuntimeProfilerService::OnUninitialize() {
  // The last report goes before Dispose, since its device rows need the context that Dispose
  // drops. On a restart Closing is false and the same profiler serves the next OnInitialize.
  SendReportImpl();
  if (_backendStateService->Closing()) _profiler->Dispose();
  return base::Task::Completed();
}

void RuntimeProfilerService::SendReport() {
  // The queued call holds a weak pointer so that it does not keep the service alive; if the
  // service is gone when the call runs, the report is dropped. shared_from_this requires the
  // service to be owned by a shared_ptr.
  std::weak_ptr<RuntimeProfilerService> weak =
      std::static_pointer_cast<RuntimeProfilerService>(shared_from_this());
  _mainThread->DispatchOrEnqueue("RuntimeProfilerService.SendReport", [weak] {
    if (auto service = weak.lock()) service->SendReportImpl();
  });
}

void RuntimeProfilerService::SendReportImpl() {
  IRuntimeProfiler& profiler = *_profiler;
  // Measuring comes first: the getters answer from the last measurement, so without this call the
  // event would carry old figures.
  profiler.UpdateMemoryInfo();
  Firebase::FirebaseParams info;
  info.AddParam("DalvikPss", profiler.GetDalvikPssKb())
      .AddParam("DalvikPrivateDirty", profiler.GetDalvikPrivateDirtyKb())
      .AddParam("DalvikSharedDirty", profiler.GetDalvikSharedDirtyKb())
      .AddParam("NativePss", profiler.GetNativePssKb())
      .AddParam("NativePrivateDirty", profiler.GetNativePrivateDirtyKb())
      .AddParam("NativeSharedDirty", profiler.GetNativeSharedDirtyKb())
      .AddParam("OtherPss", profiler.GetOtherPssKb())
      .AddParam("OtherPrivateDirty", profiler.GetOtherPrivateDirtyKb())
      .AddParam("OtherSharedDirty", profiler.GetOtherSharedDirtyKb())
      .AddParam("TotalPss", RuntimeProfilerExtensions::GetTotalPssKb(profiler))
      .AddParam("TotalPrivateDirty", RuntimeProfilerExtensions::GetTotalPrivateDirtyKb(profiler))
      .AddParam("TotalSharedDirty", RuntimeProfilerExtensions::GetTotalSharedDirtyKb(profiler))
      .AddParam("DeviceTotalMemory", profiler.GetDeviceTotalMemory() / kBytesPerKilobyte)
      .AddParam("DeviceAvailableMemory", profiler.GetDeviceAvailableMemory() / kBytesPerKilobyte)
      .AddParam("DeviceThresholdMemory", profiler.GetDeviceThresholdMemory() / kBytesPerKilobyte)
      .AddParam("DeviceIsMemoryLow", profiler.IsDeviceMemoryLow())
      .AddParam("JVMTotalMemory", profiler.GetJVMTotalMemory() / kBytesPerKilobyte)
      .AddParam("JVMAvailableMemory", profiler.GetJVMAvailableMemory() / kBytesPerKilobyte)
      .AddParam("JVMMaxMemory", profiler.GetJVMMaxMemory() / kBytesPerKilobyte)
      .AddParam("NativeTotalMemory", profiler.GetNativeTotalMemory() / kBytesPerKilobyte)
      .AddParam("NativeAvailableMemory", profiler.GetNativeAvailableMemory() / kBytesPerKilobyte)
      .AddParam("NativeAllocatedMemory", profiler.GetNativeAllocatedMemory() / kBytesPerKilobyte);
  FirebaseExtensions::LogEvent(*_firebase, FirebaseEventType::MemoryReport, info);
}

}  // namespace plugins
