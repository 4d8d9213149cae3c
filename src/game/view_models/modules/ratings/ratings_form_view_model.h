/*
 * Joins two lists and their tab buttons under one window. A press travels from the button to
 * OnTabClick, which moves the selection and sets TabIndex; the lists are members made with the
 * form, so changing tabs neither creates nor drops one.
 */
#pragma once

// The ratings window "RatingsForm": this week's tops and last week's titles on two tabs, both
// lists loading while the window is open. Main thread.

#include <memory>

#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/ratings/navigation/ratings_form_navigation.h"
#include "game/view_models/modules/ratings/ratings_tab_button_view_model.h"
#include "game/view_models/modules/ratings/ratings_view_model.h"
#include "game/view_models/modules/ratings/title_ratings_view_model.h"

namespace game {

class RatingsFormViewModel final
    : public WindowGameplayRefreshableViewModel<RatingsFormNavigation> {
 public:
  // The RatingsTab number of the tab shown.
  core::IntProperty TabIndex;
  core::Collection<RatingsTabButtonViewModel> TabButtons;
  // The period is fixed here and handed on to the list's filter, whose loaders use it.
  std::shared_ptr<RatingsViewModel> Ratings =
      std::make_shared<RatingsViewModel>(RatingPeriod::ThisWeek);
  std::shared_ptr<TitleRatingsViewModel> Titles = std::make_shared<TitleRatingsViewModel>();

  VIEW_MODEL(RatingsFormViewModel, WindowGameplayRefreshableViewModel<RatingsFormNavigation>,
             VM_FIELD(TabIndex), VM_FIELD(TabButtons), VM_FIELD(Ratings), VM_FIELD(Titles))

 protected:
  void OnEnabled() override;

 private:
  void OnTabClick(const std::shared_ptr<core::ISelectable>& button);

  // The button pressed last; null until the first press.
  std::shared_ptr<core::ISelectable> _selected;
};

}  // namespace game
