/*
 * Hands the popup's answer to its opener through one stored handler and runs a log command at each
 * opening.
 */
#include "game/view_models/modules/map/navigation/recharge_energy_popup_navigation.h"

#include <utility>

#include "base/exceptions.h"

namespace game {

RechargeEnergyPopupNavigation::RechargeEnergyPopupNavigation()
    : PopupNavigation("RechargeEnergyPopup"),
      _logCmd(std::make_shared<LogPopupCmd>(PopupTypeId::NotEnoughEnergy)) {}

RechargeEnergyPopupNavigation& RechargeEnergyPopupNavigation::IfClick(ClickHandler handler) {
  // An empty std::function tests false, so setting an empty handler first doesn't block a later
  // real one.
  if (_clickHandler) throw base::InvalidOperationException("Click handler already set");
  _clickHandler = std::move(handler);
  return *this;
}

void RechargeEnergyPopupNavigation::Click(RechargePopupDialogResult result) {
  if (_clickHandler) _clickHandler(*this, result);
}

void RechargeEnergyPopupNavigation::OpenImpl() { _logCmd->Execute(); }

}  // namespace game
