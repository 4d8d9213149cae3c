#pragma once

// The process's and the device's memory as the platform measures it. UpdateMemoryInfo measures;
// the getters answer with what it measured: kilobytes for the heaps' rows, bytes for the device,
// the Java machine and the native heap. Dispose releases what the profiler holds. Called on the
// thread that drives the services' lifecycle, or on the main thread.

#include <cstdint>
#include <memory>

#include "platform/java/java_runtime.h"

namespace plugins {

class IRuntimeProfiler {
 public:
  virtual ~IRuntimeProfiler() = default;

  virtual void UpdateMemoryInfo() = 0;
  virtual int64_t GetDalvikPssKb() = 0;
  virtual int64_t GetDalvikPrivateDirtyKb() = 0;
  virtual int64_t GetDalvikSharedDirtyKb() = 0;
  virtual int64_t GetNativePssKb() = 0;
  virtual int64_t GetNativePrivateDirtyKb() = 0;
  virtual int64_t GetNativeSharedDirtyKb() = 0;
  virtual int64_t GetOtherPssKb() = 0;
  virtual int64_t GetOtherPrivateDirtyKb() = 0;
  virtual int64_t GetOtherSharedDirtyKb() = 0;
  virtual int64_t GetDeviceTotalMemory() = 0;
  virtual int64_t GetDeviceAvailableMemory() = 0;
  virtual int64_t GetDeviceThresholdMemory() = 0;
  virtual bool IsDeviceMemoryLow() = 0;
  virtual int64_t GetJVMTotalMemory() = 0;
  virtual int64_t GetJVMAvailableMemory() = 0;
  virtual int64_t GetJVMMaxMemory() = 0;
  virtual int64_t GetNativeTotalMemory() = 0;
  virtual int64_t GetNativeAvailableMemory() = 0;
  virtual int64_t GetNativeAllocatedMemory() = 0;
  virtual void Dispose() = 0;
};

class RuntimeProfilerExtensions {
 public:
  RuntimeProfilerExtensions() = delete;
  // The sums of the Dalvik, Native and Other rows of one kind.
  static int64_t GetTotalPssKb(IRuntimeProfiler& profiler);
  static int64_t GetTotalPrivateDirtyKb(IRuntimeProfiler& profiler);
  static int64_t GetTotalSharedDirtyKb(IRuntimeProfiler& profiler);
};

class RuntimeProfiler {
 public:
  RuntimeProfiler() = delete;
  // The phone's profiler where a Java side exists, else the desktop's replacement.
  static std::shared_ptr<IRuntimeProfiler> Create();
};

// The desktop's replacement: every getter -1, the memory never low.
class RuntimeProfilerEditor final : public IRuntimeProfiler {
 public:
  void UpdateMemoryInfo() override {}
  int64_t GetDalvikPssKb() override { return -1; }
  int64_t GetDalvikPrivateDirtyKb() override { return -1; }
  int64_t GetDalvikSharedDirtyKb() override { return -1; }
  int64_t GetNativePssKb() override { return -1; }
  int64_t GetNativePrivateDirtyKb() override { return -1; }
  int64_t GetNativeSharedDirtyKb() override { return -1; }
  int64_t GetOtherPssKb() override { return -1; }
  int64_t GetOtherPrivateDirtyKb() override { return -1; }
  int64_t GetOtherSharedDirtyKb() override { return -1; }
  int64_t GetDeviceTotalMemory() override { return -1; }
  int64_t GetDeviceAvailableMemory() override { return -1; }
  int64_t GetDeviceThresholdMemory() override { return -1; }
  bool IsDeviceMemoryLow() override { return false; }
  int64_t GetJVMTotalMemory() override { return -1; }
  int64_t GetJVMAvailableMemory() override { return -1; }
  int64_t GetJVMMaxMemory() override { return -1; }
  int64_t GetNativeTotalMemory() override { return -1; }
  int64_t GetNativeAvailableMemory() override { return -1; }
  int64_t GetNativeAllocatedMemory() override { return -1; }
  void Dispose() override {}
};

// The phone's profiler: static methods of the maker's class, a class handle per call; the device
// rows take the application context, taken once at construction and held until Dispose.
class RuntimeProfilerAndroid final : public IRuntimeProfiler {
 public:
  static constexpr const char* kClassName = "com.velmora.runtime_profiler.RuntimeProfiler";

  RuntimeProfilerAndroid();

  void UpdateMemoryInfo() override;
  int64_t GetDalvikPssKb() override { return Long("GetDalvikPssKb"); }
  int64_t GetDalvikPrivateDirtyKb() override { return Long("GetDalvikPrivateDirtyKb"); }
  int64_t GetDalvikSharedDirtyKb() override { return Long("GetDalvikSharedDirtyKb"); }
  int64_t GetNativePssKb() override { return Long("GetNativePssKb"); }
  int64_t GetNativePrivateDirtyKb() override { return Long("GetNativePrivateDirtyKb"); }
  int64_t GetNativeSharedDirtyKb() override { return Long("GetNativeSharedDirtyKb"); }
  int64_t GetOtherPssKb() override { return Long("GetOtherPssKb"); }
  int64_t GetOtherPrivateDirtyKb() override { return Long("GetOtherPrivateDirtyKb"); }
  int64_t GetOtherSharedDirtyKb() override { return Long("GetOtherSharedDirtyKb"); }
  int64_t GetDeviceTotalMemory() override { return LongOfContext("GetDeviceTotalMemory"); }
  int64_t GetDeviceAvailableMemory() override { return LongOfContext("GetDeviceAvailableMemory"); }
  int64_t GetDeviceThresholdMemory() override { return LongOfContext("GetDeviceThresholdMemory"); }
  bool IsDeviceMemoryLow() override;
  int64_t GetJVMTotalMemory() override { return Long("GetJVMTotalMemory"); }
  int64_t GetJVMAvailableMemory() override { return Long("GetJVMAvailableMemory"); }
  int64_t GetJVMMaxMemory() override { return Long("GetJVMMaxMemory"); }
  int64_t GetNativeTotalMemory() override { return Long("GetNativeTotalMemory"); }
  int64_t GetNativeAvailableMemory() override { return Long("GetNativeAvailableMemory"); }
  int64_t GetNativeAllocatedMemory() override { return Long("GetNativeAllocatedMemory"); }
  void Dispose() override { _context = platform::java::JavaObject(); }

 private:
  static int64_t Long(const char* method);
  int64_t LongOfContext(const char* method);

  platform::java::JavaObject _context;
};

}  // namespace plugins
