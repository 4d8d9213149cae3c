#include "support/log_capture.h"

#include <algorithm>

namespace test_support {

using logging::EngineLogger;
using logging::LoggingLevel;

LogCapture::LogCapture()
    : _logAdded(EngineLogger::LogAdded.Subscribe(
          [this](const std::string& message, LoggingLevel level, const std::exception_ptr& e) {
            Add(level, &message, &e, nullptr);
          })),
      _breadcrumbAdded(EngineLogger::BreadcrumbAdded.Subscribe(
          [this](const std::string& entry, LoggingLevel level) {
            Add(level, nullptr, nullptr, &entry);
          })) {}

LogCapture::~LogCapture() {
  EngineLogger::LogAdded.Unsubscribe(_logAdded);
  EngineLogger::BreadcrumbAdded.Unsubscribe(_breadcrumbAdded);
}

void LogCapture::Add(LoggingLevel level, const std::string* message,
                     const std::exception_ptr* exception, const std::string* entry) {
  std::lock_guard lock(_mutex);
  auto open = _open.find(std::this_thread::get_id());
  if (open != _open.end()) {
    Open pending = open->second;
    _open.erase(open);
    CapturedLog& log = _logs[pending.index];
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
  _open[std::this_thread::get_id()] = Open{_logs.size(), message != nullptr};
  _logs.push_back(CapturedLog{level, message ? *message : std::string(),
                              exception ? *exception : std::exception_ptr(),
                              entry ? *entry : std::string()});
}

std::vector<CapturedLog> LogCapture::Logs() const {
  std::lock_guard lock(_mutex);
  return _logs;
}

std::optional<CapturedLog> LogCapture::Find(LoggingLevel level, std::string_view text) const {
  std::lock_guard lock(_mutex);
  auto found = std::find_if(_logs.begin(), _logs.end(), [&](const CapturedLog& log) {
    return log.Level == level && log.Message.find(text) != std::string::npos;
  });
  if (found == _logs.end()) return std::nullopt;
  return *found;
}

size_t LogCapture::Count(LoggingLevel level) const {
  std::lock_guard lock(_mutex);
  return static_cast<size_t>(std::count_if(
      _logs.begin(), _logs.end(), [&](const CapturedLog& log) { return log.Level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(_mutex);
  _logs.clear();
  _open.clear();
}

}  // namespace test_support
