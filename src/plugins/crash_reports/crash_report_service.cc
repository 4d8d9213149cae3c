/*
 * Forwards log lines, error entries, the user id and named values from whatever thread they arise
 * on to the crash reporter on the main thread. Initialising stores the main-thread queue and
 * subscribes to the logger; uninitialising undoes both, and without the stored queue new input is
 * dropped. Breadcrumbs gather in a list under the lock, while reports and values travel inside
 * their own posted steps. Every reporter call passes through CallReporter, which stops exceptions
 * there.
 */
#include "plugins/crash_reports/crash_report_service.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/united_exception.h"
#include "logging/engine_logger.h"
#include "platform/engine/console.h"

namespace plugins {

using platform::crash_reports::ICrashReporter;
using platform::crash_reports::NonFatalReport;

namespace {

NonFatalReport ReportOf(const core::UnitedException& united) {
  return NonFatalReport{united.Message(), united.StackTrace()};
}

}  // namespace

CrashReportService::CrashReportService(std::shared_ptr<ICrashReporter> reporter)
    : _reporter(std::move(reporter)) {
  // Refusing null here lets CallReporter dereference the reporter without a check.
  if (!_reporter) throw base::ArgumentNullException("reporter");
}

void CrashReportService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
}

// The queue is stored before the handlers are subscribed, so the first line logged already finds
// it. The service must be owned by a shared_ptr, or shared_from_this throws.
base::Task CrashReportService::OnInitialize() {
  {
    const std::scoped_lock lock(_lock);
    _attached = _mainThreadEvents.Get();
    _breadcrumbs.clear();
  }
  std::weak_ptr<CrashReportService> weak =
      std::static_pointer_cast<CrashReportService>(shared_from_this());
  // The handler holds a weak pointer, so the logger's subscription does not keep the service
  // alive.
  _logHandler = logging::EngineLogger::LogAdded.Subscribe(
      [weak](const std::string& message, logging::LoggingLevel level, const std::exception_ptr& e) {
        if (auto self = weak.lock()) self->OnLogAdded(message, level, e);
      });
  _breadcrumbHandler = logging::EngineLogger::BreadcrumbAdded.Subscribe(
      [weak](const std::string& message, logging::LoggingLevel level) {
        if (auto self = weak.lock()) self->OnBreadcrumbAdded(message, level);
      });
  return base::Task::Completed();
}

// Unsubscribing comes first; a handler still running on another thread then finds `_attached`
// empty and drops its line. Steps posted earlier may still run, since they check only that the
// service exists.
base::Task CrashReportService::OnUninitialize() {
  logging::EngineLogger::LogAdded.Unsubscribe(std::exchange(_logHandler, 0));
  logging::EngineLogger::BreadcrumbAdded.Unsubscribe(std::exchange(_breadcrumbHandler, 0));
  {
    const std::scoped_lock lock(_lock);
    _attached.reset();
    _breadcrumbs.clear();
  }
  return base::Task::Completed();
}

// Returns a shared copy, so the caller can use the queue after the lock is released, even if the
// service is uninitialised meanwhile.
std::shared_ptr<core::IMainThreadEvents> CrashReportService::Attached() const {
  const std::scoped_lock lock(_lock);
  return _attached;
}

void CrashReportService::SetUserId(std::string_view id) {
  auto mainThread = Attached();
  if (!mainThread) return;
  std::weak_ptr<CrashReportService> weak =
      std::static_pointer_cast<CrashReportService>(shared_from_this());
  // The id is copied into the step because the caller's view may be gone by the time it runs.
  mainThread->DispatchOrEnqueue("CrashReportService.SetUserId", [weak, id = std::string(id)] {
    if (auto self = weak.lock()) {
      self->CallReporter("CrashReportService.SetUserId",
                         [&id](ICrashReporter& reporter) { reporter.SetUserId(id); });
    }
  });
}

