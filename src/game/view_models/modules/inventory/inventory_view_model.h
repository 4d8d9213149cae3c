#pragma once

// The pockets and backpack panel: two grids of slot cells and the state of the inventory buttons
// (use, divide, delete, put all). The panel decides nothing about the buttons: the screen part
// that hosts it at the moment (its behaviour) writes their states through IInventory and receives
// their clicks and its cells' gestures. A form keeps one panel for all its tabs; each tab makes
// itself the behaviour with Set when it becomes active.
//
// Ownership: the form owns the panel and its tabs; the panel holds its behaviour weakly (a tab
// that has gone reads as none). Threads: main thread only, as every view model.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"

namespace game {

struct SceneObjectPlace;
struct StaticData;

// The panel as its behaviour sees it.
class IInventory {
 public:
  virtual ~IInventory() = default;

  virtual bool ApplyState() const = 0;
  virtual void SetApplyState(bool value) = 0;
  virtual bool DevideState() const = 0;
  virtual void SetDevideState(bool value) = 0;
  virtual bool DeleteState() const = 0;
  virtual void SetDeleteState(bool value) = 0;
  virtual bool PutAllState() const = 0;
  virtual void SetPutAllState(bool value) = 0;
  virtual void SetPutAllVisibilty(bool value) = 0;
  // The use button's caption, already localised.
  virtual std::string UseText() const = 0;
  virtual void SetUseText(std::string value) = 0;
  // Use, divide and delete off and the caption "use"; put all keeps its state and visibility.
  virtual void ResetButtonState() = 0;
  // The place the cells send with their moves and the screen that handles them, from the next
  // refresh on.
  virtual void Set(std::shared_ptr<SceneObjectPlace> playerPlace,
                   const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour) = 0;
  // The object id and the mark callback handed to every cell; asks for no refresh.
  virtual void SetMarkCallback(int32_t sceneObjectId, InventoryItemAction markRequired) = 0;
  // The sound of an item landing in an equipment slot of the type.
  virtual SoundEventId GetSlotSoundEventId(SlotTypeId slotType) const = 0;
};

class InventoryViewModel : public GameplayRefreshableViewModel, public IInventory {
 public:
  static constexpr const char* InventoryButtonUseButtonKey = "l10n:inventory/use#button";

  core::Collection<IntractableInventoryItemViewModel> PocketItems;
  core::Collection<IntractableInventoryItemViewModel> BackpackItems;
  core::BoolProperty CanApplyItem;
  core::BoolProperty CanDivideItem;
  core::BoolProperty CanDeleteItem;
  core::StringProperty UseButtonText;
  core::BoolProperty ShowPutAll;
  core::BoolProperty CanPutAll;

  VIEW_MODEL(InventoryViewModel, GameplayRefreshableViewModel, VM_FIELD(PocketItems),
             VM_FIELD(BackpackItems), VM_FIELD(CanApplyItem), VM_FIELD(CanDivideItem),
             VM_FIELD(CanDeleteItem), VM_FIELD(UseButtonText), VM_FIELD(ShowPutAll),
             VM_FIELD(CanPutAll), VM_COMMAND(OnApplyClick), VM_COMMAND(OnDivideClick),
             VM_COMMAND(OnDeleteClick), VM_COMMAND(OnPutAllClick))

  InventoryViewModel() = default;

  // The current behaviour; none before the first Set and once it has gone.
  std::shared_ptr<IInventoryBehaviour> InventoryBehaviour() const { return _behaviour.lock(); }

  bool ApplyState() const override { return CanApplyItem.Value(); }
  void SetApplyState(bool value) override { CanApplyItem.Set(value); }
  bool DevideState() const override { return CanDivideItem.Value(); }
  void SetDevideState(bool value) override { CanDivideItem.Set(value); }
  bool DeleteState() const override { return CanDeleteItem.Value(); }
  void SetDeleteState(bool value) override { CanDeleteItem.Set(value); }
  bool PutAllState() const override { return CanPutAll.Value(); }
  void SetPutAllState(bool value) override { CanPutAll.Set(value); }
  void SetPutAllVisibilty(bool value) override { ShowPutAll.Set(value); }
  std::string UseText() const override { return UseButtonText.Value().value_or(""); }
  void SetUseText(std::string value) override { UseButtonText.Set(std::move(value)); }
  void ResetButtonState() override;
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace,
           const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour) override;
  void SetMarkCallback(int32_t sceneObjectId, InventoryItemAction markRequired) override;
  SoundEventId GetSlotSoundEventId(SlotTypeId slotType) const override {
    return IntractableInventoryItemViewModel::GetSlotSoundEventId(slotType);
  }

  // The buttons: each hands the click to the behaviour, when there is one.
  void OnApplyClick();
  void OnDivideClick();
  void OnDeleteClick();
  void OnPutAllClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The records of one list as last handed to its cells, with what they were made from.
  struct ListRecords {
    std::vector<std::shared_ptr<InventoryParams>> records;
    int32_t containerId = 0;
    std::optional<int32_t> storageId;
    uint64_t generation = 0;
  };

  // One record a cell: exactly GetStorageMaxSize(storage) of them; all none without a storage.
  // The records `kept` holds when they were made from the same container, storage, size and
  // generation, else new ones, kept there (`made` then set).
  const std::vector<std::shared_ptr<InventoryParams>>& GetItemsParams(
      int32_t containerId, const InventoryStorageWrapperReadonly* storage, ListRecords& kept,
      bool& made);
  // The static pockets size for the pockets, else the largest wearable backpack's.
  int32_t GetStorageMaxSize(const InventoryStorageWrapperReadonly* storage);

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::weak_ptr<IInventoryBehaviour> _behaviour;
  InventoryItemAction _markRequired;
  std::optional<int32_t> _sceneObjectId;
  // Raised by Set and SetMarkCallback, whose place, behaviour and callbacks the records carry.
  uint64_t _recordsGeneration = 1;
  ListRecords _pocketRecords;
  ListRecords _backpackRecords;
  // The lists a change since the last refresh concerns; shared with the subscription's handlers.
  struct Changed {
    bool pockets = true;
    bool backpack = true;
  };
  std::shared_ptr<Changed> _changed = std::make_shared<Changed>();
  // The static data set the lists were last filled from.
  std::weak_ptr<const StaticData> _filledFor;
  // The worn backpack's storage subscribed to; none without one.
  std::optional<int32_t> _backpackId;
  // The largest wearable backpack's size, for the static data set it was read from.
  std::weak_ptr<const StaticData> _sizedFor;
  int32_t _largestBackpack = 0;
};

}  // namespace game
