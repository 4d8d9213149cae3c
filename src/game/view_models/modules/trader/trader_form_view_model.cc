/*
 * Turns gestures on the trader window's inventory cells into move, put and apply commands, each
 * sent with the navigation's collector place. Where a destination has to be worked out, the model
 * is read under a guard in an inner block, only plain ids and counts are carried out of it, and
 * the command runs after the guard has ended. Subscribe and Refresh work as a pair: the scene
 * events enabled in the first lead to the check in the second that the trader still exists, which
 * closes the form if not.
 */
#include "game/view_models/modules/trader/trader_form_view_model.h"

#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"

namespace game {

std::shared_ptr<SceneObjectPlace> TraderFormViewModel::CollectorPlace() const {
  const auto& navigation = Navigation();
  return navigation ? navigation->CollectorPlace() : nullptr;
}

void TraderFormViewModel::OnEnabled() {
  Base::OnEnabled();
  // The base and this class now share one inventory view model, so what the base does through
  // BaseInventory acts on the cells shown here.
  BaseInventory = Inventory;
  const auto& navigation = Navigation();
  // Runs even without a navigation, with a null place; the trader's side is set up only when there
  // is one to name its owner.
  Inventory->Set(CollectorPlace(), WeakFrom(this).lock());
  if (navigation) {
    const auto& place = navigation->CollectorPlace();
    // The trader takes a place by value, so a missing one becomes a default-constructed
    // SceneObjectPlace.
    Trader->Set(navigation->OwnerId(), place ? *place : SceneObjectPlace{});
  }
}

void TraderFormViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                    core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  // Without a user there is nothing more to watch. Further down, each null is handled separately:
  // missing scenes do not prevent the inventory events from being enabled.
  if (!model.HasUser()) return;
  // The trader's removal, and the switch to another scene, close the form.
  if (const auto* scenes = model.User().Scenes()) {
    subscriber.Enable(scenes->OnChanged);
    if (const auto* scene = scenes->Current()) subscriber.Enable(scene->OnChanged());
  }
  const auto* inventory = model.User().Inventory();
  if (!inventory) return;
  subscriber.Enable(inventory->OnChanged());
  if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
}

void TraderFormViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  const auto& navigation = Navigation();
  if (!navigation) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  // No user, no scenes and no current scene all end as a null scene, which closes the form just as
  // a missing trader does.
  const auto* scene = scenes ? scenes->Current() : nullptr;
  // A trader removed elsewhere, or a scene left, cannot be traded with: the form closes.
  if (!scene || !scene->Object(navigation->OwnerId())) navigation->Close();
}

void TraderFormViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location) {
  if (!location) return;
  // Decided under the guard, issued after it: the command takes the model itself.
  int32_t playerId = 0;
  std::vector<int32_t> storages;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
    if (!player) return;
    playerId = player->Id();
    // The order is the order of preference. Pockets with id 5 and a backpack with id 9 give {5,
    // 9}; without pockets the list is {9}, and with neither no command is sent.
    if (const auto pockets = player->Pockets()) storages.push_back(pockets->Id());
    if (const auto backpack = player->Backpack()) storages.push_back(backpack->Id());
  }
  if (storages.empty()) return;
  auto cmd = std::make_shared<PutItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(playerId, std::move(storages))
      .SetPlayerPlace(CollectorPlace());
  cmd->Execute();
}

// The caller has already picked the exact slot, so nothing is read from the model here.
void TraderFormViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location,
                                   int32_t containerId, int32_t storageId, int32_t slot) {
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(containerId, storageId, slot)
      .SetPlayerPlace(CollectorPlace());
  cmd->Execute();
}

