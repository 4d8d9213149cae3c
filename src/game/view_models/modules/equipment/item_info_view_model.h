#pragma once

// The panel beside the hero's equipment that describes the selected item: its name, description,
// and either its parameter list (compared with what is worn, except for what is worn itself) or
// the number of slots a backpack adds. Its owner sets it on every refresh.
//
// Threads: main thread only, as every view model.

#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/inventory_item_params_view_model.h"
#include "game/view_models/inventory/item_location.h"

namespace game {

class ItemInfoViewModel : public core::SimpleViewModel {
 public:
  static constexpr const char* StorableInfoKey = "l10n:base-crafting/item-info/storable-info#label";

  std::shared_ptr<InventoryItemParamsViewModel> ItemParameters =
      std::make_shared<InventoryItemParamsViewModel>();
  core::StringProperty Name;
  core::StringProperty Description;
  // The backpack's slot count; empty for anything else.
  core::StringProperty TextInfo;
  core::BoolProperty ShowInfo;

  VIEW_MODEL(ItemInfoViewModel, core::SimpleViewModel, VM_FIELD(ItemParameters), VM_FIELD(Name),
             VM_FIELD(Description), VM_FIELD(TextInfo), VM_FIELD(ShowInfo))

  // Shows the item at the location in the player's own container; none, or a slot without an
  // item, hides the panel with an empty parameter list.
  void Set(core::GuardRef<IGameplayModelReadonly> guard,
           const std::shared_ptr<IItemLocation>& value);

  // Clears the parameter list.
  void ResetParams();

 private:
  core::Dep<IStaticDataService> _staticDataService = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
