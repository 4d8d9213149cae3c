/*
 * Drives the thief's table: cells for stored chests, one cell where a chest is opened against a
 * timer, and the content to take out. The bench's Refresh reads the table from the model, rebuilds
 * the cell params and hands them to the cell view models, which read item and order themselves.
 * Opening, boosting and taking run as commands that share _commandRunning, so one runs at a time;
 * Finished releases the flag and asks for a new refresh. Set has to supply the workbench id first,
 * because the table is looked up by it.
 */
#include "game/view_models/modules/raids/bench/pvp_chest_bench_view_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/inventory/commands/put_items_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/storage_type_id_extensions.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/raids/commands/pvp_chest_cmds.h"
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
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/inventory/carried_storages.h"
#include "game/view_models/modules/raids/bench/thiefs_table_read.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& BenchLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PvpChestBenchViewModel");
  return log;
}

// The thief's table of the first level.
constexpr SceneObjectTypeId kFirstThiefsTable = static_cast<SceneObjectTypeId>(50030);
constexpr int32_t kContentCells = 10;

// Null without a user, without scenes or without a current scene, so callers need a single check.
const ISpSceneWrapperReadonly* TableScene(const IGameplayModelReadonly& model) {
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  return scenes ? scenes->Current() : nullptr;
}

// Counts by walking the indexes, so a slot type spread over several ranges is summed up as
// SlotIndexes yields them.
int32_t SlotCount(const InventoryStorageType& type, SlotTypeId slot) {
  int32_t count = 0;
  for (const int32_t index : SlotIndexes(type, {slot})) {
    (void)index;
    ++count;
  }
  return count;
}

// Null for an object type without storage info; ChestSlots counts such a level as having 0 slots.
std::shared_ptr<const InventoryStorageType> StorageTypeOf(const SceneObjectType& type,
                                                          const IStaticDataService& statics) {
  if (!type.StorageInfo) return nullptr;
  return AsType(static_cast<StorageTypeId>(type.StorageInfo->StorageTypeId), statics);
}

}  // namespace

void PvpOpenChestSlotViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                    const std::shared_ptr<InventoryParams>& value) {
  // The base fill comes first because Update looks the item up by StorageId and Index.
  IntractableInventoryItemViewModel::Set(guard, value);
  // Null for null params and for params of another kind; Refresh and Order then treat the cell as
  // having no chest to follow.
  _chestLocation = std::dynamic_pointer_cast<ChestInventoryParams>(value);
  if (!value) {
    IsEmpty.Set(true);
    IsCanOpen.Set(false);
    return;
  }
  Update(guard);
  MarkAsDirty();
}

void PvpOpenChestSlotViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                          core::GuardRef<IGameplayModelReadonly> guard) {
  IntractableInventoryItemViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const SpRaidsWrapperReadonly* raids = model.User().Raids()) {
    // The opening order lives in the raids data, so its start, boost or end has to wake the cell
    // from there too.
    subscriber.Enable(raids->OnChanged);
  }
}

void PvpOpenChestSlotViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  IntractableInventoryItemViewModel::Refresh(guard);
  if (_chestLocation) Update(guard);
}

// Null when the cell has no chest params, when these carry no order id, without a user or raids,
// or when the order is no longer stored. A non-null result therefore proves that _chestLocation is
// set, which Update relies on.
std::shared_ptr<const RaidChestOpenOrder> PvpOpenChestSlotViewModel::Order(
    const IGameplayModelReadonly& model) const {
  if (!_chestLocation || !_chestLocation->OrderId || !model.HasUser()) return nullptr;
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  return raids ? raids->Orders().One(*_chestLocation->OrderId) : nullptr;
}

bool PvpOpenChestSlotViewModel::IsNeedNormalized(
    core::GuardRef<IGameplayModelReadonly> guard,
    const std::shared_ptr<const CraftingOrder>& order) {
  const auto opening = Order(*guard.Model());
  // An unfinished opening keeps the timed updates going even when the base class has no need of
  // them; once it is completed only the base class decides.
  const bool running = opening && !opening->IsCompleted(_clock->UtcNow());
  return IntractableInventoryItemViewModel::IsNeedNormalized(guard, order) || running;
}

void PvpOpenChestSlotViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  IntractableInventoryItemViewModel::RefreshOnNormalized(guard);
  const auto order = Order(*guard.Model());
  // While the opening runs only the time and boost price change, so the full Update is left out.
  if (order && !order->IsCompleted(_clock->UtcNow())) {
    UpdateTime(*order);
    return;
  }
  // The end of the opening: the next refresh shows the content to take.
  MarkAsDirty();
}

