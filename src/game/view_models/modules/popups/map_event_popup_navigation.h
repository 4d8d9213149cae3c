#pragma once

// Announces an event location of the world map: the window "MapEventPopup" on the Popups layer,
// made with the id of the event's scene.

#include <cstdint>

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class MapEventPopupNavigation final : public core::PopupNavigation<MapEventPopupNavigation> {
 public:
  explicit MapEventPopupNavigation(int32_t eventId)
      : PopupNavigation("MapEventPopup"), EventId(eventId) {}

  int32_t EventId = 0;
};

}  // namespace game
