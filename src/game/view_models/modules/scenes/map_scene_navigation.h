#pragma once

// The navigation to the world map scene "MapScene" (single and reload): the map size is asked of
// the game server first (GetMapSizeCmd), and the scene is requested when that command has
// finished, whether it succeeded or failed. Made and opened on the main thread, where the
// command delivers its callbacks.

#include "core/view_models/navigation/scene_navigation.h"

namespace game {

class MapSceneNavigation final : public core::SceneNavigation<MapSceneNavigation> {
 public:
  MapSceneNavigation() : SceneNavigation("MapScene", true, true) {}

  // A second call is InvalidOperationException "Invalid state".
  void Open() override;

 private:
  bool _openRequested = false;
};

}  // namespace game
