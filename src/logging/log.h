#pragma once

// The logger interface every class logs through. Logging never throws: a failing format, a
// failing event handler or a failing console write is caught inside and reported to stderr, so
// that logging from destructors, guard releases and thread-pool jobs is always safe.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "base/format.h"

namespace logging {

enum class LoggingLevel : int32_t { Error = 0, Warn = 1, Info = 2, Debug = 3 };

// "Error", "Warn", "Info" or "Debug".
std::string_view ToString(LoggingLevel level) noexcept;

// The engine object an entry is linked to; entries name it when the name is not empty.
struct LogContext {
  std::string Name;
};

class ILog {
 public:
  virtual ~ILog() = default;

  // The logger's own switch.
  virtual bool IsEnabled() const noexcept = 0;
  virtual void SetEnabled(bool enabled) noexcept = 0;
  // Whether an entry of this level is written now (the logger's switch and its family's filters).
  virtual bool IsLevelEnabled(LoggingLevel level) const noexcept = 0;

  // Writes one entry when the level is enabled.
  virtual void Write(LoggingLevel level, std::string_view message,
                     const std::exception_ptr& exception, const LogContext* context) noexcept = 0;

  void Debug(std::string_view message, const std::exception_ptr& exception = nullptr,
             const LogContext* context = nullptr) noexcept;
  void Info(std::string_view message, const std::exception_ptr& exception = nullptr,
            const LogContext* context = nullptr) noexcept;
  void Warn(std::string_view message, const std::exception_ptr& exception = nullptr,
            const LogContext* context = nullptr) noexcept;
  void Error(std::string_view message, const std::exception_ptr& exception = nullptr,
             const LogContext* context = nullptr) noexcept;

  // Composite formats ("{0}", "{1:00}"), checked at compile time, with or without an exception
  // attached: formatted only when the level is enabled, so a disabled level costs no formatting.
  // A value that fails to format is reported to stderr instead of the entry. Always inlined, so
  // that no frame of theirs stands between the caller and the logged call stack.
  template <class... Args>
  [[gnu::always_inline]] void DebugFormat(base::FormatString<Args...> format,
                                          const Args&... args) noexcept {
    WriteFormat(LoggingLevel::Debug, nullptr, format, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void DebugFormat(const std::exception_ptr& exception,
                                          base::FormatString<Args...> format,
                                          const Args&... args) noexcept {
    WriteFormat(LoggingLevel::Debug, exception, format, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void InfoFormat(base::FormatString<Args...> format,
                                         const Args&... args) noexcept {
    WriteFormat(LoggingLevel::Info, nullptr, format, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void InfoFormat(const std::exception_ptr& exception,
                                         base::FormatString<Args...> format,
                                         const Args&... args) noexcept {
    WriteFormat(LoggingLevel::Info, exception, format, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void WarnFormat(base::FormatString<Args...> format,
                                         const Args&... args) noexcept {
    WriteFormat(LoggingLevel::Warn, nullptr, format, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void WarnFormat(const std::exception_ptr& exception,
                                         base::FormatString<Args...> format,
                                         const Args&... args) noexcept {
    WriteFormat(LoggingLevel::Warn, exception, format, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void ErrorFormat(base::FormatString<Args...> format,
                                          const Args&... args) noexcept {
    WriteFormat(LoggingLevel::Error, nullptr, format, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void ErrorFormat(const std::exception_ptr& exception,
                                          base::FormatString<Args...> format,
                                          const Args&... args) noexcept {
    WriteFormat(LoggingLevel::Error, exception, format, args...);
  }

 private:
  template <class... Args>
  [[gnu::always_inline]] void WriteFormat(LoggingLevel level, const std::exception_ptr& exception,
                                          base::FormatString<Args...> format,
                                          const Args&... args) noexcept {
    if (!IsLevelEnabled(level)) return;
    std::string message;
    try {
      message = base::Format(format, args...);
    } catch (...) {
      ReportFormatFailure(format.Get(), std::current_exception());
      return;
    }
    Write(level, message, exception, nullptr);
  }

  static void ReportFormatFailure(std::string_view format,
                                  const std::exception_ptr& failure) noexcept;
};

// Writes a one-line note of a failure inside logging to stderr; never throws.
void ReportLoggingFailure(std::string_view what, const std::exception_ptr& failure) noexcept;

}  // namespace logging
