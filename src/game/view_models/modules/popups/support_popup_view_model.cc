/*
 * Both constants are localisation keys: one fills Description at enabling, the other yields the
 * address opened on a press.
 */
#include "game/view_models/modules/popups/support_popup_view_model.h"

#include <string>

namespace game {

void SupportPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  Description.SetLocalizedValue(std::string(DescriptionKey));
}

void SupportPopupViewModel::OnConnect() {
  _urlService->OpenUrl(_localization->Localize(SupportWebForm));
}

}  // namespace game
