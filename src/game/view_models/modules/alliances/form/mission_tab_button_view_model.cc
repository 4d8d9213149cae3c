#include "game/view_models/modules/alliances/form/mission_tab_button_view_model.h"

namespace game {

void MissionTabButtonViewModel::Set(const TabData& data) {
  _onClick = data.OnClick;
  _id = data.MissionCategoryId;
  TabSelected.Set(data.Select);
  TabName.Set(data.TabName);
  MissionState.Set(data.TabState);
}

void MissionTabButtonViewModel::OnTabClick() {
  // A copy: the handler may refill the bar.
  const auto onClick = _onClick;
  if (onClick) onClick(std::static_pointer_cast<MissionTabButtonViewModel>(shared_from_this()));
}

}  // namespace game