void CrashReportService::SetKeyValue(std::string_view key, std::string_view value) {
  auto mainThread = Attached();
  if (!mainThread) return;
  std::weak_ptr<CrashReportService> weak =
      std::static_pointer_cast<CrashReportService>(shared_from_this());
  mainThread->DispatchOrEnqueue(
      "CrashReportService.SetKeyValue", [weak, key = std::string(key), value = std::string(value)] {
        if (auto self = weak.lock()) {
          self->CallReporter("CrashReportService.SetKeyValue",
                             [&](ICrashReporter& reporter) { reporter.SetCustomKey(key, value); });
        }
      });
}

void CrashReportService::LogException(const std::exception_ptr& e) {
  if (!e) return;
  PostReport(ReportOf(core::UnitedException(base::ExceptionMessage(e), e)));
}

void CrashReportService::OnBreadcrumbAdded(const std::string& message,
                                           logging::LoggingLevel /*level*/) {
  std::shared_ptr<core::IMainThreadEvents> mainThread;
  {
    const std::scoped_lock lock(_lock);
    if (!_attached) return;
    _breadcrumbs.push_back(message.empty() ? std::string("empty") : message);
    // Three lines logged before the main thread gets round to them make sizes 1, 2 and 3: the
    // first posts the drain, the other two just wait for it.
    if (_breadcrumbs.size() > 1) return;  // a drain is on its way
    mainThread = _attached;
  }
  std::weak_ptr<CrashReportService> weak =
      std::static_pointer_cast<CrashReportService>(shared_from_this());
  // Posted after the lock is released: a step run at once would take `_lock` again in
  // DrainBreadcrumbs, and the mutex is not recursive.
  mainThread->DispatchOrEnqueue("CrashReportService.OnBreadcrumbAdded", [weak] {
    if (auto self = weak.lock()) self->DrainBreadcrumbs();
  });
}

void CrashReportService::OnLogAdded(const std::string& message, logging::LoggingLevel level,
                                    const std::exception_ptr& e) {
  // Lower levels make no report; their text reaches the reporter through the breadcrumb event.
  if (level != logging::LoggingLevel::Error) return;
  PostReport(ReportOf(core::UnitedException(message, e)));
}

void CrashReportService::PostReport(const NonFatalReport& report) {
  auto mainThread = Attached();
  if (!mainThread) return;
  std::weak_ptr<CrashReportService> weak =
      std::static_pointer_cast<CrashReportService>(shared_from_this());
  mainThread->DispatchOrEnqueue("CrashReportService.Log", [weak, report] {
    auto self = weak.lock();
    if (!self) return;
    // The lines logged before the report belong to it.
    self->DrainBreadcrumbs();
    self->CallReporter("CrashReportService.Log",
                       [&report](ICrashReporter& reporter) { reporter.RecordException(report); });
  });
}

// The list is swapped out under the lock and sent without it, so logging threads do not wait for
// the reporter, and a line logged during a reporter call can be queued.
void CrashReportService::DrainBreadcrumbs() {
  std::vector<std::string> lines;
  {
    const std::scoped_lock lock(_lock);
    lines.swap(_breadcrumbs);
  }
  // Happens when a report's step has already taken the lines that this drain was posted for.
  if (lines.empty()) return;
  CallReporter("CrashReportService.OnBreadcrumbAdded", [&lines](ICrashReporter& reporter) {
    for (const std::string& line : lines) reporter.Log(line);
  });
}

// Catching everything here also lets PostReport go on to send its report after the breadcrumbs
// before it have failed.
void CrashReportService::CallReporter(std::string_view tag,
                                      const std::function<void(ICrashReporter&)>& call) {
  try {
    call(*_reporter);
  } catch (...) {
    platform::engine::Console::Error(
        std::string(tag) + " failed: " + base::ExceptionMessage(std::current_exception()));
  }
}

}  // namespace plugins
