/*
 * Describes factions twice, as JSON records: the player's changing state under FactionsSection and
 * the fixed tables under FactionRows. The two meet by number: a player's achievement finds its row
 * by TypeId, and its Level is an index into that row's Levels. The short string beside each field
 * is its key in the data, so changing one changes the format read and written.
 */
#pragma once

// The player's factions ("fc" of the player's data) as the local server keeps them, and the
// faction rows of its static data that its rules read.

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/local_server/prize_records.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

struct FactionCounterRecord {
  int32_t Count = 0;
  JSON_RECORD(FactionCounterRecord, JF(Count, "c"));
};

// Level counts the levels reached and ClaimedLevel those already paid. With Level 3 and
// ClaimedLevel 1, the rewards of Levels[1] and Levels[2] are waiting.
struct FactionAchievementRecord {
  int32_t TypeId = 0;
  int32_t Level = 0;
  int32_t ClaimedLevel = 0;
  // A counter that is present marks the kind of the achievement. NewPlayerFactions creates the
  // ones the first level asks for, and an absent one is not counted.
  std::optional<FactionCounterRecord> CollectNotes;
  std::optional<FactionCounterRecord> UseMedals;
  std::optional<FactionCounterRecord> KillEnemies;
  JSON_RECORD(FactionAchievementRecord, JF(TypeId, "t"), JF(Level, "l"), JF(ClaimedLevel, "m"),
              JF(CollectNotes, "c"), JF(UseMedals, "g"), JF(KillEnemies, "k"));
};

struct FactionRecord {
  int32_t Type = 0;  // 1 Defenders, 2 Wizards, 3 Rogues
  // The hundreds give the line and the rest the rank: 1 to 10 for Wizards, 101 to 110 for
  // Defenders, 201 to 210 for Rogues. This order differs from that of Type.
  int32_t Title = 0;
  int32_t Reputation = 0;
  int32_t Stars = 1;
  // The points of the last step paid out, which can lie below Reputation while rewards wait.
  int32_t ClaimedReputation = 0;
  std::vector<FactionAchievementRecord> Achievements;
  JSON_RECORD(FactionRecord, JF(Type, "t"), JF(Title, "i"), JF(Reputation, "r"), JF(Stars, "s"),
              JF(ClaimedReputation, "c"), JF(Achievements, "a"));
};

struct FactionsRevisionRecord {
  int32_t Number = 0;
  bool InInitialMode = true;
  JSON_RECORD(FactionsRevisionRecord, JF(Number, "n"), JF(InInitialMode, "i"));
};

struct CollectedNotesRecord {
  // The note type, numbered differently from FactionRecord::Type: 1 is Wizards and 2 is Defenders
  // here.
  int32_t Type = 0;
  // Indexes of the notes found, from 0 up to the type's count less one. ReadFactionNote adds just
  // the missing ones, so it puts in no duplicates.
  std::vector<int32_t> All;
  JSON_RECORD(CollectedNotesRecord, JF(Type, "t"), JF(All, "a"));
};

struct FactionNotesRecord {
  std::vector<CollectedNotesRecord> All;
  JSON_RECORD(FactionNotesRecord, JF(All, "i"));
};

struct FactionsSection {
  std::vector<FactionRecord> All;
  int64_t NextEventWillAppearAt = 0;  // ms
  FactionsRevisionRecord Revision;
  FactionNotesRecord Notes;
  JSON_RECORD_DECL(FactionsSection, JF(All, "a"), JF(NextEventWillAppearAt, "t"), JF(Revision, "r"),
                   JF(Notes, "n"));
};

// A reward entry of a reputation step or an achievement level: a bank good or a reward chest.
struct FactionRewardItemRow {
  int32_t Count = 0;
  // The bank good wins when both ids are set, and an entry with neither gives nothing.
  std::optional<int32_t> BankItemTypeId;
  std::optional<int32_t> RewardChestTypeId;
  JSON_RECORD(FactionRewardItemRow, JF(Count, "c"), JF(BankItemTypeId, "b"),
              JF(RewardChestTypeId, "r"));
};

