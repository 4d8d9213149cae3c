#pragma once

// One reward cell: a reward chest (its icon) or a bank good (an item icon and its count), with a
// description tooltip. Derived cells (the HUD's session card) extend Set. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace core {
class ILocalization;
}  // namespace core

namespace game {

struct RewardSimpleItemData {
  std::optional<::game::BankItemTypeId> BankItemTypeId;
  // Takes precedence over the bank good.
  std::optional<::game::RewardChestTypeId> RewardChestTypeId;
  // Of the bank good.
  int32_t Count = 0;
};

// The description tooltip of a reward: a chest's name and description, an inventory good's item
// type, a resources good's own texts; none (an empty record) for anything else.
DescriptionTooltipData RewardTooltipOf(const RewardSimpleItemData& data,
                                       const IStaticDataService& staticData,
                                       core::ILocalization& localization);

class RewardSimpleItemViewModel : public core::RootSimpleViewModel,
                                  public core::ISettableViewModel<RewardSimpleItemData> {
 public:
  using Data = RewardSimpleItemData;

  // None (an empty record) for an effect good, an unknown one, or a cell naming nothing.
  core::Property<DescriptionTooltipData> Tooltip;
  // The chest type whose icon is shown.
  core::IntProperty RewardChestIconId;
  std::shared_ptr<InventoryItemViewModel> InventoryItem =
      std::make_shared<InventoryItemViewModel>();
  core::BoolProperty IsRewardChest;
  core::IntProperty Count;

  VIEW_MODEL(RewardSimpleItemViewModel, core::RootSimpleViewModel, VM_FIELD(Tooltip),
             VM_FIELD(RewardChestIconId), VM_FIELD(InventoryItem), VM_FIELD(IsRewardChest),
             VM_FIELD(Count))

  // A chest shows its icon and keeps the item and count it had; a good shows its inventory item
  // (0 for any other kind, or an unknown good) and its count.
  void Set(const Data& data) override;

 protected:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
