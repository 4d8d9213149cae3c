/*
 * Turns goal switches reported to WriteAiStateLog into log lines and stored entries that
 * GetAllLogs hands out. A write passes through three stages: a check of the switch, a read of the
 * current scene under the model's guard, then logging and storing. The other methods take _mutex
 * for one short access each. The model service comes from GetServices, which must have run before
 * the first write.
 */
#include "game/view_models/common/ai_debug_log_service.h"

#include <utility>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AiDebugLogServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AiDebugLogService");
  return log;
}

}  // namespace

void AiDebugLogService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_modelService);
}

std::optional<std::string> AiDebugLogService::PlayerGoal() const {
  std::lock_guard lock(_mutex);
  return _playerGoal;
}

void AiDebugLogService::SetPlayerGoal(std::optional<std::string> text) {
  std::lock_guard lock(_mutex);
  _playerGoal = std::move(text);
}

bool AiDebugLogService::EnabledPlayerAiLogs() const {
  std::lock_guard lock(_mutex);
  return _enabledPlayerAiLogs;
}

// Switching off keeps the entries already stored; Clear is what empties the queue.
void AiDebugLogService::SetEnabledPlayerAiLogs(bool value) {
  std::lock_guard lock(_mutex);
  _enabledPlayerAiLogs = value;
}

void AiDebugLogService::WriteAiStateLog(std::optional<std::string> currentName,
                                        std::optional<std::string> newName,
                                        std::optional<std::string> currentStatus,
                                        std::optional<std::string> reason) {
  // An absent status compares unequal to the name, so it counts as not failed.
  const bool failed = currentStatus == FailedStatusName;
  // EnabledPlayerAiLogs locks _mutex itself, and the mutex is not recursive, so this check must
  // stay outside any lock of it.
  if (!failed && !EnabledPlayerAiLogs()) return;

  // The inner block gives the model's guard back before anything is logged or stored. Without a
  // model, a user or a current scene the entry keeps its default scene fields.
  AiLog entry;
  {
    // The current scene's static type: its name, and the name of its type id.
    core::Guard<IGameplayModelReadonly> guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly* model = guard.Model();
    const ISpScenesWrapperReadonly* scenes =
        model && model->HasUser() ? model->User().Scenes() : nullptr;
    if (const ISpSceneWrapperReadonly* current = scenes ? scenes->Current() : nullptr) {
      if (const auto& type = current->Type()) entry.SceneName = LocalizedText::ToText(type->Name);
      entry.SceneId = ToString(current->TypeId());
    }
  }
  entry.CurrentGoalName = std::move(currentName);
  entry.NextGoalName = std::move(newName);
  entry.CurrentStatus = std::move(currentStatus);
  entry.Reason = std::move(reason);

  if (failed) {
    AiDebugLogServiceLog().Warn(entry.ToString());
    AiDebugLogServiceLog().Error("[AI] Goal failed");
  } else {
    AiDebugLogServiceLog().Debug(entry.ToString());
  }
  // The switch is read again under the lock that covers the push, since it may have changed after
  // the first check. It also keeps a failed goal out of the queue while switched off: that one is
  // only logged. With 100 entries stored, the oldest goes first and the new one becomes the
  // hundredth.
  std::lock_guard lock(_mutex);
  if (!_enabledPlayerAiLogs) return;
  if (_logBuffer.size() >= MaxLogsCount) _logBuffer.pop_front();
  _logBuffer.push_back(std::move(entry));
}

std::deque<AiLog> AiDebugLogService::GetAllLogs() const {
  std::lock_guard lock(_mutex);
  return _logBuffer;
}

void AiDebugLogService::Clear() {
  std::lock_guard lock(_mutex);
  _logBuffer.clear();
}

}  // namespace game
