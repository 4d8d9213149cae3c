#pragma once

// One rare item found at a location, as the map's location block lists it: the item's cell and
// its description tooltip. Main thread.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

class LocationPossibleItemViewModel final : public core::RootSimpleViewModel,
                                            public core::ISettableViewModel<int32_t> {
 public:
  core::Property<DescriptionTooltipData> Tooltip;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();

  VIEW_MODEL(LocationPossibleItemViewModel, core::RootSimpleViewModel, VM_FIELD(Tooltip),
             VM_FIELD(ItemTypeId))

  // `value` is an item type id; a type the static data lacks shows its id with an empty tooltip.
  void Set(const int32_t& value) override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
