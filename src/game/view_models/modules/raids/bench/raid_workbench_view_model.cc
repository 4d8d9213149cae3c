/*
 * Runs the thief's-table workbench: it switches PvP on and off, moves PvP chests onto the table,
 * decides which inventory buttons are live and words the upgrade bonus. Drag, send and put-all
 * requests read the table through ReadThiefsTable, check that the slot type takes the chest, then
 * issue a move or put command. The _movesRunning count is shared by these paths, so a new request
 * is dropped while an earlier one is still under way. PvP switching has its own flag and shows the
 * new state before the command ends. The upgrade part first chooses which bonus to show, and its
 * text and number methods follow that choice.
 */
#include "game/view_models/modules/raids/bench/raid_workbench_view_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/storage_type_id_extensions.h"
#include "game/models/gameplay/modules/raids/commands/pvp_switch_cmds.h"
#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/modules/raids/sp_raids_orders_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/raids/bench/thiefs_table_read.h"

namespace game {
namespace {

// Maps a slot index to the type of the range that holds it. Ranges are half-open: with Start 0 and
// End 5, index 4 belongs to the range and index 5 is looked for in the next one. An index outside
// the ranges gives no type, which callers treat as no particular slot.
std::optional<SlotTypeId> TableSlotTypeOf(const InventoryStorageWrapperReadonly& storage,
                                          int32_t index) {
  for (const SlotRange& range : storage.Type().Slots) {
    if (index >= range.Start && index < range.End) return range.Type;
  }
  return std::nullopt;
}

// Counts the indexes of one slot type that hold no item; a storage without slots of that type
// gives 0.
int32_t FreeSlots(const InventoryStorageWrapperReadonly& storage, SlotTypeId type) {
  int32_t free = 0;
  for (const int32_t index : SlotIndexes(storage.Type(), {type})) {
    if (!storage.Items().OneAt(index)) ++free;
  }
  return free;
}

// The static type decides, not the item's own PvpChest data. An item can pass here with PvpChest
// null, so callers test that pointer before asking about expiry.
bool IsPvpChest(const InventoryItem& item, const IStaticDataService& statics) {
  const auto type = item.Type(statics);
  return type && type->PvpChestInfo;
}

}  // namespace

// The argument is moved into the base call, so from there on the place is read from the
// PlayerPlace member. The callback holds only a weak reference: Bench belongs to this object, and
// a strong one would keep both alive in a cycle.
void RaidWorkbenchViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace,
                                 int32_t sceneObjectId,
                                 const std::shared_ptr<IInventory>& inventory) {
  WorkbenchBaseViewModel::Set(std::move(playerPlace), sceneObjectId, inventory);
  Bench->SetCallbacks(WeakFrom(this).lock(), [weak = WeakFrom(this)] {
    const auto self = weak.lock();
    if (!self) return;
    auto guard = self->_modelService->ReadOrUseCurrent();
    self->UpdateButtonState(guard);
  });
  Bench->Set(sceneObjectId, PlayerPlace);
}

void RaidWorkbenchViewModel::OnEnabled() {
  WorkbenchBaseViewModel::OnEnabled();
  // The handler captures a bare this, so the subscription must not outlast the enabled period;
  // OnDisabled drops it by assigning an empty value. When the countdown runs out, the refresh
  // replaces the timed warning with the plain on or off text.
  _stateTimerExpired = StateChangeTime->TimerExpired.SubscribeScoped([this] { MarkAsDirty(); });
}

void RaidWorkbenchViewModel::OnDisabled() {
  WorkbenchBaseViewModel::OnDisabled();
  _stateTimerExpired = {};
}

void RaidWorkbenchViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  WorkbenchBaseViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const SpRaidsWrapperReadonly* raids = model.HasUser() ? model.User().Raids() : nullptr;
  const bool pvp = raids && raids->Enabled();
  const base::DateTime now = _time->UtcNow();
  // A missing time falls back to now, which is not later than now, so the countdown branch is
  // skipped. With a time 90 seconds ahead, the timer starts at 90 and the timed warning is shown
  // whatever the value of pvp.
  const base::DateTime until = raids ? raids->CanBeDisabledAt().value_or(now) : now;
  if (until > now) {
    StateChangeTime->Start((until - now).TotalSeconds(), core::DateFormatSize::Two, std::nullopt);
    PvpStateWarning.Set(_localization->Localize(PvpOnTimeKey));
  } else {
    PvpStateWarning.Set(_localization->Localize(pvp ? PvpOnKey : PvpOffKey));
  }
  IsPvpOn.Set(pvp);
}

void RaidWorkbenchViewModel::OnPvpOnClick() {
  // The flag is raised when the command starts and lowered when it finishes, so clicks in between
  // do nothing.
  if (_isCommandProcessed) return;
  std::shared_ptr<core::ILogicCmd<>> cmd;
  // A generic lambda, because the enable and disable commands are different types that need the
  // same handlers. The handlers hold weak references, so a command that ends after the panel is
  // gone touches nothing.
  const auto chain = [weak = WeakFrom(this)](auto& command) {
    command
        .IfStarting([weak] {
          if (auto self = weak.lock()) self->_isCommandProcessed = true;
        })
        .IfFinished([weak] {
          if (auto self = weak.lock()) {
            self->_isCommandProcessed = false;
            // A refusal shows the model's state again, as a success does.
            self->MarkAsDirty();
          }
        });
  };
  if (IsPvpOn.Value()) {
    auto disable = std::make_shared<DisablePvpCmd>();
    chain(*disable);
    disable->Execute();
  } else {
    auto enable = std::make_shared<EnablePvpCmd>();
    chain(*enable);
    enable->Execute();
  }
  // Flips the switch without waiting for the command's result; the refresh requested on finish
  // then sets it from the model, which undoes the flip if the command was refused.
  IsPvpOn.Set(!IsPvpOn.Value());
}

void RaidWorkbenchViewModel::HighlightCorrectIngredient(
    const std::shared_ptr<IInventoryItem>& item) {
  Bench->HighlightCorrectIngredient(item);
}

// Counts the move as running at the moment of this call, not when the command starts, and returns
// the callback that counts it off. Each call must therefore be paired with one command that runs
// its callback once, or later moves stay blocked.
std::function<void()> RaidWorkbenchViewModel::TrackMove() {
  ++_movesRunning;
  return [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) --self->_movesRunning;
  };
}

// True means that a put command was issued, not that it succeeded; false means nothing was sent
// and the caller may try another slot type.
bool RaidWorkbenchViewModel::TryPut(const IGameplayModelReadonly& model, const IItemLocation& from,
                                    const InventoryItem& item, SlotTypeId slotType) {
  const ThiefsTableRead table = ReadThiefsTable(model, ObjectId);
  if (!table.storage || !table.container) return false;
  // Regular slots hold the content of an opened chest, so no new chest goes to the open slot until
  // that content has been taken. Store slots are not affected.
  if (slotType == SlotTypeId::PvpChestOpen &&
      !table.storage->Items().At(SlotTypeId::Regular).empty()) {
    return false;
  }
  if (!table.storage->CanPutAny(item, slotType)) return false;
  auto cmd = std::make_shared<PutItemCmd>();
  cmd->From(from.ContainerId(), from.StorageId(), from.Index())
      .To(table.container->Id(), {table.storage->Id()})
      .Slot(slotType)
      .SetPlayerPlace(PlayerPlace)
      .AfterMoves(TrackMove());
  cmd->Execute();
  return true;
}

