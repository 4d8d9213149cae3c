/*
 * Counts how often each adviser hint was shown and completed, and hands the new counts over for
 * the server. OnShown and OnCompleted raise the stored totals and the unsent counts together.
 * PutChanges empties the unsent counts into a request's changes, and UndoPurgeChanges puts them
 * back when that request failed. ApplyChanges adds what is still unsent to stored maps that a full
 * update has just replaced, so it must run once per replacement or the counts double.
 */
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"

#include <vector>

#include "game/models/gameplay/modules/adviser/wizard_trigger.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/map/user_map_data.h"

namespace game {

int32_t WizardWrapperReadonly::Get(const Counts& counts, int32_t triggerId) {
  int32_t count = 0;
  counts.TryGetValue(triggerId, count);
  return count;
}

// The sum saturates instead of wrapping: a count of 2147483647 plus 1 stays 2147483647.
void WizardWrapperReadonly::AddSafe(Counts& counts, int32_t triggerId, int32_t count) {
  counts.Set(triggerId, ChallengeProgress::AddSaturated(Get(counts, triggerId), count));
}

// The pointer is borrowed from the record, so fetch it anew for each use rather than keep it
// across an update that may replace the adviser part.
UserWizardData* WizardWrapperReadonly::Data() const {
  const auto& record = GameData();
  return record ? record->WizardData.get() : nullptr;
}

int32_t WizardWrapperReadonly::GetTotalExposures(int32_t triggerId) const {
  const auto* data = Data();
  return data ? Get(data->TriggerExposures, triggerId) : 0;
}

int32_t WizardWrapperReadonly::GetCompletions(int32_t triggerId) const {
  const auto* data = Data();
  return data ? Get(data->TriggerCompletions, triggerId) : 0;
}

void WizardWrapper::OnShown(const WizardTrigger& trigger) {
  const auto id = static_cast<int32_t>(trigger.Id);
  AddSafe(_sessionExposures, id, 1);
  AddSafe(_unsentExposures, id, 1);
  if (UserWizardData* data = Data()) AddSafe(data->TriggerExposures, id, 1);
  const auto& record = GameData();
  // The session and unsent counts above are raised even without a record; the scene count and the
  // showing time need one.
  if (!record) return;
  if (record->MapData && record->MapData->InSceneState) AddSafe(_sceneExposures, id, 1);
  _lastExposureTime = record->NormalizationTime;
}

void WizardWrapper::OnCompleted(const WizardTrigger& trigger) {
  const auto id = static_cast<int32_t>(trigger.Id);
  AddSafe(_unsentCompletions, id, 1);
  if (UserWizardData* data = Data()) AddSafe(data->TriggerCompletions, id, 1);
}

void WizardWrapper::PutChanges(UserChanges& changes) {
  if (_unsentExposures.empty()) return;
  std::vector<WizardTriggerDto> entries;
  // Maps a trigger id to its position in `entries`, not to a pointer, because emplace_back may
  // move the elements. For the same reason a reference from `entry` holds only until the next
  // call.
  base::Dictionary<int32_t, size_t> indexOf;
  auto entry = [&](int32_t triggerId) -> WizardTriggerDto& {
    size_t at = 0;
    if (!indexOf.TryGetValue(triggerId, at)) {
      at = entries.size();
      indexOf.Add(triggerId, at);
      entries.emplace_back(static_cast<WizardTriggerId>(triggerId), 0, 0);
    }
    return entries[at];
  };
  for (const auto& [triggerId, count] : _unsentExposures) entry(triggerId).Exposures += count;
  // A trigger with both kinds of count shares one entry: exposures {1000: 2} with completions
  // {1000: 1, 2000: 1} give (1000, 2, 1) and (2000, 0, 1).
  for (const auto& [triggerId, count] : _unsentCompletions) entry(triggerId).Completions += count;
  changes.Put(entries);
  _unsentExposures.Clear();
  _unsentCompletions.Clear();
}

void WizardWrapper::ApplyChanges() {
  auto* data = Data();
  if (!data) return;
  for (const auto& [triggerId, count] : _unsentExposures) {
    AddSafe(data->TriggerExposures, triggerId, count);
  }
  for (const auto& [triggerId, count] : _unsentCompletions) {
    AddSafe(data->TriggerCompletions, triggerId, count);
  }
}

// Adds to the unsent counts rather than replacing them, since hints may have been shown after the
// hand-off. The stored totals stay untouched, because OnShown and OnCompleted raise those at the
// event itself.
void WizardWrapper::UndoPurgeChanges(const std::optional<UserChangesDto>& changes) {
  if (!changes || !changes->WizardTriggers) return;
  for (const auto& trigger : *changes->WizardTriggers) {
    AddSafe(_unsentExposures, static_cast<int32_t>(trigger.TriggerId), trigger.Exposures);
    AddSafe(_unsentCompletions, static_cast<int32_t>(trigger.TriggerId), trigger.Completions);
  }
}

}  // namespace game
