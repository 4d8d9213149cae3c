#pragma once

// The report of a raid on the player: the window "RaidReportPopup" on the Popups layer. Once the
// window has been shown and closed, the report is marked read (ReadRaidReportCmd); a report
// whose opening was cancelled stays unread.

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class RaidReportPopupNavigation final : public core::PopupNavigation<RaidReportPopupNavigation> {
 public:
  RaidReportPopupNavigation() : PopupNavigation("RaidReportPopup") {}

 protected:
  // Main thread, after the close handler. A command that cannot start is logged.
  void CloseImpl() override;
};

}  // namespace game
