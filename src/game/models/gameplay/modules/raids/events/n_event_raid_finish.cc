/*
 * Ends the player's raid at the event's own time rather than the processing time, so the
 * defender's cooldown counts from the moment the raid was due.
 */
#include "game/models/gameplay/modules/raids/events/n_event_raid_finish.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void NEventRaidFinish::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpRaidsWrapper* raids = model.User().Raids();
  if (!raids) throw base::InvalidOperationException("The player's model has no raids part.");
  raids->FinishRaid(Time());
}

}  // namespace game
