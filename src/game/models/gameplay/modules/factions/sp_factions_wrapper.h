#pragma once

// The player's factions: one wrapper per faction of the factions part (kept in step with the
// part after every merge), the collected notes, the time of the next faction event and the
// fan-out of achievement tracking to every faction.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/models/events/event.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_notes_wrapper.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ISpFactionsWrapperReadonly : public UserGameplayWrapper {
 public:
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpFactionsWrapper.OnChanged"};

  const ISpFactionsNotesWrapperReadonly& Notes() const { return *_notes; }
  // The factions part; null without one.
  UserFactionsData* Factions() const;
  // The part's time; the earliest time without the part.
  base::DateTime NextEventWillAppearAt() const;
  // No faction event was given yet: the revision at 0 of the initial pool.
  bool NextEventWillBeFirst() const;
  // One wrapper per faction, in the part's order.
  std::vector<std::shared_ptr<const ISpFactionWrapperReadonly>> All() const;
  std::shared_ptr<const ISpFactionWrapperReadonly> One(FactionType type) const;
  // As One; LogicException 0 "Couldn't find [ {0} ] faction. There are only [ types ]."
  const ISpFactionWrapperReadonly& Required(FactionType type) const;
  // Returns when `now` has reached NextEventWillAppearAt; LogicException 0 "Couldn't give new
  // faction quest at [ {0} ]. Expected at least [ {1} ]." otherwise.
  void EnsureCanGiveNewQuest(base::DateTime now) const;

 protected:
  ISpFactionsWrapperReadonly(IGameplayModel& model, std::shared_ptr<UserGameData> gameData);

  std::shared_ptr<SpFactionWrapper> FindWrapper(FactionType type) const;
  [[noreturn]] void ThrowMissing(FactionType type) const;

  std::shared_ptr<SpFactionsNotesWrapper> _notes;
  std::vector<std::shared_ptr<SpFactionWrapper>> _all;
};

class SpFactionsWrapper final : public ISpFactionsWrapperReadonly {
 public:
  SpFactionsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData);

  using PointsTrack = SpFactionAchievementsWrapper::PointsTrack;
  using TrackAction = SpFactionAchievementsWrapper::TrackAction;
  // The same faction wrapper type the appliers name.
  using SpFactionWrapper = game::SpFactionWrapper;

  SpFactionsNotesWrapper& Notes() const { return *_notes; }
  SpFactionWrapper& Required(FactionType type) const;
  std::vector<std::shared_ptr<SpFactionWrapper>> All() const { return _all; }

  void ScheduleNextEvent(base::DateTime at);
  // Runs the action on a tracker over each faction's achievements, in order; the undo states
  // joined.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Track(const TrackAction& action);
  // Keeps one wrapper per faction record of the part: a kept record keeps its wrapper, a new one
  // gets one, a removed one's wrapper is disposed. Run after every merge of the part.
  void Follow();
  // Once the player's model is built: with a factions part, the new-faction-event push with the
  // delay from the normalization time to NextEventWillAppearAt (none without the push service).
  void OnCreated();

 protected:
  void ReleaseManaged() override;
};

}  // namespace game
