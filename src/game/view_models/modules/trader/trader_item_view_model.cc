/*
 * Turns one trader product record into the properties a product cell shows. Set keeps the record,
 * derives the sale state from the record, the clock and the player's tokens, then builds the item
 * texts from static data. The panel owning the cell reads it through ITraderItem, so SoldOut()
 * reflects the state as of the last Set. A click runs the other way: the cell selects itself, then
 * calls the record's callback.
 */
#include "game/view_models/modules/trader/trader_item_view_model.h"

#include <string>

#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"

namespace game {

std::string_view ToString(TraderItemStateType value) noexcept {
  switch (value) {
    case TraderItemStateType::Normal:
      return "Normal";
    case TraderItemStateType::TokensNotEnough:
      return "TokensNotEnough";
    case TraderItemStateType::SoldOut:
      return "SoldOut";
  }
  return "Unknown";
}

TraderItemStateType TraderItemViewModel::StateOf(const IGameplayModelReadonly& model) const {
  const bool expired = _params.ExpirationTime && *_params.ExpirationTime < _time->UtcNow();
  // Sold out is decided before the tokens are looked at, so a product that is gone never shows as
  // merely too expensive. An expiration equal to the current time still counts as on sale.
  if (_params.RemainingSize == 0 || expired) return TraderItemStateType::SoldOut;
  const auto* account = model.HasUser() ? model.User().Account() : nullptr;
  // Without a user or an account the balance is 0, so a price of 5 gives TokensNotEnough.
  const double tokens = account ? account->Resources().SoftCurrency : 0;
  if (tokens < _params.Price) return TraderItemStateType::TokensNotEnough;
  return TraderItemStateType::Normal;
}

void TraderItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                              const TraderItemParams& value) {
  _params = value;
  const TraderItemStateType state = StateOf(*guard.Model());
  State.Set(static_cast<int32_t>(state));
  ItemTypeId->Set(value.TypeId);
  Count.Set(value.Count);
  RemainingSize.Set(value.RemainingSize);
  ItemPrice.Set(value.Price);
  IsSoldOut.Set(state == TraderItemStateType::SoldOut);

  const auto type = AsType(static_cast<InventoryItemTypeId>(value.TypeId), *_static);
  // An item type missing from static data leaves both texts empty; the cell still shows its
  // numbers.
  const std::string name = type ? CraftingCellText(*_localization, type->Name.get()) : "";
  const std::string description =
      type ? CraftingCellText(*_localization, type->Description.get()) : "";
  const auto& equipment = type ? type->EquipmentInfo : nullptr;
  if (equipment && equipment->IsBackpack()) {
    const auto statics = _static->Data();
    const auto storage = statics && statics->Inventory
                             ? statics->Inventory->Storage(equipment->BackpackInfo->StorageTypeId)
                             : nullptr;
    // A backpack's tooltip gets a second line with its storage size, or 0 when the storage type is
    // not found.
    const std::string size =
        _localization->LocalizeFormat(StorableInfoKey, storage ? storage->Size() : 0);
    TooltipDescription.Set(DescriptionTooltipData(value.TypeId, name, true, {description, size}));
  } else {
    TooltipDescription.Set(DescriptionTooltipData(value.TypeId, name, true, {description}));
  }
}

void TraderItemViewModel::OnClick() {
  if (!_params.OnClick || IsSelected.Value()) return;
  IsSelected.Set(true);
  // The copy keeps the callable alive while it runs, even if the call leads to a new Set that
  // replaces _params.
  const auto onClick = _params.OnClick;
  onClick(WeakFrom(this).lock());
  // Checked again because the callback may have deselected the cell; the sound then stays silent.
  if (IsSelected.Value()) _sound->PostEvent(SoundEventId::ItemSelect, std::nullopt);
}

}  // namespace game
