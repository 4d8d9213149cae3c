/*
 * Turns the logger's two events into one list of entries. Each handler passes its half to
 * Record::Add, which pairs halves by thread and level, and the queries read the list under the
 * same mutex. An entry is listed from its first half on, so a query may meet one whose message or
 * formatted text is still empty.
 */
#include "support/log_capture.h"

#include <algorithm>

namespace test_support {

using logging::EngineLogger;
using logging::LoggingLevel;

// The handlers capture the shared record and not `this`, so a raise that outlasts the capture
// still has somewhere to write.
LogCapture::LogCapture()
    : _logAdded(EngineLogger::LogAdded.Subscribe([record = _record](const std::string& message,
                                                                    LoggingLevel level,
                                                                    const std::exception_ptr& e) {
        record->Add(level, &message, &e, nullptr);
      })),
      _breadcrumbAdded(EngineLogger::BreadcrumbAdded.Subscribe(
          [record = _record](const std::string& entry, LoggingLevel level) {
            record->Add(level, nullptr, nullptr, &entry);
          })) {}

LogCapture::~LogCapture() {
  EngineLogger::LogAdded.Unsubscribe(_logAdded);
  EngineLogger::BreadcrumbAdded.Unsubscribe(_breadcrumbAdded);
}

// Null pointers tell the events apart: LogAdded passes message and exception, BreadcrumbAdded only
// the entry.
void LogCapture::Record::Add(LoggingLevel level, const std::string* message,
                             const std::exception_ptr* exception, const std::string* entry) {
  std::lock_guard lock(mutex);
  auto found = open.find(std::this_thread::get_id());
  if (found != open.end()) {
    // Copied because the erase ends the map's element. The pending half is given up whether or not
    // it matches; without a match it stays in the list as it is.
    Open pending = found->second;
    open.erase(found);
    CapturedLog& log = logs[pending.index];
    // The second test holds only for opposite halves. With a message pending, a breadcrumb gives
    // true == true and joins; another message gives true == false and begins a new entry.
    if (log.Level == level && pending.hasMessage == (message == nullptr)) {
      if (message) {
        log.Message = *message;
        log.Exception = *exception;
      } else {
        log.Entry = *entry;
      }
      return;
    }
  }
  // The size before push_back is the index the new entry gets. An index stays good when the vector
  // grows, where a pointer would not.
  open[std::this_thread::get_id()] = Open{logs.size(), message != nullptr};
  logs.push_back(CapturedLog{level, message ? *message : std::string(),
                             exception ? *exception : std::exception_ptr(),
                             entry ? *entry : std::string()});
}

std::vector<CapturedLog> LogCapture::Logs() const {
  std::lock_guard lock(_record->mutex);
  return _record->logs;
}

std::optional<CapturedLog> LogCapture::Find(LoggingLevel level, std::string_view text) const {
  std::lock_guard lock(_record->mutex);
  const auto& logs = _record->logs;
  auto found = std::find_if(logs.begin(), logs.end(), [&](const CapturedLog& log) {
    // Only the message is searched, not the formatted entry; an empty `text` matches the first
    // entry of the level.
    return log.Level == level && log.Message.find(text) != std::string::npos;
  });
  if (found == logs.end()) return std::nullopt;
  // Returned as a copy, since another thread may grow the list once the lock is released.
  return *found;
}

size_t LogCapture::Count(LoggingLevel level) const {
  std::lock_guard lock(_record->mutex);
  const auto& logs = _record->logs;
  return static_cast<size_t>(std::count_if(
      logs.begin(), logs.end(), [&](const CapturedLog& log) { return log.Level == level; }));
}

size_t LogCapture::CountStartingWith(std::string_view prefix) const {
  std::lock_guard lock(_record->mutex);
  const auto& logs = _record->logs;
  return static_cast<size_t>(std::count_if(logs.begin(), logs.end(), [&](const CapturedLog& log) {
    return std::string_view(log.Message).starts_with(prefix);
  }));
}

void LogCapture::Clear() {
  std::lock_guard lock(_record->mutex);
  _record->logs.clear();
  // The open indices point into the list just emptied and must go with it. A second half arriving
  // later begins an entry of its own.
  _record->open.clear();
}

}  // namespace test_support
