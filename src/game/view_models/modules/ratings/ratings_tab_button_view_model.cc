/*
 * Keeps a tab and its action, and passes the button itself to that action when pressed.
 */
#include "game/view_models/modules/ratings/ratings_tab_button_view_model.h"

#include <utility>

namespace game {

void RatingsTabButtonViewModel::Set(const SettableData& data) {
  _tab = data.Tab;
  _onClick = data.OnClick;
  TabIndex.Set(static_cast<int32_t>(_tab));
  // Comes last because the action reads Id, which is taken from TabIndex.
  if (data.Select) Select();
}

void RatingsTabButtonViewModel::Select() {
  if (!_onClick) return;
  const auto onClick = _onClick;  // the action may replace itself
  onClick(std::static_pointer_cast<RatingsTabButtonViewModel>(shared_from_this()));
}

}  // namespace game
