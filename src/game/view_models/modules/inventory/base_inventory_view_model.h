#pragma once

// The base of every screen part that works on the player's items through the pockets and backpack
// panel: it keeps the cell the player selected, writes the panel's use, divide and delete states
// and the use caption, finds the equipment slot an item should go to, and carries out the panel's
// actions on the selected item (use, which equips, learns, reads a note, uses a medal or opens a
// treasure map; divide; delete after a confirmation). It is the cells' IInventoryBehaviour.
//
// A derived screen stores its panel in BaseInventory and hands itself to the panel
// (IInventory::Set with its player place and itself) before the panel is used. A derived screen
// that replaces one MoveItem overload brings the other back with a using-declaration.
//
// Ownership: the form owns the panel and the screens; the base holds the panel weakly, and every
// command callback holds the base weakly and does nothing once it has gone or been disabled.
// Threads: main thread only, as every view model. Gestures read the model under a read guard and
// issue their commands after releasing it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"

namespace game {

class IInventoryWrapperReadonly;
class InventoryStorageWrapperReadonly;
enum class FactionNoteType : int32_t;
struct InventoryItem;
struct InventoryItemType;
struct SceneObject;

class BaseInventoryViewModel : public RootGameplayRefreshableViewModel, public IInventoryBehaviour {
 public:
  static constexpr const char* InventoryButtonUseButtonKey = "l10n:inventory/use#button";
  static constexpr const char* InventoryButtonEquipButtonKey = "l10n:inventory/equip#button";
  static constexpr const char* InventoryButtonLearnButtonKey = "l10n:inventory/learn#button";
  static constexpr const char* InventoryDeletePopupHeaderKey =
      "l10n:inventory/delete-popup/header#title";
  static constexpr const char* InventoryDeletePopupMessageKey =
      "l10n:inventory/delete-popup/message#message";
  static constexpr const char* InventoryDeletePopupDeleteButtonKey =
      "l10n:inventory/delete-popup/delete#button";
  static constexpr const char* InventoryDeletePopupCancelButtonKey =
      "l10n:inventory/delete-popup/cancel#button";
  static constexpr const char* NoteAlreadyReadKey = "l10n:notification/note-already-read#label";
  static constexpr int32_t StarsToClaimReward = 1;

  VIEW_MODEL(BaseInventoryViewModel, RootGameplayRefreshableViewModel)

  // The better of two equipment types: the greater attack of two weapons, the larger bag of two
  // backpacks, the greater armour of two armours; none for equal values and any other pair.
  std::shared_ptr<const InventoryItemType> GetBetterItem(
      const std::shared_ptr<const InventoryItemType>& itemA,
      const std::shared_ptr<const InventoryItemType>& itemB) final;
  // Nothing in the base.
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override;
  // Selects `item` (none deselects), deselecting the cell selected before, and asks for a
  // refresh; one that follows the item's storage unless it lies in the pockets without a backpack.
  void OnItemSelected(const std::shared_ptr<IInventoryItem>& item) final;
  // MoveItem(from) in the base; `to` is not used.
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override;
  // Nothing in the base.
  void HighlightItem(const std::shared_ptr<IInventoryItem>& item) override;
  // Opens a treasure map; equips an item that cannot be used; else, while the hero lives, learns
  // a blueprint, reads a note, uses a medal or uses the item.
  void OnApplyClick() override;
  // Moves half of a stack of 2 to the first free regular slot of the pockets and the backpack, or
  // opens the split popup for a larger stack.
  void OnDivideClick() override;
  // Asks for a confirmation; Yes removes the confirmed stack when its slot still holds it.
  void OnDeleteClick() final;
  // Nothing in the base.
  void OnPutAllClick() override;

  // The slot of `toStorage` an item of the type should go to: the occupied weapon slot for a
  // weapon, else the first free candidate slot, else the first holding a worse item, else the
  // first holding an item without a filled storage of its own; none without a candidate.
  std::optional<int32_t> GetAvailableSlotIndex(const InventoryItemType* inventoryItemType,
                                               const InventoryStorageWrapperReadonly& toStorage,
                                               const IInventoryWrapperReadonly& toInventory);

