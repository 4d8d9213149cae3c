/*
 * Shows a transport's remaining active time and its fuel, and sends the charge command. The
 * panel's Refresh reads the transport, starts the countdown and the bar, and hands the first fuel
 * slot's location to the cell. The cell works out which item the transport burns, how many pieces
 * are present and how many are required, and the panel derives CanApplyItem from that result.
 * Drops on the cell are checked against the numbers of its last refresh and passed to the
 * behaviour of its location, which carries out the move.
 */
#include "game/view_models/modules/transports/transport_fuel_view_model.h"

#include <cmath>
#include <utility>
#include <vector>

#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/localized_text.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/transports/commands/charge_transport_cmd.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/description_tooltip_data.h"

namespace game {
namespace {

// Null when the user has no transports, so callers test the result before using it.
std::shared_ptr<Transport> FuelTransportOf(const ISpUserWrapperReadonly& user, int32_t id) {
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  return transports ? transports->One(id) : nullptr;
}

std::shared_ptr<const TransportType> FuelTypeOf(const IStaticDataService& statics,
                                                const Transport& transport) {
  const auto data = statics.Data();
  return data && data->Transport ? data->Transport->Type(transport.TypeId) : nullptr;
}

// Looks in the transports' own inventory, not the hero's, by the transport's StorageId. Null when
// either wrapper is absent.
std::shared_ptr<const InventoryStorageWrapperReadonly> FuelStorageOf(
    const ISpUserWrapperReadonly& user, const Transport& transport) {
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  const auto* inventory = transports ? transports->Inventory() : nullptr;
  return inventory ? inventory->Storage(transport.StorageId) : nullptr;
}

// The first index of the storage's fuel range; none without one.
std::optional<int32_t> FirstFuelIndex(const InventoryStorageWrapperReadonly& storage) {
  for (const SlotRange& range : storage.Type().Slots) {
    // Ranges are taken in the type's order, so the first fuel range met decides the cell's index.
    if (range.Type == SlotTypeId::Fuel) return range.Start;
  }
  return std::nullopt;
}

// A text without a key gives an empty string and skips the localization.
std::string TextOf(core::ILocalization& localization, const LocalizedText* text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

}  // namespace

// The refresh has to happen inside this call, because the panel reads IsEmpty and NotEnough right
// after it.
void TransportFuelSlotViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                     const std::shared_ptr<TransportFuelParams>& value) {
  BaseInteractableItemViewModel::Set(guard, value);
  Refresh(guard);
}

// Watches the storage of the transport in the current location. That choice is made at
// subscription time, which is why Refresh asks for a new subscription when the location moves to
// another transport.
void TransportFuelSlotViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  BaseInteractableItemViewModel::Subscribe(subscriber, guard);
  if (!_itemLocation) return;
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const auto transport = FuelTransportOf(user, _itemLocation->TransportId);
  if (!transport) return;
  if (const auto storage = FuelStorageOf(user, *transport)) subscriber.Enable(storage->OnChanged);
}

void TransportFuelSlotViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  IsEmpty.Set(_itemLocation == nullptr);
  // A cell without a location resets its visible properties, so nothing from the previous
  // transport remains on screen.
  if (!_itemLocation) {
    SetSelected(false);
    Count.Set(0);
    NotEnough.Set(false);
    RequiredCount.Set("0");
    ItemTypeId->Set(0);
    TooltipDescription.Set(DescriptionTooltipData());
    IsHighlight.Set(false);
    return;
  }
  // True on the first refresh with a location and whenever the transport changes. The id is stored
  // right after, so later refreshes for the same transport do not ask to resubscribe again.
  if (!_transportId || *_transportId != _itemLocation->TransportId) MarkAsDirtyAndResubscribe();
  _transportId = _itemLocation->TransportId;

  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const auto transport = FuelTransportOf(user, *_transportId);
  const auto type = transport ? FuelTypeOf(*_staticData, *transport) : nullptr;
  // The type is looked up only for a transport that was found, so past this line `transport` is
  // not null either.
  if (!type || !type->ActivityInfo) return;
  const ActivityTypeInfo& activity = *type->ActivityInfo;
  int32_t perCharge = 0;
  _inventoryItemTypeId = 0;
  // Only the first ingredient counts. With no ingredients the fuel type and the pieces per charge
  // are both 0.
  if (!activity.ChargeIngredients.empty()) {
    const auto& [itemType, pieces] = *activity.ChargeIngredients.begin();
    _inventoryItemTypeId = itemType;
    perCharge = pieces;
  }
  // A running transport, or one whose charge has no time of its own, asks for one charge.
  const bool oneCharge = transport->IsActive() || (activity.MaxTime.TotalSeconds() > 0 &&
                                                   activity.TimePerCharge.TotalSeconds() <= 0);
  if (oneCharge) {
    _requiredCount = perCharge;
  } else if (activity.MaxTime.TotalSeconds() <= 0) {
    // With no active time to fill nothing is required, so NotEnough is false even when the fuel
    // slots are empty.
    _requiredCount = 0;
  } else {
    // The divisor is above zero here: a positive MaxTime with no TimePerCharge was already handled
    // as one charge. The quotient is rounded up, so a partly used charge counts whole: 3600 s at
    // 1000 s per charge is 3.6, which gives 4.
    _requiredCount = TruncateToInt32(
        std::ceil(activity.MaxTime.TotalSeconds() / activity.TimePerCharge.TotalSeconds()));
  }
  ItemTypeId->Set(_inventoryItemTypeId);

  // Adds up all stacks of the fuel type in the fuel slots, not just the cell's own slot: stacks of
  // 3 and 4 give 7. A missing storage counts as 0.
  int32_t pieces = 0;
  const auto storage = _itemLocation->Storage(*guard.Model());
  if (storage) {
    const auto fuelType = static_cast<InventoryItemTypeId>(_inventoryItemTypeId);
    for (const auto& item : storage->Items().Of(fuelType, SlotTypeId::Fuel)) {
      if (item) pieces += item->Count();
    }
  }
  Count.Set(pieces);
  // An exact match is enough: 4 pieces against 4 required leaves this false.
  NotEnough.Set(pieces < _requiredCount);
  RequiredCount.Set(std::to_string(_requiredCount));

  const auto data = _staticData->Data();
  const auto itemType =
      data && data->Inventory
          ? data->Inventory->Item(static_cast<InventoryItemTypeId>(_inventoryItemTypeId))
          : nullptr;
  if (itemType) {
    const std::string description = TextOf(*_localization, itemType->Description.get());
    TooltipDescription.Set(DescriptionTooltipData(
        _inventoryItemTypeId, TextOf(*_localization, itemType->Name.get()), {description}));
  }
  // Being selected is not sufficient: the slot at the cell's own index must also hold the required
  // fuel. An empty slot or another item leaves the highlight off.
  bool highlight = false;
  if (Selected() && storage) {
    if (const auto slot = storage->Slots().One(_itemLocation->Index())) {
      const auto item = storage->Items().One(slot->ItemId);
      highlight = item && static_cast<int32_t>(item->TypeId) == _inventoryItemTypeId;
    }
  }
  IsHighlight.Set(highlight);
}

// Reads the source slot from the model now, but takes the fuel type and both counts from the last
// Refresh. With 4 required, 3 present accepts a drop and 4 refuses it. The size of the dropped
// stack is not looked at.
bool TransportFuelSlotViewModel::CanMoveItem(const std::shared_ptr<IItemLocation>& from) {
  if (!from) return false;
  auto guard = _modelService->ReadOrUseCurrent();
  const auto storage = from->Storage(*guard.Model());
  if (!storage) return false;
  const auto slot = storage->Slots().One(from->Index());
  const auto item = slot ? storage->Items().One(slot->ItemId) : nullptr;
  return item && static_cast<int32_t>(item->TypeId) == _inventoryItemTypeId &&
         Count.Value() < _requiredCount;
}

void TransportFuelSlotViewModel::OnClick(bool isSelected) {
  if (!_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour) return;
  // A click can only turn the flag on here. When `isSelected` is false the behaviour receives null
  // and the flag is left as it is.
  if (!IsSelected.Value()) IsSelected.Set(isSelected);
  const auto self = std::static_pointer_cast<TransportFuelSlotViewModel>(shared_from_this());
  behaviour->OnItemSelected(isSelected ? self : nullptr);
  // The flag is read again after the behaviour has been told, since the behaviour can change it
  // through SetSelected. The sound is played only if the cell is still selected.
  if (IsSelected.Value()) _sound->PostEvent(SoundEventId::ItemSelect, std::nullopt);
}

void TransportFuelSlotViewModel::OnDoubleClick() {
  BaseInteractableItemViewModel::OnDoubleClick();
  // The selection is dropped after the base has handled the double click, so the base still sees
  // the cell as it was.
  SetSelected(false);
}

// Changes nothing itself: once the source passes CanMoveItem, the behaviour gets both locations
// and does the move. A missing source, location or behaviour ends the drop quietly.
void TransportFuelSlotViewModel::OnDrop(std::shared_ptr<IItemLocation> from) {
  if (!from || !_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour || !CanMoveItem(from)) return;
  behaviour->MoveItemTo(from, _itemLocation);
}

