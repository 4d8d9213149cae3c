/*
 * Runs the recycler panel: what it shows, what may be put in, and the start, boost and reroll
 * commands. ReadRecycler gathers the scene object, its storage and its stack into a Read, from
 * which Refresh, the boost prices, puts and splits all work. Refresh also switches on the repeated
 * price updates while a run is in progress. Start, boost and reroll share the _commandRunning
 * flag, so one must finish before the next is sent; puts go out without it.
 */
#include "game/view_models/modules/recycle/recycle_view_model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/recycling/commands/boost_recycling_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/refresh_recycling_offers_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/start_recycling_cmd.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/recycling/static_recycling_data.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"
#include "game/view_models/modules/crafting/workbench_form_base_view_model.h"

namespace game {

// What one pass over the model found out about the recycler. The scene pointer leads into the
// model and info into object, so a Read must not be kept beyond the guard it was made under.
struct RecycleViewModel::Read {
  const ISpSceneWrapperReadonly* scene = nullptr;
  std::shared_ptr<SceneObject> object;
  const RecyclerObjectInfo* info = nullptr;
  std::shared_ptr<const SceneObjectType> type;
  int32_t containerId = 0;
  std::shared_ptr<const InventoryStorageWrapperReadonly> storage;
  // The index of the storage's first Regular slot; 0 without one.
  int32_t firstRegular = 0;
  // The first stack of the storage's Regular slots; null without one.
  std::shared_ptr<InventoryItem> stack;

  // Callers dereference info->Progress as soon as this returns true, so a recycler in progress
  // must have its Progress set.
  bool InProgress() const noexcept { return info && info->IsInProgress(); }
};

// Fills the fields in order and returns early with what it has when a link is missing. A caller
// therefore checks the fields it needs: an object can come without a storage, and a storage
// without a stack.
RecycleViewModel::Read RecycleViewModel::ReadRecycler(const IGameplayModelReadonly& model) const {
  Read read;
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  read.scene = scenes ? scenes->Current() : nullptr;
  read.object = read.scene ? read.scene->Object(ObjectId) : nullptr;
  if (!read.object) return read;
  read.info = read.object->BuildingInfo ? read.object->BuildingInfo->RecyclerInfo.get() : nullptr;
  read.type = AsType(read.object->TypeId, *_staticData);
  const auto* inventory = read.scene->Inventory();
  if (!inventory) return read;
  read.containerId = inventory->Id();
  read.storage = inventory->Storage(read.object.get());
  if (!read.storage) return read;
  // A flag marks the first find because 0 is itself a possible index. Empty ranges do not count:
  // with Regular ranges 4 to 4 and 6 to 9, firstRegular becomes 6.
  bool first = true;
  for (const SlotRange& range : read.storage->Type().Slots) {
    if (range.Type != SlotTypeId::Regular) continue;
    if (first && range.Start < range.End) {
      read.firstRegular = range.Start;
      first = false;
    }
    // The scan ends at the first slot that holds an item, and the check after it skips the
    // remaining ranges. By then firstRegular is settled, since a stack can come only from a range
    // that is not empty.
    for (int32_t index = range.Start; index < range.End && !read.stack; ++index) {
      if (const auto slot = read.storage->Slots().One(index)) {
        read.stack = read.storage->Items().One(slot->ItemId);
      }
    }
    if (read.stack) break;
  }
  return read;
}

void RecycleViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t objectId,
                           const std::shared_ptr<IInventory>& inventory) {
  PlayerPlace = std::move(playerPlace);
  ObjectId = objectId;
  BaseInventory = inventory;
  // The field is passed on here because the playerPlace argument has been moved from and is null
  // by now.
  if (inventory) inventory->Set(PlayerPlace, WeakFrom(this).lock());
  // The token panel subscribes to the recycler as soon as it is enabled.
  TokenItem->Set({ObjectId, PlayerPlace ? *PlayerPlace : SceneObjectPlace{}});
  MarkAsDirty();
}

void RecycleViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                 core::GuardRef<IGameplayModelReadonly> guard) {
  WorkbenchBaseViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  if (!scenes || !scenes->Current()) return;
  // The filter captures a copy of the id and not this, so it does not depend on the view model's
  // lifetime. It keeps to that id until Subscribe runs again.
  const int32_t id = ObjectId;
  subscriber.Enable(scenes->OnObjectChanged, [id](const std::shared_ptr<SceneObject>& changed) {
    return changed && changed->Id == id;
  });
}

void RecycleViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  WorkbenchBaseViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const Read read = ReadRecycler(model);
  // A recycler that has left the current scene shows nothing more; its form closes.
  if (!read.object || !read.type) return;

  auto cell = std::make_shared<RecycleItemParams>();
  // The location is filled even for an empty recycler, because the cell needs a moving behaviour
  // to accept a drop. The index is that of the first Regular slot, which may differ from the
  // stack's own.
  cell->SetContainerId(read.containerId)
      .SetStorageId(read.storage ? read.storage->Id() : 0)
      .SetIndex(read.firstRegular);
  cell->SetMovingBehaviour(WeakFrom(this).lock());
  if (read.stack) {
    cell->ItemTypeId = read.stack->TypeId;
    cell->Count = read.stack->Count();
  } else if (read.InProgress()) {
    // With no stack waiting, the type comes from the run itself and Count stays 0, so the cell
    // does not count as empty while an item is in work.
    cell->ItemTypeId = read.info->Progress->TypeId;
  }
  ItemToRecycle->Set(guard, cell);
  TokenItem->Set({ObjectId, PlayerPlace ? *PlayerPlace : SceneObjectPlace{}});
  core::CollectionSetterExtensions::Set(PromoItems,
                                        RecyclerOffers(*_staticData, *read.object, *read.type));

  const std::string name =
      read.type->DescriptionInfo
          ? CraftingCellText(*_localization, read.type->DescriptionInfo->Name.get())
          : std::string();
  WorkbenchName.Set(_localization->LocalizeFormat(
      WorkbenchNameWithLevel, name, WorkbenchFormReads::Level(*read.type, *_staticData)));

  ShowTimer.Set(read.info && read.info->Offers && !read.info->Offers->empty());
  if (ShowTimer.Value()) {
    const base::DateTime now = _time->UtcNow();
    // The countdown runs to the next UTC midnight: at 22:30 it is 5400 seconds, and exactly at
    // midnight it is a full day of 86400, not 0.
    const base::DateTime midnight = now.Date() + base::TimeSpan::FromDays(1);
    NextUpdateIn.Set((midnight - now).TotalSeconds());
    const auto data = _staticData->Data();
    RerollPrice.Set(data && data->Recycling
                        ? TruncatedForDisplay(data->Recycling->OffersRefreshPrice.Crystals)
                        : 0);
  }

  if (read.InProgress()) {
    // During a run the boost prices are also recomputed on normalized updates. RefreshOnNormalized
    // switches them off again once it finds the run over or the recycler gone.
    Subscriber.EnableOnNormalized(guard);
    CanStartRecycle.Set(false);
    InProgress.Set(true);
  } else {
    // User() needs no HasUser check here, because ReadRecycler finds an object only in a model
    // that has a user.
    const auto* recycling = model.User().Recycling();
    CanStartRecycle.Set(read.stack && recycling && read.scene &&
                        recycling->CanStart(read.stack->TypeId, *read.object, *read.scene));
    InProgress.Set(false);
  }
  UpdateBoostPrices(model, read);
}

void RecycleViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly* model = guard.Model();
  const Read read = model ? ReadRecycler(*model) : Read{};
  // A null model gives an empty Read and so ends the updates as well; past this check the model is
  // known to be there.
  if (!read.object || !read.InProgress()) {
    Subscriber.DisableOnNormalized();
    return;
  }
  UpdateBoostPrices(*model, read);
}

void RecycleViewModel::UpdateBoostPrices(const IGameplayModelReadonly& model, const Read& read) {
  // An idle recycler prices no boost: a price kept from a run that ended, or from a start the
  // server refused, would show a boost there is none of.
  if (!read.InProgress()) {
    BoostPrice.Set(0);
    BoostAllPrice.Set(0);
    return;
  }
  const auto* recycling = model.HasUser() ? model.User().Recycling() : nullptr;
  if (!recycling) return;
  BoostPrice.Set(TruncatedForDisplay(recycling->BoostPrice(*read.object, false).Crystals));
  BoostAllPrice.Set(TruncatedForDisplay(recycling->BoostPrice(*read.object, true).Crystals));
}

void RecycleViewModel::SendItemToWorkbench(core::GuardRef<IGameplayModelReadonly> guard,
                                           const std::shared_ptr<IItemLocation>& fromItemLocation,
                                           const std::shared_ptr<IItemLocation>& toLocation) {
  (void)toLocation;
  if (!fromItemLocation) return;
  const Read read = ReadRecycler(*guard.Model());
  const auto dragged = GetItem(guard, *fromItemLocation);
  if (!read.storage || !dragged) return;
  // One type at a time: the item in work's, else the waiting stack's.
  if (read.InProgress() && dragged->TypeId != read.info->Progress->TypeId) {
    return;
  }
  // Both type checks are needed: during a run the storage may hold no stack, and an idle recycler
  // may hold one with nothing in work.
  if (read.stack && read.stack->TypeId != dragged->TypeId) return;
  const auto type = AsType(dragged->TypeId, *_staticData);
  // An item that cannot be broken gets a notification, while the type mismatches above are dropped
  // silently.
  if (!type || !type->RecyclingInfo || type->RecyclingInfo->SoftCurrencyBreak < 1) {
    _notifications->Enqueue(
        std::make_shared<TopGameNotification>(_localization->Localize(ItemNotBreakable)));
    return;
  }
  int32_t count = dragged->Count();
  // Only the part that fits is sent: with 15 of 20 in the recycler and 8 dragged, room is 5 and so
  // is the count. A full stack leaves 0. Without a stack the whole dragged count is sent.
  if (read.stack) {
    const int32_t room =
        read.stack->MaxStackSizeIn(*read.storage, *_staticData) - read.stack->Count();
    count = std::min(count, room);
  }
  // A put of nothing moves nothing: it is not sent.
  if (count < 1) return;
  auto cmd = std::make_shared<PutItemCmd>();
  // The target names the storage and no slot, which is why toLocation plays no part.
  cmd->From(fromItemLocation->ContainerId(), fromItemLocation->StorageId(),
            fromItemLocation->Index())
      .To(read.containerId, {read.storage->Id()})
      .Count(count)
      .SetPlayerPlace(PlayerPlace);
  cmd->Execute();
}

