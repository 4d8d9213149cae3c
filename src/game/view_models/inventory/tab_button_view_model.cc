/*
 * Fills a button's bound properties from a tab record and hands its clicks to that record's
 * callback.
 */
#include "game/view_models/inventory/tab_button_view_model.h"

namespace game {

void TabButtonViewModel::Set(const TabButtonData& data) {
  _id = data.FormId;
  _onClick = data.OnClick;
  IconIndex.Set(data.FormId);
  Count.Set(data.Count);
  HasReward.Set(data.HasReward);
  TabName.Set(data.TabName);
  ShowMark.Set(data.ForceShowMark.value_or(data.Count >= 1 || data.HasReward));
  // Comes last so the callback finds the button already filled with the new record.
  if (data.Select) OnTabClick();
}

void TabButtonViewModel::OnTabClick() {
  // A copy: the handler may refill the row.
  const auto onClick = _onClick;
  if (onClick) onClick(std::static_pointer_cast<TabButtonViewModel>(shared_from_this()));
}

}  // namespace game
