/*
 * Raises the counters and levels of a faction's achievements for kills, medals and notes, and
 * makes each raise undoable. Track hands the caller's action a PointsTrack, whose methods all end
 * in Raise. Raise answers an undo state itself or, when given FactionRaiseSteps, adds the raise
 * there and answers the empty state; Take later turns the collected raises and saved states into
 * one undo. The undo states write through shared records, not through the model passed to them.
 * The read side finds achievements and checks claims, and ClaimReward records what was claimed.
 */
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// Logs a skipped achievement once per run.
void WarnSkipped(const std::string& what) {
  static std::mutex mutex;
  // Shared by all wrappers for the life of the process, hence the mutex. The text itself is the
  // key, so the same achievement skipped for two different reasons is logged twice.
  static std::set<std::string> warned;
  {
    std::lock_guard lock(mutex);
    if (!warned.insert(what).second) return;
  }
  static logging::ILog& log = logging::LogManager::GetLogger("SpFactionAchievementsWrapper");
  log.Warn("Faction achievement tracking skips " + what + ".");
}

// Undoes one raise: the OnChanged raisings queued again, one per level passed, then the level's
// and the counter's old values.
void UndoRaise(core::IEventQueue<IGameplayModelReadonly>& queue,
               const FactionRaiseSteps::Raise& raise) {
  for (int32_t i = 0; i < raise.passed; ++i) queue.Enqueue(raise.changed);
  // A null level means the raise passed no level, and only the counter is put back.
  if (raise.level) *raise.level = raise.oldLevel;
  *raise.counter = raise.oldCount;
}

// The undo of one achievement's raise in one state. The records are held by the state, as the
// counter and the level are written through them.
class RaiseUndo final : public IUndoState<IGameplayModel> {
 public:
  explicit RaiseUndo(FactionRaiseSteps::Raise raise) : _raise(std::move(raise)) {}

  void Undo(IGameplayModel& /*model*/) const override {
    UndoRaise(*core::Pull<core::IEventQueue<IGameplayModelReadonly>>(), _raise);
  }

 private:
  const FactionRaiseSteps::Raise _raise;
};

// The undo of the raises of one tracking call, and of the states saved among them: the latest
// first. The first raises are held in place.
class RaisesUndo final : public IUndoState<IGameplayModel> {
 public:
  // Must equal FactionRaiseSteps' own kInPlace, because the array is taken over by reference; Take
  // asserts this at compile time.
  static constexpr size_t kInPlace = 4;

  // Empties the caller's containers by moving from them, so the caller has to reset them
  // afterwards, as Take does.
  RaisesUndo(std::array<FactionRaiseSteps::Raise, kInPlace>& first, size_t count,
             std::vector<FactionRaiseSteps::Raise>& rest,
             std::vector<std::pair<size_t, UndoStatePtr<IGameplayModel>>>& others)
      : _count(count), _rest(std::move(rest)), _others(std::move(others)) {
    for (size_t at = 0; at < std::min(count, kInPlace); ++at) _first[at] = std::move(first[at]);
  }

  // Each saved state carries the number of raises made before it. With three raises and a state
  // saved after the second, the entry is 2: raise 2 is undone first, then the saved state, then
  // raises 1 and 0.
  void Undo(IGameplayModel& model) const override {
    const auto queue = core::Pull<core::IEventQueue<IGameplayModelReadonly>>();
    size_t end = _count;
    for (auto other = _others.rbegin(); other != _others.rend(); ++other) {
      UndoRaises(*queue, other->first, end);
      end = other->first;
      other->second->Undo(model);
    }
    UndoRaises(*queue, 0, end);
  }

 private:
  void UndoRaises(core::IEventQueue<IGameplayModelReadonly>& queue, size_t from, size_t end) const {
    // Testing before the decrement lets the unsigned index reach 0 and makes an empty range, where
    // from equals end, do nothing.
    for (size_t at = end; at-- > from;) {
      // Raises past the fourth live in the vector: position 5 is _rest[1].
      UndoRaise(queue, at < kInPlace ? _first[at] : _rest[at - kInPlace]);
    }
  }

