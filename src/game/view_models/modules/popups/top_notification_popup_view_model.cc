#include "game/view_models/modules/popups/top_notification_popup_view_model.h"

#include <functional>

namespace game {

void TopNotificationPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  if (Navigation()) Message.Set(Navigation()->Messege);
}

void TopNotificationPopupViewModel::OnDisabled() {
  WindowSimpleViewModel::OnDisabled();
  if (!Navigation()) return;
  // A copy: the callback may open the next notification through this navigation's owner.
  const std::function<void()> onClose = Navigation()->OnCloseCallBack;
  if (onClose) onClose();
}

}  // namespace game
