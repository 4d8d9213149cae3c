#include "game/view_models/inventory/support_tab_button_view_model.h"

#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/view_models/inventory/support_unread_events.h"

namespace game {

void SupportTabButtonViewModel::Set(const TabButtonData& data) {
  _id = data.FormId;
  _onClick = data.OnClick;
  IconIndex.Set(data.FormId);
  Count.Set(data.Count);
  HasReward.Set(data.HasReward);
  ShowMark.Set(data.Count > 0);
  // While enabled the unread replies are the count: the next refresh puts them back over the
  // record's (a form's refresh gives every button a new record).
  MarkAsDirty();
  if (data.Select) OnTabClick();
}

void SupportTabButtonViewModel::OnTabClick() {
  // A copy: the handler may refill the row.
  const auto onClick = _onClick;
  if (onClick) onClick(std::static_pointer_cast<SupportTabButtonViewModel>(shared_from_this()));
}

void SupportTabButtonViewModel::Subscribe(
    core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
    core::GuardRef<ILoginModelReadonly> guard) {
  EnableUnreadSupportEvents(subscriber, guard.Model()->Support());
}

void SupportTabButtonViewModel::Refresh(core::GuardRef<ILoginModelReadonly> guard) {
  Base::Refresh(guard);
  const int32_t unread = guard.Model()->Support().UnreadCount();
  ShowMark.Set(unread > 0);
  Count.Set(unread);
}

}  // namespace game