void TransportFuelSlotViewModel::OnDisabled() {
  // Clears the selection and the highlight so that a cell enabled again does not come back marked.
  SetSelected(false);
  IsHighlight.Set(false);
  BaseInteractableItemViewModel::OnDisabled();
}

void TransportFuelViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                                 std::shared_ptr<SceneObjectPlace> playerPlace,
                                 const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
                                 int32_t transportId) {
  // The fields are stored before Refresh because it looks the transport up by `_transportId` and
  // builds the cell's location from all three. The behaviour is kept weakly: the screen passes
  // itself in, and a strong pointer would let the panel keep its screen alive.
  _playerPlace = std::move(playerPlace);
  _inventoryBehaviour = inventoryBehaviour;
  _transportId = transportId;
  Refresh(guard);
}

void TransportFuelViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  if (!transports) return;
  // Subscribed from the widest source to the narrowest. The transports and their inventory are
  // watched before the transport is looked up, so the panel still hears of changes when that
  // transport is absent.
  subscriber.Enable(transports->OnChanged);
  const auto* inventory = transports->Inventory();
  if (inventory) subscriber.Enable(inventory->OnChanged());
  const auto transport = transports->One(_transportId);
  if (!transport || !inventory) return;
  if (const auto storage = FuelStorageOf(user, *transport)) subscriber.Enable(storage->OnChanged);
}

void TransportFuelViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // Set before the early returns, so the button has its caption even without a transport.
  UseButtonText.SetLocalizedValue(std::string(ChargeBtn));
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const auto transport = FuelTransportOf(user, _transportId);
  if (!transport) return;
  const bool active = transport->IsActive();
  double remaining = 0;
  if (active) {
    const IUserNormalizationWrapperReadonly* normalization = user.Normalization();
    // Measured against the model's normalized time, not the device clock. With UntilTime at
    // 12:10:00 and the model at 12:07:30, 150 seconds remain.
    const base::DateTime now = normalization ? normalization->Time() : base::DateTime();
    remaining = (transport->ActivityInfo->UntilTime - now).TotalSeconds();
  }
  IsActive.Set(active);
  // An idle transport starts the countdown and the bar at 0 and leaves them paused. Pausing
  // follows Start for both.
  Countdown->Start(remaining, core::DateFormatSize::Two, std::string(TimerKey));
  Countdown->Paused = !active;
  const auto type = FuelTypeOf(*_staticDataService, *transport);
  const base::TimeSpan maxTime =
      type && type->ActivityInfo ? type->ActivityInfo->MaxTime : base::TimeSpan();
  Progress->Start(remaining, maxTime, true);
  Progress->Paused = !active;

  const auto storage = FuelStorageOf(user, *transport);
  // The time part above needs no storage, so it is already up to date when a missing storage or
  // fuel range ends the refresh here.
  if (!storage) return;
  const std::optional<int32_t> first = FirstFuelIndex(*storage);
  if (!first) return;
  Slot->Set(guard, GetSlotParam(storage->InventoryId(), storage->Id(), *first));
  // Must follow Slot->Set, which refreshes the cell at once; read earlier, the flags would
  // describe the previous state. With 3 pieces of 4 required the result is false.
  CanApplyItem.Set(!Slot->IsEmpty.Value() && !Slot->NotEnough.Value());
}

std::shared_ptr<TransportFuelParams> TransportFuelViewModel::GetSlotParam(int32_t containerId,
                                                                          int32_t storageId,
                                                                          int32_t index) const {
  auto params = std::make_shared<TransportFuelParams>();
  // If the behaviour has expired, lock() gives null and the cell's OnClick and OnDrop do nothing.
  params->SetIndex(index)
      .SetStorageId(storageId)
      .SetContainerId(containerId)
      .SetPlayerPlace(_playerPlace)
      .SetMovingBehaviour(_inventoryBehaviour.lock())
      .SetSlotTypeId(static_cast<int32_t>(SlotTypeId::Fuel));
  params->TransportId = _transportId;
  return params;
}

void TransportFuelViewModel::OnFillUpClicked() {
  auto cmd = std::make_shared<ChargeTransportCmd>(_transportId);
  // The callback holds the panel weakly, so a command that finishes after the panel is gone does
  // nothing. Otherwise the panel is marked dirty to show the new state.
  cmd->IfFinished([weak = WeakFrom(this)](auto&) {
    if (auto self = weak.lock()) self->MarkAsDirty();
  });
  cmd->Execute();
}

}  // namespace game
