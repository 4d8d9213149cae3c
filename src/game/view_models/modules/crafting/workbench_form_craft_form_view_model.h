#pragma once

// The view model of the window "WorkbenchForm": a bench's craft and upgrade tabs.

#include "game/view_models/modules/crafting/upgrade_view_model.h"
#include "game/view_models/modules/crafting/workbench_craft_view_model.h"
#include "game/view_models/modules/crafting/workbench_form_base_view_model.h"

namespace game {

class WorkbenchFormCraftFormViewModel final
    : public WorkbenchFormBaseViewModel<WorkbenchCraftViewModel, UpgradeViewModel> {
  using Base = WorkbenchFormBaseViewModel<WorkbenchCraftViewModel, UpgradeViewModel>;

 public:
  VIEW_MODEL(WorkbenchFormCraftFormViewModel, Base)

  WorkbenchFormCraftFormViewModel() = default;
};

}  // namespace game
