#pragma once

// The inventory slot cell: the generic draggable cell with the slot's food marks, durability,
// availability, selection, drag highlight, better-than-equipped mark, crafting progress and PvP
// chest timer and limit. Its gestures: a click selects and tells the screen; a drag asks the
// screen to highlight where the item may go; a drop is checked against the move rules and then
// handed to the screen, or moved by the cell itself with a whole-stack move and the slot's sound.
//
// Threads: main thread only, as every view model. Gestures read the model under a read guard
// (the one the thread holds, if any) for the length of the check.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/inventory/item_durability_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"
#include "game/view_models/modules/inventory/params_indication_view_model.h"

namespace game {

struct CraftingOrder;
struct InventoryItem;
struct InventoryStorageType;
struct SceneObject;
struct StaticData;

class IntractableInventoryItemViewModel : public BaseInteractableItemViewModel<InventoryParams> {
  using Base = BaseInteractableItemViewModel<InventoryParams>;

 public:
  static constexpr const char* StorableInfoKey = "l10n:base-crafting/item-info/storable-info#label";

  std::shared_ptr<ParamsIndicationViewModel> ParametersState =
      std::make_shared<ParamsIndicationViewModel>();
  std::shared_ptr<ItemDurabilityViewModel> Durability = std::make_shared<ItemDurabilityViewModel>();
  // 0: the slot exists; 1: the cell stands beyond its storage's size or has no location.
  core::IntProperty AvaliableType;
  core::BoolProperty IsSelected;
  core::BoolProperty IsHiglight;
  core::BoolProperty IsBetter;
  core::BoolProperty CraftInProgress;
  core::DoubleProperty CurrentCraftTime;
  core::DoubleProperty MaxCraftTime;
  core::StringProperty ExpireTime;
  core::BoolProperty IsExpired;
  core::BoolProperty IsLimitReached;

  VIEW_MODEL(IntractableInventoryItemViewModel, Base, VM_FIELD(ParametersState),
             VM_FIELD(Durability), VM_FIELD(AvaliableType), VM_FIELD(IsSelected),
             VM_FIELD(IsHiglight), VM_FIELD(IsBetter), VM_FIELD(CraftInProgress),
             VM_FIELD(CurrentCraftTime), VM_FIELD(MaxCraftTime), VM_FIELD(ExpireTime),
             VM_FIELD(IsExpired), VM_FIELD(IsLimitReached), VM_COMMAND(OnHiglight))

  IntractableInventoryItemViewModel() = default;

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }

  // Fills the cell for the location under the screen's guard: availability, item, count,
  // durability, tooltip, food marks and the better-than-equipped mark. Starts no refresh.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<InventoryParams>& value) override;

  // A tap (true) or the start of a drag (false): selects, tells the screen, calls the mark hook
  // and posts ItemSelect while selected. Nothing without a location or a moving behaviour.
  void OnClick(bool isSelected) override;
  // Checked against the move rules, then handed to the screen or moved by the cell itself.
  void OnDrop(std::shared_ptr<IItemLocation> from) override;
  // A drag of this cell's item starts (true) or ends (false): the location's highlight hook gets
  // the cell, or none. A cell whose item has gone asks to clear the highlights.
  void OnHiglight(bool isNeedHiglight);

  // IsHiglight: whether the cell's slot is of one of `slotTypeIds`.
  void SetHighlited(core::GuardRef<IGameplayModelReadonly> guard,
                    const std::vector<SlotTypeId>& slotTypeIds);

  // The move rules that gate a drop of the item at `from` onto this cell. False without a source,
  // without a location, and for a slot index outside the storage type's ranges.
  bool CanMoveItem(const std::shared_ptr<IItemLocation>& from);

  // The sound of equipping into or taking out of a slot of the type; None for other types.
  static SoundEventId GetSlotSoundEventId(SlotTypeId slotType);

  // Whether the cell refreshes on every tick: a crafting order reserves the item or an unexpired
  // PvP chest is shown. PvP chest cells of other screens answer their own way.
  virtual bool IsNeedNormalized(core::GuardRef<IGameplayModelReadonly> guard,
                                const std::shared_ptr<const CraftingOrder>& order);

