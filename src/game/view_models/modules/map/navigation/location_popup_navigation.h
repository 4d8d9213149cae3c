#pragma once

// The window "LocationPopup" on the Popups layer: what a trip to a tapped map cell takes and what
// stands in its way. The opener fills the cell, and the id of the player's scene the tap stands
// for when it has one, before it opens the window.

#include <cstdint>
#include <optional>

#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/common/vec2_int.h"

namespace game {

class LocationPopupNavigation final : public core::PopupNavigation<LocationPopupNavigation> {
 public:
  explicit LocationPopupNavigation(Vec2Int locationPosition,
                                   std::optional<int32_t> sceneId = std::nullopt)
      : PopupNavigation("LocationPopup"), LocationPosition(locationPosition), SceneId(sceneId) {}

  Vec2Int LocationPosition;
  std::optional<int32_t> SceneId;
};

}  // namespace game