  // The selected cell; none.
  const std::shared_ptr<IInventoryItem>& SelectedItem() const noexcept { return _selectedItem; }

 protected:
  // The item at a location: its container, storage and item, each null when absent.
  struct LocatedItem {
    const IInventoryWrapperReadonly* Container = nullptr;
    std::shared_ptr<const InventoryStorageWrapperReadonly> Storage;
    std::shared_ptr<InventoryItem> Item;
  };
  static LocatedItem Locate(const IGameplayModelReadonly& model, const IItemLocation& location);

  BaseInventoryViewModel() = default;

  // Writes the panel's apply, divide and delete states and the use caption, or resets them.
  virtual void UpdateButtonState(core::GuardRef<IGameplayModelReadonly> guard);
  // Whether a divide in the object's storage goes to the pockets and backpack: true for a bench.
  virtual bool IsCannotPutToSameStorageOnDivide(const SceneObject* containerObject);
  // Whether some storage of `equipments` of another storage type than `storage`'s offers a slot
  // for the type (which has an equipment part).
  virtual bool IsEquipmentApplicable(
      core::GuardRef<IGameplayModelReadonly> guard,
      const std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>& equipments,
      const InventoryItemType& type, const InventoryStorageWrapperReadonly& storage);
  // A whole-stack move from the location to the slot.
  virtual void MoveItem(const std::shared_ptr<IItemLocation>& location, int32_t containerId,
                        int32_t storageId, int32_t slot);
  // The same move; its success posts the slot type's sound.
  virtual void MoveItemToEquipment(const std::shared_ptr<IItemLocation>& location,
                                   int32_t containerId, int32_t storageId, int32_t slot,
                                   int32_t slotTypeId);
  // Uses one item; its start posts the item's sound (-1 without a type).
  virtual void ApplyItem(const std::shared_ptr<IItemLocation>& location,
                         std::optional<int32_t> itemTypeId);
  virtual void LearnBlueprint(const std::shared_ptr<IItemLocation>& location,
                              std::optional<int32_t> itemTypeId);
  virtual void OpenTreasureMap(const std::shared_ptr<IItemLocation>& location);

  // Uses a faction note with the location's player place; once the server took it, shows the
  // newest note of its kind, or a toast when the player had every note of the kind before.
  void ReadNote(const std::shared_ptr<IItemLocation>& location, const InventoryItemType& itemType);

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

  // Sets the selected cell without the selection's refresh (derived screens clear it).
  void ClearSelectedItem() noexcept { _selectedItem.reset(); }

  // The panel whose button states this view model writes; set by the derived screen.
  std::weak_ptr<IInventory> BaseInventory;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();

 private:
  // The player's equipment storage, then those of the transports standing where the player is.
  static std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>
  GetActiveEquipmentStorages(core::GuardRef<IGameplayModelReadonly> guard);
  // Whether the storage is of the list (by id).
  static bool IsOneOf(
      const std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>& storages,
      const InventoryStorageWrapperReadonly& storage);

  void ShowUnreadNote(FactionNoteType type, int32_t collectedBeforeApply);
  void UseReputationMedal(const std::shared_ptr<IItemLocation>& location,
                          const std::shared_ptr<const InventoryItemType>& medal);
  void TryShowReputationRewardPopup(const InventoryItemType& itemType,
                                    FactionTitle titleBeforeApplyMedal);

  // Ignores the panel's apply, divide and delete presses until the command sent finishes.
  template <class TCmd>
  void HoldButtonsUntilFinished(TCmd& cmd);

  std::shared_ptr<IInventoryItem> _selectedItem;
  // A command of the panel's buttons runs: their presses are ignored.
  bool _buttonCommandRunning = false;
  core::Dep<IGameNotificationService> _gameNotification =
      core::PullRequired<IGameNotificationService>();
  // The worn backpack's storage subscribed to; none without one.
  std::optional<int32_t> _backpackId;
};

}  // namespace game
