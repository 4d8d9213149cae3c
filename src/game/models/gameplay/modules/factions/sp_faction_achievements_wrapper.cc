#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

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
  static std::set<std::string> warned;
  {
    std::lock_guard lock(mutex);
    if (!warned.insert(what).second) return;
  }
  static logging::ILog& log = logging::LogManager::GetLogger("SpFactionAchievementsWrapper");
  log.Warn("Faction achievement tracking skips " + what + ".");
}

using ChangedEventCore = core::IEventNoExcept<core::GuardRef<IGameplayModelReadonly>>;

// The undo of one achievement's raise in one state: the counter's old value, the level's when it
// moved on, and the OnChanged raisings queued again, one per level passed; the latest first.
// The records are held by the state, as the counter and the level are written through them.
class RaiseUndo final : public IUndoState<IGameplayModel> {
 public:
  RaiseUndo(std::shared_ptr<int32_t> counter, int32_t oldCount, std::shared_ptr<int32_t> level,
            int32_t oldLevel, int32_t passed, std::shared_ptr<const ChangedEventCore> changed)
      : _counter(std::move(counter)),
        _level(std::move(level)),
        _changed(std::move(changed)),
        _oldCount(oldCount),
        _oldLevel(oldLevel),
        _passed(passed) {}

  void Undo(IGameplayModel& /*model*/) const override {
    for (int32_t i = 0; i < _passed; ++i) {
      core::Pull<core::IEventQueue<IGameplayModelReadonly>>()->Enqueue(_changed);
    }
    if (_level) *_level = _oldLevel;
    *_counter = _oldCount;
  }

 private:
  const std::shared_ptr<int32_t> _counter;
  const std::shared_ptr<int32_t> _level;  // null when no level was passed
  const std::shared_ptr<const ChangedEventCore> _changed;
  const int32_t _oldCount;
  const int32_t _oldLevel;
  const int32_t _passed;
};

}  // namespace

std::vector<std::shared_ptr<FactionAchievement>> ISpFactionAchievementsWrapperReadonly::All()
    const {
  if (!_faction || !_faction->Achievements) return {};
  return *_faction->Achievements;
}

std::shared_ptr<FactionAchievement> ISpFactionAchievementsWrapperReadonly::One(
    FactionAchievementTypeId typeId) const {
  for (const auto& achievement : All()) {
    if (achievement && achievement->TypeId == typeId) return achievement;
  }
  return nullptr;
}

std::shared_ptr<FactionAchievement> ISpFactionAchievementsWrapperReadonly::Required(
    FactionAchievementTypeId typeId) const {
  if (auto achievement = One(typeId)) return achievement;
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
  if (!achievement->CanClaimReward(*RequiredStatic(), error)) {
    throw core::LogicException(0, error);
  }
}

std::shared_ptr<const StaticData> ISpFactionAchievementsWrapperReadonly::RequiredStatic() const {
  std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data) throw base::InvalidOperationException("The static data is not loaded.");
  return data;
}

UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::Track(const TrackAction& action) {
  PointsTrack track(*this);
  return action(track);
}

void SpFactionAchievementsWrapper::ClaimReward(FactionAchievementTypeId typeId) {
  const auto achievement = Required(typeId);
  achievement->ClaimedLevel = achievement->Level;
}

UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::Raise(Kind kind, int32_t typeId,
                                                                 int32_t count) {
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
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
    if (!target(type->Levels[static_cast<size_t>(achievement->Level)])) continue;
    // The counter record's count, kept alive by the undo state that writes it.
    std::shared_ptr<int32_t> counter;
    if (kind == Kind::KillEnemies && achievement->KillEnemies) {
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
    while (level < levels) {
      const auto& row = type->Levels[static_cast<size_t>(level)];
      const int32_t needed = row.KillEnemies    ? row.KillEnemies->Count
                             : row.UseMedals    ? row.UseMedals->Count
                             : row.CollectNotes ? row.CollectNotes->Count
                                                : 0;
      if (total < needed) break;
      if (level + 1 == levels) total = needed;
      ++level;
      ++passed;
    }
    int32_t* const counted = counter.get();
    const int32_t oldCount = *counted;
    const int32_t oldLevel = achievement->Level;
    std::shared_ptr<int32_t> held;
    if (passed > 0) held = std::shared_ptr<int32_t>(achievement, &achievement->Level);
    int32_t* const leveled = held.get();
    UndoStatePtr<IGameplayModel> raised = std::make_shared<const RaiseUndo>(
        std::move(counter), oldCount, std::move(held), oldLevel, passed, OnChanged.Core());
    // The first raise is the state itself, not joined to the empty one.
    undo = undo == UndoState::EmptyGameplay() ? std::move(raised) : UndoState::With(undo, raised);
    *counted = total;
    if (leveled) *leveled = level;
    for (int32_t i = 0; i < passed; ++i) OnChanged.Enqueue();
  }
  return undo;
}

UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::PointsTrack::Kill(
    SceneObjectTypeId typeId, int32_t count) {
  return _wrapper.Raise(Kind::KillEnemies, static_cast<int32_t>(typeId), count);
}

UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::PointsTrack::MedalUse(
    InventoryItemTypeId typeId, int32_t count) {
  return _wrapper.Raise(Kind::UseMedals, static_cast<int32_t>(typeId), count);
}

UndoStatePtr<IGameplayModel> SpFactionAchievementsWrapper::PointsTrack::NoteRead(
    InventoryItemTypeId typeId, int32_t count) {
  return _wrapper.Raise(Kind::CollectNotes, static_cast<int32_t>(typeId), count);
}

}  // namespace game
