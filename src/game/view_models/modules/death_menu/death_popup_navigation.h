#pragma once

// The hero's death: the popup "DeathPopup" on the Popups layer; IsRevive when the hero was
// revived on the map since the last session.

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class DeathPopupNavigation final : public core::PopupNavigation<DeathPopupNavigation> {
 public:
  explicit DeathPopupNavigation(bool isRevive)
      : PopupNavigation("DeathPopup", core::LayerId::Popups), IsRevive(isRevive) {}

  const bool IsRevive;
};

}  // namespace game