// Settles the cell in one of three states: no item, an item with an opening order, or an item
// without one. Each branch sets the timer, take and boost properties that would otherwise remain
// from the previous state.
void PvpOpenChestSlotViewModel::Update(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scene = TableScene(model);
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  const auto storage = inventory ? inventory->Storage(StorageId.Value()) : nullptr;
  const auto item = storage ? storage->Items().OneAt(Index.Value()) : nullptr;
  const base::DateTime now = _clock->UtcNow();
  if (!item) {
    IsEmpty.Set(true);
    // An empty opening slot does not mean an empty table: taking stays possible while the Regular
    // slots still hold something.
    CanTake.Set(storage && !storage->Items().At(SlotTypeId::Regular).empty());
    IsCanOpen.Set(false);
    CurrentOpenTime.Set(0);
    OpenTimeLeft.Set(std::nullopt);
    MaxOpenTime.Set(0);
    BoostPrice.Set(0);
    return;
  }
  Count.Set(item->Count());
  IsEmpty.Set(item->Count() == 0);
  // An item without PvpChest data cannot expire here, so its count alone decides.
  IsCanOpen.Set(item->Count() != 0 && !(item->PvpChest && item->PvpChest->IsExpired(now)));

  const auto order = Order(model);
  if (order) {
    UpdateTime(*order);
    // No null checks for storage, scene or _chestLocation: the found item proves the first two,
    // the found order the third.
    const auto chest = storage->Items().OneAt(order->OpeningChestRoute.Index);
    const auto chestType = chest ? chest->Type(*_statics) : nullptr;
    const auto table = scene->Object(_chestLocation->SceneObjectId.value_or(0));
    const auto tableType = table ? AsType(table->TypeId, *_statics) : nullptr;
    double seconds = 0;
    if (chestType && chestType->PvpChestInfo) {
      // The full duration in seconds, shortened by the table's bonus: 10 minutes are 600 seconds,
      // and a SpeedBonusCoef of 0.25 divides them by 1.25 to 480. Without a chest type or its
      // chest info it stays 0.
      seconds = chestType->PvpChestInfo->OpenTimeMinutes * 60.0;
      if (tableType && tableType->ThiefsTableInfo) {
        // A divisor not above 0 counts as 1, as the model's own opening time does.
        const double divisor = tableType->ThiefsTableInfo->SpeedBonusCoef + 1;
        if (divisor > 0) {
          seconds /= divisor;
        } else if (!_warnedDivisor) {
          // Update runs at each refresh, so the flag limits the warning to one per cell view
          // model.
          _warnedDivisor = true;
          BenchLog().WarnFormat("Thief's table {0} speeds opening by {1}: counted as none",
                                static_cast<int32_t>(tableType->Id),
                                tableType->ThiefsTableInfo->SpeedBonusCoef);
        }
      }
    }
    MaxOpenTime.Set(seconds);
    CanTake.Set(order->IsCompleted(now));
    // Overrides the value set above: a chest that already has an order cannot be started again,
    // finished or not.
    IsCanOpen.Set(false);
    return;
  }
  // Without an order nothing counts down, so the timed updates are switched off.
  Subscriber.DisableOnNormalized();
  MaxOpenTime.Set(0);
  CurrentOpenTime.Set(0);
  OpenTimeLeft.Set(std::string());
  CanTake.Set(false);
  BoostPrice.Set(0);
}

// Publishes the remaining time and the price of skipping it. A completed order clears the time and
// returns early, leaving BoostPrice as it was.
void PvpOpenChestSlotViewModel::UpdateTime(const RaidChestOpenOrder& order) {
  const base::DateTime now = _clock->UtcNow();
  if (order.IsCompleted(now)) {
    CurrentOpenTime.Set(0);
    OpenTimeLeft.Set(std::nullopt);
    return;
  }
  const double left = (order.WillBeCompletedAt - now).TotalSeconds();
  CurrentOpenTime.Set(left);
  OpenTimeLeft.Set(_localization->LocalizeTime(left, core::DateFormatSize::Two, true));
  const auto statics = _statics->Data();
  const double price = statics ? order.BoostPrice(now, *statics).Crystals : 0;
  // Rounded up to whole crystals and kept from going negative: 2.1 becomes 3, -0.5 becomes 0.
  // Missing static data also gives 0.
  BoostPrice.Set(static_cast<int32_t>(std::ceil(std::max(price, 0.0))));
}

void PvpStoreChestSlotViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                     const std::shared_ptr<InventoryParams>& value) {
  const auto slot = std::dynamic_pointer_cast<ChestSlotInventoryParams>(value);
  if (slot && slot->LockedLevel) {
    // A locked cell has no place in the storage, so the base class gets null and only the level
    // text tells it apart from a plain empty cell.
    IntractableInventoryItemViewModel::Set(guard, nullptr);
    BenchLevel.Set(_localization->LocalizeFormat(BenchLevelKey, *slot->LockedLevel));
  } else {
    IntractableInventoryItemViewModel::Set(guard, value);
    // Clears the level text in case this cell was a locked one before.
    BenchLevel.Set(std::string());
  }
  MarkAsDirty();
}

// Only stores the target; the table is read at the refresh requested here.
void PvpChestBenchViewModel::Set(int32_t workbenchId,
                                 std::shared_ptr<SceneObjectPlace> objectPlace) {
  _workbenchId = workbenchId;
  _playerPlace = std::move(objectPlace);
  MarkAsDirty();
}

// The behaviour is locked again each time cell params are made, so the bench does not keep it
// alive. The function may be unset; it is checked before each call.
void PvpChestBenchViewModel::SetCallbacks(
    const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
    std::function<void()> updatePutAllState) {
  _inventoryBehaviour = inventoryBehaviour;
  _updateInventoryActions = std::move(updatePutAllState);
}

void PvpChestBenchViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const auto& user = model.User();
  // Room in the carried storages decides CanTake, so changes there matter as much as changes of
  // the table.
  if (const auto* inventory = user.Inventory()) EnableOnCarriedStorages(subscriber, *inventory);
  if (const auto* scenes = user.Scenes()) {
    // Changes of other scene objects are filtered out by id.
    subscriber.Enable(scenes->OnObjectChanged, [this](const std::shared_ptr<SceneObject>& object) {
      return object && object->Id == _workbenchId;
    });
  }
}

std::shared_ptr<InventoryParams> PvpChestBenchViewModel::CellParams(int32_t index,
                                                                    int32_t storageId,
                                                                    int32_t containerId) {
  auto params = std::make_shared<InventoryParams>();
  params->SetIndex(index)
      .SetStorageId(storageId)
      .SetContainerId(containerId)
      .SetPlayerPlace(_playerPlace)
      .SetMovingBehaviour(_inventoryBehaviour.lock());
  // The params may outlive the bench, so the callback holds it weakly and does nothing once it is
  // gone.
  params->SetSetHighlitedSlots([weak = WeakFrom(this)](const auto& item) {
    if (auto self = weak.lock()) self->HighlightCorrectIngredient(item);
  });
  return params;
}

std::vector<std::shared_ptr<InventoryParams>> PvpChestBenchViewModel::ChestSlots(
    const InventoryStorageWrapperReadonly& storage, int32_t containerId) {
  std::vector<std::shared_ptr<InventoryParams>> cells;
  const InventoryStorageType& type = storage.Type();
  for (const int32_t index : SlotIndexes(type, {SlotTypeId::PvpChestStore})) {
    auto cell = std::make_shared<ChestSlotInventoryParams>();
    const auto base = CellParams(index, storage.Id(), containerId);
    // Copies just the common InventoryParams part. LockedLevel stays unset, which is how
    // PvpStoreChestSlotViewModel::Set recognises a usable cell.
    static_cast<InventoryParams&>(*cell) = *base;
    cells.push_back(std::move(cell));
  }
  // One locked cell for each later level that adds store slots, with its level.
  int32_t most = SlotCount(type, SlotTypeId::PvpChestStore);
  int32_t level = 1;
  // The walk starts at the first level, not at the current one, so that level holds the real
  // number; lower levels add no cell unless they have more slots than this table. With 2 slots now
  // and 2, 3, 3, 5 slots on levels 1 to 4, locked cells appear for levels 2 and 4: one per
  // increase, however many slots it adds.
  for (auto row = AsType(kFirstThiefsTable, *_static); row; row = row->NextType(*_static)) {
    const auto rowStorage = StorageTypeOf(*row, *_static);
    const int32_t slots = rowStorage ? SlotCount(*rowStorage, SlotTypeId::PvpChestStore) : 0;
    if (slots > most) {
      most = slots;
      auto locked = std::make_shared<ChestSlotInventoryParams>();
      locked->LockedLevel = level;
      cells.push_back(std::move(locked));
    }
    ++level;
  }
  return cells;
}

