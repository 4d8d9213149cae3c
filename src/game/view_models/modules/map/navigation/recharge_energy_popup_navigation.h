#pragma once

// The window "RechargeEnergyPopup" on the Popups layer: the energy a speed-up lacks, refilled for
// crystals. The opener sets its click handler once; the popup answers through Click. Each
// opening is reported to the server ("Popups.LogOnShow").

#include <cstdint>
#include <functional>
#include <memory>

#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/commands/log_popup_cmd.h"

namespace game {

enum class RechargePopupDialogResult : int32_t { None = 0, RestoreForCrystal = 1, WatchAds = 2 };

class RechargeEnergyPopupNavigation final
    : public core::PopupNavigation<RechargeEnergyPopupNavigation> {
 public:
  using ClickHandler =
      std::function<void(RechargeEnergyPopupNavigation&, RechargePopupDialogResult)>;

  RechargeEnergyPopupNavigation();

  // InvalidOperationException "Click handler already set" at a second call.
  RechargeEnergyPopupNavigation& IfClick(ClickHandler handler);
  // The handler's answer; nothing without a handler.
  void Click(RechargePopupDialogResult result);

 protected:
  // Reports the opening.
  void OpenImpl() override;

 private:
  std::shared_ptr<LogPopupCmd> _logCmd;
  ClickHandler _clickHandler;
};

}  // namespace game
