/*
 * Chooses a profiler implementation for the platform and, on the Java side, turns queries into
 * static calls addressed by method name. The class handle is made anew for each call, so the only
 * state kept is the application context that the device queries pass along. The totals read
 * through the interface and so work over either implementation.
 */
#include "plugins/runtime_profiler/runtime_profiler.h"

namespace plugins {

// On the desktop's replacement each row is -1, so this total is -3; a caller testing for "not
// measured" must not compare a total with -1.
int64_t RuntimeProfilerExtensions::GetTotalPssKb(IRuntimeProfiler& profiler) {
  return profiler.GetDalvikPssKb() + profiler.GetNativePssKb() + profiler.GetOtherPssKb();
}

int64_t RuntimeProfilerExtensions::GetTotalPrivateDirtyKb(IRuntimeProfiler& profiler) {
  return profiler.GetDalvikPrivateDirtyKb() + profiler.GetNativePrivateDirtyKb() +
         profiler.GetOtherPrivateDirtyKb();
}

int64_t RuntimeProfilerExtensions::GetTotalSharedDirtyKb(IRuntimeProfiler& profiler) {
  return profiler.GetDalvikSharedDirtyKb() + profiler.GetNativeSharedDirtyKb() +
         profiler.GetOtherSharedDirtyKb();
}

std::shared_ptr<IRuntimeProfiler> RuntimeProfiler::Create() {
  if (platform::java::IJavaRuntime::Current().IsAvailable()) {
    return std::make_shared<RuntimeProfilerAndroid>();
  }
  return std::make_shared<RuntimeProfilerEditor>();
}

RuntimeProfilerAndroid::RuntimeProfilerAndroid()
    : _context(platform::java::CurrentActivity().ApplicationContext()) {}

void RuntimeProfilerAndroid::UpdateMemoryInfo() {
  const platform::java::JavaClass profiler(kClassName);
  profiler.CallStatic("UpdateMemoryInfo");
}

bool RuntimeProfilerAndroid::IsDeviceMemoryLow() {
  const platform::java::JavaClass profiler(kClassName);
  return profiler.CallStatic<bool>("IsDeviceMemoryLow", platform::java::ArgsOf(_context.Arg()));
}

// `method` has to match a static Java method without arguments that returns a long; the compiler
// cannot check the name.
int64_t RuntimeProfilerAndroid::Long(const char* method) {
  const platform::java::JavaClass profiler(kClassName);
  return profiler.CallStatic<std::int64_t>(method);
}

// Passes _context, which Dispose replaces with an empty object, so device queries belong before
// Dispose.
int64_t RuntimeProfilerAndroid::LongOfContext(const char* method) {
  const platform::java::JavaClass profiler(kClassName);
  return profiler.CallStatic<std::int64_t>(method, platform::java::ArgsOf(_context.Arg()));
}

}  // namespace plugins
