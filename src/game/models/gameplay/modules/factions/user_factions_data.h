#pragma once

// The player's data part of the factions (UserFactionsData, key "fc" of the player's data): each
// faction's reputation, title, stars and achievements, the time of the next faction event, the
// position in the event quest pools and the collected notes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/factions/faction_achievement_type_id.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;
struct FactionAchievementLevel;
struct FactionAchievementType;
struct StaticData;

// The counter of an achievement: the points counted over all its levels.
struct CollectNotesFactionAchievement final {
  int32_t Count = 0;
  int32_t CalcHash() const;
  JSON_RECORD_DECL(CollectNotesFactionAchievement, JF(Count, "c"));
};

struct UseMedalsFactionAchievement final {
  int32_t Count = 0;
  int32_t CalcHash() const;
  JSON_RECORD_DECL(UseMedalsFactionAchievement, JF(Count, "c"));
};

struct KillEnemiesFactionAchievement final {
  int32_t Count = 0;
  int32_t CalcHash() const;
  JSON_RECORD_DECL(KillEnemiesFactionAchievement, JF(Count, "c"));
};

struct FactionAchievement final {
  FactionAchievementTypeId TypeId{};
  int32_t Level = 0;         // levels reached
  int32_t ClaimedLevel = 0;  // levels whose reward was claimed
  std::shared_ptr<CollectNotesFactionAchievement> CollectNotes;
  std::shared_ptr<UseMedalsFactionAchievement> UseMedals;
  std::shared_ptr<KillEnemiesFactionAchievement> KillEnemies;

  bool IsCollectNotes() const noexcept { return CollectNotes != nullptr; }
  bool IsUseMedals() const noexcept { return UseMedals != nullptr; }
  bool IsKillEnemies() const noexcept { return KillEnemies != nullptr; }

  // The static type of TypeId, or null.
  std::shared_ptr<const FactionAchievementType> Type(const StaticData& data) const;
  // The level being worked on (Levels[Level]) and the next to claim (Levels[ClaimedLevel]); null
  // without a type or at or past the last level.
  const FactionAchievementLevel* LevelType(const StaticData& data) const;
  const FactionAchievementLevel* ClaimedLevelType(const StaticData& data) const;
  // At or past the type's number of levels (a type without a row has none).
  bool HasMaxLevel(const StaticData& data) const;
  bool HasMaxClaimedLevel(const StaticData& data) const;
  // Whether the next level to claim is reached; `error` takes the refusal ("Couldn't claim reward
  // for [ {0} ] achievement: it has max level." or "...: expected to have at least [ {0} ]
  // points, but got [ {1} ].") and is cleared when it allows.
  bool CanClaimReward(const StaticData& data) const;
  bool CanClaimReward(const StaticData& data, std::string& error) const;

  // Copies the six fields, the counters by reference.
  void Update(SpUserWrapper& user, FactionAchievement& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(FactionAchievement, JF(TypeId, "t"), JF(Level, "l"), JF(ClaimedLevel, "m"),
                   JF(CollectNotes, "c"), JF(UseMedals, "g"), JF(KillEnemies, "k"));
};

struct Faction;

struct UserFaction final {
  FactionType Type{};
  FactionTitle Title{};
  int32_t Reputation = 0;         // never above the last reputation step's points
  int32_t Stars = 1;              // of the current title; 1 while no step is reached
  int32_t ClaimedReputation = 0;  // the points of the last step whose reward was claimed
  std::optional<std::vector<std::shared_ptr<FactionAchievement>>> Achievements;

  // The faction's static row; LogicException 0 as StaticFactionsData::Required.
  const Faction& Meta(const StaticData& data) const;

  // Copies the five values; merges the achievements by TypeId.
  void Update(SpUserWrapper& user, UserFaction& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserFaction, JF(Type, "t"), JF(Title, "i"), JF(Reputation, "r"), JF(Stars, "s"),
                   JF(ClaimedReputation, "c"), JF(Achievements, "a"));
};

// The player's position in the faction event quest pools.
struct FactionsQuestsRevision final {
  int32_t Number = 0;          // the next quest's index in the current pool
  bool InInitialMode = false;  // the Initial pool; else the Predefined one

  void Update(SpUserWrapper& user, FactionsQuestsRevision& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(FactionsQuestsRevision, JF(Number, "n"), JF(InInitialMode, "i"));
};

// The indices of the collected notes of one note type, in the order collected.
struct CollectedNotes final {
  FactionNoteType Type{};
  std::vector<int32_t> All;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(CollectedNotes, JF(Type, "t"), JF(All, "a"));
};

struct UserFactionsNotesData final {
  std::vector<std::shared_ptr<CollectedNotes>> All;

  // Replaces All.
  void Update(SpUserWrapper& user, UserFactionsNotesData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserFactionsNotesData, JF(All, "i"));
};

struct UserFactionsData final {
  std::optional<std::vector<std::shared_ptr<UserFaction>>> All;
  base::DateTime NextEventWillAppearAt;  // UTC: the next faction event quest may be given from it
  std::shared_ptr<FactionsQuestsRevision> Revision;
  std::shared_ptr<UserFactionsNotesData> Notes;

  // Merges All by Type, copies the event time, takes the incoming Revision, replaces the held
  // notes' list (an absent side: the held Notes takes the incoming object, present or not), then
  // has the factions wrapper follow its part and queues SpFactionsWrapper.OnChanged.
  void Update(SpUserWrapper& user, UserFactionsData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserFactionsData, JF(All, "a"), JF(NextEventWillAppearAt, "t"),
                   JF(Revision, "r"), JF(Notes, "n"));
};

}  // namespace game
