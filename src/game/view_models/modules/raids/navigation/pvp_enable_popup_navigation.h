#pragma once

// Asks the player to switch PvP on before a raid: the popup "PvpEnablePopup" on the alert-popups
// layer; its OK handler runs when the player turns PvP on.

#include <functional>
#include <utility>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class PvpEnablePopupNavigation final : public core::PopupNavigation<PvpEnablePopupNavigation> {
 public:
  using OkHandler = std::function<void(PvpEnablePopupNavigation&)>;

  PvpEnablePopupNavigation() : PopupNavigation("PvpEnablePopup", core::LayerId::AlertPopups) {}

  // A second handler is InvalidOperationException "Click handler already set"; the first stays.
  PvpEnablePopupNavigation& IfOk(OkHandler handler) {
    if (_okHandler) throw base::InvalidOperationException("Click handler already set");
    _okHandler = std::move(handler);
    return *this;
  }

  // Runs the OK handler, if any, with this navigation.
  void OnOk() {
    if (_okHandler) _okHandler(*this);
  }

 private:
  OkHandler _okHandler;
};

}  // namespace game
