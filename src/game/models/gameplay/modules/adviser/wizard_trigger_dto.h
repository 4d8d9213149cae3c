#pragma once

// One adviser hint's counts not yet handed to the server: an entry of the user changes' trigger
// list.

#include <cstdint>

#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"
#include "json/record.h"

namespace game {

struct WizardTriggerDto {
  WizardTriggerId TriggerId{};
  int32_t Exposures = 0;    // showings since the last hand-off
  int32_t Completions = 0;  // completions since the last hand-off

  WizardTriggerDto() = default;
  WizardTriggerDto(WizardTriggerId triggerId, int32_t exposures, int32_t completions)
      : TriggerId(triggerId), Exposures(exposures), Completions(completions) {}

  // Adds the other entry's counts; ArgumentException for another trigger's entry.
  void Add(const WizardTriggerDto& other);

  JSON_RECORD(WizardTriggerDto, JF(TriggerId, "i"), JF(Exposures, "t"), JF(Completions, "p"));
};

}  // namespace game
