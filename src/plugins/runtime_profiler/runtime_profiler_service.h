#pragma once

// Reports the process's and the device's memory as one analytics event "MemoryReport" of 22
// parameters: when the application initialises its services and when it uninitialises them.
//
// Ownership: the plugin component makes it once with its profiler, which lives across restarts
// and is disposed when the application closes. Threads: the two lifecycle reports run on the
// thread that drives the services' lifecycle; SendReport moves the report to the main thread.

#include <memory>

#include "core/app/app_contracts.h"
#include "core/app/backend_state_service.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "plugins/runtime_profiler/runtime_profiler.h"

namespace plugins {

class IRuntimeProfilerService : public virtual core::IService {
 public:
  virtual void SendReport() = 0;
};

class RuntimeProfilerService final : public core::Service, public IRuntimeProfilerService {
 public:
  // Over RuntimeProfiler::Create().
  RuntimeProfilerService();
  explicit RuntimeProfilerService(std::shared_ptr<IRuntimeProfiler> profiler);

  // Posts the report to the main thread (tag "RuntimeProfilerService.SendReport").
  void SendReport() override;

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  void SendReportImpl();

  const std::shared_ptr<IRuntimeProfiler> _profiler;
  core::Dep<core::IFirebaseService> _firebase;
  core::Dep<core::IMainThreadEvents> _mainThread;
  core::Dep<core::IBackendStateService> _backendStateService;
};

}  // namespace plugins
