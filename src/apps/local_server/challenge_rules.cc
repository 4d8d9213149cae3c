#include "apps/local_server/challenge_rules.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "json/json_main.h"

namespace local_server {

const ChallengeTypeRow* ChallengeRows::Type(int32_t id) const {
  for (const ChallengeTypeRow& row : All) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

namespace {

struct ChallengeIdRecord {
  int32_t Id = 0;
  JSON_RECORD(ChallengeIdRecord, JF(Id, "i"));
};

struct NewChallengesOutput {
  std::optional<std::vector<ChallengeRecord>> NewChallenges;
  JSON_RECORD(NewChallengesOutput, JF(NewChallenges, "c"));
};

struct NewChallengeOutput {
  std::optional<ChallengeRecord> NewChallenge;
  JSON_RECORD(NewChallengeOutput, JF(NewChallenge, "c"));
};

int32_t AddChallengeCount(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool IsChallengeEntryDone(const ChallengeGoalEntry& entry) {
  if (entry.IsBuilt) return *entry.IsBuilt;
  if (entry.IsVisited) return *entry.IsVisited;
  return entry.CompletedCount.value_or(0) >= entry.RequiredCount.value_or(0);
}

std::optional<bool> IsChallengeListDone(const std::optional<ChallengeListGoal>& goal) {
  if (!goal) return std::nullopt;
  bool any = false;
  bool done = true;
  for (const auto* list : {&goal->Objects, &goal->Items, &goal->Npcs, &goal->Chests}) {
    if (!*list) continue;
    any = true;
    done = done && std::all_of((*list)->begin(), (*list)->end(), IsChallengeEntryDone);
  }
  if (!any) return std::nullopt;
  return done;
}

std::optional<bool> IsDailyChallengeDone(const DailyChallengeGoalRecord& goal) {
  if (goal.Collect) return IsChallengeListDone(goal.Collect);
  if (goal.Kill) return IsChallengeListDone(goal.Kill);
  if (goal.Loot) return IsChallengeListDone(goal.Loot);
  if (goal.Complete) return goal.Complete->CompletedCount >= goal.Complete->RequiredCount;
  if (goal.LearnBlueprint) {
    return goal.LearnBlueprint->CompletedCount >= goal.LearnBlueprint->RequiredCount;
  }
  if (goal.GainXp) return goal.GainXp->CompletedAmount >= goal.GainXp->RequiredAmount;
  if (goal.BeOnline) return goal.BeOnline->CompletedAmount >= goal.BeOnline->RequiredAmount;
  if (goal.OpenSessionChest) {
    return goal.OpenSessionChest->CompletedCount >= goal.OpenSessionChest->RequiredCount;
  }
  if (goal.Visit) return IsChallengeListDone(goal.Visit);
  return std::nullopt;
}

void ResetChallengeList(std::optional<ChallengeListGoal>& goal) {
  if (!goal) return;
  for (auto* list : {&goal->Objects, &goal->Items, &goal->Npcs, &goal->Chests}) {
    if (!*list) continue;
    for (ChallengeGoalEntry& entry : **list) {
      if (entry.CompletedCount) entry.CompletedCount = 0;
      if (entry.IsBuilt) entry.IsBuilt = false;
      if (entry.IsVisited) entry.IsVisited = false;
    }
  }
}

// The same type again with the section's next id and no progress.
ChallengeRecord FreshChallenge(ChallengesSection& section, ChallengeRecord challenge) {
  challenge.Id = section.NextId;
  section.NextId = AddChallengeCount(section.NextId, 1);
  challenge.IsRewardTaken = false;
  for (auto* kind : {&challenge.Craft, &challenge.Build, &challenge.Kill, &challenge.Visit}) {
    if (*kind) ResetChallengeList((*kind)->Goal);
  }
  return challenge;
}

std::string ChallengeRefusalPrefix(std::string_view action, const ChallengeRecord& challenge) {
  return std::string(action) + " challenge [ Id: " + std::to_string(challenge.Id) +
         " | TypeId: " + std::to_string(challenge.TypeId) + " ]";
}

ChallengesSection& RequiredChallengesSection(PlayerState& state) {
  if (!state.Challenges) throw RuleFault(0, "The player has no challenges.");
  return *state.Challenges;
}

const ChallengeRows& RequiredChallengeRows(const ChallengeRows* rows) {
  if (!rows) throw RuleFault(0, "The static data has no challenges.");
  return *rows;
}

// The position of the challenge in All; refused as the client refuses an unknown id.
size_t RequiredChallengeIndex(ChallengesSection& section, int32_t id) {
  if (!section.All) section.All.emplace();
  std::vector<ChallengeRecord>& all = *section.All;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].Id == id) return i;
  }
  std::string ids;
  for (const ChallengeRecord& challenge : all) {
    ids += (ids.empty() ? "" : ", ") + std::to_string(challenge.Id);
  }
  throw RuleFault(
      0, "Couldn't find [ " + std::to_string(id) + " ] challenge. There are only [ " + ids + " ].");
}

CommandAnswer ClaimChallengeReward(PlayerState& state, const ChallengeRows* rows,
                                   const RawJson& raw) {
  const auto input = ReadRuleInput<ChallengeIdRecord>(raw);
  ChallengesSection& section = RequiredChallengesSection(state);
  const ChallengeRows& types = RequiredChallengeRows(rows);
  const size_t index = RequiredChallengeIndex(section, input.Id);
  const ChallengeRecord challenge = (*section.All)[index];
  const std::string prefix = ChallengeRefusalPrefix("Couldn't get reward for", challenge);
  if (challenge.IsRewardTaken) throw RuleFault(0, prefix + ": reward is already taken.");
  const bool daily = challenge.Daily.has_value();
  if (!daily && !challenge.Build && !challenge.Craft && !challenge.Kill) {
    throw RuleFault(0, prefix + ": its goal gives no reward.");
  }
  if (IsChallengeCompleted(challenge) != true) {
    throw RuleFault(0, prefix + ": goal is not completed.");
  }
  const ChallengeTypeRow* type = types.Type(challenge.TypeId);
  if (!type) {
    throw RuleFault(0, "Challenge type '" + std::to_string(challenge.TypeId) +
                           "' is not in the challenges data.");
  }

  section.Points = AddChallengeCount(section.Points, type->Reward.ChallengePoints.value_or(0));
  state.Account.Resources.Crystals += type->Reward.Crystals.value_or(0);
  section.All->erase(section.All->begin() + static_cast<std::ptrdiff_t>(index));
  NewChallengesOutput output;
  if (daily) {
    // The other unfinished daily challenges that count completed ones.
    for (ChallengeRecord& other : *section.All) {
      if (!other.Daily || !other.Daily->Goal || !other.Daily->Goal->Complete) continue;
      if (IsChallengeCompleted(other) != false) continue;
      auto& complete = *other.Daily->Goal->Complete;
      complete.CompletedCount = AddChallengeCount(complete.CompletedCount, 1);
    }
  } else {
    ChallengeRecord next = FreshChallenge(section, challenge);
    section.All->push_back(next);
    int32_t count = 0;
    section.ReceivedChallengesCountByCategory.TryGetValue(type->Category, count);
    section.ReceivedChallengesCountByCategory.Set(type->Category, AddChallengeCount(count, 1));
    output.NewChallenges = std::vector<ChallengeRecord>{std::move(next)};
  }
  return CommandAnswer{json::ToJsonStr(output), false};
}

CommandAnswer RerollHeldChallenge(PlayerState& state, const ChallengeRows* rows,
                                  const RawJson& raw) {
  const auto input = ReadRuleInput<ChallengeIdRecord>(raw);
  ChallengesSection& section = RequiredChallengesSection(state);
  const ChallengeRows& types = RequiredChallengeRows(rows);
  const size_t index = RequiredChallengeIndex(section, input.Id);
  ChallengeRecord& challenge = (*section.All)[index];
  const std::string prefix = ChallengeRefusalPrefix("Couldn't reroll", challenge);
  if (challenge.Daily) throw RuleFault(0, prefix + ": it is Daily.");
  if (IsChallengeCompleted(challenge) != false) throw RuleFault(0, prefix + ": it is completed.");
  if (section.Rerolls >= types.MaxRerollsCountPerDay) {
    throw RuleFault(0, prefix + ": user reached [ " + std::to_string(types.MaxRerollsCountPerDay) +
                           " ] maximum of allowed rerolls.");
  }
  challenge = FreshChallenge(section, challenge);
  section.Rerolls = AddChallengeCount(section.Rerolls, 1);
  NewChallengeOutput output;
  output.NewChallenge = challenge;
  return CommandAnswer{json::ToJsonStr(output), false};
}

}  // namespace

std::optional<bool> IsChallengeCompleted(const ChallengeRecord& challenge) {
  if (challenge.Daily) {
    if (!challenge.Daily->Goal) return std::nullopt;
    return IsDailyChallengeDone(*challenge.Daily->Goal);
  }
  for (const auto* kind : {&challenge.Build, &challenge.Craft, &challenge.Kill, &challenge.Visit}) {
    if (*kind) return IsChallengeListDone((*kind)->Goal);
  }
  return std::nullopt;
}

bool IsChallengeCommand(std::string_view serverMethod) {
  return serverMethod == "Challenges.GetChallengeReward" ||
         serverMethod == "Challenges.RerollChallenge";
}

CommandAnswer ApplyChallengeCommand(PlayerState& state, const ChallengeRows* rows,
                                    std::string_view serverMethod, const RawJson& input) {
  if (serverMethod == "Challenges.GetChallengeReward") {
    return ClaimChallengeReward(state, rows, input);
  }
  if (serverMethod == "Challenges.RerollChallenge") return RerollHeldChallenge(state, rows, input);
  throw RuleFault(0, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
