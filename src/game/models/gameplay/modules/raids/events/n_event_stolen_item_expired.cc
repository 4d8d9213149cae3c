/*
 * Drops the expired entry from the stolen items and queues their change event whatever the removal
 * returned; a player without a raids part is skipped silently.
 */
#include "game/models/gameplay/modules/raids/events/n_event_stolen_item_expired.h"

#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void NEventStolenItemExpired::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpRaidsWrapper* raids = model.User().Raids();
  if (!raids) return;
  (void)raids->StolenItems().Remove(_item);
  raids->StolenItems().OnChanged.Enqueue();
}

}  // namespace game
