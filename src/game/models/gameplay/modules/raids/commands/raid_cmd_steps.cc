/*
 * Fetches the raid part from the player's model for the raid commands, turning a missing part into
 * an exception so that callers get a reference and need no null check of their own.
 */
#include "game/models/gameplay/modules/raids/commands/raid_cmd_steps.h"

#include "base/exceptions.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

const SpRaidsWrapperReadonly& RaidsToRead(const IGameplayModelReadonly& model) {
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  if (!raids) throw base::InvalidOperationException("The player's model has no raids part");
  return *raids;
}

SpRaidsWrapper& RaidsToEdit(IGameplayModel& model) {
  SpRaidsWrapper* raids = model.User().Raids();
  if (!raids) throw base::InvalidOperationException("The player's model has no raids part");
  return *raids;
}

}  // namespace game