  std::array<FactionRaiseSteps::Raise, kInPlace> _first;
  const size_t _count;
  const std::vector<FactionRaiseSteps::Raise> _rest;
  const std::vector<std::pair<size_t, UndoStatePtr<IGameplayModel>>> _others;
};

// Null and the shared empty state both mean there is nothing to undo.
bool IsEmptyState(const UndoStatePtr<IGameplayModel>& state) {
  return !state || state == UndoState::EmptyGameplay();
}

}  // namespace

// Asks the service for its data once and keeps the answer, so the raises collected here read the
// same static data. The plain pointer returned stays valid only while these steps hold that data.
const StaticData* FactionRaiseSteps::Static(const IStaticDataService* service) {
  if (!service) return nullptr;
  if (service != _staticOf) {
    _static = service->Data();
    _staticOf = service;
  }
  return _static.get();
}

void FactionRaiseSteps::Add(Raise raise) {
  if (_count < kInPlace) {
    _first[_count] = std::move(raise);
  } else {
    _rest.push_back(std::move(raise));
  }
  ++_count;
}

// The current count marks the state's place among the raises, which the undo needs to run
// everything in reverse order.
void FactionRaiseSteps::Save(UndoStatePtr<IGameplayModel> state) {
  if (IsEmptyState(state)) return;
  _others.emplace_back(_count, std::move(state));
}

// Hands over what was collected and leaves the raises and states empty, so the steps can be filled
// again. The smaller cases avoid building the general undo when there is nothing, one saved state
// or one raise.
UndoStatePtr<IGameplayModel> FactionRaiseSteps::Take() {
  static_assert(kInPlace == RaisesUndo::kInPlace);
  if (_count == 0 && _others.empty()) return UndoState::EmptyGameplay();
  // One state saved alone is answered as it is.
  if (_count == 0 && _others.size() == 1) {
    UndoStatePtr<IGameplayModel> only = std::move(_others.front().second);
    _others.clear();
    return only;
  }
  if (_count == 1 && _others.empty()) {
    _count = 0;
    return std::make_shared<const RaiseUndo>(std::move(_first[0]));
  }
  auto undo = std::make_shared<const RaisesUndo>(_first, std::exchange(_count, 0), _rest, _others);
  // The vectors were moved from, which leaves their contents unspecified; clearing makes them
  // certainly empty.
  _rest.clear();
  _others.clear();
  return undo;
}

// Returns a copy of the list, but its entries are the shared records themselves. Entries may be
// null, so callers test each one.
std::vector<std::shared_ptr<FactionAchievement>> ISpFactionAchievementsWrapperReadonly::All()
    const {
  if (!_faction || !_faction->Achievements) return {};
  return *_faction->Achievements;
}

std::shared_ptr<FactionAchievement> ISpFactionAchievementsWrapperReadonly::One(
    FactionAchievementTypeId typeId) const {
  // If a type occurs twice, the first entry wins.
  for (const auto& achievement : All()) {
    if (achievement && achievement->TypeId == typeId) return achievement;
  }
  return nullptr;
}

std::shared_ptr<FactionAchievement> ISpFactionAchievementsWrapperReadonly::Required(
    FactionAchievementTypeId typeId) const {
  if (auto achievement = One(typeId)) return achievement;
  // Only the failing path gathers the ids held, to name them in the message.
  std::vector<std::string> ids;
  for (const auto& achievement : All()) {
    if (achievement) ids.push_back(ToString(achievement->TypeId));
  }
  throw core::LogicException(0, "Couldn't find [ " + ToString(typeId) +
                                    " ] faction achievement. There are only " +
                                    core::AsFormattedString(ids) + ".");
}

void ISpFactionAchievementsWrapperReadonly::EnsureCanClaimReward(
    FactionAchievementTypeId typeId) const {
  const auto achievement = Required(typeId);
  std::string error;
  // The temporary returned by RequiredStatic lives until the end of this full expression, so the
  // data outlasts the check that reads it.
  if (!achievement->CanClaimReward(*RequiredStatic(), error)) {
    throw core::LogicException(0, error);
  }
}