void TraderFormViewModel::MoveItemToEquipment(const std::shared_ptr<IItemLocation>& location,
                                              int32_t containerId, int32_t storageId, int32_t slot,
                                              int32_t slotTypeId) {
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(containerId, storageId, slot)
      .SetPlayerPlace(CollectorPlace());
  // The sound waits for the move to succeed, so a refused move stays silent. It is picked by the
  // type of the slot moved into, not by the item.
  cmd->IfOk([weak = WeakFrom(this), slotTypeId] {
    const auto self = weak.lock();
    if (!self || !self->Enabled()) return;
    self->_sound->PostEvent(
        self->Inventory->GetSlotSoundEventId(static_cast<SlotTypeId>(slotTypeId)), std::nullopt);
  });
  cmd->Execute();
}

void TraderFormViewModel::ApplyItem(const std::shared_ptr<IItemLocation>& location,
                                    std::optional<int32_t> itemTypeId) {
  if (!location) return;
  auto cmd = std::make_shared<ApplyItemCmd>(location->ContainerId(), location->StorageId(),
                                            location->Index(), 1);
  cmd->SetPlayerPlace(CollectorPlace());
  // Here the sound is tied to the start of the command and not to its success. An unknown item
  // type is passed on as -1.
  cmd->IfStarting([weak = WeakFrom(this), typeId = itemTypeId.value_or(-1)] {
    const auto self = weak.lock();
    if (self && self->Enabled()) self->_sound->PostEventInventoryItems(typeId);
  });
  cmd->Execute();
}

// Splits the selected stack: finds a free slot for the new part, then either asks for the amount
// or moves half at once. Returns without doing anything when the dividing state is off, the stack
// is no longer found, or no regular slot is free.
void TraderFormViewModel::OnDivideClick() {
  const auto& selected = SelectedItem();
  if (!selected || !Inventory->DevideState()) return;
  const auto location = selected->Location();
  if (!location) return;
  // Decided under the guard, issued after it.
  int32_t containerId = 0, storageId = 0, freeIndex = 0, count = 0;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
    // The cell's location may be older than the model, so the stack is looked up again before
    // anything is decided from it.
    const auto located = Locate(model, *location);
    if (!player || !located.Container || !located.Storage || !located.Item) return;
    const auto pockets = player->Pockets();
    const auto backpack = player->Backpack();
    // Both ids must match. With player 7, pockets 1 and backpack 2, a stack in container 7,
    // storage 3 is not carried and is split within storage 3.
    const bool carried = located.Container->Id() == player->Id() &&
                         ((pockets && located.Storage->Id() == pockets->Id()) ||
                          (backpack && located.Storage->Id() == backpack->Id()));
    std::shared_ptr<const InventoryStorageWrapperReadonly> target;
    std::optional<int32_t> index;
    const auto tryStorage = [&](const std::shared_ptr<const InventoryStorageWrapperReadonly>& s) {
      // The first storage with a free slot wins: once index is set, later calls return at once.
      // Pockets are therefore tried before the backpack, and target and index are set together.
      if (index || !s) return;
      index = s->Slots().FreeIndex(SlotTypeId::Regular);
      if (index) target = s;
    };
    if (carried) {
      tryStorage(pockets);
      tryStorage(backpack);
    } else {
      tryStorage(located.Storage);
    }
    if (!target || !index) return;
    containerId = carried ? player->Id() : located.Container->Id();
    storageId = target->Id();
    freeIndex = *index;
    count = located.Item->Count();
  }
  // From three items up there is more than one way to split, so the popup gets the source, the
  // free slot and the place and takes over. A stack of two can only become 1 and 1, and goes
  // straight to the move below.
  if (count >= 3) {
    auto popup = std::make_shared<SplitItemPopupNavigation>();
    popup->ContainerId = location->ContainerId();
    popup->StorageId = location->StorageId();
    popup->Index = location->Index();
    popup->FreeContainerId = containerId;
    popup->FreeStorageId = storageId;
    popup->FreeIndex = freeIndex;
    popup->PlayerPlace = CollectorPlace();
    popup->Open();
    return;
  }
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(containerId, storageId, freeIndex)
      .Count(count / 2)
      .SetPlayerPlace(CollectorPlace());
  cmd->Execute();
}

}  // namespace game
