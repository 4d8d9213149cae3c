/*
 * Formats each attack as one text line, sends it to the debug log and keeps the latest lines in a
 * bounded buffer. WriteLog() does nothing while battle logs are disabled, though lines already
 * held stay readable. The mutex guards the buffer across writing, clearing and reading.
 */
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"

#include <utility>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& BattleLogServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BattleLogService");
  return log;
}

}  // namespace

BattleLogService::BattleLogService(size_t maxLines) : _maxLines(maxLines) {
  // With a limit of 0 the size check in WriteLog() would hold for an empty buffer, and pop_front
  // on that is undefined.
  if (maxLines == 0) throw base::ArgumentOutOfRangeException("maxLines");
}

std::string BattleLogService::FormatLine(IGameplayModel& model, const SceneObject& owner,
                                         const SceneObject& target, double damage, bool missed,
                                         bool critical) {
  SpUserWrapper& user = model.User();
  std::string line = base::Format("[ {0:hh:mm:ss.fff} ] ", base::DateTime::Now());
  line += base::Format("[Owner. Id = {0}, Type = {1}, Health = {2}]", owner.Id, owner.TypeId,
                       owner.GetBattleParameters(user).Health);
  line += " vs ";
  line += base::Format("[Target. Id = {0}, Type = {1}, Health = {2}]", target.Id, target.TypeId,
                       target.GetBattleParameters(user).Health);
  line += " => ";
  // The text puts Crit before Missed, the reverse of the parameter order, so the arguments are
  // swapped here to match.
  line += base::Format("Attack. Damage = {0}, Crit = {1}, Missed = {2}", damage, critical, missed);
  return line;
}

void BattleLogService::WriteLog(IGameplayModel& model, const SceneObject& owner,
                                const SceneObject& target, double damage, bool missed,
                                bool critical) {
  if (!EnabledBattleLogs()) return;
  // Built before the lock is taken, so the mutex is held only for the buffer change.
  std::string line = FormatLine(model, owner, target, damage, missed, critical);
  BattleLogServiceLog().Debug(line);
  std::lock_guard lock(_mutex);
  // Drops the oldest line first: with a limit of 3, the fourth line pushes out the first.
  if (_buffer.size() >= _maxLines) _buffer.pop_front();
  _buffer.push_back(std::move(line));
}

void BattleLogService::Clear() {
  std::lock_guard lock(_mutex);
  _buffer.clear();
}

std::string BattleLogService::GetAllLogs() const {
  std::lock_guard lock(_mutex);
  std::string all;
  // Oldest line first, each ended by a newline; an empty buffer gives an empty string.
  for (const std::string& line : _buffer) {
    all += line;
    all += '\n';
  }
  return all;
}

}  // namespace game
