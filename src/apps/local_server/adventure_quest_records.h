#pragma once

// The JSON contracts of the player's adventure quests ("aq") and their static rows ("aq").

#include <cstdint>
#include <optional>
#include <vector>

#include "json/record.h"

namespace local_server {

struct AdventureQuestGiverRecord {
  int32_t Id = 0;       // the giver's scene object
  int32_t SceneId = 0;  // the scene holding it
  JSON_RECORD(AdventureQuestGiverRecord, JF(Id, "i"), JF(SceneId, "s"));
};

struct AdventureQuestRecord {
  int32_t Id = 0;
  int32_t TypeId = 0;
  std::optional<std::vector<int32_t>> ClaimedTasksRewards;  // task indexes, in claim order
  bool RewardClaimed = false;
  std::optional<AdventureQuestGiverRecord> Giver;
  std::optional<int64_t> WillBeClosedAt;  // ms
  JSON_RECORD(AdventureQuestRecord, JF(Id, "i"), JF(TypeId, "t"), JF(ClaimedTasksRewards, "w"),
              JF(RewardClaimed, "r"), JF(Giver, "g"), JF(WillBeClosedAt, "c"));
};

struct AdventureQuestsSection {
  int32_t NextId = 1;
  std::vector<AdventureQuestRecord> All;
  JSON_RECORD_DECL(AdventureQuestsSection, JF(NextId, "n"), JF(All, "a"));
};

struct AdventureItemRow {
  int32_t TypeId = 0;
  int32_t Count = 0;
  JSON_RECORD(AdventureItemRow, JF(TypeId, "i"), JF(Count, "c"));
};

struct AdventureRewardRow {
  std::vector<AdventureItemRow> Items;
  JSON_RECORD(AdventureRewardRow, JF(Items, "i"));
};

struct AdventureTaskRow {
  std::vector<AdventureItemRow> Items;  // delivered into the giver's storage, line by line
  std::optional<AdventureRewardRow> Reward;
  JSON_RECORD(AdventureTaskRow, JF(Items, "i"), JF(Reward, "r"));
};

struct AdventureFactionRow {
  int32_t Type = 0;
  JSON_RECORD(AdventureFactionRow, JF(Type, "f"));
};

struct AdventureQuestTypeRow {
  int32_t Id = 0;
  int32_t GiverTypeId = 0;
  std::optional<int32_t> NextGiverTypeId;
  std::vector<AdventureTaskRow> Tasks;
  std::optional<AdventureRewardRow> Reward;  // the total reward
  std::optional<AdventureFactionRow> Faction;
  JSON_RECORD(AdventureQuestTypeRow, JF(Id, "i"), JF(GiverTypeId, "g"), JF(NextGiverTypeId, "n"),
              JF(Tasks, "t"), JF(Reward, "r"), JF(Faction, "f"));
};

// The static adventure quests ("aq").
struct AdventureQuestRows {
  std::vector<AdventureQuestTypeRow> All;
  const AdventureQuestTypeRow* Type(int32_t id) const {
    for (const AdventureQuestTypeRow& row : All) {
      if (row.Id == id) return &row;
    }
    return nullptr;
  }
  JSON_RECORD(AdventureQuestRows, JF(All, "a"));
};

// The quest-giver part of a scene object row: the quest types the giver offers.
struct QuestGiverQuestRow {
  int32_t TypeId = 0;
  JSON_RECORD(QuestGiverQuestRow, JF(TypeId, "i"));
};

struct QuestGiverRow {
  std::optional<std::vector<QuestGiverQuestRow>> Quests;
  JSON_RECORD(QuestGiverRow, JF(Quests, "q"));
};

}  // namespace local_server
