#pragma once

// The workshop panel of the repair tab: the workshop's item, toolbox and result slots as cells,
// the three repair skill lines, the durability a toolbox repair would give, the crystal price of a
// paid repair, whether the building repairs need stands in the sector, and the two repairs. A
// repair is shown as running from its start until the view reports the end of its animation; a
// refused one is not shown as running, and the repair buttons do nothing while a repair sent from
// here runs.
//
// Refreshed by the changes of the player's container, skills and workshop storage. Ownership: the
// repair tab owns the panel; the cells' highlight hooks and the commands' callbacks hold the
// panel weakly. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"
#include "game/view_models/modules/repair/intractable_toolbox_object_view_model.h"
#include "game/view_models/modules/repair/repair_skill_view_model.h"

namespace game {

class InventoryStorageWrapperReadonly;

class WorkshopInfoViewModel : public GameplayRefreshableViewModel {
 public:
  static constexpr const char* BuildingRequiredKey =
      "l10n:workshop/weapon-repair/building-required#label";

  std::shared_ptr<IntractableInventoryItemViewModel> RepairItem =
      std::make_shared<IntractableInventoryItemViewModel>();
  std::shared_ptr<IntractableToolboxObjectViewModel> RepairSet =
      std::make_shared<IntractableToolboxObjectViewModel>();
  std::shared_ptr<IntractableInventoryItemViewModel> ResultItem =
      std::make_shared<IntractableInventoryItemViewModel>();
  core::Collection<RepairSkillViewModel> RepairSkills;
  core::BoolProperty FitRequirement;
  core::StringProperty RequirementDescription;
  core::BoolProperty IsRepairForMoneyAvailable;
  core::BoolProperty IsRepairForToolboxAvailable;
  core::BoolProperty HasFinishedRepair;
  core::BoolProperty IsFullyRepaired;
  core::BoolProperty IsRepairInProgress;
  core::DoubleProperty RepairPrice;
  core::DoubleProperty SupposedDurability;
  core::IntProperty SupposedDurabilityPercent;
  // A DurabilityFillingState band of SupposedDurability.
  core::IntProperty DurabilityState;

  VIEW_MODEL(WorkshopInfoViewModel, GameplayRefreshableViewModel, VM_FIELD(RepairItem),
             VM_FIELD(RepairSet), VM_FIELD(ResultItem), VM_FIELD(RepairSkills),
             VM_FIELD(FitRequirement), VM_FIELD(RequirementDescription),
             VM_FIELD(IsRepairForMoneyAvailable), VM_FIELD(IsRepairForToolboxAvailable),
             VM_FIELD(HasFinishedRepair), VM_FIELD(IsFullyRepaired), VM_FIELD(IsRepairInProgress),
             VM_FIELD(RepairPrice), VM_FIELD(SupposedDurability),
             VM_FIELD(SupposedDurabilityPercent), VM_FIELD(DurabilityState),
             VM_COMMAND(OnFreeRepairClick), VM_COMMAND(OnPaidRepairClick),
             VM_COMMAND(OnRepairComplete))

  WorkshopInfoViewModel() = default;

  // The screen the workshop cells hand their gestures to (the repair tab).
  void Set(const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour);

  // Lights the item slot while equipment is dragged, the toolbox slot while a toolbox is; none
  // darkens both.
  void HighlightCorrectItem(const std::shared_ptr<IInventoryItem>& item);

  // "Skills.RepairItemWithToolbox".
  void OnFreeRepairClick();
  // The minibank popup for the price when the crystals do not reach it, else
  // "Skills.RepairItemWithResources".
  void OnPaidRepairClick();
  // The view's repair animation has ended.
  void OnRepairComplete();

  // The repair categories, metal weapons first.
  static const std::vector<InventoryItemCategory>& SkillCategories();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  template <class TCmd>
  void StartRepair(const std::shared_ptr<TCmd>& cmd);
  void HighlightSkills(core::GuardRef<IGameplayModelReadonly> guard, const IItemLocation& location);
  void RefreshAvailability(const IGameplayModelReadonly& model,
                           const InventoryStorageWrapperReadonly& workshop);
  void RefreshRequirements(const IGameplayModelReadonly& model);
  void UpdateRepairInfo(const IGameplayModelReadonly& model,
                        const InventoryStorageWrapperReadonly& workshop);

  Resources _repairPrice;
  bool _isRepairInProgress = false;
  // A repair command sent from here runs: the repair buttons' presses are ignored.
  bool _repairCommandRunning = false;
  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
