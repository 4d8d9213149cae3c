#include "logging/log_manager.h"

#include <mutex>
#include <vector>

#include "base/immortal.h"
#include "base/thread_pool.h"
#include "logging/engine_logger.h"

namespace logging {
namespace {

// Every manager ever installed, kept for the process's life.
struct InstalledManagers {
  std::mutex mutex;
  std::vector<std::shared_ptr<ILogManager>> kept;
};

InstalledManagers& TheInstalledManagers() {
  static base::NoDestructor<InstalledManagers> installed;
  return installed.Get();
}

}  // namespace

bool LogManager::IsLevelEnabled(LoggingLevel level) noexcept {
  switch (level) {
    case LoggingLevel::Debug:
      return IsDebugEnabled.load(std::memory_order_relaxed);
    case LoggingLevel::Info:
      return IsInfoEnabled.load(std::memory_order_relaxed);
    case LoggingLevel::Warn:
      return IsWarnEnabled.load(std::memory_order_relaxed);
    case LoggingLevel::Error:
      return IsErrorEnabled.load(std::memory_order_relaxed);
  }
  return false;
}

void LogManager::Initialize(std::shared_ptr<ILogManager> logManager) {
  auto& installed = TheInstalledManagers();
  std::lock_guard lock(installed.mutex);
  _logManager.store(logManager.get(), std::memory_order_release);
  if (logManager) installed.kept.push_back(std::move(logManager));
}

void LogManager::TryInitializeDefault() { Installed(); }

ILogManager& LogManager::Installed() {
  if (ILogManager* current = _logManager.load(std::memory_order_acquire)) return *current;
  auto& installed = TheInstalledManagers();
  std::lock_guard lock(installed.mutex);
  if (ILogManager* current = _logManager.load(std::memory_order_acquire)) return *current;
  auto manager = std::make_shared<EngineLogManager>();
  ILogManager* raw = manager.get();
  installed.kept.push_back(std::move(manager));
  Enable(true);
  _logManager.store(raw, std::memory_order_release);
  // From now on a failure that escapes a pool job is an error entry rather than a stderr line.
  base::ThreadPool::SetUnhandledExceptionHandler([](const std::exception_ptr& e) {
    GetLogger("ThreadPool").Error("Unhandled exception in a thread-pool job", e);
  });
  return *raw;
}

ILog& LogManager::GetLogger(std::string_view name) { return Installed().GetLogger(name); }

void LogManager::Enable(bool enable) noexcept {
  IsDebugEnabled.store(enable);
  IsInfoEnabled.store(enable);
  IsWarnEnabled.store(enable);
  IsErrorEnabled.store(enable);
}

void LogManager::Enable(std::string_view name, bool enable) { GetLogger(name).SetEnabled(enable); }

void LogManager::Enable(bool enable, std::span<const std::string_view> names) {
  for (std::string_view name : names) Enable(name, enable);
}

}  // namespace logging
