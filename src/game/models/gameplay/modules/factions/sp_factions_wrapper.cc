/*
 * Keeps one wrapper per faction record of the player, in the order of the records, and serves
 * lookups, event timing and tracking over that list. Follow rebuilds the list from the data,
 * reusing the wrapper of a record that is still there, and the constructor runs it once so the
 * list is filled from the start. Track sends one action through each faction and gathers the
 * changes into a single undo state.
 */
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/format.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/factions/new_faction_event_available_notification.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

ISpFactionsWrapperReadonly::ISpFactionsWrapperReadonly(IGameplayModel& model,
                                                       std::shared_ptr<UserGameData> gameData)
    : UserGameplayWrapper(model, std::move(gameData)) {
  // Uses GameData() because the parameter has already been moved into the base and is empty by
  // now.
  _notes = Add(std::make_shared<SpFactionsNotesWrapper>(model, GameData()));
}

UserFactionsData* ISpFactionsWrapperReadonly::Factions() const {
  return GameData() ? GameData()->Factions.get() : nullptr;
}

base::DateTime ISpFactionsWrapperReadonly::NextEventWillAppearAt() const {
  const UserFactionsData* factions = Factions();
  return factions ? factions->NextEventWillAppearAt : base::DateTime();
}

bool ISpFactionsWrapperReadonly::NextEventWillBeFirst() const {
  const UserFactionsData* factions = Factions();
  return factions && factions->Revision && factions->Revision->Number == 0 &&
         factions->Revision->InInitialMode;
}

std::vector<std::shared_ptr<const ISpFactionWrapperReadonly>> ISpFactionsWrapperReadonly::All()
    const {
  // Copies the list with shared ownership, so a later Follow does not alter what the caller
  // iterates, though it may dispose wrappers in it.
  return {_all.begin(), _all.end()};
}

std::shared_ptr<SpFactionWrapper> ISpFactionsWrapperReadonly::FindWrapper(FactionType type) const {
  for (const auto& faction : _all) {
    if (faction->Type() == type) return faction;
  }
  return nullptr;
}

std::shared_ptr<const ISpFactionWrapperReadonly> ISpFactionsWrapperReadonly::One(
    FactionType type) const {
  return FindWrapper(type);
}

// Leaves by throwing on every path; both Required overloads depend on that, having no return after
// the call.
void ISpFactionsWrapperReadonly::ThrowMissing(FactionType type) const {
  std::vector<std::string> types;
  for (const auto& faction : _all) types.push_back(ToString(faction->Type()));
  throw core::LogicException(0, "Couldn't find [ " + ToString(type) +
                                    " ] faction. There are only " + core::AsFormattedString(types) +
                                    ".");
}

const ISpFactionWrapperReadonly& ISpFactionsWrapperReadonly::Required(FactionType type) const {
  // The local pointer ends with the call, so the reference lasts only while something else,
  // normally the list, holds the wrapper. Don't keep it across a Follow.
  if (const auto faction = FindWrapper(type)) return *faction;
  ThrowMissing(type);
}

void ISpFactionsWrapperReadonly::EnsureCanGiveNewQuest(base::DateTime now) const {
  const base::DateTime at = NextEventWillAppearAt();
  // The exact moment already passes: an event due at 12:00 is allowed at 12:00 and refused at
  // 11:59.
  if (at <= now) return;
  throw core::LogicException(
      0, base::Format("Couldn't give new faction quest at [ {0} ]. ", now.ToString()) +
             base::Format("Expected at least [ {0} ].", at.ToString()));
}

SpFactionsWrapper::SpFactionsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
    : ISpFactionsWrapperReadonly(model, std::move(gameData)) {
  Follow();
}

SpFactionWrapper& SpFactionsWrapper::Required(FactionType type) const {
  if (const auto faction = FindWrapper(type)) return *faction;
  ThrowMissing(type);
}

void SpFactionsWrapper::ScheduleNextEvent(base::DateTime at) {
  // Without a factions part there is nowhere to store the time, and the call does nothing.
  if (UserFactionsData* factions = Factions()) factions->NextEventWillAppearAt = at;
}

UndoStatePtr<IGameplayModel> SpFactionsWrapper::Track(const TrackAction& action) {
  // Every faction's raises into one state; what an action answers besides is kept at its place
  // among them (empty states are not kept: undoing them does nothing).
  FactionRaiseSteps steps;
  // By index, each faction held while it runs: an action never changes the list, but a faction's
  // merge may.
  for (size_t at = 0; at < _all.size(); ++at) {
    const std::shared_ptr<SpFactionWrapper> faction = _all[at];
    // The action runs once per faction, so with three factions a note read is offered to three
    // sets of achievements. Saving right after each run keeps the returned state in its place
    // among the raises, which lets the undo go back latest first.
    steps.Save(faction->Achievements().Track(action, steps));
  }
  return steps.Take();
}

void SpFactionsWrapper::Follow() {
  std::vector<std::shared_ptr<SpFactionWrapper>> kept;
  const UserFactionsData* factions = Factions();
  // A missing factions part or list leaves kept empty, so the loop further down drops every
  // wrapper.
  if (factions && factions->All) {
    for (const auto& record : *factions->All) {
      if (!record) continue;
      // Matches by record pointer, not faction type: a record object replaced by an equal one gets
      // a new wrapper, and the old one goes.
      const auto held = std::find_if(_all.begin(), _all.end(), [&](const auto& faction) {
        return faction->Record() == record;
      });
      kept.push_back(held != _all.end() ? *held
                                        : Add(std::make_shared<SpFactionWrapper>(Model(), record)));
    }
  }
  for (const auto& faction : _all) {
    // With wrappers for A, B and D and records A, C, B, the new list is A, C, B: C is created, A
    // and B are reused, and D is detached from this parent and then disposed.
    if (std::find(kept.begin(), kept.end(), faction) != kept.end()) continue;
    Wrapper::Remove(*faction);
    faction->Dispose();
  }
  // Replaced last, because both loops above still search the old list.
  _all = std::move(kept);
}

void SpFactionsWrapper::OnCreated() {
  const UserFactionsData* factions = Factions();
  if (!factions) return;
  // A process without the push service (a tool, a test) plans no push.
  if (!core::Pull<ILocalNotificationService>()) return;
  // Without the normalization wrapper the event time stands in for now, making the delay zero.
  // Otherwise an event at 18:00 seen at 15:30 gives two and a half hours, and one already past
  // gives a negative delay.
  const base::DateTime now =
      User().Normalization() ? User().Normalization()->Time() : factions->NextEventWillAppearAt;
  std::make_shared<NewFactionEventAvailableNotification>(factions->NextEventWillAppearAt - now)
      ->Schedule(Model());
}

void SpFactionsWrapper::ReleaseManaged() {
  // Drops the list's references before the base releases its own state; lookups find no faction
  // from here on.
  _all.clear();
  ISpFactionsWrapperReadonly::ReleaseManaged();
}

}  // namespace game
