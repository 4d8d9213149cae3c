#pragma once

// One tab button of the ratings window: its tab, selected while its tab is shown; a press hands
// the button to the form. Main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/view_models/collection_setters.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/ratings/navigation/ratings_form_navigation.h"

namespace game {

struct RatingsTabButtonSettableData {
  RatingsTab Tab = RatingsTab::Ratings;
  std::function<void(const std::shared_ptr<core::ISelectable>&)> OnClick;
  bool Select = false;
};

class RatingsTabButtonViewModel final
    : public RootGameplayRefreshableViewModel,
      public core::ISettableViewModel<RatingsTabButtonSettableData>,
      public core::ISelectable {
 public:
  using SettableData = RatingsTabButtonSettableData;

  core::IntProperty TabIndex;
  core::BoolProperty IsSelected;

  VIEW_MODEL(RatingsTabButtonViewModel, RootGameplayRefreshableViewModel, VM_FIELD(TabIndex),
             VM_FIELD(IsSelected), VM_COMMAND(Select))

  // Keeps the tab and the action; a button the data selects is pressed at once.
  void Set(const SettableData& data) override;
  // The click action with this button.
  void Select();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  int32_t Id() const override { return TabIndex.Value(); }

 private:
  RatingsTab _tab = RatingsTab::Ratings;
  std::function<void(const std::shared_ptr<core::ISelectable>&)> _onClick;
};

}  // namespace game
