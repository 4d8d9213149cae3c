#include "game/view_models/modules/scenes/map_scene_navigation.h"

#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/map/commands/get_map_size_cmd.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& MapSceneNavigationLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MapSceneNavigation");
  return log;
}

}  // namespace

void MapSceneNavigation::Open() {
  if (std::exchange(_openRequested, true)) throw base::InvalidOperationException("Invalid state");
  // The command holds the navigation until it finishes; the map is requested once, whichever
  // way the command ends.
  auto self = std::static_pointer_cast<MapSceneNavigation>(shared_from_this());
  auto requested = std::make_shared<bool>(false);
  auto openMap = [self, requested] {
    if (std::exchange(*requested, true)) return;
    self->SceneNavigation::Open();
  };
  try {
    auto request = std::make_shared<GetMapSizeCmd>();
    request->IfFinished(openMap);
    request->Execute();
  } catch (...) {
    // A command that could not even start fails like one the server refused.
    MapSceneNavigationLog().Error("GetMapSizeCmd failed to start", std::current_exception());
    openMap();
  }
}

}  // namespace game
