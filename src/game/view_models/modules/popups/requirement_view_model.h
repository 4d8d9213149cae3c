#pragma once

// A row of a requirement popup: a required item type's name and icon; its button opens the craft
// tab of the main activity form at that item and then runs the row's Click.

#include <functional>
#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

struct RequirementParams {
  ::game::InventoryItemTypeId InventoryItemTypeId{};
  // Run after the row's button opened the craft tab; may be unset.
  std::function<void()> Click;
  // The key of a per-row text, shown by the described row only.
  std::string Description;
};

class RequirementViewModel : public core::RootSimpleViewModel,
                             public core::ISettableViewModel<RequirementParams> {
 public:
  core::StringProperty ItemName;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();

  VIEW_MODEL(RequirementViewModel, core::RootSimpleViewModel, VM_FIELD(ItemName),
             VM_FIELD(ItemTypeId), VM_COMMAND(OnButtonClick))

  void Set(const RequirementParams& params) override;
  // Opens the craft tab at the item, then runs the params' Click.
  void OnButtonClick();

 private:
  RequirementParams _params;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

class RequirementDescribedViewModel final : public RequirementViewModel {
 public:
  core::StringProperty RequirementDescription;

  VIEW_MODEL(RequirementDescribedViewModel, RequirementViewModel, VM_FIELD(RequirementDescription))

  void Set(const RequirementParams& params) override;
};

}  // namespace game