// Reaching Points gives the faction this Title and these Stars; Items are paid later, on a claim.
struct FactionStepRow {
  int32_t Points = 0;
  int32_t Title = 0;
  int32_t Stars = 0;
  std::vector<FactionRewardItemRow> Items;
  JSON_RECORD(FactionStepRow, JF(Points, "p"), JF(Title, "f"), JF(Stars, "s"), JF(Items, "i"));
};

struct FactionRow {
  int32_t Type = 0;
  // The steps need ascending Points: the last one reached sets the title, and the last one in the
  // list sets the highest reputation.
  std::vector<FactionStepRow> Rewards;
  JSON_RECORD(FactionRow, JF(Type, "i"), JF(Rewards, "r"));
};

// The part of a level of each kind: the counter value at which it is reached, and what counts.
struct FactionNoteLevelRow {
  int32_t ItemTypeId = 0;  // the note item
  int32_t Count = 0;
  JSON_RECORD(FactionNoteLevelRow, JF(ItemTypeId, "i"), JF(Count, "c"));
};

struct FactionMedalLevelRow {
  int32_t ItemTypeId = 0;  // the medal item
  int32_t Count = 0;
  JSON_RECORD(FactionMedalLevelRow, JF(ItemTypeId, "t"), JF(Count, "c"));
};

struct FactionKillLevelRow {
  std::vector<int32_t> Enemies;  // scene object types
  int32_t Count = 0;
  JSON_RECORD(FactionKillLevelRow, JF(Enemies, "i"), JF(Count, "c"));
};

struct FactionLevelRewardRow {
  std::vector<FactionRewardItemRow> Items;
  JSON_RECORD(FactionLevelRewardRow, JF(Items, "i"));
};

// Counts are totals from the start of the achievement, since the counter is not reset between
// levels. Targets of 5 and 15 mean ten more after the first level.
struct FactionLevelRow {
  FactionLevelRewardRow Reward;
  std::optional<FactionNoteLevelRow> CollectNotes;
  std::optional<FactionMedalLevelRow> UseMedals;
  std::optional<FactionKillLevelRow> KillEnemies;
  JSON_RECORD(FactionLevelRow, JF(Reward, "r"), JF(CollectNotes, "c"), JF(UseMedals, "g"),
              JF(KillEnemies, "k"));
};

struct FactionAchievementRow {
  int32_t Id = 0;
  int32_t Faction = 0;
  std::vector<FactionLevelRow> Levels;
  JSON_RECORD(FactionAchievementRow, JF(Id, "i"), JF(Faction, "f"), JF(Levels, "l"));
};

struct FactionAchievementRows {
  std::vector<FactionAchievementRow> All;
  JSON_RECORD(FactionAchievementRows, JF(All, "a"));
};

struct FactionNotesRow {
  int32_t Count = 0;
  JSON_RECORD(FactionNotesRow, JF(Count, "c"));
};

struct FactionNoteRows {
  // Keyed by the note type, with the number of different notes that type has.
  base::Dictionary<int32_t, FactionNotesRow> CountByNote;
  JSON_RECORD(FactionNoteRows, JF(CountByNote, "c"));
};

struct FactionQuestPoolRow {
  std::vector<int32_t> Ids;
  JSON_RECORD(FactionQuestPoolRow, JF(Ids, "i"));
};

struct FactionQuestRows {
  FactionQuestPoolRow Initial;
  FactionQuestPoolRow Predefined;
  JSON_RECORD(FactionQuestRows, JF(Initial, "i"), JF(Predefined, "p"));
};

// The static factions ("fc"): the rows the rules read.
struct FactionRows {
  int32_t EventCooldownSeconds = 0;
  std::vector<FactionRow> All;
  FactionAchievementRows Achievements;
  FactionNoteRows Notes;
  FactionQuestRows Quests;
  // Both lookups return a pointer into these rows, or null when no row has the number.
  const FactionRow* Faction(int32_t type) const;
  const FactionAchievementRow* Achievement(int32_t id) const;
  JSON_RECORD(FactionRows, JF(EventCooldownSeconds, "w"), JF(All, "a"), JF(Achievements, "c"),
              JF(Notes, "n"), JF(Quests, "q"));
};

}  // namespace local_server
