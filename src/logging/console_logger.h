#pragma once

// The logger family that writes each entry to standard output. It ignores the process-wide level
// switches and the context; only its own switch filters.

#include <atomic>
#include <string>

#include "logging/log.h"
#include "logging/named_log_manager.h"

namespace logging {

class ConsoleLogger final : public ILog {
 public:
  explicit ConsoleLogger(std::string name) : _name(std::move(name)) {}

  bool IsEnabled() const noexcept override { return _isEnabled.load(std::memory_order_relaxed); }
  void SetEnabled(bool enabled) noexcept override { _isEnabled.store(enabled); }
  bool IsLevelEnabled(LoggingLevel) const noexcept override { return IsEnabled(); }

  // "Level: HH:mm:ss.fff (thread id) - [name]", then the message, exception and call stack as the
  // engine entry has them; written as one line.
  void Write(LoggingLevel level, std::string_view message, const std::exception_ptr& exception,
             const LogContext* context) noexcept override;

 private:
  const std::string _name;
  std::atomic<bool> _isEnabled{true};
};

class ConsoleLogManager final : public NamedLogManager<ConsoleLogger> {};

}  // namespace logging