// Lists the occupied Regular cells without gaps, then pads with null cells for the view. The
// params keep the real slot index, so a cell's position in the list can differ from its slot.
std::vector<std::shared_ptr<InventoryParams>> PvpChestBenchViewModel::Content(
    const InventoryStorageWrapperReadonly& storage, int32_t containerId) {
  std::vector<std::shared_ptr<InventoryParams>> cells;
  const int32_t count = static_cast<int32_t>(storage.Items().At(SlotTypeId::Regular).size());
  const InventoryStorageType& type = storage.Type();
  const auto range = std::find_if(type.Slots.begin(), type.Slots.end(),
                                  [](const SlotRange& r) { return r.Type == SlotTypeId::Regular; });
  if (range == type.Slots.end()) return cells;
  int32_t found = 0;
  // Stops once all counted items are found, so the empty rest of the range is not walked.
  for (int32_t index = range->Start; found < count && index < range->End; ++index) {
    if (!storage.Items().OneAt(index)) continue;
    ++found;
    cells.push_back(CellParams(index, storage.Id(), containerId));
  }
  // Pads to a multiple of five: 3 items get 7 empty cells, 5 get 10 and 7 get 8. The padding ends
  // earlier if the list length reaches range->End.
  const int32_t empty = kContentCells - count % 5;
  for (int32_t i = 0; i < empty && static_cast<int32_t>(cells.size()) < range->End; ++i) {
    cells.push_back(nullptr);
  }
  return cells;
}

// True as soon as one item fits into the pockets or the backpack; the rest may have no room.
// Either storage may be null and then counts as full.
bool PvpChestBenchViewModel::CanTake(const InventoryStorageWrapperReadonly& table,
                                     const InventoryStorageWrapperReadonly* pockets,
                                     const InventoryStorageWrapperReadonly* backpack) {
  const auto content = table.Items().At(SlotTypeId::Regular);
  if (content.empty()) return false;
  return std::any_of(content.begin(), content.end(), [&](const auto& item) {
    return item && ((pockets && pockets->CanPutAny(*item, SlotTypeId::Regular)) ||
                    (backpack && backpack->CanPutAny(*item, SlotTypeId::Regular)));
  });
}

void PvpChestBenchViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ThiefsTableRead read = ReadThiefsTable(model, _workbenchId);
  // A table that is not found leaves the values of the last refresh in place, as does an unknown
  // object type below.
  if (!read.object) return;
  _benchSot = AsType(read.object->TypeId, *_static);
  if (!_benchSot) return;
  // Levels count from 1: a table with two previous levels is level 3.
  int32_t level = 1;
  for ([[maybe_unused]] const auto& lower : _benchSot->PreviousLevels(*_static)) ++level;
  const auto name = _benchSot->DescriptionInfo
                        ? LocalizedText::ToText(_benchSot->DescriptionInfo->Name)
                        : std::nullopt;
  WorkbenchName.Set(_localization->LocalizeFormat(
      WorkbenchNameWithLevel, name ? _localization->Localize(*name) : std::string(), level));

  const auto& storage = read.storage;
  // The name is already updated here; without a storage the cells and flags stay as they were.
  if (!storage) return;
  const int32_t containerId = read.container->Id();
  core::CollectionSetterExtensions::Set(ChestItems, guard, ChestSlots(*storage, containerId));

  std::optional<int32_t> openIndex;
  for (const int32_t index : SlotIndexes(storage->Type(), {SlotTypeId::PvpChestOpen})) {
    // Only the first opening slot is used, even if the storage type has more.
    openIndex = index;
    break;
  }
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  const auto& orders =
      raids ? raids->Orders().All() : std::vector<std::shared_ptr<RaidChestOpenOrder>>{};
  if (openIndex) {
    auto open = std::make_shared<ChestInventoryParams>();
    static_cast<InventoryParams&>(*open) = *CellParams(*openIndex, storage->Id(), containerId);
    open->SceneObjectId = _workbenchId;
    open->SetSlotTypeId(static_cast<int32_t>(SlotTypeId::PvpChestOpen));
    // The first order is tied to the opening cell; without one OrderId stays unset and the cell
    // shows no timer.
    if (!orders.empty() && orders.front()) open->OrderId = orders.front()->Id;
    CurrentChest->Set(guard, open);
  } else {
    CurrentChest->Set(guard, nullptr);
  }

  core::CollectionSetterExtensions::Set(StolenItems, guard, Content(*storage, containerId));
  const auto* player = model.User().Inventory();
  const auto pockets = player ? player->Pockets() : nullptr;
  const auto backpack = player ? player->Backpack() : nullptr;
  CanTakeItem.Set(CanTake(*storage, pockets.get(), backpack.get()));
  // Reads IsEmpty, which CurrentChest->Set updated above, so the cell has to be filled before this
  // line.
  CanDoAction.Set(CanTakeItem.Value() || !CurrentChest->IsEmpty.Value());
  // Called last, when the flags of this refresh are already in place.
  if (_updateInventoryActions) _updateInventoryActions();
}

