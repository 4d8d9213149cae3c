#pragma once

// The report of a raid on the player: the window "RaidReportPopup" on the Popups layer.

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class RaidReportPopupNavigation final : public core::PopupNavigation<RaidReportPopupNavigation> {
 public:
  RaidReportPopupNavigation() : PopupNavigation("RaidReportPopup") {}
};

}  // namespace game
