#include "game/models/gameplay/modules/scenes/scene_object_type_levels.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// Logs a chain that comes back to a row once per type id for the process's life.
void LogCycle(SceneObjectTypeId startId, SceneObjectTypeId repeatedId) {
  static std::mutex mutex;
  static std::unordered_set<SceneObjectTypeId> logged;  // guarded by mutex
  {
    std::lock_guard lock(mutex);
    if (!logged.insert(startId).second) return;
  }
  static logging::ILog& log = logging::LogManager::GetLogger("StaticUserSceneData");
  log.ErrorFormat("The level chain of object '{0}' comes back to '{1}'; the walk stops there.",
                  startId, repeatedId);
}

}  // namespace

SceneObjectTypeLevels::Iterator SceneObjectTypeLevels::begin() const {
  Iterator it(this);
  // A row without the link yields nothing: no list of passed rows is made for it.
  if (_section && _firstLink) {
    it._passed.push_back(_startId);
    it.Step(_firstLink);
  }
  return it;
}

SceneObjectTypeLevels::Iterator& SceneObjectTypeLevels::Iterator::operator++() {
  if (_row) {
    Step(_walk->_direction == Direction::Next ? _row->NextTypeId : _row->PreviousTypeId);
  }
  return *this;
}

void SceneObjectTypeLevels::Iterator::Step(std::optional<SceneObjectTypeId> link) {
  _row = nullptr;
  if (!link) return;
  if (std::find(_passed.begin(), _passed.end(), *link) != _passed.end()) {
    LogCycle(_walk->_startId, *link);
    return;
  }
  _row = _walk->_section->Object(*link);
  if (_row) _passed.push_back(_row->Id);
}

bool SceneObjectTypeLevels::Contains(SceneObjectTypeId typeId) const {
  for (const auto& row : *this) {
    if (row->Id == typeId) return true;
  }
  return false;
}

}  // namespace game