void PvpChestBenchViewModel::HighlightCorrectIngredient(
    const std::shared_ptr<IInventoryItem>& selectedItem) {
  _selectedInventoryItem = selectedItem;
  if (!selectedItem) return;
  const auto location = selectedItem->Location();
  if (!location) return;
  auto guard = _models->ReadOrUseCurrent();
  const ThiefsTableRead table = ReadThiefsTable(*guard.Model(), _workbenchId);
  // Only an item from this table's own storage changes the lock flag. It becomes true when the
  // opening cell has no chest params, as after a refresh that found no opening slot.
  if (table.storage && location->StorageId() == table.storage->Id()) {
    IsLockedByLevel.Set(CurrentChest->ChestLocation() == nullptr);
  }
}

// The common end of the open, boost and take commands. Without it the flag would keep blocking all
// three buttons.
void PvpChestBenchViewModel::Finished() {
  _commandRunning = false;
  MarkAsDirty();
  if (_updateInventoryActions) _updateInventoryActions();
}

void PvpChestBenchViewModel::OnOpenClick() {
  if (_commandRunning || _workbenchId == 0) return;
  const int32_t sound = _benchSot && _benchSot->InventoryRepresentationId
                            ? *_benchSot->InventoryRepresentationId
                            : -1;
  auto cmd = std::make_shared<StartOpeningPvpChestCmd>(_workbenchId);
  // The start callback captures the sound service and the id, not the bench; the finish callback
  // holds the bench weakly, as the window may be gone by then. The id is -1 when the table type
  // has no representation.
  cmd->IfStarting([sounds = _sounds.Get(), sound] { sounds->PostEventInventoryItems(sound); })
      .IfFinished([weak = WeakFrom(this)] {
        if (auto self = weak.lock()) self->Finished();
      });
  // Set before Execute: should the command finish within that call, Finished clears the flag, and
  // setting it afterwards would block the buttons for good.
  _commandRunning = true;
  cmd->Execute();
}

void PvpChestBenchViewModel::OnBoostClick() {
  const auto& location = CurrentChest->ChestLocation();
  if (_commandRunning || !location || !location->OrderId) return;
  // The price comes from the cell's BoostPrice, so the check uses the amount last shown to the
  // player.
  const Resources price = Resources::With(
      [crystals = CurrentChest->BoostPrice.Value()](Resources& r) { r.Crystals = crystals; });
  bool enough = false;
  {
    // The guard is limited to the balance check, so neither the popup nor the command below runs
    // under it.
    auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* account = model.HasUser() ? model.User().Account() : nullptr;
    enough = account && account->HasEnough(price);
  }
  if (!enough) {
    const auto tableType = _benchSot ? _benchSot->Id : SceneObjectTypeId{};
    const auto product =
        _benchSot && _benchSot->InventoryRepresentationId
            ? static_cast<InventoryItemTypeId>(*_benchSot->InventoryRepresentationId)
            : InventoryItemTypeId{};
    // Too few crystals lead to the mini bank instead. The flag is still unset here, so the boost
    // can be pressed again afterwards.
    std::make_shared<MinibankPopupNavigation>(
        price, PurchaseReason::NotEnoughWorkbench(tableType, product))
        ->Open();
    return;
  }
  auto cmd = std::make_shared<BoostPvpChestOpenCmd>(*location->OrderId);
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->Finished();
  });
  _commandRunning = true;
  cmd->Execute();
}

void PvpChestBenchViewModel::OnTakeClick() {
  if (_commandRunning) return;
  auto cmd = std::make_shared<PutItemsCmd>();
  {
    auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const ThiefsTableRead table = ReadThiefsTable(model, _workbenchId);
    const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
    // Returns before the flag is set, so a press without a table or player inventory blocks
    // nothing.
    if (!table.storage || !player) return;
    const auto pockets = player->Pockets();
    const auto backpack = player->Backpack();
    // The storages are passed as raw pointers, so this happens while the guard and the shared
    // pointers that own them are alive. Pockets are listed before the backpack.
    cmd->SetPlayerPlace(_playerPlace)
        .From(*table.container, {table.storage.get()})
        .To(*player, {pockets.get(), backpack.get()});
  }
  // Its moves may wait behind a running user command: a press meanwhile would plan them again.
  cmd->AfterMoves([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->Finished();
  });
  _commandRunning = true;
  cmd->Execute();
}

}  // namespace game
