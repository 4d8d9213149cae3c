/*
 * A plain state struct goes in through Set, and the row's bound properties come out. The static
 * data and localization services are used by Set to resolve the reward's type and tooltip text.
 */
#pragma once

// One ordinary reward step of an alliance mission: the reward's icon, tooltip and count, the
// points it needs, its progress and whether the alliance reached it. Rows are reused by
// position. Main thread.

#include <cstdint>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

class IStaticDataService;

// Reward names a bank good or a chest through optional ids; when both are present, the good
// decides the icon. Progress is clamped again by Set.
struct MissionProgressItemState {
  AllianceMissionReward::Item Reward;
  int32_t TotalPoints = 0;  // the alliance's
  int32_t Level = 0;        // from 1
  double Progress = 0;      // 0 to 100
};

class MissionProgressItemViewModel final
    : public core::RootSimpleViewModel,
      public core::ISettableViewModel<MissionProgressItemState> {
 public:
  using State = MissionProgressItemState;

  // Created once with the row; Set changes the index inside it and does not replace the object.
  std::shared_ptr<InventoryItemViewModel> IconIndex = std::make_shared<InventoryItemViewModel>();
  core::Property<DescriptionTooltipData> Tooltip;
  // Stays at 100, the upper bound to which Set clamps CurrentProgress.
  core::DoubleProperty MaxProgress{100};
  core::DoubleProperty CurrentProgress;
  core::IntProperty ItemTotalPoints;
  core::IntProperty Count;
  core::IntProperty Level;
  // 0 when the reward has no bank good.
  core::IntProperty BankItemTypeId;
  // 0 when the reward has no chest; IsRewardChest tells whether there is one.
  core::IntProperty RewardChestTypeId;
  core::BoolProperty IsRewardChest;
  core::BoolProperty Completed;

  VIEW_MODEL(MissionProgressItemViewModel, core::RootSimpleViewModel, VM_FIELD(IconIndex),
             VM_FIELD(Tooltip), VM_FIELD(MaxProgress), VM_FIELD(CurrentProgress),
             VM_FIELD(ItemTotalPoints), VM_FIELD(Count), VM_FIELD(Level), VM_FIELD(BankItemTypeId),
             VM_FIELD(RewardChestTypeId), VM_FIELD(IsRewardChest), VM_FIELD(Completed))

  void Set(const State& value) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
