/*
 * Clears away an expired PvE group: the scene ids are copied out of the group's map, each scene is
 * removed through the player's scenes, and the group itself goes last. A scene that cannot be
 * found does not stop the loop; it is logged and a full refresh is requested.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_pve_scenes_group_expired.h"

#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& NEventPveScenesGroupExpiredLog() {
  // The logger is fetched once, on the first call, and the reference is reused afterwards.
  static logging::ILog& log = logging::LogManager::GetLogger("NEventPveScenesGroupExpired");
  return log;
}

// The scene ids among the map's values, in its order.
std::vector<int32_t> SceneIds(const ScenesGroup& group) {
  std::vector<int32_t> ids;
  // A group without a map gives an empty list, and then just the group is removed.
  if (group.Scenes) {
    for (const auto& [node, sceneId] : *group.Scenes) ids.push_back(sceneId);
  }
  return ids;
}

}  // namespace

NEventPveScenesGroupExpired::NEventPveScenesGroupExpired(base::DateTime time,
                                                         std::shared_ptr<ScenesGroup> group)
    : NEventBase(time), _group(std::move(group)) {
  if (!_group) throw base::ArgumentNullException("group");
}

std::string NEventPveScenesGroupExpired::ToJson() const {
  return base::Format(R"({{"GroupId":{0}}})", _group->Id);
}

void NEventPveScenesGroupExpired::OnPostProcess(IGameplayModel& model,
                                                base::DateTime /*fromDate*/) {
  SpUserWrapper& user = model.User();
  SpScenesWrapper* scenes = user.Scenes();
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes part.");
  // The loop runs over a copy of the ids, so a change to the group's map during the removals
  // cannot invalidate its iteration.
  const std::vector<int32_t> sceneIds = SceneIds(*_group);
  for (int32_t sceneId : sceneIds) {
    if (!scenes->One(user.EntityId(), sceneId)) {
      NEventPveScenesGroupExpiredLog().ErrorFormat(
          "NEventPveScenesGroupExpired: scene {0} of group {1} is gone; skipped, a full refresh "
          "is required",
          sceneId, _group->Id);
      // The refresh service may be absent; the scene is skipped either way.
      if (auto autoRefresh = core::Pull<IAutoRefresh>().Get()) {
        autoRefresh->SetForceRefreshRequired(true);
      }
      continue;
    }
    scenes->RemovePveScene(sceneId);
  }
  // Reached even when the list was empty or its scenes were all skipped.
  scenes->Remove(user.EntityId(), *_group);
}

}  // namespace game