// Accepts only PvP chests, and only while no move is running. A known target slot type limits the
// attempt to that type; without one, the types in _slotTypeIdsPriority are tried in order and the
// first that accepts the chest wins.
void RaidWorkbenchViewModel::SendItemToWorkbench(
    core::GuardRef<IGameplayModelReadonly> guard,
    const std::shared_ptr<IItemLocation>& fromItemLocation,
    const std::shared_ptr<IItemLocation>& toLocation) {
  if (!fromItemLocation || _movesRunning > 0) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const LocatedItem source = Locate(model, *fromItemLocation);
  if (!source.Item || !source.Storage || !IsPvpChest(*source.Item, *_staticData)) return;
  const auto sourceSlot = TableSlotTypeOf(*source.Storage, fromItemLocation->Index());
  // Stays empty when no target is given, its storage is not found or its index lies in no range.
  // An empty optional compares unequal to every slot type, so such a request passes the next two
  // checks and reaches the priority loop.
  std::optional<SlotTypeId> targetSlot;
  if (toLocation) {
    const LocatedItem target = Locate(model, *toLocation);
    if (target.Storage) targetSlot = TableSlotTypeOf(*target.Storage, toLocation->Index());
  }
  if (targetSlot == SlotTypeId::Regular) return;
  // Rearranging chests within store slots needs the exact target index, hence a move command;
  // TryPut passes only a slot type. Dereferencing toLocation is sound here because targetSlot has
  // a value only when toLocation was given.
  if (sourceSlot == SlotTypeId::PvpChestStore && targetSlot == SlotTypeId::PvpChestStore) {
    auto cmd = std::make_shared<MoveItemCmd>();
    cmd->From(fromItemLocation->ContainerId(), fromItemLocation->StorageId(),
              fromItemLocation->Index())
        .To(toLocation->ContainerId(), toLocation->StorageId(), toLocation->Index())
        .SetPlayerPlace(PlayerPlace)
        .IfFinished(TrackMove());
    cmd->Execute();
    return;
  }
  if (targetSlot) {
    TryPut(model, *fromItemLocation, *source.Item, *targetSlot);
    return;
  }
  for (const SlotTypeId slot : _slotTypeIdsPriority) {
    if (TryPut(model, *fromItemLocation, *source.Item, slot)) return;
  }
}

bool RaidWorkbenchViewModel::IsCannotPutToSameStorageOnDivide(const SceneObject* containerObject) {
  return containerObject != nullptr;
}

bool RaidWorkbenchViewModel::IsEquipmentApplicable(
    core::GuardRef<IGameplayModelReadonly> guard,
    const std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>& equipments,
    const InventoryItemType& type, const InventoryStorageWrapperReadonly& storage) {
  // The table's own storage is ruled out before the base rules are asked, so nothing lying on the
  // table counts as applicable equipment.
  const ThiefsTableRead table = ReadThiefsTable(*guard.Model(), ObjectId);
  if (table.storage && table.storage->Id() == storage.Id()) return false;
  return WorkbenchBaseViewModel::IsEquipmentApplicable(guard, equipments, type, storage);
}

