#pragma once

// One row of the raid report: an item (its icon, name and tooltip) or a scene object shown by its
// own type, with its count; from 2 on the name carries the count.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

struct RaidReportItemData {
  int32_t SoTypeId = 0;  // the scene object type shown, else 0
  int32_t TypeId = 0;    // the item type shown as the icon, else 0
  std::string Name;
  int32_t Count = 0;
  std::string Description;  // localized
};

class RaidReportItem final : public core::RootSimpleViewModel,
                             public core::ISettableViewModel<RaidReportItemData> {
 public:
  using RaidReportItemData = ::game::RaidReportItemData;

  core::IntProperty SoTypeId;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::StringProperty Name;
  core::IntProperty Count;
  core::Property<DescriptionTooltipData> Tooltip;

  VIEW_MODEL(RaidReportItem, core::RootSimpleViewModel, VM_FIELD(SoTypeId), VM_FIELD(ItemTypeId),
             VM_FIELD(Name), VM_FIELD(Count), VM_FIELD(Tooltip))

  void Set(const RaidReportItemData& data) override;

 private:
  static constexpr std::string_view ItemCountFormat = "l10n:reward-popup/reward-item/count#label";

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
