#include "game/view_models/modules/scenes/map_scene_navigation.h"

#include <memory>

#include "game/models/gameplay/modules/map/commands/get_map_size_cmd.h"

namespace game {

void MapSceneNavigation::Open() {
  // The command holds the navigation until it finishes.
  auto self = std::static_pointer_cast<MapSceneNavigation>(shared_from_this());
  auto request = std::make_shared<GetMapSizeCmd>();
  request->IfFinished([self] { self->SceneNavigation::Open(); });
  request->Execute();
}

}  // namespace game