// The base sets its button states first; the table's rules then override some of them, so the
// order matters.
void RaidWorkbenchViewModel::UpdateButtonState(core::GuardRef<IGameplayModelReadonly> guard) {
  WorkbenchBaseViewModel::UpdateButtonState(guard);
  const auto panel = BaseInventory.lock();
  if (!panel) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const ThiefsTableRead table = ReadThiefsTable(model, ObjectId);
  const base::DateTime now = _time->UtcNow();
  const SpRaidsWrapperReadonly* raids = model.HasUser() ? model.User().Raids() : nullptr;
  const auto& orders =
      raids ? raids->Orders().All() : std::vector<std::shared_ptr<RaidChestOpenOrder>>{};

  if (const auto selected = SelectedItem(); selected && table.storage) {
    const auto location = selected->Location();
    if (location && location->StorageId() == table.storage->Id()) {
      const auto slot = TableSlotTypeOf(*table.storage, location->Index());
      if (slot == SlotTypeId::Regular) panel->SetApplyState(false);
      if (slot == SlotTypeId::PvpChestOpen) {
        // Only an unfinished order on this very slot index blocks deletion. A completed order, or
        // one on another index, leaves the delete button on.
        const bool opening = std::any_of(orders.begin(), orders.end(), [&](const auto& order) {
          return order && order->OpeningChestRoute.Index == location->Index() &&
                 !order->IsCompleted(now);
        });
        panel->SetDeleteState(!opening);
        // Any order at all, completed or not, clears the selection from the open slot. The delete
        // state has already been set by then from the selected location.
        if (!orders.empty()) {
          selected->SetSelected(false);
          ClearSelectedItem();
        }
      }
    }
  }

  // Put-all is offered only when the Regular slots are empty and the pockets or backpack hold at
  // least one unexpired PvP chest that the table can take. A chest without PvpChest data counts as
  // unexpired.
  bool canPutAll = false;
  if (table.storage && table.storage->Items().At(SlotTypeId::Regular).empty()) {
    const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
    for (const auto& storage :
         {player ? player->Pockets() : nullptr, player ? player->Backpack() : nullptr}) {
      if (!storage) continue;
      for (const auto& item : storage->Items().All()) {
        if (item && IsPvpChest(*item, *_staticData) &&
            !(item->PvpChest && item->PvpChest->IsExpired(now)) && table.storage->CanPut(*item)) {
          canPutAll = true;
        }
      }
    }
  }
  panel->SetPutAllState(canPutAll);
}

void RaidWorkbenchViewModel::OnPutAllClick() {
  // Tested once, before the loop. The loop itself raises the count with each put, so a second
  // click is ignored until all of those puts have ended.
  if (_movesRunning > 0) return;
  auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const ThiefsTableRead table = ReadThiefsTable(model, ObjectId);
  const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
  if (!table.storage || !table.container || !player) return;
  const base::DateTime now = _time->UtcNow();
  // Each slot type takes no more puts than it has free slots; the open slot none while opened
  // content lies on the table. Each chest is put once.
  std::map<SlotTypeId, int32_t> room;
  // The budget is kept locally and lowered with each command sent. For example, with two free
  // slots of one type, one of another and no others, four suitable chests lead to at most three
  // puts and the fourth stays where it is.
  for (const SlotTypeId slot : _slotTypeIdsPriority) room[slot] = FreeSlots(*table.storage, slot);
  if (!table.storage->Items().At(SlotTypeId::Regular).empty()) room[SlotTypeId::PvpChestOpen] = 0;
  for (const auto& storage : {player->Pockets(), player->Backpack()}) {
    if (!storage) continue;
    // The chest positions in a storage are gathered before any command for that storage is sent,
    // so the scan does not run alongside its own moves.
    std::vector<int32_t> indices;
    for (const SlotRange& range : storage->Type().Slots) {
      for (int32_t index = range.Start; index < range.End; ++index) {
        const auto item = storage->Items().OneAt(index);
        if (!item || !IsPvpChest(*item, *_staticData)) continue;
        if (item->PvpChest && item->PvpChest->IsExpired(now)) continue;
        indices.push_back(index);
      }
    }
    for (const int32_t index : indices) {
      const auto item = storage->Items().OneAt(index);
      for (const SlotTypeId slot : _slotTypeIdsPriority) {
        // A type with no room left or one that refuses the chest is skipped in favour of the next
        // in priority. The break after the command keeps a chest from being sent to a second slot
        // type.
        if (room[slot] <= 0 || !table.storage->CanPutAny(*item, slot)) continue;
        --room[slot];
        auto cmd = std::make_shared<PutItemCmd>();
        cmd->From(player->Id(), storage->Id(), index)
            .To(table.container->Id(), {table.storage->Id()})
            .Slot(slot)
            .SetPlayerPlace(PlayerPlace)
            .AfterMoves(TrackMove());
        cmd->Execute();
        break;
      }
    }
  }
}

