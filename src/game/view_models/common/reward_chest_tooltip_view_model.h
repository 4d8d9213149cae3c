#pragma once

// The view model of the reward chest tooltip window: the chest's name and one cell per item of
// each of its packages, packages and items in order (a nested chest as a chest cell); filled once
// when enabled. An unknown chest shows an empty header and no cells.

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/reward_chest_tooltip_navigation.h"
#include "game/view_models/common/reward_simple_item_view_model.h"

namespace game {

class RewardChestTooltipViewModel final
    : public core::WindowSimpleViewModel<RewardChestTooltipNavigation> {
 public:
  core::StringProperty Header;
  core::Collection<RewardSimpleItemViewModel> Items;

  VIEW_MODEL(RewardChestTooltipViewModel, core::WindowSimpleViewModel<RewardChestTooltipNavigation>,
             VM_FIELD(Header), VM_FIELD(Items))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
