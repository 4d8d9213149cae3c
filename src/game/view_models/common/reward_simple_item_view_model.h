#pragma once

// One reward as reward lists show it: a bank good (its item icon and count) or a reward chest
// (the chest's icon), with a description tooltip. Rows of what the static data lacks show no
// tooltip. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/localization.h"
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

namespace game {

struct RewardChestType;

// The input of a reward cell.
struct RewardSimpleItemData {
  std::optional<game::BankItemTypeId> BankItemTypeId;
  std::optional<game::RewardChestTypeId> RewardChestTypeId;  // takes precedence over the bank good
  int32_t Count = 0;
};

// The description tooltip of a reward, its texts localized: a chest's name and description, an
// inventory good's item type, a resources good's own texts; none for anything else or what the
// static data lacks.
std::optional<DescriptionTooltipData> RewardTooltipOf(const RewardSimpleItemData& data,
                                                      const IStaticDataService& staticData,
                                                      core::ILocalization& localization);

// A reward chest's contents as reward cells: each package's items in package order.
std::vector<RewardSimpleItemData> RewardChestContents(const RewardChestType& chest);

class RewardSimpleItemViewModel : public core::RootSimpleViewModel,
                                  public core::ISettableViewModel<RewardSimpleItemData> {
 public:
  using Data = RewardSimpleItemData;

  core::Property<std::optional<DescriptionTooltipData>> Tooltip;
  core::IntProperty RewardChestIconId;
  std::shared_ptr<InventoryItemViewModel> InventoryItem =
      std::make_shared<InventoryItemViewModel>();
  core::BoolProperty IsRewardChest;
  core::IntProperty Count;

  VIEW_MODEL(RewardSimpleItemViewModel, core::RootSimpleViewModel, VM_FIELD(Tooltip),
             VM_FIELD(RewardChestIconId), VM_FIELD(InventoryItem), VM_FIELD(IsRewardChest),
             VM_FIELD(Count))

  RewardSimpleItemViewModel() = default;

  // A reward chest shows its icon (the item and count keep their values); a bank good its
  // inventory item (0 for a good of another kind) and the count.
  void Set(const Data& data) override;

 protected:
  std::shared_ptr<IStaticDataService> Static = core::PullRequired<IStaticDataService>().Get();
  std::shared_ptr<core::ILocalization> Localization =
      core::PullRequired<core::ILocalization>().Get();
};

}  // namespace game
