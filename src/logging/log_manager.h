#pragma once

// The process-wide entry to logging. Classes take their logger once, on first use, from a
// function-local static:
//   static logging::ILog& Log() { static logging::ILog& log = LogManager::GetLogger("GameLoop");
//   return log; }

#include <atomic>
#include <memory>
#include <span>
#include <string_view>

#include "base/type_name.h"
#include "logging/log.h"

namespace logging {

class ILogManager {
 public:
  virtual ~ILogManager() = default;
  // The logger of that name, the same object for every request.
  virtual ILog& GetLogger(std::string_view name) = 0;
  // The logger named after T's short type name.
  template <class T>
  ILog& GetLogger() {
    return GetLogger(base::ShortTypeName<T>());
  }
};

class LogManager {
 public:
  // The four level switches of the engine loggers; all off until a manager is installed by
  // TryInitializeDefault.
  static constinit inline std::atomic<bool> IsDebugEnabled{false};
  static constinit inline std::atomic<bool> IsInfoEnabled{false};
  static constinit inline std::atomic<bool> IsWarnEnabled{false};
  static constinit inline std::atomic<bool> IsErrorEnabled{false};

  static bool IsLevelEnabled(LoggingLevel level) noexcept;

  // Installs a manager in place of the current one; the switches stay as they are. Replaced
  // managers are kept alive, so loggers taken from them stay valid.
  static void Initialize(std::shared_ptr<ILogManager> logManager);
  // When no manager is installed: installs a new EngineLogManager and turns all levels on.
  static void TryInitializeDefault();

  static ILog& GetLogger(std::string_view name);
  template <class T>
  static ILog& GetLogger() {
    return GetLogger(base::ShortTypeName<T>());
  }

  // All four level switches.
  static void Enable(bool enable) noexcept;
  static void Enable() noexcept { Enable(true); }
  static void Disable() noexcept { Enable(false); }

  // The switch of the logger of that name (created when needed), shared by all its users.
  static void Enable(std::string_view name, bool enable);
  static void Enable(std::string_view name) { Enable(name, true); }
  static void Disable(std::string_view name) { Enable(name, false); }
  // A text literal names a logger; without these it would convert to bool.
  static void Enable(const char* name) { Enable(std::string_view(name), true); }
  static void Disable(const char* name) { Enable(std::string_view(name), false); }

  static void Enable(bool enable, std::span<const std::string_view> names);
  static void Enable(std::span<const std::string_view> names) { Enable(true, names); }
  static void Disable(std::span<const std::string_view> names) { Enable(false, names); }

 private:
  static ILogManager& Installed();

  // Points into the kept managers; never dangles.
  static constinit inline std::atomic<ILogManager*> _logManager{nullptr};
};

}  // namespace logging
