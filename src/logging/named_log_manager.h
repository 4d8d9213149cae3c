#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "logging/log_manager.h"

namespace logging {

// A manager of one logger family: one TLogger per name, created on first request and kept for
// the manager's life (the installed managers live for the process).
template <class TLogger>
class NamedLogManager : public ILogManager {
 public:
  using ILogManager::GetLogger;

  ILog& GetLogger(std::string_view name) override {
    std::lock_guard lock(_lock);
    auto found = _loggers.find(name);
    if (found == _loggers.end()) {
      found =
          _loggers.emplace(std::string(name), std::make_unique<TLogger>(std::string(name))).first;
    }
    return *found->second;
  }

 private:
  std::mutex _lock;
  std::map<std::string, std::unique_ptr<TLogger>, std::less<>> _loggers;
};

}  // namespace logging
