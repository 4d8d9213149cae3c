#pragma once

// The support events that move the player's unread reply count, for the rows that show it.

#include "core/view_models/refreshable_view_model.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/login/login_model.h"

namespace game {

inline void EnableUnreadSupportEvents(
    core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
    const SupportWrapperReadonly& support) {
  subscriber.Enable(support.OnTicketUpdated);
  subscriber.Enable(support.OnCommentsUpdated);
  // A reply read or received changes the count without a ticket or comment event of its own.
  subscriber.Enable(support.OnReplyCountChange);
}

}  // namespace game
