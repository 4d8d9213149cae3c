#pragma once

// The thief's-table panel of the raid workbench: the store slots for PvP chests (with a locked
// cell for each later table level that adds store slots), the open slot with its opening
// countdown and speed-up price, and the content of the opened chest; its commands start the
// opening, speed it up for crystals (the minibank when they are short) and take the content into
// the pockets and backpack. Its owner gives it the moving behaviour of its cells and its button
// update (SetCallbacks), then the table (Set). Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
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
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"

namespace game {

class InventoryStorageWrapperReadonly;
struct RaidChestOpenOrder;
struct SceneObjectType;

// The open slot's cell parameters: the opening order it shows, if any.
class ChestInventoryParams : public InventoryParams {
 public:
  std::optional<int32_t> OrderId;
};

// A store cell's parameters; a locked cell carries only the table level that unlocks it.
class ChestSlotInventoryParams : public InventoryParams {
 public:
  std::optional<int32_t> LockedLevel;
};

class PvpOpenChestSlotViewModel final : public IntractableInventoryItemViewModel {
 public:
  core::DoubleProperty CurrentOpenTime;
  core::DoubleProperty MaxOpenTime;
  core::StringProperty OpenTimeLeft;
  core::BoolProperty CanTake;
  core::BoolProperty IsCanOpen;
  core::IntProperty BoostPrice;

  VIEW_MODEL(PvpOpenChestSlotViewModel, IntractableInventoryItemViewModel,
             VM_FIELD(CurrentOpenTime), VM_FIELD(MaxOpenTime), VM_FIELD(OpenTimeLeft),
             VM_FIELD(CanTake), VM_FIELD(IsCanOpen), VM_FIELD(BoostPrice))

  // Fills the cell (ChestInventoryParams expected); none shows an empty slot that cannot open.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<InventoryParams>& value) override;
  // The parameters last given, or none.
  const std::shared_ptr<ChestInventoryParams>& ChestLocation() const { return _chestLocation; }

  bool IsNeedNormalized(core::GuardRef<IGameplayModelReadonly> guard,
                        const std::shared_ptr<const CraftingOrder>& order) override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void Update(core::GuardRef<IGameplayModelReadonly> guard);
  // The countdown and the speed-up price of a running order.
  void UpdateTime(const RaidChestOpenOrder& order);
  std::shared_ptr<const RaidChestOpenOrder> Order(const IGameplayModelReadonly& model) const;

  std::shared_ptr<ChestInventoryParams> _chestLocation;
  bool _warnedDivisor = false;
  core::Dep<ITimeService> _clock = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _statics = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class PvpStoreChestSlotViewModel final : public IntractableInventoryItemViewModel {
 public:
  core::StringProperty BenchLevel;

  VIEW_MODEL(PvpStoreChestSlotViewModel, IntractableInventoryItemViewModel, VM_FIELD(BenchLevel))

  // A locked cell (ChestSlotInventoryParams with LockedLevel) is an empty cell naming its level.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<InventoryParams>& value) override;

 private:
  static constexpr std::string_view BenchLevelKey = "l10n:workbench/craft/recipe-item/level#label";

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class PvpChestBenchViewModel final : public GameplayRefreshableViewModel {
 public:
  core::Collection<PvpStoreChestSlotViewModel> ChestItems;
  std::shared_ptr<PvpOpenChestSlotViewModel> CurrentChest =
      std::make_shared<PvpOpenChestSlotViewModel>();
  core::Collection<IntractableInventoryItemViewModel> StolenItems;
  core::StringProperty WorkbenchName;
  core::BoolProperty IsLockedByLevel;
  core::BoolProperty CanTakeItem;
  core::BoolProperty CanDoAction;

  VIEW_MODEL(PvpChestBenchViewModel, GameplayRefreshableViewModel, VM_FIELD(ChestItems),
             VM_FIELD(CurrentChest), VM_FIELD(StolenItems), VM_FIELD(WorkbenchName),
             VM_FIELD(IsLockedByLevel), VM_FIELD(CanTakeItem), VM_FIELD(CanDoAction),
             VM_COMMAND(OnOpenClick), VM_COMMAND(OnBoostClick), VM_COMMAND(OnTakeClick))

  // The table and the player's place; the panel refreshes.
  void Set(int32_t workbenchId, std::shared_ptr<SceneObjectPlace> objectPlace);
  void SetCallbacks(const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
                    std::function<void()> updatePutAllState);
  // The owner's selection; the cells' highlight callback too.
  void HighlightCorrectIngredient(const std::shared_ptr<IInventoryItem>& selectedItem);

  // Starts opening the chest on the open slot; nothing while a start runs.
  void OnOpenClick();
  // Finishes the opening at once for crystals, or opens the minibank when they are short.
  void OnBoostClick();
  // Takes the opened content into the pockets and backpack; nothing while a take runs.
  void OnTakeClick();

  // Whether any item on the storage's Regular slots fits a Regular slot of the pockets or the
  // backpack; false for an empty content.
  static bool CanTake(const InventoryStorageWrapperReadonly& table,
                      const InventoryStorageWrapperReadonly* pockets,
                      const InventoryStorageWrapperReadonly* backpack);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  static constexpr std::string_view WorkbenchNameWithLevel =
      "l10n:workbench/upgrade/name-level#title";

  std::shared_ptr<InventoryParams> CellParams(int32_t index, int32_t storageId,
                                              int32_t containerId);
  std::vector<std::shared_ptr<InventoryParams>> ChestSlots(
      const InventoryStorageWrapperReadonly& storage, int32_t containerId);
  std::vector<std::shared_ptr<InventoryParams>> Content(
      const InventoryStorageWrapperReadonly& storage, int32_t containerId);
  void Finished();

  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  std::function<void()> _updateInventoryActions;
  int32_t _workbenchId = 0;
  std::shared_ptr<const SceneObjectType> _benchSot;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::shared_ptr<IInventoryItem> _selectedInventoryItem;
  bool _commandRunning = false;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ISoundService> _sounds = core::PullRequired<ISoundService>();
};

}  // namespace game
