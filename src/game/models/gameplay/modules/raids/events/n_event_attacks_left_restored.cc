/*
 * Gives back one attack when its time comes, then either schedules the next restore or clears the
 * restore time.
 */
#include "game/models/gameplay/modules/raids/events/n_event_attacks_left_restored.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

void NEventAttacksLeftRestored::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpRaidsWrapper* found = model.User().Raids();
  if (!found) throw base::InvalidOperationException("The player's model has no raids part.");
  SpRaidsWrapper& raids = *found;
  raids.IncrementAttacksLeft();
  const auto data = Static ? Static->Data() : nullptr;
  // Missing static data gives a limit of 0, which stops further restores unless the count is
  // negative.
  const int32_t limit = data && data->Raids ? data->Raids->AttacksLimit : 0;
  UserRaidsData* part = raids.Raids();
  // The count is compared after the increment: with a limit of 5, reaching 4 schedules another
  // restore and reaching 5 clears the time.
  if (part && part->AttacksLeft < limit) {
    raids.ScheduleAttackRestore(Time());
  } else if (part) {
    part->AttacksLeftWillBeRestoredAt.reset();
  }
}

}  // namespace game
