#pragma once

// The adviser's counts as the local server keeps them ("wz" of the player's data): how often each
// hint was shown to the player and how often it was completed. They arrive in the user changes'
// member "w" of any user request, as counts since the client's last hand-off.

#include <cstdint>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

struct PlayerState;

// One trigger's counts since the last hand-off.
struct WizardCountsRecord {
  int32_t TriggerId = 0;
  int32_t Exposures = 0;
  int32_t Completions = 0;
  JSON_RECORD(WizardCountsRecord, JF(TriggerId, "i"), JF(Exposures, "t"), JF(Completions, "p"));
};

struct WizardSection {
  base::Dictionary<int32_t, int32_t> TriggerExposures;
  base::Dictionary<int32_t, int32_t> TriggerCompletions;
  JSON_RECORD_DECL(WizardSection, JF(TriggerExposures, "x"), JF(TriggerCompletions, "c"));
};

// Refuses (code 0) counts of which one is below 0.
void CheckWizardCounts(const std::vector<WizardCountsRecord>& counts);
// Adds each entry's counts to the player's totals (the section made at the first entry), held at
// the 32-bit bounds; refused as CheckWizardCounts before anything is added.
void ApplyWizardCounts(PlayerState& state, const std::vector<WizardCountsRecord>& counts);

}  // namespace local_server
