/*
 * Adds the hint counts that a client hands off to the player's running totals. The whole batch is
 * checked before the first count is added, so a refused batch changes nothing.
 */
#include "apps/local_server/adviser_rules.h"

#include <algorithm>
#include <limits>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "json/record_define.h"

namespace local_server {
namespace {

void AddWizardCount(base::Dictionary<int32_t, int32_t>& totals, int32_t triggerId, int32_t count) {
  int32_t held = 0;
  totals.TryGetValue(triggerId, held);
  // Summed in 64 bits, so that 2147483647 held plus 5 new stays at 2147483647 instead of
  // overflowing.
  const int64_t sum = static_cast<int64_t>(held) + count;
  totals.Set(triggerId,
             static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
}

}  // namespace

void CheckWizardCounts(const std::vector<WizardCountsRecord>& counts) {
  for (const WizardCountsRecord& entry : counts) {
    if (entry.Exposures < 0 || entry.Completions < 0) {
      throw RuleFault(
          0, "Wizard trigger " + std::to_string(entry.TriggerId) + " carries a count below 0.");
    }
  }
}

void ApplyWizardCounts(PlayerState& state, const std::vector<WizardCountsRecord>& counts) {
  CheckWizardCounts(counts);
  // An empty batch ends before the section is made, so a player without counts gets no empty
  // section.
  if (counts.empty()) return;
  if (!state.Wizard) state.Wizard.emplace();
  for (const WizardCountsRecord& entry : counts) {
    AddWizardCount(state.Wizard->TriggerExposures, entry.TriggerId, entry.Exposures);
    AddWizardCount(state.Wizard->TriggerCompletions, entry.TriggerId, entry.Completions);
  }
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::WizardSection);
