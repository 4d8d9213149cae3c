/*
 * Gives faction quests, pays for their tasks and for whole quests, and closes them.
 * GiveFactionQuest puts a giver object into the home sector and records its id and scene in the
 * quest; through that link ClaimTask counts what was delivered into the giver's storage. Both
 * claims end in ClaimTotal once the whole quest is due, and it may replace the giver with the next
 * one. Handlers check before they change the state, so a refusal leaves it as it was. Quest
 * references point into one vector and go stale when a quest is added or erased.
 */
#include "apps/local_server/adventure_quest_rules.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {
namespace {

// Shared by both claim commands; ClaimWhole uses the quest id and ignores the task index.
struct AdventureClaimInput {
  int32_t QuestId = 0;
  int32_t TaskIndex = 0;
  JSON_RECORD(AdventureClaimInput, JF(QuestId, "i"), JF(TaskIndex, "t"));
};

struct GivenQuestOutput {
  int64_t NextQuestTime = 0;
  AdventureQuestRecord Quest;
  int32_t GiverTypeId = 0;
  Place GiverPlace;
  JSON_RECORD(GivenQuestOutput, JF(NextQuestTime, "t"), JF(Quest, "q"), JF(GiverTypeId, "g"),
              JF(GiverPlace, "p"));
};

// Ids 4 and 7 give "[ 4, 7 ]"; an empty list gives the two brackets with two spaces between.
std::string AdventureIdList(const std::vector<int32_t>& ids) {
  std::string text = "[ ";
  for (size_t i = 0; i < ids.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(ids[i]);
  return text + " ]";
}

// The returned reference points into the quest list, so do not use it after a call that may erase
// or add quests. The ids passed on the way are gathered for the refusal's text.
AdventureQuestRecord& RequiredAdventureQuest(PlayerState& state, int32_t id) {
  std::vector<int32_t> held;
  if (state.AdventureQuests) {
    for (AdventureQuestRecord& quest : state.AdventureQuests->All) {
      if (quest.Id == id) return quest;
      held.push_back(quest.Id);
    }
  }
  throw RuleFault(0, "Couldn't find [ " + std::to_string(id) +
                         " ] adventure quest. There are only " + AdventureIdList(held) + ".");
}

// Null rows are treated as a list without types, so the refusal then names an empty list.
const AdventureQuestTypeRow& RequiredAdventureType(const AdventureQuestRows* rows, int32_t typeId) {
  const AdventureQuestTypeRow* type = rows ? rows->Type(typeId) : nullptr;
  if (!type) {
    std::vector<int32_t> ids;
    if (rows) {
      for (const AdventureQuestTypeRow& row : rows->All) ids.push_back(row.Id);
    }
    throw RuleFault(0, "Couldn't find [ " + std::to_string(typeId) +
                           " ] adventure quest. There are only " + AdventureIdList(ids) + ".");
  }
  return *type;
}

// Units in the giver storage's slot `index`; 0 for an empty or missing slot or storage.
int32_t DeliveredAt(PlayerState& state, const AdventureQuestRecord& quest, int32_t index) {
  if (!quest.Giver) return 0;
  Scene* scene = state.Scenes.FindScene(quest.Giver->SceneId);
  const SceneObject* giver = scene ? scene->Find(quest.Giver->Id) : nullptr;
  if (!giver || !giver->Storage) return 0;
  const ItemStorage* storage = scene->Inventory.Find(giver->Storage->StorageId);
  const Item* item = storage ? storage->At(index) : nullptr;
  return item ? item->Count() : 0;
}

// Whether every unit of the reward would be put into pockets and backpack, tried on a copy.
bool RewardFits(const PlayerState& state, const AdventureRewardRow& reward) {
  // The whole state is copied so that PutOne can really fill the storages: each unit then finds
  // the room left by those before it. The pointers lead into the copy and must not outlive it.
  PlayerState trial = state;
  const std::vector<ItemStorage*> storages = PocketsWithBackpack(trial);
  for (const AdventureItemRow& item : reward.Items) {
    for (int32_t i = 0; i < item.Count; ++i) {
      if (!PutOne(storages, item.TypeId)) return false;
    }
  }
  return true;
}

// The result of PutOne is dropped, so a unit without room would be lost unnoticed. Call RewardFits
// on the same reward and state first, as both claims do.
void GiveAdventureReward(PlayerState& state, const AdventureRewardRow& reward) {
  const std::vector<ItemStorage*> storages = PocketsWithBackpack(state);
  for (const AdventureItemRow& item : reward.Items) {
    for (int32_t i = 0; i < item.Count; ++i) PutOne(storages, item.TypeId);
  }
}

// An id that is not held does nothing. The giver's object is removed first, while the record that
// names it still exists; a quest without a giver, or whose scene is gone, is erased all the same.
void CloseQuestWithGiver(PlayerState& state, int32_t questId) {
  if (!state.AdventureQuests) return;
  auto& all = state.AdventureQuests->All;
  const auto found = std::find_if(all.begin(), all.end(),
                                  [questId](const auto& quest) { return quest.Id == questId; });
  if (found == all.end()) return;
  if (found->Giver) {
    if (Scene* scene = state.Scenes.FindScene(found->Giver->SceneId)) {
      RemoveObject(*scene, found->Giver->Id);
    }
  }
  all.erase(found);
}

// May erase the very quest passed in, so callers must not touch their reference afterwards. Room
// for the total reward has to be checked before the call.
void ClaimTotal(PlayerState& state, const AdventureQuestRows* rows, AdventureQuestRecord& quest,
                int64_t now) {
  const AdventureQuestTypeRow& type = RequiredAdventureType(rows, quest.TypeId);
  quest.RewardClaimed = true;
  if (type.Reward) GiveAdventureReward(state, *type.Reward);
  // With no next giver the quest stays in the list, marked as claimed, and that mark refuses later
  // claims.
  if (!type.NextGiverTypeId || !quest.Giver) return;
  Scene* scene = state.Scenes.FindScene(quest.Giver->SceneId);
  const SceneObject* giver = scene ? scene->Find(quest.Giver->Id) : nullptr;
  const ObjectTypeRow* next = Rows().Object(*type.NextGiverTypeId);
  if (!giver || !next) return;
  // The place is copied and the giver's type looked up before the closing below, which removes the
  // giver's object and leaves the pointer to it dangling.
  const Place place = giver->At;
  const ObjectTypeRow* giverType = Rows().Object(giver->TypeId);
  // The giver's type closes the player's quests of every type it offers, this one among them.
  if (giverType && giverType->QuestGiver && giverType->QuestGiver->Quests) {
    for (const QuestGiverQuestRow& offered : *giverType->QuestGiver->Quests) {
      if (!state.AdventureQuests) break;
      // Walks a copy, because closing erases from the real list and would break the iteration. If
      // the giver offers types 7 and 8 and the player holds 7 and 9, quest 7 is closed and 9
      // stays.
      for (const AdventureQuestRecord& held : std::vector(state.AdventureQuests->All)) {
        if (held.TypeId == offered.TypeId) {
          CloseQuestWithGiver(state, held.Id);
          break;
        }
      }
    }
  }
  // The next giver takes the old one's place, and so is added after the closing has removed that
  // object.
  AddObject(*scene, *next, place, now);
}

CommandAnswer ClaimTask(PlayerState& state, const AdventureQuestRows* rows, const RawJson& raw,
                        int64_t now) {
  const auto input = ReadRuleInput<AdventureClaimInput>(raw);
  AdventureQuestRecord& quest = RequiredAdventureQuest(state, input.QuestId);
  const std::string start = "Couldn't claim reward for [ " + std::to_string(quest.TypeId) +
                            " | Task: " + std::to_string(input.TaskIndex) + " ]: ";
  if (quest.RewardClaimed) throw RuleFault(0, start + "it is already claimed for whole quest.");
  // A quest with no claim yet has no list at all, so its presence is tested before the search.
  const auto& claimed = quest.ClaimedTasksRewards;
  if (claimed && std::find(claimed->begin(), claimed->end(), input.TaskIndex) != claimed->end()) {
    throw RuleFault(0, start + "it is already claimed.");
  }
  const AdventureQuestTypeRow& type = RequiredAdventureType(rows, quest.TypeId);
  if (input.TaskIndex < 0 || static_cast<size_t>(input.TaskIndex) >= type.Tasks.size()) {
    throw RuleFault(0,
                    "Index was out of range. Must be non-negative and less than the size of "
                    "the collection.");
  }
  // The giver's storage holds the lines of all tasks one after another. With tasks of 2, 1 and 3
  // lines, the task with index 2 starts at slot 3 and reads slots 3, 4 and 5. Reordering a type's
  // tasks or lines would shift these slots.
  int32_t slot = 0;
  for (int32_t i = 0; i < input.TaskIndex; ++i) {
    slot += static_cast<int32_t>(type.Tasks[static_cast<size_t>(i)].Items.size());
  }
  const AdventureTaskRow& task = type.Tasks[static_cast<size_t>(input.TaskIndex)];
  for (const AdventureItemRow& line : task.Items) {
    // The slot advances with each line, and an empty slot counts as 0. More units than asked also
    // pass.
    const int32_t count = DeliveredAt(state, quest, slot++);
    if (count < line.Count) {
      throw RuleFault(0, start + "expected [ " + std::to_string(line.Count) + " ] of [ " +
                             std::to_string(line.TypeId) + " ], but got only [ " +
                             std::to_string(count) + " ].");
    }
  }
  // Tested before the claim is recorded; otherwise a refusal for lack of room would leave the task
  // marked as paid.
  if (task.Reward && !RewardFits(state, *task.Reward)) {
    throw RuleFault(0, start + "not enough space in pockets and backpack.");
  }
  if (!quest.ClaimedTasksRewards) quest.ClaimedTasksRewards.emplace();
  quest.ClaimedTasksRewards->push_back(input.TaskIndex);
  if (task.Reward) GiveAdventureReward(state, *task.Reward);
  // A quest without a total reward finishes with its last task. Repeated and out-of-range indexes
  // were refused above, so equal sizes mean that each task is claimed. ClaimTotal may erase the
  // quest, so nothing reads it afterwards.
  if (!type.Reward && quest.ClaimedTasksRewards->size() == type.Tasks.size()) {
    ClaimTotal(state, rows, quest, now);
  }
  return CommandAnswer{std::nullopt, false};
}

CommandAnswer ClaimWhole(PlayerState& state, const AdventureQuestRows* rows, const RawJson& raw,
                         int64_t now) {
  const auto input = ReadRuleInput<AdventureClaimInput>(raw);
  AdventureQuestRecord& quest = RequiredAdventureQuest(state, input.QuestId);
  const std::string start = "Couldn't claim reward for [ " + std::to_string(quest.TypeId) +
                            " | Id: " + std::to_string(quest.Id) + " ]: ";
  if (quest.RewardClaimed) throw RuleFault(0, start + "it is already claimed.");
  const AdventureQuestTypeRow& type = RequiredAdventureType(rows, quest.TypeId);
  const std::vector<int32_t> claimed = quest.ClaimedTasksRewards.value_or(std::vector<int32_t>{});
  // Before the first task claim, a quest whose tasks pay nothing of their own needs none.
  const bool taskRewards =
      std::any_of(type.Tasks.begin(), type.Tasks.end(),
                  [](const AdventureTaskRow& task) { return task.Reward.has_value(); });
  // Take three tasks. If some pay a reward, all three must be claimed first. If none does and no
  // task was claimed, the whole quest can be claimed directly; but once one has been claimed, the
  // other two are required as well.
  if ((quest.ClaimedTasksRewards || taskRewards) && claimed.size() != type.Tasks.size()) {
    throw RuleFault(0, start + "expected to complete all of [ " +
                           std::to_string(type.Tasks.size()) + " ], but got [ " +
                           std::to_string(claimed.size()) + " ]:" + AdventureIdList(claimed) + ".");
  }
  if (type.Reward && !RewardFits(state, *type.Reward)) {
    throw RuleFault(0, start + "not enough space in pockets and backpack.");
  }
  ClaimTotal(state, rows, quest, now);
  return CommandAnswer{std::nullopt, false};
}

// The first cell of the sector, row by row from (4, 4), that no object stands on.
Place FreeCellOf(const Scene& scene) {
  // Four cells along each edge are left out: a sector 20 wide is searched from x 4 to 15. One of 8
  // or less in either direction has no candidate and ends in the refusal.
  for (int32_t y = 4; y < scene.SizeY - 4; ++y) {
    for (int32_t x = 4; x < scene.SizeX - 4; ++x) {
      const bool taken =
          std::any_of(scene.Objects.begin(), scene.Objects.end(), [&](const auto& o) {
            return static_cast<int32_t>(std::floor(o.second.At.At.X)) == x &&
                   static_cast<int32_t>(std::floor(o.second.At.At.Y)) == y;
          });
      if (!taken) {
        Place place;
        // The half puts the giver in the middle of its cell, and flooring brings it back to the
        // same cell in the next search.
        place.At.X = x + 0.5;
        place.At.Y = y + 0.5;
        return place;
      }
    }
  }
  throw RuleFault(0, "The home sector has no free cell for a quest giver.");
}

}  // namespace

void CloseAdventureQuest(PlayerState& state, int32_t questId) {
  CloseQuestWithGiver(state, questId);
}

bool IsAdventureQuestCommand(std::string_view serverMethod) {
  return serverMethod == "AdventureQuests.ClaimTaskReward" ||
         serverMethod == "AdventureQuests.ClaimTotalReward";
}

CommandAnswer ApplyAdventureQuestCommand(PlayerState& state, const AdventureQuestRows* rows,
                                         std::string_view serverMethod, const RawJson& input) {
  // The time comes from the state, not from the caller, so new givers are added at the state's
  // normalization time.
  const int64_t now = state.NormalizationTime;
  if (serverMethod == "AdventureQuests.ClaimTaskReward") return ClaimTask(state, rows, input, now);
  if (serverMethod == "AdventureQuests.ClaimTotalReward") {
    return ClaimWhole(state, rows, input, now);
  }
  throw RuleFault(0, "Unknown method " + std::string(serverMethod));
}

// All refusals, the search for a free cell included, come before AddObject. Past that point the
// giver, the quest, the next event time and the revision change together.
CommandAnswer GiveFactionQuest(PlayerState& state, const FactionRows& factions,
                               const AdventureQuestRows* rows, int64_t now) {
  if (!state.Factions) throw RuleFault(0, "The player has no factions.");
  FactionsSection& section = *state.Factions;
  if (now < section.NextEventWillAppearAt) {
    throw RuleFault(0, "Couldn't give new faction quest at [ " + std::to_string(now) +
                           " ]. Expected at least [ " +
                           std::to_string(section.NextEventWillAppearAt) + " ].");
  }
  FactionsRevisionRecord& revision = section.Revision;
  const std::vector<int32_t>& pool =
      revision.InInitialMode ? factions.Quests.Initial.Ids : factions.Quests.Predefined.Ids;
  if (pool.empty()) throw RuleFault(0, "The faction quest pool is empty.");
  // The number wraps around the pool: with three ids, numbers 0, 1, 2 and 3 pick indexes 0, 1, 2
  // and 0. The empty pool is refused above, as the remainder by zero is undefined.
  const int32_t typeId = pool[static_cast<size_t>(revision.Number) % pool.size()];
  const AdventureQuestTypeRow& type = RequiredAdventureType(rows, typeId);
  const ObjectTypeRow* giverRow = Rows().Object(type.GiverTypeId);
  if (!giverRow) {
    throw RuleFault(0, "Couldn't find [ " + ObjectTypeName(type.GiverTypeId) + " ] object.");
  }
  Scene& sector = state.Scenes.Sector;
  const Place place = FreeCellOf(sector);
  const SceneObject& giver = AddObject(sector, *giverRow, place, now);
  if (!state.AdventureQuests) state.AdventureQuests.emplace();
  AdventureQuestRecord& quest = state.AdventureQuests->All.emplace_back();
  // The id is taken before the counter moves, so a section just created gives its first quest id
  // 1.
  quest.Id = state.AdventureQuests->NextId++;
  quest.TypeId = typeId;
  quest.Giver = AdventureQuestGiverRecord{giver.Id, sector.Id};
  quest.WillBeClosedAt = now + kFactionQuestOpenMs;
  // Widened before multiplying, so that a long cool-down in seconds does not overflow 32 bits as
  // milliseconds.
  section.NextEventWillAppearAt = now + static_cast<int64_t>(factions.EventCooldownSeconds) * 1000;
  ++revision.Number;
  // The initial pool is gone through once. With three ids, the third quest raises the number to 3,
  // which ends the initial mode and starts the predefined pool from its first id.
  if (revision.InInitialMode &&
      static_cast<size_t>(revision.Number) >= factions.Quests.Initial.Ids.size()) {
    revision.InInitialMode = false;
    revision.Number = 0;
  }
  GivenQuestOutput output;
  output.NextQuestTime = section.NextEventWillAppearAt;
  output.Quest = quest;
  output.GiverTypeId = type.GiverTypeId;
  output.GiverPlace = place;
  return CommandAnswer{json::ToJsonStr(output), false};
}

}  // namespace local_server
