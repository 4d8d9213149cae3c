/*
 * Makes the tab buttons when the window is enabled and keeps one of them selected. The button to
 * open presses itself while being set, so the first tab takes the same path through OnTabClick,
 * logging included, as a user's press.
 */
#include "game/view_models/modules/ratings/ratings_form_view_model.h"

#include <string>
#include <vector>

namespace game {

void RatingsFormViewModel::OnEnabled() {
  // Opened without a request (a test's enabling): this week's tops.
  const RatingsTab open = Navigation() ? Navigation()->TabToOpen : RatingsTab::Ratings;
  // Held weakly, since the form owns the buttons that keep this action.
  auto click = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& button) {
    if (auto self = weak.lock()) self->OnTabClick(button);
  };
  std::vector<RatingsTabButtonSettableData> buttons;
  for (const RatingsTab tab : {RatingsTab::Ratings, RatingsTab::Titles}) {
    buttons.push_back({.Tab = tab, .OnClick = click, .Select = tab == open});
  }
  core::CollectionSetterExtensions::Set(TabButtons, buttons);
  // Also covers a requested tab that has no button, where no press would set the index.
  TabIndex.Set(static_cast<int32_t>(open));
}

void RatingsFormViewModel::OnTabClick(const std::shared_ptr<core::ISelectable>& button) {
  if (_selected && _selected->Id() != button->Id()) _selected->SetSelected(false);
  _selected = button;
  _selected->SetSelected(true);
  TabIndex.Set(button->Id());
  LogOpenTab(static_cast<RatingsTab>(button->Id()) == RatingsTab::Titles ? "Titles" : "Ratings");
}

}  // namespace game
