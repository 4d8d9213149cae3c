/*
 * Lifts the raid cooldown on the user given to the event at construction, once its time comes; a
 * model without a raid part raises an exception.
 */
#include "game/models/gameplay/modules/raids/events/n_event_cooldown_reset.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void NEventCooldownReset::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpRaidsWrapper* raids = model.User().Raids();
  if (!raids) throw base::InvalidOperationException("The player's model has no raids part.");
  raids->RemoveCooldown(_userId);
}

}  // namespace game
