/*
 * Merges the pending counts of two entries for one hint.
 */
#include "game/models/gameplay/modules/adviser/wizard_trigger_dto.h"

#include "base/exceptions.h"
#include "base/format.h"

namespace game {

void WizardTriggerDto::Add(const WizardTriggerDto& other) {
  // Checked before either sum, so a rejected entry leaves both counts unchanged.
  if (other.TriggerId != TriggerId) {
    throw base::ArgumentException(
        base::Format("Wizard trigger id mismatch ({0} != dto.{1})", TriggerId, other.TriggerId));
  }
  Exposures += other.Exposures;
  Completions += other.Completions;
}

}  // namespace game