  // Whether an item of the type is better than what the player wears where it would go.
  bool GetIsItemBetter(core::GuardRef<IGameplayModelReadonly> guard, int32_t itemTypeId) const;
  // Whether the type's equipment slot list holds the slot type of `storageType` at `index`.
  static bool IsEquipmentSlot(const InventoryStorageType& storageType,
                              const InventoryItemType& itemType, int32_t index);
  // 0 for the equipment and for an index within the storage type's size, else 1.
  int32_t GetAvaliabilityType(const InventoryStorageWrapperReadonly* storage) const;
  // Of the orders that reserve the item, the one with the most processed seconds (the first of
  // equals); sets MaxCraftTime from the item's first recipe.
  std::shared_ptr<const CraftingOrder> GetCraftingOrder(
      core::GuardRef<IGameplayModelReadonly> guard);
  // The time left on an unexpired PvP chest, localised; empty otherwise.
  std::string GetExpiredTime(const InventoryItem* item) const;
  // ExpireTime and IsExpired from GetExpiredTime; returns the text.
  std::string RefreshExpiredTime(const InventoryItem* item);
  // Whether the item is a PvP chest while the pockets and backpack hold the most allowed.
  bool GetIsLimitReached(core::GuardRef<IGameplayModelReadonly> guard,
                         const InventoryItem* item) const;
  DescriptionTooltipData GetTooltipDescription(const SceneObject* owner,
                                               const InventoryItemType& itemType,
                                               std::optional<int32_t> durability) const;
  // The type's description, then for a backpack the number of slots it holds.
  std::vector<std::string> GetParametersData(const InventoryItemType& itemType) const;
  // One diagnostic line about the shown item at Info.
  void PrintCurrentItem() const;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

 private:
  // The sound a successful move from `from` to this cell's location posts; none when neither
  // side is the equipment storage.
  std::optional<SoundEventId> MoveSound(const IGameplayModelReadonly& model,
                                        const IItemLocation& from) const;

  // The item at the location; null when the container, storage or slot has none. Within a refresh
  // pass, the one the cell's fill or an earlier look-up of the same pass found.
  std::shared_ptr<InventoryItem> LocatedItem(const IGameplayModelReadonly& model) const;
  // Notes the item found at the location for the rest of the current refresh pass.
  void NoteLocatedItem(const IGameplayModelReadonly& model,
                       const std::shared_ptr<InventoryItem>& item) const;
  // The item's type row: the one the last fill read while it is the same item of the same data.
  std::shared_ptr<const InventoryItemType> TypeOf(const std::shared_ptr<InventoryItem>& item) const;
  // GetIsItemBetter for a type row already read from `statics`.
  bool IsBetterThanWorn(const IGameplayModelReadonly& model,
                        const std::shared_ptr<const StaticData>& statics,
                        const std::shared_ptr<const InventoryItemType>& itemA) const;
  bool LimitReachedFor(const IGameplayModelReadonly& model, const InventoryItemType* type) const;
  // GetCraftingOrder for an item already looked up.
  std::shared_ptr<const CraftingOrder> CraftingOrderOf(const IGameplayModelReadonly& model,
                                                       const InventoryItem* item);

  // What the cell read of the item it last filled its marks and texts from; an item read the same
  // again (a panel re-setting every cell) leaves them as they are.
  struct ShownItem {
    int32_t itemId = 0;
    int32_t typeId = 0;
    int32_t count = 0;
    std::optional<int32_t> durability;
    int32_t ownerId = -1;
    bool operator==(const ShownItem&) const = default;
  };

  // What the last fill read of its record's slot: the static data set, the storage's type and
  // the item with its type, none for an empty slot. A fill of the same record finding these again
  // takes the availability, the item's type and its owner as they were.
  struct Filled {
    std::weak_ptr<const StaticData> statics;
    StorageTypeId storageType{};
    std::shared_ptr<InventoryItem> item;
    std::shared_ptr<const InventoryItemType> type;
  };

  // The item the current refresh pass found at the location (the model stands still in a pass, so
  // the panel's fill and the cell's own refresh of one pass share it).
  struct PassItem {
    uint64_t pass = 0;
    const IGameplayModelReadonly* model = nullptr;
    std::shared_ptr<InventoryParams> record;
    std::shared_ptr<InventoryItem> item;
  };

  // The worn backpack's storage subscribed to; none without one.
  std::optional<int32_t> _backpackId;
  std::optional<ShownItem> _shown;
  std::optional<Filled> _filled;
  mutable PassItem _passItem;
  // The item Refresh looked up, for IsNeedNormalized while Refresh runs.
  std::shared_ptr<InventoryItem> _refreshedItem;
  bool _refreshingItem = false;
  InventoryItemAction _markRequired;
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