void RecycleViewModel::OnDivideClick() {
  const auto& selected = SelectedItem();
  // A cell that was clicked off is still passed to OnItemSelected, so having a selected item does
  // not prove that it is selected.
  if (!selected || !selected->Selected()) return;
  const auto location = selected->Location();
  if (!location) return;
  bool inRecycler = false;
  {
    // The block limits the guard's life, so the base handler below does not run under it. A stack
    // in the recycler's own storage is split into the inventory here; any other is left to the
    // base.
    auto guard = _modelService->Read();
    const Read read = ReadRecycler(*guard.Model());
    inRecycler = read.storage && location->ContainerId() == read.containerId &&
                 location->StorageId() == read.storage->Id();
    if (inRecycler) SplitToInventory(guard, location);
  }
  if (!inRecycler) WorkbenchBaseViewModel::OnDivideClick();
}

// Claims the single place for a running command. A true result must be followed by Run, whose
// callback releases the place; returning in between would block later starts, boosts and rerolls.
bool RecycleViewModel::TryStartCommand() {
  if (_commandRunning) return false;
  _commandRunning = true;
  return true;
}

template <class TCmd>
void RecycleViewModel::Run(const std::shared_ptr<TCmd>& cmd) {
  // The weak reference lets the form go away while a command is running. The callback is attached
  // before Execute, since a command that finished at once could otherwise leave the flag set.
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_commandRunning = false;
  });
  cmd->Execute();
}

void RecycleViewModel::OnStartRecycle() {
  // A click during a running command is dropped, not queued.
  if (!TryStartCommand()) return;
  Run(std::make_shared<StartRecyclingCmd>(ObjectId, PlayerPlace));
}

void RecycleViewModel::OnBoostClick() { Boost(false); }

void RecycleViewModel::OnBoostAllClick() { Boost(true); }

void RecycleViewModel::Boost(bool all) {
  auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  // The price is built from the property on display, so the account is measured against the figure
  // the player sees.
  const Resources price = Resources::OfCrystals(all ? BoostAllPrice.Value() : BoostPrice.Value());
  const auto* account = model.User().Account();
  // A missing account is treated as too little money. This check comes before TryStartCommand, so
  // a refusal leaves the flag free for the next click.
  if (!account || !account->HasEnough(price)) {
    NotEnoughCrystalsAlert(model, price);
    return;
  }
  if (!TryStartCommand()) return;
  Run(std::make_shared<BoostRecyclingCmd>(ObjectId, all, PlayerPlace));
}

void RecycleViewModel::NotEnoughCrystalsAlert(const IGameplayModelReadonly& model,
                                              const Resources& price) {
  const Read read = ReadRecycler(model);
  // If the recycler has gone or its run has ended in the meantime, default ids stand in for the
  // reason and the popup still opens.
  const SceneObjectTypeId recycler = read.object ? read.object->TypeId : SceneObjectTypeId{};
  const auto inWork = read.InProgress() ? read.info->Progress->TypeId : InventoryItemTypeId{};
  std::make_shared<MinibankPopupNavigation>(price,
                                            PurchaseReason::NotEnoughWorkbench(recycler, inWork))
      ->Open();
}

void RecycleViewModel::Reroll() {
  auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  // Follows the same order as Boost: price, then flag, then command. RerollPrice is the value
  // Refresh stored while the recycler had offers.
  const Resources price = Resources::OfCrystals(RerollPrice.Value());
  const auto* account = model.User().Account();
  if (!account || !account->HasEnough(price)) {
    std::make_shared<MinibankPopupNavigation>(price, PurchaseReason::NotEnoughForRecycleReroll())
        ->Open();
    return;
  }
  if (!TryStartCommand()) return;
  Run(std::make_shared<RefreshRecyclingOffersCmd>(ObjectId, PlayerPlace));
}

}  // namespace game
