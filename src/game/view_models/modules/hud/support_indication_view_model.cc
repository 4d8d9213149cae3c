/*
 * Copies the login model's unread support count into a number and a flag that is true from 1
 * upwards, leaving the choice of events to the EnableUnreadSupportEvents helper.
 */
#include "game/view_models/modules/hud/support_indication_view_model.h"

#include <cstdint>

#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/view_models/inventory/support_unread_events.h"

namespace game {

void SupportIndicationViewModel::Subscribe(
    core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
    core::GuardRef<ILoginModelReadonly> guard) {
  EnableUnreadSupportEvents(subscriber, guard.Model()->Support());
}

void SupportIndicationViewModel::Refresh(core::GuardRef<ILoginModelReadonly> guard) {
  const int32_t unread = guard.Model()->Support().UnreadCount();
  UnreadSupportMessagesCount.Set(unread);
  NeedToShow.Set(unread > 0);
}

}  // namespace game
