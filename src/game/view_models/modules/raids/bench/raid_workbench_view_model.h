#pragma once

// The thief's table's form "RaidWorkbenchForm": its craft tab holds the player's PvP switch with
// its warning and the countdown until it may be switched off, and the PvP chest panel beside the
// pockets and backpack, where chests are dragged onto the table or put all at once; its upgrade
// tab shows the next table level's bonus, a faster opening or more store slots. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "core/models/guards/guard.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/modules/crafting/upgrade_view_model.h"
#include "game/view_models/modules/crafting/workbench_base_view_model.h"
#include "game/view_models/modules/crafting/workbench_form_base_view_model.h"
#include "game/view_models/modules/raids/bench/pvp_chest_bench_view_model.h"

namespace game {

class InventoryStorageWrapperReadonly;

class RaidWorkbenchViewModel final : public WorkbenchBaseViewModel {
 public:
  core::BoolProperty IsPvpOn;
  core::StringProperty PvpStateWarning;
  std::shared_ptr<CountdownTimerViewModel> StateChangeTime =
      std::make_shared<CountdownTimerViewModel>();
  std::shared_ptr<PvpChestBenchViewModel> Bench = std::make_shared<PvpChestBenchViewModel>();

  VIEW_MODEL(RaidWorkbenchViewModel, WorkbenchBaseViewModel, VM_FIELD(IsPvpOn),
             VM_FIELD(PvpStateWarning), VM_FIELD(StateChangeTime), VM_FIELD(Bench),
             VM_COMMAND(OnPvpOnClick), VM_COMMAND(OnPutAllClick))

  RaidWorkbenchViewModel() = default;

  // The base's binding, then the chest panel's callbacks and table.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t sceneObjectId,
           const std::shared_ptr<IInventory>& inventory) override;
  // Switches PvP on or off; the switch shows the asked state at once, the model's after the
  // command. Nothing while a switch runs.
  void OnPvpOnClick();
  // Puts each fitting PvP chest of the pockets, then the backpack, onto the table: each chest
  // once, each slot type no more often than it has free slots. Nothing while a move this screen
  // sent runs.
  void OnPutAllClick() override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void HighlightCorrectIngredient(const std::shared_ptr<IInventoryItem>& item) override;
  void SendItemToWorkbench(core::GuardRef<IGameplayModelReadonly> guard,
                           const std::shared_ptr<IItemLocation>& fromItemLocation,
                           const std::shared_ptr<IItemLocation>& toLocation) override;
  // On this screen a divided stack never goes back to the storage it came from.
  bool IsCannotPutToSameStorageOnDivide(const SceneObject* containerObject) override;
  // Nothing of the table's storage is worn.
  bool IsEquipmentApplicable(
      core::GuardRef<IGameplayModelReadonly> guard,
      const std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>& equipments,
      const InventoryItemType& type, const InventoryStorageWrapperReadonly& storage) override;
  void UpdateButtonState(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  static constexpr std::string_view PvpOffKey = "l10n:workbench/pvp/pvp-off#description";
  static constexpr std::string_view PvpOnKey = "l10n:workbench/pvp/pvp-on#description";
  static constexpr std::string_view PvpOnTimeKey = "l10n:workbench/pvp/pvp-on-timeout#description";

  // Counts a move or put this screen sends; the returned callback, run once its moves have run,
  // uncounts it.
  std::function<void()> TrackMove();
  // Puts the item into a slot of the type on the table; false when the type cannot take it.
  bool TryPut(const IGameplayModelReadonly& model, const IItemLocation& from,
              const InventoryItem& item, SlotTypeId slotType);

  bool _isCommandProcessed = false;
  // Moves and puts sent whose moves have not run yet (they wait behind a running user command):
  // a drag or put-all press is ignored meanwhile, since it would plan from the same items.
  int32_t _movesRunning = 0;
  base::EventSubscription<> _stateTimerExpired;
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  const std::vector<SlotTypeId> _slotTypeIdsPriority = {SlotTypeId::PvpChestOpen,
                                                        SlotTypeId::PvpChestStore};
};

class RaidBenchUpgradeViewModel final : public UpgradeViewModel {
 public:
  enum class BonusState : int32_t { UnlockSpeed = 0, Slots = 1 };

  VIEW_MODEL(RaidBenchUpgradeViewModel, UpgradeViewModel)

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  double GetBoost(const SceneObjectType& type) override;
  std::string GetCurrentDescriptionBoost(const SceneObjectType& type) override;
  std::string GetBenchBoostName() override;
  std::string GetBoostFormatString(double boost) override;

 private:
  static constexpr std::string_view FullUpdatedBoostKey =
      "l10n:workbench/upgrade/pvp-chest-open-boost#message";
  static constexpr std::string_view BoostNameKey =
      "l10n:workbench/upgrade/pvp-chest-open-boost#label";
  static constexpr std::string_view AdditionalSlotKey =
      "l10n:workbench/upgrade/pvp-chest-additional-slot#label";

  BonusState _bonusState = BonusState::UnlockSpeed;
  core::Dep<IStaticDataService> _statics = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _texts = core::PullRequired<core::ILocalization>();
};

class RaidWorkbenchFormViewModel final
    : public WorkbenchFormBaseViewModel<RaidWorkbenchViewModel, RaidBenchUpgradeViewModel> {
  using Base = WorkbenchFormBaseViewModel<RaidWorkbenchViewModel, RaidBenchUpgradeViewModel>;

 public:
  VIEW_MODEL(RaidWorkbenchFormViewModel, Base)

  RaidWorkbenchFormViewModel() = default;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
