#pragma once

// Feeds the crash reporter with what the client knows: every log line as a breadcrumb, every
// error entry as a non-fatal report, the signed-in account and named values that describe where
// the player is.
//
// Ownership: the plugin component makes it once with its reporter; it is registered and
// initialised again at every start. It listens to the engine logger only while initialised.
// Threads: any thread calls it and logs; every reporter call runs on the main thread. Breadcrumbs
// wait in one queue, drained by one main-thread step posted when the queue was empty, so the
// reporter gets them in the order they were logged. A failure of a reporter call is written to
// the engine console, never logged, so it is not reported again.

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/diagnostics/crash_report_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "logging/log.h"
#include "platform/crash_reports/crash_reporter.h"

namespace plugins {

class CrashReportService final : public core::Service, public core::ICrashReportService {
 public:
  explicit CrashReportService(std::shared_ptr<platform::crash_reports::ICrashReporter> reporter);

  // Dropped while the service is not initialised.
  void SetUserId(std::string_view id) override;
  void SetKeyValue(std::string_view key, std::string_view value) override;
  // A non-fatal report of the handled failure and its chain.
  void LogException(const std::exception_ptr& e) override;

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  void OnBreadcrumbAdded(const std::string& message, logging::LoggingLevel level);
  void OnLogAdded(const std::string& message, logging::LoggingLevel level,
                  const std::exception_ptr& e);
  // The main thread's queue while the service is initialised, else empty.
  std::shared_ptr<core::IMainThreadEvents> Attached() const;
  void PostReport(const platform::crash_reports::NonFatalReport& report);
  // On the main thread: the waiting breadcrumbs to the reporter, in order.
  void DrainBreadcrumbs();
  void CallReporter(std::string_view tag,
                    const std::function<void(platform::crash_reports::ICrashReporter&)>& call);

  const std::shared_ptr<platform::crash_reports::ICrashReporter> _reporter;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;

  mutable std::mutex _lock;
  std::shared_ptr<core::IMainThreadEvents> _attached;  // guarded by _lock
  std::vector<std::string> _breadcrumbs;               // guarded by _lock
  base::HandlerId _logHandler = 0;
  base::HandlerId _breadcrumbHandler = 0;
};

}  // namespace plugins