std::shared_ptr<const StaticData> ISpFactionAchievementsWrapperReadonly::RequiredStatic() const {
  std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data) throw base::InvalidOperationException("The static data is not loaded.");
  return data;
}

// The track lives on this call's stack, so the action must not keep it. Without steps, each method
// of the track answers its own undo state, and the action has to join them into the one it
// returns.
UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::Track(const TrackAction& action) {
  PointsTrack track(*this);
  return action(track);
}

// Here the raises go into the steps and the track's methods answer the empty state, so the undo of
// the raises comes from the steps' Take.
UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::Track(const TrackAction& action,
                                                                 FactionRaiseSteps& steps) {
  PointsTrack track(*this, &steps);
  return action(track);
}

void SpFactionAchievementsWrapper::ClaimReward(FactionAchievementTypeId typeId) {
  const auto achievement = Required(typeId);
  // Claims all reached levels at once: with Level 3 and ClaimedLevel 1, levels 2 and 3 are both
  // settled. Nothing is checked here; EnsureCanClaimReward has to come first.
  achievement->ClaimedLevel = achievement->Level;
}

// Adds count to every achievement whose current level asks for this kind and id. One event can
// raise several achievements, and an unusable record is skipped without stopping the others.
UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::Raise(Kind kind, int32_t typeId,
                                                                 int32_t count,
                                                                 FactionRaiseSteps* steps) {
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // The data held by the steps for the whole call, or by this raise.
  std::shared_ptr<const StaticData> held;
  const StaticData* data = nullptr;
  if (const std::shared_ptr<IStaticDataService> service = Static.Get(); !service) {
    return undo;
  } else if (steps) {
    data = steps->Static(service.get());
  } else {
    held = service->Data();
    data = held.get();
  }
  if (!data) return undo;
  if (!_faction || !_faction->Achievements) return undo;
  // The held list itself: the raise changes counters and levels, never the list.
  for (const auto& achievement : *_faction->Achievements) {
    if (!achievement) continue;
    const auto type = achievement->Type(*data);
    if (!type) {
      WarnSkipped("achievement " + ToString(achievement->TypeId) + " without a static row");
      continue;
    }
    // The row found once serves the max-level test and the current level's row.
    const auto levels = static_cast<int32_t>(type->Levels.size());
    // Level counts the levels reached and is also the index of the next row to reach. With three
    // rows, Level 3 means finished, and indexing with it would run past the end.
    if (achievement->Level >= levels) continue;
    if (achievement->Level < 0) {
      WarnSkipped("achievement " + ToString(achievement->TypeId) + " at a level below 0");
      continue;
    }
    const bool ofKind = kind == Kind::KillEnemies ? type->IsKillEnemies()
                        : kind == Kind::UseMedals ? type->IsUseMedals()
                                                  : type->IsCollectNotes();
    if (!ofKind) continue;
    // The count a level asks of this kind, when the level names the object or item.
    const auto target = [&](const FactionAchievementLevel& level) -> std::optional<int32_t> {
      switch (kind) {
        case Kind::KillEnemies: {
          if (!level.KillEnemies) return std::nullopt;
          const auto& enemies = level.KillEnemies->Enemies;
          if (std::find(enemies.begin(), enemies.end(), typeId) == enemies.end()) {
            return std::nullopt;
          }
          return level.KillEnemies->Count;
        }
        case Kind::UseMedals:
          if (!level.UseMedals || static_cast<int32_t>(level.UseMedals->TypeId) != typeId) {
            return std::nullopt;
          }
          return level.UseMedals->Count;
        case Kind::CollectNotes:
          if (!level.CollectNotes || static_cast<int32_t>(level.CollectNotes->TypeId) != typeId) {
            return std::nullopt;
          }
          return level.CollectNotes->Count;
      }
      return std::nullopt;
    };
    // Only the current level's row decides whether the event counts. An enemy named first by a
    // later level adds nothing until that level is the current one.
    if (!target(type->Levels[static_cast<size_t>(achievement->Level)])) continue;
    // The counter record's count, kept alive by the undo state that writes it.
    std::shared_ptr<int32_t> counter;
    if (kind == Kind::KillEnemies && achievement->KillEnemies) {
      // The pointer aims at the count but shares ownership of the whole counter record.
      counter =
          std::shared_ptr<int32_t>(achievement->KillEnemies, &achievement->KillEnemies->Count);
    } else if (kind == Kind::UseMedals && achievement->UseMedals) {
      counter = std::shared_ptr<int32_t>(achievement->UseMedals, &achievement->UseMedals->Count);
    } else if (kind == Kind::CollectNotes && achievement->CollectNotes) {
      counter =
          std::shared_ptr<int32_t>(achievement->CollectNotes, &achievement->CollectNotes->Count);
    }
    if (!counter) {
      WarnSkipped("achievement " + ToString(achievement->TypeId) + " without its counter");
      continue;
    }
    // Increase: the levels the new total reaches, the counter capped at the last level's count.
    int32_t total = SaturatingAdd(*counter, count);
    int32_t level = achievement->Level;
    int32_t passed = 0;
    // The counter is not reset between levels, so the rows' counts are running totals. With rows
    // of 10, 20 and 30, level 0 and counter 8, adding 15 gives 23 and passes two levels. Adding 40
    // gives 48, passes all three, and the counter ends at 30.
    while (level < levels) {
      const auto& row = type->Levels[static_cast<size_t>(level)];
      // A row without any of the three tasks needs 0, so it is passed as soon as the loop gets to
      // it, provided the total is not negative.
      const int32_t needed = row.KillEnemies    ? row.KillEnemies->Count
                             : row.UseMedals    ? row.UseMedals->Count
                             : row.CollectNotes ? row.CollectNotes->Count
                                                : 0;
      if (total < needed) break;
      if (level + 1 == levels) total = needed;
      ++level;
      ++passed;
    }
    // Plain pointers are taken now because the owning ones are moved into the raise below. The
    // achievement in the list still holds the records for the writes that follow.
    int32_t* const counted = counter.get();
    const int32_t oldCount = *counted;
    const int32_t oldLevel = achievement->Level;
    std::shared_ptr<int32_t> held;
    if (passed > 0) held = std::shared_ptr<int32_t>(achievement, &achievement->Level);
    int32_t* const leveled = held.get();
    FactionRaiseSteps::Raise raise{std::move(counter), std::move(held), OnChanged.Core(),
                                   oldCount,           oldLevel,        passed};
    // The undo is stored before anything is written, so an exception while storing it leaves this
    // achievement's counter and level as they were.
    if (steps) {
      steps->Add(std::move(raise));
    } else {
      UndoStatePtr<IGameplayModel> raised = std::make_shared<const RaiseUndo>(std::move(raise));
      // The first raise is the state itself, not joined to the empty one.
      undo = undo == UndoState::EmptyGameplay() ? std::move(raised) : UndoState::With(undo, raised);
    }
    *counted = total;
    if (leveled) *leveled = level;
    // One raising for each level passed, which UndoRaise mirrors; a counter that grows without
    // reaching a level queues none.
    for (int32_t i = 0; i < passed; ++i) OnChanged.Enqueue();
  }
  return undo;
}

// Scene object and inventory item ids are both reduced to plain numbers so that one Raise can
// serve them; the kind passed along tells it which sort of id the number is.
UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::PointsTrack::Kill(
    SceneObjectTypeId typeId, int32_t count) {
  return _wrapper.Raise(Kind::KillEnemies, static_cast<int32_t>(typeId), count, _steps);
}

UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::PointsTrack::MedalUse(
    InventoryItemTypeId typeId, int32_t count) {
  return _wrapper.Raise(Kind::UseMedals, static_cast<int32_t>(typeId), count, _steps);
}

UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::PointsTrack::NoteRead(
    InventoryItemTypeId typeId, int32_t count) {
  return _wrapper.Raise(Kind::CollectNotes, static_cast<int32_t>(typeId), count, _steps);
}

}  // namespace game
