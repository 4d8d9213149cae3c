/*
 * Judges, counts and rewards the player's daily quests. Tracked events pass through
 * TrackDailyQuestEvent into TrackDailyQuests, which adds to the progress kept in
 * state.DailyQuests, and commands pass through ApplyDailyQuestCommand to a reward or a reroll,
 * which change the same section. Both paths rely on IsDailyQuestCompleted, which holds a quest's
 * progress against its type's row at the section's rank. A set starts at bronze in
 * NewPlayerDailyQuests and moves up one rank when its total reward is opened. Commands refuse by
 * throwing RuleFault, and their own checks stand before the first change to the section.
 */
#include "apps/local_server/daily_quest_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {

// Returns a pointer into Ranks, so it holds only as long as the static rows stay in place. Null
// means the type has no row at this rank, which callers treat as a case of its own.
const DailyQuestRankRow* DailyQuestTypeRow::Rank(int32_t rank) const {
  for (const DailyQuestRankRow& row : Ranks) {
    if (row.Id == rank) return &row;
  }
  return nullptr;
}

namespace {

constexpr int32_t kFirstDayTier = 1000000;
constexpr int32_t kHighestRank = 3;
constexpr int32_t kMaxRerollsCode = 601;

// Looks a type up by id across the tiers, the first match winning. tierOut is written only on
// success, so callers set it to null beforehand and test it afterwards.
const DailyQuestTypeRow* FindType(const DailyQuestRows& rows, int32_t id,
                                  const DailyQuestTierRow** tierOut = nullptr) {
  for (const DailyQuestTierRow& tier : rows.Tiers) {
    // A type listed both in the first day's tier and in another one resolves to the other, so its
    // requirements and rewards come from there.
    if (tier.Id == kFirstDayTier) continue;
    for (const DailyQuestTypeRow& type : tier.Quests) {
      if (type.Id != id) continue;
      if (tierOut) *tierOut = &tier;
      return &type;
    }
  }
  return nullptr;
}

// Every entry has counted its type's requirement; none when an entry's type is not required.
std::optional<bool> AllCounted(const std::optional<std::vector<DailyQuestEntry>>& entries,
                               const std::optional<std::vector<DailyQuestEntry>>& required) {
  // A progress without a list has nothing left to count and passes as done, as does an empty list.
  if (!entries) return true;
  bool done = true;
  for (const DailyQuestEntry& entry : *entries) {
    const DailyQuestEntry* requirement = nullptr;
    if (required) {
      for (const DailyQuestEntry& r : *required) {
        if (r.TypeId == entry.TypeId) {
          requirement = &r;
          break;
        }
      }
    }
    // The loop does not stop at the first unfinished entry, so an unrequired type further down
    // still turns the answer into none rather than false.
    if (!requirement) return std::nullopt;
    done = done && entry.Count >= requirement->Count;
  }
  return done;
}

// Adds in 64 bits and stops at the ends of int32 instead of overflowing: 2147483647 plus 1 stays
// 2147483647.
int32_t AddCount(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

const DailyQuestRows& RequiredRows(const DailyQuestRows* rows) {
  if (!rows) throw RuleFault(0, "The static data has no daily quests.");
  return *rows;
}

DailyQuestsSection& RequiredSection(PlayerState& state) {
  if (!state.DailyQuests) throw RuleFault(0, "The player has no daily quests.");
  return *state.DailyQuests;
}

// The reference points into ActiveQuests, so it must not be used after that vector is replaced or
// grows.
DailyQuestRecord& RequiredQuest(DailyQuestsSection& section, int32_t id) {
  for (DailyQuestRecord& quest : section.ActiveQuests) {
    if (quest.Id == id) return quest;
  }
  throw RuleFault(0, "Couldn't find quest with id [ " + std::to_string(id) + " ].");
}

// For commands, which need a plain yes or no: a quest that cannot be judged becomes a fault here,
// while TrackDailyQuests passes over such a quest.
bool Completed(const DailyQuestRows& rows, const DailyQuestRecord& quest, int32_t rank) {
  const std::optional<bool> completed = IsDailyQuestCompleted(rows, quest, rank);
  if (!completed) {
    throw RuleFault(0, "Daily quest [ " + std::to_string(quest.Id) + " ] of type [ " +
                           std::to_string(quest.TypeId) + " ] cannot be judged.");
  }
  return *completed;
}

// A fresh quest of the type at the rank: the first requirement's kind, its entries at 0.
DailyQuestRecord FreshQuest(const DailyQuestTypeRow& type, const DailyQuestRankRow& row,
                            int32_t id) {
  DailyQuestRecord quest;
  quest.Id = id;
  quest.TypeId = type.Id;
  // Yields a list even when the requirement has none, so the new progress holds an empty list
  // rather than a missing one. One entry per required type is what lets AllCounted walk the
  // progress alone.
  const auto zeroed = [](const std::optional<std::vector<DailyQuestEntry>>& required) {
    std::vector<DailyQuestEntry> entries;
    if (required) {
      for (const DailyQuestEntry& entry : *required) entries.push_back({entry.TypeId, 0});
    }
    return entries;
  };
  DailyQuestAmounts amounts;
  // The branches exclude each other, so a row with several requirements gives a quest of one kind
  // only. IsDailyQuestCompleted tests the kinds in the same order.
  if (row.Collect) {
    amounts.Items = zeroed(row.Collect->Items);
    quest.Collect = amounts;
  } else if (row.Online) {
    amounts.Seconds = 0;
    quest.Online = amounts;
  } else if (row.Build) {
    amounts.Buildings = zeroed(row.Build->Buildings);
    quest.Build = amounts;
  } else if (row.Kill) {
    // A kill's requirement is read from Buildings but its progress is kept in Kills;
    // IsDailyQuestCompleted pairs the two fields the same way.
    amounts.Kills = zeroed(row.Kill->Buildings);
    quest.Kill = amounts;
  } else if (row.Craft) {
    amounts.Items = zeroed(row.Craft->Items);
    quest.Craft = amounts;
  } else if (row.Loot) {
    amounts.Times = 0;
    quest.Loot = amounts;
  }
  return quest;
}

// One above the highest active id, not the count of quests: ids 1, 4 and 3 give 5. An empty list
// gives 1.
int32_t NextQuestId(const DailyQuestsSection& section) {
  int32_t last = 0;
  for (const DailyQuestRecord& quest : section.ActiveQuests) last = std::max(last, quest.Id);
  return AddCount(last, 1);
}

// Resolves the chest through the shared Rows(), not the daily quest rows. A reward without a chest
// id, static data without chests and an unknown id all end in the same fault, so callers can use
// the result unchecked.
const RewardChestTypeRow& DailyQuestChestType(std::optional<int32_t> chestTypeId) {
  const RewardChestTypeRow* type =
      chestTypeId && Rows().RewardChests ? Rows().RewardChests->Type(*chestTypeId) : nullptr;
  if (!type) {
    throw RuleFault(0, "Couldn't find " + (chestTypeId ? std::to_string(*chestTypeId) : "no") +
                           " reward chest in static data.");
  }
  return *type;
}

// The chest numbered into the bank's waiting chests, as {"i", "t"}.
BankChest PutWaitingChest(PlayerState& state, int32_t typeId) {
  // Numbers come from the kept counter, not from the list's length, so a chest leaving the list
  // does not free its number for the next one.
  state.Bank.LastChestId = AddCount(state.Bank.LastChestId, 1);
  BankChest chest{state.Bank.LastChestId, typeId};
  state.Bank.Chests.push_back(chest);
  return chest;
}

struct QuestIdInput {
  int32_t QuestId = 0;
  JSON_RECORD(QuestIdInput, JF(QuestId, "i"));
};

struct WaitingChestOutput {
  BankChest Chest;
  JSON_RECORD(WaitingChestOutput, JF(Chest, "c"));
};

struct DailyQuestChestOutput {
  OpenedChestRecord Chest;
  JSON_RECORD(DailyQuestChestOutput, JF(Chest, "p"));
};

// NewQuests and NewReward stay empty when the opened set has no next rank to go on to.
struct OpenedSetOutput {
  OpenedChestRecord Chest;
  std::optional<std::vector<DailyQuestRecord>> NewQuests;
  std::optional<DailyQuestRewardRecord> NewReward;
  JSON_RECORD(OpenedSetOutput, JF(Chest, "p"), JF(NewQuests, "q"), JF(NewReward, "r"));
};

// Here "i" is the new quest's type and "q" its id, whereas "i" in QuestIdInput is the quest's id.
struct RerollOutput {
  int32_t NewQuestTypeId = 0;
  int32_t NewQuestId = 0;
  JSON_RECORD(RerollOutput, JF(NewQuestTypeId, "i"), JF(NewQuestId, "q"));
};

// Gives one quest's reward at the section's current rank, either as a waiting chest in the bank or
// opened at once with its prize handed over. Every check, the chest lookup included, comes before
// the first change, so a refused call leaves the quest and the bank as they were.
CommandAnswer TakeQuestReward(PlayerState& state, const DailyQuestRows& rows, ServerDraws& draws,
                              const RawJson& raw, bool open, int64_t now) {
  const auto input = ReadRuleInput<QuestIdInput>(raw);
  DailyQuestsSection& section = RequiredSection(state);
  DailyQuestRecord& quest = RequiredQuest(section, input.QuestId);
  const DailyQuestTypeRow* type = FindType(rows, quest.TypeId);
  if (!type) {
    throw RuleFault(
        0, "Couldn't find DailyQuestType with id [ " + std::to_string(quest.TypeId) + "] .");
  }
  const DailyQuestRankRow* row = type->Rank(section.Rank);
  if (!row || !row->Reward) {
    throw RuleFault(0, "Couldn't take reward: quest type doesn't have reward specified.");
  }
  if (quest.IsRewardTaken) throw RuleFault(0, "Couldn't take reward: already taken.");
  if (!Completed(rows, quest, section.Rank)) {
    throw RuleFault(0, "Couldn't take reward: quest is not completed.");
  }
  const RewardChestTypeRow& chestType = DailyQuestChestType(row->Reward->ChestTypeId);
  if (!open) {
    quest.IsRewardTaken = true;
    return CommandAnswer{json::ToJsonStr(WaitingChestOutput{PutWaitingChest(state, chestType.Id)}),
                         false};
  }
  // The opened chest never enters the bank's waiting list; its rolls go straight into the prize
  // and the answer.
  DailyQuestChestOutput output{RollChest(chestType, draws)};
  GivePrize(state, PrizeOfRolls(output.Chest), now);
  // Marked only after GivePrize returns, so a fault thrown there leaves the quest unclaimed.
  quest.IsRewardTaken = true;
  return CommandAnswer{json::ToJsonStr(output), false};
}

// The tier of the first quest's type, with a reward; refused with the client's messages.
const DailyQuestTierRow& EnsureSetRewardable(const DailyQuestsSection& section,
                                             const DailyQuestRows& rows) {
  if (section.ActiveQuests.empty()) {
    throw RuleFault(0, "Couldn't give reward: there are no quests.");
  }
  // Only completion counts here: whether the single quests' own rewards were taken is not asked.
  for (const DailyQuestRecord& quest : section.ActiveQuests) {
    if (!Completed(rows, quest, section.Rank)) {
      throw RuleFault(0, "Couldn't give reward: not all of the quests are completed.");
    }
  }
  if (section.IsTotalCompletionRewardTaken) {
    throw RuleFault(0, "Couldn't give reward: already taken.");
  }
  // The tier is derived from the quest's type; the section's ActiveTierTypeId is not consulted,
  // and may name another tier after TakeSetReward has refreshed it.
  const DailyQuestTierRow* tier = nullptr;
  FindType(rows, section.ActiveQuests.front().TypeId, &tier);
  if (!tier || tier->TotalCompletionRewards.empty()) {
    throw RuleFault(0, "Couldn't give reward: specified tier doesn't have it.");
  }
  return *tier;
}

// The first tier, in row order, that holds the level; none when no tier does.
std::optional<int32_t> TierFor(const DailyQuestRows& rows, int32_t level) {
  for (const DailyQuestTierRow& tier : rows.Tiers) {
    if (tier.MinLevel <= level && level <= tier.MaxLevel) return tier.Id;
  }
  return std::nullopt;
}

// Gives the reward for the whole set. Left unopened, the chest goes to the bank and the set stays
// at its rank, marked as taken. Opened, it also replaces the quests with their next rank, or
// closes the set when there is none.
CommandAnswer TakeSetReward(PlayerState& state, const DailyQuestRows& rows, ServerDraws& draws,
                            bool open, int64_t now) {
  DailyQuestsSection& section = RequiredSection(state);
  const DailyQuestTierRow& tier = EnsureSetRewardable(section, rows);
  // The reward kept in the section wins over the tier's; the tier's first is used only when the
  // section holds none. front() is valid because EnsureSetRewardable refuses a tier without
  // rewards.
  const std::optional<int32_t> chestTypeId = section.TotalCompletionReward
                                                 ? section.TotalCompletionReward->ChestTypeId
                                                 : tier.TotalCompletionRewards.front().ChestTypeId;
  const RewardChestTypeRow& chestType = DailyQuestChestType(chestTypeId);
  if (!open) {
    section.IsTotalCompletionRewardTaken = true;
    return CommandAnswer{json::ToJsonStr(WaitingChestOutput{PutWaitingChest(state, chestType.Id)}),
                         false};
  }
  OpenedSetOutput output;
  output.Chest = RollChest(chestType, draws);
  // Bronze 1 goes to 2, silver 2 to 3, and gold 3 to 0, which stands for no next rank.
  const int32_t next = section.Rank + 1 > kHighestRank ? 0 : section.Rank + 1;
  std::vector<DailyQuestRecord> fresh;
  if (next != 0) {
    // Numbering goes on from the old set: quests 1, 2 and 3 are followed by 4, 5 and 6. A type
    // without a row at the next rank is left out and uses up no id.
    int32_t id = NextQuestId(section);
    for (const DailyQuestRecord& quest : section.ActiveQuests) {
      const DailyQuestTypeRow* type = FindType(rows, quest.TypeId);
      const DailyQuestRankRow* row = type ? type->Rank(next) : nullptr;
      if (!row) continue;
      fresh.push_back(FreshQuest(*type, *row, id));
      id = AddCount(id, 1);
    }
  }
  // The next set is already built but not yet stored, so a fault from GivePrize leaves the section
  // unchanged.
  GivePrize(state, PrizeOfRolls(output.Chest), now);
  // Reached after gold, and also when none of the types has a row at the next rank.
  if (fresh.empty()) {
    for (DailyQuestRecord& quest : section.ActiveQuests) quest.IsRewardTaken = true;
    section.IsTotalCompletionRewardTaken = true;
    return CommandAnswer{json::ToJsonStr(output), false};
  }
  // Starts from the tier's first reward in case none is listed for the new rank; if several are,
  // the last one wins.
  DailyQuestRewardRecord reward = tier.TotalCompletionRewards.front();
  for (const DailyQuestRewardRecord& candidate : tier.TotalCompletionRewards) {
    if (candidate.Rank == next) reward = candidate;
  }
  // Copied here and moved into the answer below, so this assignment has to come first.
  // IsTotalCompletionRewardTaken needs no reset, since EnsureSetRewardable lets only an untaken
  // set through.
  section.ActiveQuests = fresh;
  section.Rank = next;
  // The level is read after the prize was given. A level outside all tiers keeps the old tier id,
  // and the quests keep their types either way.
  if (const auto refreshed = TierFor(rows, state.Hero.Level)) section.ActiveTierTypeId = refreshed;
  section.TotalCompletionReward = reward;
  output.NewQuests = std::move(fresh);
  output.NewReward = reward;
  return CommandAnswer{json::ToJsonStr(output), false};
}

// Swaps an unfinished quest for another type of the same tier, in the same place of the list. The
// price is charged after all checks and before the first change, so a fault from Charge leaves the
// quest and the counter alone.
CommandAnswer RerollQuest(PlayerState& state, const DailyQuestRows& rows, const RawJson& raw) {
  const auto input = ReadRuleInput<QuestIdInput>(raw);
  DailyQuestsSection& section = RequiredSection(state);
  DailyQuestRecord& quest = RequiredQuest(section, input.QuestId);
  if (section.RerollsCount == rows.MaxRerollsCount) {
    throw RuleFault(kMaxRerollsCode, "Couldn't reroll quest: maximum rerolls count [ " +
                                         std::to_string(rows.MaxRerollsCount) + " ] is reached.");
  }
  if (Completed(rows, quest, section.Rank)) {
    throw RuleFault(0, "Couldn't reroll quest: it is completed.");
  }
  const DailyQuestTierRow* tier = nullptr;
  FindType(rows, quest.TypeId, &tier);
  if (!tier)
    throw RuleFault(0, "Couldn't find tier for " + std::to_string(quest.TypeId) + " quest.");
  // The tier's types in a ring from the one after the quest's, the first not active.
  const std::vector<DailyQuestTypeRow>& types = tier->Quests;
  // FindType took the tier from this very type, so the search ends inside the list and the modulo
  // below never divides by zero.
  size_t from = 0;
  while (from < types.size() && types[from].Id != quest.TypeId) ++from;
  const DailyQuestTypeRow* next = nullptr;
  // With four types and the quest at index 2, the order is 3, 0, 1, 2. The last step returns to
  // the quest's own type, which is still active and so is passed over.
  for (size_t step = 1; step <= types.size() && !next; ++step) {
    const DailyQuestTypeRow& candidate = types[(from + step) % types.size()];
    const bool active =
        std::any_of(section.ActiveQuests.begin(), section.ActiveQuests.end(),
                    [&](const DailyQuestRecord& q) { return q.TypeId == candidate.Id; });
    if (!active && candidate.Rank(section.Rank)) next = &candidate;
  }
  if (!next) throw RuleFault(0, "Couldn't reroll quest: the tier has no other quest.");
  // The first reroll is free. With a maximum of 3, the second and third are charged and the fourth
  // is refused with code 601.
  if (section.RerollsCount >= 1) Charge(state.Account, rows.RerollPrice);
  section.RerollsCount = AddCount(section.RerollsCount, 1);
  // Taken while the old quest is still listed, so the new id differs from the replaced one too:
  // rerolling 2 out of 1, 2, 3 gives 1, 4, 3.
  const int32_t id = NextQuestId(section);
  quest = FreshQuest(*next, *next->Rank(section.Rank), id);
  return CommandAnswer{json::ToJsonStr(RerollOutput{next->Id, id}), false};
}

}  // namespace

std::optional<DailyQuestsSection> NewPlayerDailyQuests(const DailyQuestRows& rows,
                                                       int32_t heroLevel) {
  constexpr int32_t kBronze = 1;
  const std::optional<int32_t> tierId = TierFor(rows, heroLevel);
  // An empty tierId equals no row's id, so a level without a tier ends in the same empty result as
  // a missing row.
  const auto tier = std::find_if(rows.Tiers.begin(), rows.Tiers.end(),
                                 [&](const DailyQuestTierRow& row) { return row.Id == tierId; });
  if (tier == rows.Tiers.end()) return std::nullopt;
  DailyQuestsSection section;
  section.ActiveTierTypeId = tier->Id;
  section.Rank = kBronze;
  int32_t id = 1;
  for (const DailyQuestTypeRow& type : tier->Quests) {
    // Takes types in row order up to DailyCount. With a count of 3 and five types, the second
    // lacking a bronze row, the first, third and fourth get ids 1, 2 and 3.
    if (static_cast<int32_t>(section.ActiveQuests.size()) >= rows.DailyCount) break;
    const DailyQuestRankRow* row = type.Rank(kBronze);
    if (!row) continue;
    section.ActiveQuests.push_back(FreshQuest(type, *row, id++));
  }
  for (const DailyQuestRewardRecord& reward : tier->TotalCompletionRewards) {
    if (reward.Rank == kBronze) section.TotalCompletionReward = reward;
  }
  return section;
}

// Has three answers: none when the type is unknown or its row does not ask for the quest's kind,
// false when the type has no row at this rank, otherwise the comparison itself. The kind is taken
// from the progress the quest holds, not from the row.
std::optional<bool> IsDailyQuestCompleted(const DailyQuestRows& rows, const DailyQuestRecord& quest,
                                          int32_t rank) {
  const DailyQuestTypeRow* type = FindType(rows, quest.TypeId);
  if (!type) return std::nullopt;
  const DailyQuestRankRow* row = type->Rank(rank);
  if (!row) return false;
  if (quest.Collect)
    return row->Collect ? AllCounted(quest.Collect->Items, row->Collect->Items) : std::nullopt;
  if (quest.Online) {
    if (!row->Online) return std::nullopt;
    // Missing seconds count as 0 on both sides, so a requirement without them is met from the
    // start. Times below work alike.
    return quest.Online->Seconds.value_or(0) >= row->Online->Seconds.value_or(0);
  }
  if (quest.Build)
    return row->Build ? AllCounted(quest.Build->Buildings, row->Build->Buildings) : std::nullopt;
  if (quest.Kill)
    return row->Kill ? AllCounted(quest.Kill->Kills, row->Kill->Buildings) : std::nullopt;
  if (quest.Craft)
    return row->Craft ? AllCounted(quest.Craft->Items, row->Craft->Items) : std::nullopt;
  if (quest.Loot) {
    if (!row->Loot) return std::nullopt;
    return quest.Loot->Times.value_or(0) >= row->Loot->Times.value_or(0);
  }
  return false;
}

// Adds an event to each active quest of its kind that is still unfinished. Rank 0 means no set is
// running, so nothing is counted.
void TrackDailyQuests(PlayerState& state, const DailyQuestRows& rows, DailyQuestEvent event,
                      int32_t typeId, double amount) {
  if (!kDailyQuestsEnabled || !state.DailyQuests || state.DailyQuests->Rank == 0) return;
  DailyQuestsSection& section = *state.DailyQuests;
  // Clamped first because converting a double outside the int32 range is undefined. The fraction
  // is dropped: 2.9 counts as 2.
  const auto count = static_cast<int32_t>(
      std::clamp(amount, static_cast<double>(std::numeric_limits<int32_t>::min()),
                 static_cast<double>(std::numeric_limits<int32_t>::max())));
  const auto addTo = [&](std::optional<std::vector<DailyQuestEntry>>& entries) {
    if (!entries) return;
    for (DailyQuestEntry& entry : *entries) {
      if (entry.TypeId != typeId) continue;
      entry.Count = AddCount(entry.Count, count);
      return;
    }
  };
  for (DailyQuestRecord& quest : section.ActiveQuests) {
    // Both true and none differ from false, so finished quests and those that cannot be judged
    // stop counting.
    if (IsDailyQuestCompleted(rows, quest, section.Rank) != false) continue;
    switch (event) {
      case DailyQuestEvent::Collected:
        if (quest.Collect) addTo(quest.Collect->Items);
        break;
      case DailyQuestEvent::Online:
        // A NaN once added would stay in the sum and keep the quest from ever completing. Seconds
        // take the unrounded amount, so short ticks below one second still add up.
        if (quest.Online && !std::isnan(amount)) {
          quest.Online->Seconds = quest.Online->Seconds.value_or(0) + amount;
        }
        break;
      case DailyQuestEvent::Built:
        if (quest.Build) addTo(quest.Build->Buildings);
        break;
      case DailyQuestEvent::Killed:
        if (quest.Kill) addTo(quest.Kill->Kills);
        break;
      case DailyQuestEvent::Crafted:
        if (quest.Craft) addTo(quest.Craft->Items);
        break;
      case DailyQuestEvent::Looted:
        if (quest.Loot) quest.Loot->Times = AddCount(quest.Loot->Times.value_or(0), count);
        break;
    }
  }
}

// Maps the shared tracked events to the daily quest kinds. Looted and Online pass type 0 because
// their progress has no type, and Online passes Amount instead of Count.
void TrackDailyQuestEvent(PlayerState& state, const DailyQuestRows& rows,
                          const TrackedEvent& event) {
  const double count = event.Count;
  switch (event.Kind) {
    case TrackedEventKind::Crafted:
      TrackDailyQuests(state, rows, DailyQuestEvent::Crafted, event.TypeId, count);
      break;
    case TrackedEventKind::Built:
      // Only placed furniture counts as built; other built events leave the quests alone.
      if (event.FurniturePlaced) {
        TrackDailyQuests(state, rows, DailyQuestEvent::Built, event.TypeId, count);
      }
      break;
    case TrackedEventKind::Collected:
      TrackDailyQuests(state, rows, DailyQuestEvent::Collected, event.TypeId, count);
      break;
    case TrackedEventKind::Killed:
      TrackDailyQuests(state, rows, DailyQuestEvent::Killed, event.TypeId, count);
      break;
    case TrackedEventKind::Looted:
      TrackDailyQuests(state, rows, DailyQuestEvent::Looted, 0, count);
      break;
    case TrackedEventKind::Online:
      TrackDailyQuests(state, rows, DailyQuestEvent::Online, 0, event.Amount);
      break;
    // These kinds move no daily quest. They are listed without a default, so a compiler that
    // checks enum switches can report a newly added kind.
    case TrackedEventKind::Visited:
    case TrackedEventKind::GainedXp:
    case TrackedEventKind::LearntBlueprint:
    case TrackedEventKind::OpenedSessionChest:
    case TrackedEventKind::UsedMedal:
    case TrackedEventKind::ReadNote:
      break;
  }
}

// Has to name the same methods as the branches of ApplyDailyQuestCommand: one listed only here
// would end there in the unknown method fault.
bool IsDailyQuestCommand(std::string_view serverMethod) {
  return serverMethod == "DailyQuests.GetReward" ||
         serverMethod == "DailyQuests.GetAndOpenReward" ||
         serverMethod == "DailyQuests.GetTotalCompletionReward" ||
         serverMethod == "DailyQuests.GetAndOpenTotalCompletionReward" ||
         serverMethod == "DailyQuests.RerollQuest";
}

// Missing static rows are refused before the method name is looked at. The two total reward
// commands act on the whole set and leave the input unread.
CommandAnswer ApplyDailyQuestCommand(PlayerState& state, const DailyQuestRows* rows,
                                     ServerDraws& draws, std::string_view serverMethod,
                                     const RawJson& input, int64_t now) {
  const DailyQuestRows& quests = RequiredRows(rows);
  if (serverMethod == "DailyQuests.GetReward") {
    return TakeQuestReward(state, quests, draws, input, /*open=*/false, now);
  }
  if (serverMethod == "DailyQuests.GetAndOpenReward") {
    return TakeQuestReward(state, quests, draws, input, /*open=*/true, now);
  }
  if (serverMethod == "DailyQuests.GetTotalCompletionReward") {
    return TakeSetReward(state, quests, draws, /*open=*/false, now);
  }
  if (serverMethod == "DailyQuests.GetAndOpenTotalCompletionReward") {
    return TakeSetReward(state, quests, draws, /*open=*/true, now);
  }
  if (serverMethod == "DailyQuests.RerollQuest") return RerollQuest(state, quests, input);
  throw RuleFault(0, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
