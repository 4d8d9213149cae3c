/*
 * Checks achievement levels against the static data, merges an incoming factions part into the
 * held one and hashes the fields. A merge starts at the whole part, goes down through factions to
 * their achievements, and ends by bringing the factions wrapper in step and queuing its change
 * event. The incoming objects are consumed: lists are moved out of them and some inner objects
 * become shared, so callers should not go on using them. Where a record has both Update and
 * CalcHash, the two cover the same fields, and a new field belongs in both.
 */
#include "game/models/gameplay/modules/factions/user_factions_data.h"

#include <utility>

#include "base/format.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::CollectNotesFactionAchievement);
JSON_RECORD_DEFINE(game::UseMedalsFactionAchievement);
JSON_RECORD_DEFINE(game::KillEnemiesFactionAchievement);
JSON_RECORD_DEFINE(game::FactionAchievement);
JSON_RECORD_DEFINE(game::UserFaction);
JSON_RECORD_DEFINE(game::FactionsQuestsRevision);
JSON_RECORD_DEFINE(game::CollectedNotes);
JSON_RECORD_DEFINE(game::UserFactionsNotesData);
JSON_RECORD_DEFINE(game::UserFactionsData);

namespace game {
namespace {

// An unknown type counts as 0 levels, so with Level 0 both max-level checks already hold for it.
int32_t LevelCount(const FactionAchievement& achievement, const StaticData& data) {
  const auto type = achievement.Type(data);
  return type ? static_cast<int32_t>(type->Levels.size()) : 0;
}

const FactionAchievementLevel* LevelAt(const FactionAchievement& achievement,
                                       const StaticData& data, int32_t level) {
  const auto type = achievement.Type(data);
  if (!type || level < 0 || level >= static_cast<int32_t>(type->Levels.size())) return nullptr;
  // Points into the static row, whose local owner ends with this call; the pointer is good only
  // while the static data keeps that row.
  return &type->Levels[static_cast<size_t>(level)];
}

}  // namespace

int32_t CollectNotesFactionAchievement::CalcHash() const { return core::Hash::Of(Count); }
int32_t UseMedalsFactionAchievement::CalcHash() const { return core::Hash::Of(Count); }
int32_t KillEnemiesFactionAchievement::CalcHash() const { return core::Hash::Of(Count); }

std::shared_ptr<const FactionAchievementType> FactionAchievement::Type(
    const StaticData& data) const {
  // Uses One, not Required: an achievement whose type has no row gives null, which the level
  // helpers above handle.
  return data.Factions ? data.Factions->Achievements.One(TypeId) : nullptr;
}

const FactionAchievementLevel* FactionAchievement::LevelType(const StaticData& data) const {
  return LevelAt(*this, data, Level);
}

const FactionAchievementLevel* FactionAchievement::ClaimedLevelType(const StaticData& data) const {
  return LevelAt(*this, data, ClaimedLevel);
}

bool FactionAchievement::HasMaxLevel(const StaticData& data) const {
  // Level is both the number of levels reached and the index of the next one. With 3 levels, Level
  // 2 still works on Levels[2], while Level 3 is past the end and counts as max.
  return Level >= LevelCount(*this, data);
}

bool FactionAchievement::HasMaxClaimedLevel(const StaticData& data) const {
  return ClaimedLevel >= LevelCount(*this, data);
}

bool FactionAchievement::CanClaimReward(const StaticData& data) const {
  std::string error;
  return CanClaimReward(data, error);
}

bool FactionAchievement::CanClaimReward(const StaticData& data, std::string& error) const {
  // Cleared up front so that a string reused by the caller does not keep an earlier refusal.
  error.clear();
  const std::string start = "Couldn't claim reward for [ " + ToString(TypeId) + " ] achievement: ";
  if (HasMaxClaimedLevel(data)) {
    error = start + "it has max level.";
    return false;
  }
  const FactionAchievementLevel* next = ClaimedLevelType(data);
  int32_t counter = 0;
  int32_t target = 0;
  // The counter the player's achievement holds picks the kind, and the target is read from the
  // same kind in the static level.
  if (CollectNotes) {
    counter = CollectNotes->Count;
    target = next && next->CollectNotes ? next->CollectNotes->Count : 0;
  } else if (UseMedals) {
    counter = UseMedals->Count;
    target = next && next->UseMedals ? next->UseMedals->Count : 0;
  } else if (KillEnemies) {
    counter = KillEnemies->Count;
    target = next && next->KillEnemies ? next->KillEnemies->Count : 0;
  } else {
    return true;
  }
  // The counter runs over all levels and is not reset by a claim, so the target is compared as a
  // total. With a target of 30, a counter of 25 is refused with "at least [ 30 ] points, but got [
  // 25 ]", and 30 passes.
  if (counter >= target) return true;
  error = start + base::Format("expected to have at least [ {0} ] points, but got [ {1} ].", target,
                               counter);
  return false;
}

void FactionAchievement::Update(SpUserWrapper& /*user*/, FactionAchievement& other) {
  TypeId = other.TypeId;
  Level = other.Level;
  ClaimedLevel = other.ClaimedLevel;
  // Both sides share the counter object afterwards, and a null on the incoming side clears the
  // held counter.
  CollectNotes = other.CollectNotes;
  UseMedals = other.UseMedals;
  KillEnemies = other.KillEnemies;
}

int32_t FactionAchievement::CalcHash() const {
  return core::Hash::Of(static_cast<int32_t>(TypeId))
      .With(Level)
      .With(ClaimedLevel)
      .With(CollectNotes)
      .With(UseMedals)
      .With(KillEnemies);
}

const Faction& UserFaction::Meta(const StaticData& data) const {
  if (!data.Factions) {
    // There is no table to ask here, so the message of the Required lookup is built by hand with
    // an empty list.
    throw core::LogicException(
        0, "Couldn't find [ " + ToString(Type) + " ] faction. There are only [  ].");
  }
  return data.Factions->Required(Type);
}

void UserFaction::Update(SpUserWrapper& user, UserFaction& other) {
  Type = other.Type;
  Title = other.Title;
  Reputation = other.Reputation;
  Stars = other.Stars;
  ClaimedReputation = other.ClaimedReputation;
  // Achievements are paired by TypeId alone, so a changed level or counter still belongs to the
  // same achievement.
  UpdatableExtensions::UpdateAll<SpUserWrapper, FactionAchievement>(
      user, Achievements, std::move(other.Achievements),
      [](const FactionAchievement& a, const FactionAchievement& b) {
        return a.TypeId == b.TypeId;
      });
}

int32_t UserFaction::CalcHash() const {
  return core::Hash::Of(static_cast<int32_t>(Type))
      .With(static_cast<int32_t>(Title))
      .With(Reputation)
      .With(Stars)
      .With(ClaimedReputation)
      .With(Achievements);
}

void FactionsQuestsRevision::Update(SpUserWrapper& /*user*/, FactionsQuestsRevision& other) {
  Number = other.Number;
  InInitialMode = other.InInitialMode;
}

int32_t FactionsQuestsRevision::CalcHash() const {
  return core::Hash::Of(Number).With(InInitialMode);
}

int32_t CollectedNotes::CalcHash() const {
  return core::Hash::Of(static_cast<int32_t>(Type)).With(All);
}

void UserFactionsNotesData::Update(SpUserWrapper& /*user*/, UserFactionsNotesData& other) {
  // Copies the pointers, so both parts then refer to the same CollectedNotes objects.
  All = other.All;
}

int32_t UserFactionsNotesData::CalcHash() const { return core::Hash::Of(All); }

void UserFactionsData::Update(SpUserWrapper& user, UserFactionsData& other) {
  UpdatableExtensions::UpdateAll<SpUserWrapper, UserFaction>(
      user, All, std::move(other.All),
      [](const UserFaction& a, const UserFaction& b) { return a.Type == b.Type; });
  NextEventWillAppearAt = other.NextEventWillAppearAt;
  // The pointer is replaced, not merged: code that kept the old Revision object goes on seeing the
  // old position, and an incoming null removes it.
  Revision = other.Revision;
  if (Notes && other.Notes) {
    // Updating in place keeps the held object, so whoever holds it sees the new list.
    Notes->Update(user, *other.Notes);
  } else {
    Notes = other.Notes;  // an absent side: the held part takes the incoming one, or goes
  }
  // Comes after all fields are written, since Follow matches the wrappers to the records now in
  // All. It also precedes the event, so listeners find wrappers that fit the merged data. Without
  // a factions wrapper only the data changes.
  if (auto* factions = user.Factions()) {
    factions->Follow();
    factions->OnChanged.Enqueue();
  }
}

int32_t UserFactionsData::CalcHash() const {
  return core::Hash::Of(All).With(NextEventWillAppearAt).With(Revision).With(Notes);
}

}  // namespace game
