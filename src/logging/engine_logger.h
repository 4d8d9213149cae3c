#pragma once

// The default logger family. Each entry is formatted into one text and handed to two events
// (the crash-report service subscribes to them) and, when EngineDebugLogEnabled, to the engine
// console. Entries are built per call and the events are raised on the calling thread without a
// lock: handlers must accept calls from any thread and may log themselves.

#include <atomic>
#include <exception>
#include <string>

#include "base/event_handlers.h"
#include "base/immortal.h"
#include "logging/log.h"
#include "logging/named_log_manager.h"

namespace logging {

class EngineLogger final : public ILog {
 public:
  using FrameInfo = std::string (*)();

  using BreadcrumbEvent = base::MulticastEvent<const std::string&, LoggingLevel>;
  using LogEvent =
      base::MulticastEvent<const std::string&, LoggingLevel, const std::exception_ptr&>;

 private:
  // Never destroyed: threads may still log while static destructors run at exit.
  static constinit inline base::NoDestructor<BreadcrumbEvent> _breadcrumbAdded;
  static constinit inline base::NoDestructor<LogEvent> _logAdded;

 public:
  // The formatted entry and its level.
  static constinit inline BreadcrumbEvent& BreadcrumbAdded = _breadcrumbAdded.Get();
  // The message's own text (not the entry), the level and the exception (or none).
  static constinit inline LogEvent& LogAdded = _logAdded.Get();
  // Also sends every entry to the engine console.
  static constinit inline std::atomic<bool> EngineDebugLogEnabled{false};
  // Text added after the time of every entry when it is not empty, such as the frame number.
  static constinit inline std::atomic<FrameInfo> FrameInfoProvider{nullptr};

  explicit EngineLogger(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const noexcept { return _name; }

  bool IsEnabled() const noexcept override { return _isEnabled.load(std::memory_order_relaxed); }
  void SetEnabled(bool enabled) noexcept override { _isEnabled.store(enabled); }
  // The process-wide switch of the level and the logger's own.
  bool IsLevelEnabled(LoggingLevel level) const noexcept override;

  // Debug and Info raise LogAdded, then BreadcrumbAdded; Warn and Error the reverse.
  void Write(LoggingLevel level, std::string_view message, const std::exception_ptr& exception,
             const LogContext* context) noexcept override;

 private:
  std::string BuildEntry(LoggingLevel level, std::string_view message,
                         const std::exception_ptr& exception, const LogContext* context) const;

  const std::string _name;
  std::atomic<bool> _isEnabled{true};
};

class EngineLogManager final : public NamedLogManager<EngineLogger> {};

}  // namespace logging
