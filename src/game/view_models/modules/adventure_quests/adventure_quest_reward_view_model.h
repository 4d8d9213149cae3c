#pragma once

// One reward item of an adventure quest or of one of its tasks: the item's icon, its count and
// its tooltip. A reward of no item (type 0) shows an empty cell without a tooltip.

#include <cstdint>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

class AdventureQuestRewardViewModel final : public GameplayRefreshableViewModel {
 public:
  struct Data {
    InventoryItemTypeId ItemTypeId{};
    int32_t Count = 0;

    Data() = default;
    Data(InventoryItemTypeId itemTypeId, int32_t count) : ItemTypeId(itemTypeId), Count(count) {}
  };

  core::Property<DescriptionTooltipData> Tooltip;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::IntProperty Count;

  VIEW_MODEL(AdventureQuestRewardViewModel, GameplayRefreshableViewModel, VM_FIELD(Tooltip),
             VM_FIELD(ItemTypeId), VM_FIELD(Count))

  void Set(const Data& data);

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
