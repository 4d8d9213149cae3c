/*
 * Spends a faction reputation medal: Match picks the item by its static type, and Apply finds the
 * medal and its faction, takes the used count out of the item's storage and then credits the
 * faction. The lookups come before the subtraction, so one that throws leaves the medal in the
 * inventory. The tracking, the notification and the faction's change event follow once the points
 * are in.
 */
#include "game/models/gameplay/modules/inventory/appliers/reputation_medal_item_applier.h"

#include <memory>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/factions/faction_medal_used_notification.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

// A null type means no match, not an error.
bool ReputationMedalItemApplier::Match(const InventoryItem& item, int32_t /*count*/) const {
  const auto type = TypeOf(item);
  return type && type->IsFactionReputationMedal();
}

void ReputationMedalItemApplier::Apply(base::DateTime /*time*/, const ItemApplyingState& state) {
  SpUserWrapper& user = _model.User();
  SpFactionsWrapper* factions = user.Factions();
  if (!factions || !user.Inventories() || !Static) {
    throw base::InvalidOperationException("The player's model has no factions or items.");
  }
  const AddressedItem addressed = RequiredItem(*user.Inventories(), state);
  // Copied out now because the tracking below runs after the subtraction, which may have used up
  // the item.
  const InventoryItemTypeId typeId = addressed.item->TypeId;
  // Dereferenced without a check, so Apply has to be given an item that Match accepts.
  const FactionReputationMedalTypeInfo& medal =
      *RequiredType(typeId, *Static)->FactionReputationMedal;
  SpFactionsWrapper::SpFactionWrapper& faction = factions->Required(medal.Faction);
  static_cast<void>(addressed.storage->Subtract(addressed.item, state.Count));
  faction.GainReputation(medal.Points);
  const int32_t count = state.Count;
  static_cast<void>(factions->Track([typeId, count](SpFactionsWrapper::PointsTrack& track) {
    return track.MedalUse(typeId, count);
  }));
  if (GameNotificationWrapper* notifications = user.Notifications()) {
    notifications->Enqueue(std::make_shared<FactionMedalUsedNotification>());
  }
  faction.OnChanged.Enqueue();
}

}  // namespace game