// The state is chosen before the base refresh because the boost methods below switch on it. Equal
// speed coefficients, such as 0.25 now and 0.25 next, show the slot bonus; 0.25 against 0.30 shows
// the speed bonus. Without a next level or without table info on either side, the speed bonus is
// shown.
void RaidBenchUpgradeViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ThiefsTableRead table = ReadThiefsTable(*guard.Model(), SceneObjectId());
  const auto type = table.object ? AsType(table.object->TypeId, *_statics) : nullptr;
  const auto next = type ? type->NextType(*_statics) : nullptr;
  const bool sameSpeed = type && next && type->ThiefsTableInfo && next->ThiefsTableInfo &&
                         std::abs(type->ThiefsTableInfo->SpeedBonusCoef -
                                  next->ThiefsTableInfo->SpeedBonusCoef) < 0.001;
  _bonusState = sameSpeed ? BonusState::Slots : BonusState::UnlockSpeed;
  UpgradeViewModel::Refresh(guard);
}

// Returns a number in the unit of the chosen state: the total of store slots at that level, or the
// speed coefficient as a percentage, so 0.25 becomes 25. Missing storage or table info gives 0.
double RaidBenchUpgradeViewModel::GetBoost(const SceneObjectType& type) {
  switch (_bonusState) {
    case BonusState::Slots: {
      const auto storage =
          type.StorageInfo
              ? AsType(static_cast<StorageTypeId>(type.StorageInfo->StorageTypeId), *_statics)
              : nullptr;
      if (!storage) return 0;
      int32_t slots = 0;
      for ([[maybe_unused]] const int32_t index :
           SlotIndexes(*storage, {SlotTypeId::PvpChestStore})) {
        ++slots;
      }
      return slots;
    }
    case BonusState::UnlockSpeed:
      return type.ThiefsTableInfo ? type.ThiefsTableInfo->SpeedBonusCoef * 100 : 0;
  }
  // Reached only if _bonusState holds a value outside the two cases; the switch has no default.
  throw base::ArgumentOutOfRangeException("_bonusState");
}

// Describes the speed bonus whichever state is chosen. The tolerance applies to the percentage,
// after the multiplication by 100, and a zero bonus gives an empty text instead of a line about 0
// percent.
std::string RaidBenchUpgradeViewModel::GetCurrentDescriptionBoost(const SceneObjectType& type) {
  const double percent = type.ThiefsTableInfo ? type.ThiefsTableInfo->SpeedBonusCoef * 100 : 0;
  if (std::abs(percent) <= 0.001) return std::string();
  return _texts->LocalizeFormat(FullUpdatedBoostKey, percent);
}

std::string RaidBenchUpgradeViewModel::GetBenchBoostName() {
  switch (_bonusState) {
    case BonusState::Slots:
      return _texts->Localize(AdditionalSlotKey);
    case BonusState::UnlockSpeed:
      return _texts->Localize(BoostNameKey);
  }
  throw base::ArgumentOutOfRangeException("_bonusState");
}

// Takes the value in the unit GetBoost returns, so a speed boost must already be a percentage. A
// boost of 25 is written with a plus and a percent sign; one within 0.001 of zero gets no plus.
std::string RaidBenchUpgradeViewModel::GetBoostFormatString(double boost) {
  const bool zero = std::abs(boost) < 0.001;
  switch (_bonusState) {
    case BonusState::Slots:
      return zero ? base::Format("{0}", boost) : base::Format("+{0}", boost);
    case BonusState::UnlockSpeed:
      return zero ? base::Format("{0}%", boost) : base::Format("+{0}%", boost);
  }
  throw base::ArgumentOutOfRangeException("_bonusState");
}

// Adds the raids' change event to the base subscriptions, so that a change in the raids refreshes
// the form. With no user or no raids, only the base subscriptions remain.
void RaidWorkbenchFormViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const SpRaidsWrapperReadonly* raids = model.User().Raids()) {
    subscriber.Enable(raids->OnChanged);
  }
}

}  // namespace game
