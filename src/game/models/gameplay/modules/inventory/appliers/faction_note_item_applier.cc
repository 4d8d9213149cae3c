/*
 * Uses up the addressed faction notes and hands their type and kind to the factions module as one
 * read. The modules, the item and its row are looked up first, so a missing one throws before any
 * unit is taken.
 */
#include "game/models/gameplay/modules/inventory/appliers/faction_note_item_applier.h"

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

bool FactionNoteItemApplier::Match(const InventoryItem& item, int32_t /*count*/) const {
  const auto type = TypeOf(item);
  return type && type->IsFactionNote();
}

void FactionNoteItemApplier::Apply(base::DateTime /*time*/, const ItemApplyingState& state) {
  SpUserWrapper& user = _model.User();
  SpFactionsWrapper* factions = user.Factions();
  if (!factions || !user.Inventories() || !Static) {
    throw base::InvalidOperationException("The player's model has no factions or items.");
  }
  const AddressedItem addressed = RequiredItem(*user.Inventories(), state);
  // Type and kind are copied out before Subtract changes the item, because Read runs after it.
  const InventoryItemTypeId typeId = addressed.item->TypeId;
  const FactionNoteType kind = RequiredType(typeId, *Static)->FactionNoteInfo->Type;
  static_cast<void>(addressed.storage->Subtract(addressed.item, state.Count));
  // One Read per use: the count sets how many units are taken, so using 3 still makes a single
  // call.
  static_cast<void>(factions->Notes().Read(typeId, kind));
}

}  // namespace game
