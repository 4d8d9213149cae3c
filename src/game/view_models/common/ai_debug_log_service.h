#pragma once

// Records how the hero's AI switches goals, for the developers' admin forms: while switched on,
// each switch becomes an AiLog entry in a queue of at most MaxLogsCount, oldest first; a failed
// goal is logged as a warning even while switched off.
//
// Threads: the AI brain writes and the admin forms toggle, read and clear on the main thread; the
// queue, the goal and the switch are still kept under _mutex, which is never held while the
// model's guard is taken.

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/app/service.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/battle_log/ai_log.h"

namespace game {

class IAiDebugService {
 public:
  virtual ~IAiDebugService() = default;

  virtual std::optional<std::string> PlayerGoal() const = 0;
  virtual void SetPlayerGoal(std::optional<std::string> text) = 0;
  virtual bool EnabledPlayerAiLogs() const = 0;
  virtual void SetEnabledPlayerAiLogs(bool value) = 0;
  // Any of the four may be absent (the brain had no goal before).
  virtual void WriteAiStateLog(std::optional<std::string> currentName,
                               std::optional<std::string> newName,
                               std::optional<std::string> currentStatus,
                               std::optional<std::string> reason) = 0;
  // A copy of the queue, oldest first.
  virtual std::deque<AiLog> GetAllLogs() const = 0;
  virtual void Clear() = 0;
};

class AiDebugLogService final : public core::Service, public IAiDebugService {
 public:
  static constexpr const char* FailedStatusName = "Failed";
  static constexpr size_t MaxLogsCount = 100;

  std::optional<std::string> PlayerGoal() const override;
  void SetPlayerGoal(std::optional<std::string> text) override;
  bool EnabledPlayerAiLogs() const override;
  void SetEnabledPlayerAiLogs(bool value) override;
  void WriteAiStateLog(std::optional<std::string> currentName, std::optional<std::string> newName,
                       std::optional<std::string> currentStatus,
                       std::optional<std::string> reason) override;
  std::deque<AiLog> GetAllLogs() const override;
  void Clear() override;

 protected:
  void GetServices(core::Services& services) override;

 private:
  mutable std::mutex _mutex;  // guards the three fields below
  std::optional<std::string> _playerGoal;
  bool _enabledPlayerAiLogs = false;
  std::deque<AiLog> _logBuffer;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService;
};

}  // namespace game
