#pragma once

// The prompt that switches the player's PvP on before a raid: turning it on runs the
// navigation's OK handler and closes the popup; cancel and close only close it. Main thread.

#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/modules/raids/navigation/pvp_enable_popup_navigation.h"

namespace game {

class PvpEnablePopupViewModel final : public core::WindowSimpleViewModel<PvpEnablePopupNavigation> {
 public:
  VIEW_MODEL(PvpEnablePopupViewModel, core::WindowSimpleViewModel<PvpEnablePopupNavigation>,
             VM_COMMAND(OnCancelClick), VM_COMMAND(OnTurnOnClick), VM_COMMAND(OnCloseButtonClick))

  void OnCancelClick() { Close(); }
  void OnTurnOnClick() {
    if (Navigation()) Navigation()->OnOk();
    Close();
  }
  void OnCloseButtonClick() { Close(); }
};

}  // namespace game
