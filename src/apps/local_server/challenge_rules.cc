/*
 * Creates, advances, rewards and replaces the challenges kept in the player's state, with the
 * static challenge rows as templates. TrackChallengeEvent feeds game events into the held
 * challenges and the opened daily cards, while ApplyChallengeCommand hands a client command to its
 * handler. Templates become challenges in ChallengeOfType, and IsChallengeCompleted is the common
 * test behind progress, claims and rerolls. The handlers make their checks before they move
 * points, crystals or progress, so a RuleFault from a check leaves those as they were. Ids come
 * from the section's NextId, except for the challenges of cards drawn later, which are numbered
 * from their card's id.
 */
#include "apps/local_server/challenge_rules.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "apps/local_server/static_set.h"
#include "base/date_time.h"
#include "json/json_main.h"

namespace local_server {

// Linear search in row order, so the first of two rows with the same id wins; null for an unknown
// id, which the callers must handle. The pointer goes into All and lives only as long as the rows
// stay unchanged.
const ChallengeTypeRow* ChallengeRows::Type(int32_t id) const {
  for (const ChallengeTypeRow& row : All) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

namespace {

// A new player's challenges by type: craft the stone axe, build a campfire, kill the hog, complete
// a daily challenge, stay online 20 s; and the row of three cards, the first visiting the pine
// forest and staying online 10 s.
constexpr int32_t kFirstChallengeTypes[] = {1, 2, 3, 5, 9};
// Each inner pair is one card of the ring, in ring order; NewPlayerChallenges turns the numbers
// into challenges.
constexpr int32_t kFirstCardsChallengeTypes[][2] = {{6, 7}, {8, 7}, {6, 8}};

// When the card after an opened one may be opened.
constexpr int64_t kNextCardDelayMs = 30 * 1000;

// Input of the claim, the reroll and the card opening; for the last one Id is a card's id, not a
// challenge's.
struct ChallengeIdRecord {
  int32_t Id = 0;
  JSON_RECORD(ChallengeIdRecord, JF(Id, "i"));
};

// Answer to a claim; the list stays absent after a daily challenge, which gets no successor.
struct NewChallengesOutput {
  std::optional<std::vector<ChallengeRecord>> NewChallenges;
  JSON_RECORD(NewChallengesOutput, JF(NewChallenges, "c"));
};

// Answer to a reroll: a single challenge under the key that the claim's answer uses for a list.
struct NewChallengeOutput {
  std::optional<ChallengeRecord> NewChallenge;
  JSON_RECORD(NewChallengeOutput, JF(NewChallenge, "c"));
};

// Adds in 64 bits and clamps, so counters stop at the limit instead of overflowing: 2147483647 + 1
// stays 2147483647. A negative b subtracts, as OpenPointsChest does with the points.
int32_t AddChallengeCount(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A flag decides alone when present and the counts are then ignored, so an entry must not carry a
// flag that its kind does not use.
bool IsChallengeEntryDone(const ChallengeGoalEntry& entry) {
  if (entry.IsBuilt) return *entry.IsBuilt;
  if (entry.IsVisited) return *entry.IsVisited;
  // Missing counts read as 0, so an entry with neither flag nor counts is done (0 >= 0).
  return entry.CompletedCount.value_or(0) >= entry.RequiredCount.value_or(0);
}

// Three answers: none when there is no goal or no list in it, otherwise whether every entry of
// every present list is done. A present but empty list counts as done.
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

// Looks at the first kind that is set, in this order, since one is expected; none when no kind is
// set. Counters may pass their target, hence >= throughout.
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

// Clears only the members that are present: giving a counted entry a flag would change how
// IsChallengeEntryDone judges it. The required counts stay.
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
  // The id is taken before NextId moves on: with NextId 15 the challenge becomes 15 and the next
  // one gets 16.
  challenge.Id = section.NextId;
  section.NextId = AddChallengeCount(section.NextId, 1);
  challenge.IsRewardTaken = false;
  // Progress under Daily is not cleared here; both callers turn away a held daily challenge before
  // they get this far.
  for (auto* kind : {&challenge.Craft, &challenge.Build, &challenge.Kill, &challenge.Visit}) {
    if (*kind) ResetChallengeList((*kind)->Goal);
  }
  return challenge;
}

// The entries of a template as a goal's list with no progress: a built or visited flag, or the
// count asked for.
std::optional<std::vector<ChallengeGoalEntry>> EntriesOf(
    const std::optional<std::vector<GoalTemplateEntryRow>>& rows, bool flag) {
  if (!rows) return std::nullopt;
  std::vector<ChallengeGoalEntry> entries;
  for (const GoalTemplateEntryRow& row : *rows) {
    ChallengeGoalEntry entry;
    entry.TypeId = row.TypeId;
    entry.WeaponTypeId = row.WeaponTypeId;
    entry.AttackTypeId = row.AttackTypeId;
    entry.SceneTypeIds = row.SceneTypeIds;
    if (flag) {
      entry.IsBuilt = false;
    } else {
      // An exact Count wins over MinCount; with neither the entry asks for 0 and is done from the
      // start.
      entry.RequiredCount = row.Count ? *row.Count : row.MinCount.value_or(0);
      entry.CompletedCount = 0;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// A list goal of `rows` under the list of its kind.
ChallengeListGoal ListOf(const std::optional<std::vector<GoalTemplateEntryRow>>& rows,
                         std::optional<std::vector<ChallengeGoalEntry>> ChallengeListGoal::*list,
                         bool flag) {
  ChallengeListGoal goal;
  goal.*list = EntriesOf(rows, flag);
  // The list is made present even without rows: VisitOf dereferences it, and IsChallengeListDone
  // would give no verdict for a goal without lists.
  if (!(goal.*list)) goal.*list = std::vector<ChallengeGoalEntry>{};
  return goal;
}

// A visit goal: each location not visited yet.
ChallengeListGoal VisitOf(const std::optional<std::vector<GoalTemplateEntryRow>>& rows) {
  // Locations go under Items because the Visited event marks that list. The true flag spares the
  // entries their counts.
  ChallengeListGoal goal = ListOf(rows, &ChallengeListGoal::Items, true);
  for (ChallengeGoalEntry& entry : *goal.Items) {
    // The built flag has to go, as IsChallengeEntryDone reads it first and a false one would hide
    // the visit.
    entry.IsBuilt.reset();
    entry.IsVisited = false;
  }
  return goal;
}

// No row gives no goal, which lets DailyGoalOf call this for each counter kind without testing it
// first.
std::optional<ChallengeCountGoal> CountOf(const std::optional<AmountTemplateRow>& row) {
  if (!row) return std::nullopt;
  return ChallengeCountGoal{row->Amount, 0};
}

// As CountOf, but in double, because xp and online time advance by fractional amounts.
std::optional<ChallengeAmountGoal> AmountOf(const std::optional<AmountTemplateRow>& row) {
  if (!row) return std::nullopt;
  return ChallengeAmountGoal{static_cast<double>(row->Amount), 0};
}

// Puts each template list under the member that AdvanceChallenge later counts for that kind; the
// two must agree or the goal stops moving.
DailyChallengeGoalRecord DailyGoalOf(const DailyGoalTemplateRow& row) {
  DailyChallengeGoalRecord goal;
  // Resources of the template become Items of the goal, the list the Collected event counts.
  if (row.Collect) goal.Collect = ListOf(row.Collect->Resources, &ChallengeListGoal::Items, false);
  if (row.Kill) goal.Kill = ListOf(row.Kill->Npcs, &ChallengeListGoal::Npcs, false);
  if (row.Loot) goal.Loot = ListOf(row.Loot->Chests, &ChallengeListGoal::Chests, false);
  goal.Complete = CountOf(row.Complete);
  goal.LearnBlueprint = CountOf(row.LearnBlueprint);
  goal.GainXp = AmountOf(row.GainXp);
  goal.BeOnline = AmountOf(row.BeOnline);
  goal.OpenSessionChest = CountOf(row.OpenSessionChest);
  if (row.Visit) goal.Visit = VisitOf(row.Visit->Objects);
  return goal;
}

// The next type of the challenge's category in row order (a ring); its own type when the category
// has no other.
const ChallengeTypeRow* OtherOfCategory(const ChallengeRows& types, int32_t typeId) {
  const size_t count = types.All.size();
  for (size_t at = 0; at < count; ++at) {
    if (types.All[at].Id != typeId) continue;
    // Starts one row after the current type and wraps round: with categories 1, 2, 1 and the type
    // at index 2, step 1 gives (2 + 1) % 3 = 0, which matches. The current row itself is not
    // reached, as step stays below count.
    for (size_t step = 1; step < count; ++step) {
      const ChallengeTypeRow& next = types.All[(at + step) % count];
      if (next.Category == types.All[at].Category) return &next;
    }
    return &types.All[at];
  }
  // The type is not in the rows; the reroll then keeps the challenge's type and goal.
  return nullptr;
}

// The challenge's goal advanced by the event; whether it changed. A completed challenge, or one
// whose goal does not count the event, stays as it is.
bool AdvanceChallenge(ChallengeRecord& challenge, const TrackedEvent& event) {
  // Only a plain false goes on: none, meaning no goal to judge, also differs from false and stops
  // here with the completed ones.
  if (IsChallengeCompleted(challenge) != false) return false;
  // Adds the event's count to every entry of the type, not just the first match.
  const auto count = [&event](std::optional<std::vector<ChallengeGoalEntry>>& list, bool byWeapon) {
    bool changed = false;
    if (!list) return changed;
    for (ChallengeGoalEntry& entry : *list) {
      if (entry.TypeId != event.TypeId) continue;
      // An entry without a weapon accepts a kill with any weapon; one that names a weapon needs
      // that very one.
      if (byWeapon && entry.WeaponTypeId && entry.WeaponTypeId != event.WeaponTypeId) continue;
      // The count is not capped at the required one: 9 of 10 plus an event of 5 gives 14, which
      // still reads as done.
      entry.CompletedCount = AddChallengeCount(entry.CompletedCount.value_or(0), event.Count);
      changed = true;
    }
    return changed;
  };
  // Sets the flag of every entry of the type; a repeated event for a marked entry changes nothing
  // but still reports true.
  const auto mark = [&event](std::optional<std::vector<ChallengeGoalEntry>>& list, bool built) {
    bool changed = false;
    if (!list) return changed;
    for (ChallengeGoalEntry& entry : *list) {
      if (entry.TypeId != event.TypeId) continue;
      (built ? entry.IsBuilt : entry.IsVisited) = true;
      changed = true;
    }
    return changed;
  };
  // Null when the kind or its goal is missing, so the cases below test and then use it in one
  // expression.
  const auto goal = [](std::optional<ChallengeKindRecord>& kind) -> ChallengeListGoal* {
    return kind && kind->Goal ? &*kind->Goal : nullptr;
  };
  DailyChallengeGoalRecord* daily =
      challenge.Daily && challenge.Daily->Goal ? &*challenge.Daily->Goal : nullptr;
  switch (event.Kind) {
    case TrackedEventKind::Crafted:
      return goal(challenge.Craft) && count(goal(challenge.Craft)->Items, false);
    case TrackedEventKind::Built:
      return goal(challenge.Build) && mark(goal(challenge.Build)->Objects, true);
    case TrackedEventKind::Killed:
      // A daily kill goal comes before the plain one, so a challenge is advanced through one of
      // them per event.
      if (daily && daily->Kill) return count(daily->Kill->Npcs, true);
      return goal(challenge.Kill) && count(goal(challenge.Kill)->Npcs, true);
    case TrackedEventKind::Visited:
      if (daily && daily->Visit) return mark(daily->Visit->Items, false);
      return goal(challenge.Visit) && mark(goal(challenge.Visit)->Items, false);
    case TrackedEventKind::Collected:
      return daily && daily->Collect && count(daily->Collect->Items, false);
    case TrackedEventKind::Looted:
      return daily && daily->Loot && count(daily->Loot->Chests, false);
    case TrackedEventKind::GainedXp:
      if (!daily || !daily->GainXp) return false;
      daily->GainXp->CompletedAmount += event.Amount;
      return true;
    case TrackedEventKind::Online:
      // Written as a negated comparison so that zero, negative and NaN amounts are all ignored;
      // adding NaN would spoil the sum for good.
      if (!daily || !daily->BeOnline || !(event.Amount > 0)) return false;
      daily->BeOnline->CompletedAmount += event.Amount;
      return true;
    case TrackedEventKind::LearntBlueprint:
      if (!daily || !daily->LearnBlueprint) return false;
      daily->LearnBlueprint->CompletedCount =
          AddChallengeCount(daily->LearnBlueprint->CompletedCount, event.Count);
      return true;
    case TrackedEventKind::OpenedSessionChest:
      if (!daily || !daily->OpenSessionChest) return false;
      daily->OpenSessionChest->CompletedCount =
          AddChallengeCount(daily->OpenSessionChest->CompletedCount, event.Count);
      return true;
    case TrackedEventKind::UsedMedal:
    // No goal kind counts these two events; they are listed so that the switch names them.
    case TrackedEventKind::ReadNote:
      return false;
  }
  return false;
}

// A daily challenge completed: the unfinished daily challenges that count completed ones count it.
void CountCompletedDaily(ChallengesSection& section) {
  if (!section.All) return;
  for (ChallengeRecord& other : *section.All) {
    if (!other.Daily || !other.Daily->Goal || !other.Daily->Goal->Complete) continue;
    // Counters that reached their target are left alone. A counter that this pass completes does
    // not start another pass, so one completed daily adds at most 1 to each.
    if (IsChallengeCompleted(other) != false) continue;
    auto& complete = *other.Daily->Goal->Complete;
    complete.CompletedCount = AddChallengeCount(complete.CompletedCount, 1);
  }
}

std::string ChallengeRefusalPrefix(std::string_view action, const ChallengeRecord& challenge) {
  return std::string(action) + " challenge [ Id: " + std::to_string(challenge.Id) +
         " | TypeId: " + std::to_string(challenge.TypeId) + " ]";
}

// Throws for a player without the section, so the handlers can use the reference without a test of
// their own.
ChallengesSection& RequiredChallengesSection(PlayerState& state) {
  if (!state.Challenges) throw RuleFault(0, "The player has no challenges.");
  return *state.Challenges;
}

// The rows may be null when the static data lacks them; handlers turn that into a refusal here,
// while event tracking goes on without them.
const ChallengeRows& RequiredChallengeRows(const ChallengeRows* rows) {
  if (!rows) throw RuleFault(0, "The static data has no challenges.");
  return *rows;
}

// The position of the challenge in All; refused as the client refuses an unknown id.
size_t RequiredChallengeIndex(ChallengesSection& section, int32_t id) {
  // A missing list is created empty, so that case ends in the same refusal, with no ids between
  // its brackets.
  if (!section.All) section.All.emplace();
  std::vector<ChallengeRecord>& all = *section.All;
  // Returns a position rather than a pointer because the claim erases by position; it is good only
  // until All next changes.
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

// Pays a completed challenge and takes it off the list. A daily one then advances the counters of
// completed dailies; a build, craft or kill one is put back at the end of the list with a new id
// and no progress.
CommandAnswer ClaimChallengeReward(PlayerState& state, const ChallengeRows* rows,
                                   const RawJson& raw) {
  const auto input = ReadRuleInput<ChallengeIdRecord>(raw);
  ChallengesSection& section = RequiredChallengesSection(state);
  const ChallengeRows& types = RequiredChallengeRows(rows);
  const size_t index = RequiredChallengeIndex(section, input.Id);
  // A copy, because the entry is erased below while its goal is still needed for the next
  // challenge.
  const ChallengeRecord challenge = (*section.All)[index];
  const std::string prefix = ChallengeRefusalPrefix("Couldn't get reward for", challenge);
  if (challenge.IsRewardTaken) throw RuleFault(0, prefix + ": reward is already taken.");
  const bool daily = challenge.Daily.has_value();
  // A challenge with only a visit goal outside Daily is refused here, even when it is completed.
  if (!daily && !challenge.Build && !challenge.Craft && !challenge.Kill) {
    throw RuleFault(0, prefix + ": its goal gives no reward.");
  }
  // Refuses both false and none, so a challenge without a goal cannot be claimed.
  if (IsChallengeCompleted(challenge) != true) {
    throw RuleFault(0, prefix + ": goal is not completed.");
  }
  const ChallengeTypeRow* type = types.Type(challenge.TypeId);
  if (!type) {
    throw RuleFault(0, "Challenge type '" + std::to_string(challenge.TypeId) +
                           "' is not in the challenges data.");
  }

  // Points, or crystals only when the reward has no points, as the client gives it.
  if (type->Reward.ChallengePoints) {
    // The presence of points decides, not their size: a reward of 0 points still takes this branch
    // and gives no crystals.
    section.Points = AddChallengeCount(section.Points, *type->Reward.ChallengePoints);
  } else {
    state.Account.Resources.Crystals += type->Reward.Crystals.value_or(0);
  }
  // Erased before the loop over the dailies, so the claimed challenge cannot count itself.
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
    // A category without an entry starts from 0 and is stored as 1.
    int32_t count = 0;
    section.ReceivedChallengesCountByCategory.TryGetValue(type->Category, count);
    section.ReceivedChallengesCountByCategory.Set(type->Category, AddChallengeCount(count, 1));
    output.NewChallenges = std::vector<ChallengeRecord>{std::move(next)};
  }
  return CommandAnswer{json::ToJsonStr(output), false};
}

// Swaps an unfinished challenge, in its place in the list, for the next type of its category. The
// old progress is lost and one reroll is spent, even when the category offers no other type.
CommandAnswer RerollHeldChallenge(PlayerState& state, const ChallengeRows* rows,
                                  const RawJson& raw) {
  const auto input = ReadRuleInput<ChallengeIdRecord>(raw);
  ChallengesSection& section = RequiredChallengesSection(state);
  const ChallengeRows& types = RequiredChallengeRows(rows);
  const size_t index = RequiredChallengeIndex(section, input.Id);
  ChallengeRecord& challenge = (*section.All)[index];
  const std::string prefix = ChallengeRefusalPrefix("Couldn't reroll", challenge);
  if (challenge.Daily) throw RuleFault(0, prefix + ": it is Daily.");
  // Only an unfinished goal can be rerolled; a challenge without a goal gives none and is refused
  // as well.
  if (IsChallengeCompleted(challenge) != false) throw RuleFault(0, prefix + ": it is completed.");
  // Rerolls counts those already spent: with a maximum of 3 the third passes at 2 and the fourth
  // is refused at 3.
  if (section.Rerolls >= types.MaxRerollsCountPerDay) {
    throw RuleFault(0, prefix + ": user reached [ " + std::to_string(types.MaxRerollsCountPerDay) +
                           " ] maximum of allowed rerolls.");
  }
  const ChallengeTypeRow* next = OtherOfCategory(types, challenge.TypeId);
  // Starts as a copy, which is what remains when the type is unknown to the rows.
  ChallengeRecord other = challenge;
  if (next && (next->Daily || next->Craft || next->Build || next->Kill || next->Visit)) {
    other = ChallengeOfType(*next);
  } else if (next) {
    other.TypeId = next->Id;  // a type without a template keeps the goal
  }
  // Gives the new id and clears what the kept goal had gathered; assigning through the reference
  // keeps the position in All.
  challenge = FreshChallenge(section, other);
  section.Rerolls = AddChallengeCount(section.Rerolls, 1);
  NewChallengeOutput output;
  output.NewChallenge = challenge;
  return CommandAnswer{json::ToJsonStr(output), false};
}

// Name for the refusal text: 2 gives StartChest2, 1000 gives DefaultChest1 and 1009 gives
// DefaultChest10; other ids are shown as numbers.
std::string ChestName(int32_t id) {
  if (id >= 1 && id <= 4) return "StartChest" + std::to_string(id);
  if (id >= 1000 && id <= 1009) return "DefaultChest" + std::to_string(id - 999);
  return std::to_string(id);
}

// Revision is an index into whichever pool this returns, so it must be set back to 0 when the mode
// changes.
const std::vector<ChallengeChestRow>& PoolOf(const ChallengeRows& rows,
                                             const ChallengeChestsRecord& chests) {
  return chests.IsInitialMode ? rows.InitialRewardsPool.Chests : rows.RewardsPool.Chests;
}

// The reward chest type the chest stands for at the hero's level; none when its tier has none.
std::optional<int32_t> RewardChestOf(const ChallengeRows& rows, const ChallengeChestRow& chest,
                                     int32_t level) {
  // A type set for everybody wins and the tiers are not looked at.
  if (chest.RewardChestTypeId) return chest.RewardChestTypeId;
  for (const ChallengeTierRow& tier : rows.Tiers) {
    // Bounds are inclusive and the first tier that holds the level decides; a later tier that
    // overlaps it is not tried.
    if (tier.MinLevel > level || level > tier.MaxLevel) continue;
    int32_t type = 0;
    if (chest.RewardChestsByTier.TryGetValue(tier.Id, type)) return type;
    return std::nullopt;
  }
  return std::nullopt;
}

struct OpenedChestOutput {
  PrizeRecord Prize;
  // The handler leaves this as it is, so the answer carries an empty object.
  RawJson Result{"{}"};
  JSON_RECORD(OpenedChestOutput, JF(Prize, "p"), JF(Result, "r"));
};

// Sells the current points chest: rolls and gives its prize, moves to the next chest and takes the
// price from the points.
CommandAnswer OpenPointsChest(PlayerState& state, const ChallengeRows* rows, ServerDraws& draws,
                              int64_t now) {
  ChallengesSection& section = RequiredChallengesSection(state);
  const ChallengeRows& types = RequiredChallengeRows(rows);
  if (!section.Chests) throw RuleFault(0, "Couldn't open chest: there is no chest for user.");
  ChallengeChestsRecord& chests = *section.Chests;
  const std::vector<ChallengeChestRow>& pool = PoolOf(types, chests);
  // Tests the sign before the cast, since a negative revision would turn into a huge index; an
  // empty pool is refused here too.
  if (chests.Revision < 0 || static_cast<size_t>(chests.Revision) >= pool.size()) {
    throw RuleFault(0, "Couldn't open chest: there is no chest for user.");
  }
  const ChallengeChestRow chest = pool[static_cast<size_t>(chests.Revision)];
  if (section.Points < chest.RequiredPoints) {
    throw RuleFault(0, "Couldn't open [ " + ChestName(chest.Id) + " ] chest: user has only [ " +
                           std::to_string(section.Points) + " ] points but [ " +
                           std::to_string(chest.RequiredPoints) + " ] are required.");
  }
  OpenedChestOutput output;
  // When no reward chest fits the hero's level the prize stays empty, yet the chest still moves on
  // and its points are taken.
  if (const auto rewardType = RewardChestOf(types, chest, state.Hero.Level)) {
    const RewardChestTypeRow* type =
        Rows().RewardChests ? Rows().RewardChests->Type(*rewardType) : nullptr;
    if (!type) {
      throw RuleFault(
          0, "Reward chest type '" + std::to_string(*rewardType) + "' is not in the static data.");
    }
    // The draws are made only after the refusals, so a refused command uses none of them.
    output.Prize = PrizeOfRolls(RollChest(*type, draws));
    GivePrize(state, output.Prize, now);
  }
  // With 4 initial chests, revision 3 is the last (3 + 1 < 4 fails): the position returns to 0 in
  // the regular pool. At that pool's end it returns to 0 again, so the regular chests repeat.
  if (static_cast<size_t>(chests.Revision) + 1 < pool.size()) {
    ++chests.Revision;
  } else {
    chests.Revision = 0;
    chests.IsInitialMode = false;
  }
  // Points above the price are kept: 120 points and a chest of 100 leave 20.
  section.Points = AddChallengeCount(section.Points, -chest.RequiredPoints);
  return CommandAnswer{json::ToJsonStr(output), false};
}

std::string CardIds(const OldDailyCardsRecord& daily) {
  std::string ids;
  for (const DailyCardRecord& card : daily.Cards) {
    ids += (ids.empty() ? "" : ", ") + std::to_string(card.Id);
  }
  return "[ " + ids + " ]";
}

std::string TimeText(int64_t ms) { return base::DateTime::FromUnixTimeMilliseconds(ms).ToString(); }

// NewCard stays absent when card 1 is opened, as that opening replaces nothing.
struct NewCardOutput {
  std::optional<DailyCardRecord> NewCard;
  int64_t NextWillBeAvailableAt = 0;
  JSON_RECORD(NewCardOutput, JF(NewCard, "c"), JF(NextWillBeAvailableAt, "t"));
};

// The pool's next card: its challenges numbered after the card's id (they do not draw on NextId,
// which the client moves on by one for the card alone).
DailyCardRecord NextCard(ChallengesSection& section, OldDailyCardsRecord& daily,
                         const ChallengeRows& types) {
  DailyCardRecord card;
  card.Id = section.NextId;
  section.NextId = AddChallengeCount(section.NextId, 1);
  const auto& pool = types.OldInitialDailyCardsPool.Cards;
  if (!pool.empty()) {
    // The pool is walked as a ring by the number of cards handed out: with 5 cards, revision 7
    // gives index 2. The empty test above keeps the modulo from dividing by zero.
    const auto& type = pool[static_cast<size_t>(daily.Revision) % pool.size()];
    int32_t number = 0;
    for (const int32_t typeId : type.ChallengeTypeIds) {
      const ChallengeTypeRow* row = types.Type(typeId);
      // Types without a row are left out before number moves, so the ids stay consecutive.
      if (!row) continue;
      ChallengeRecord challenge = ChallengeOfType(*row);
      // Card 15 gives its challenges the ids 1501, 1502 and so on.
      challenge.Id = card.Id * 100 + ++number;
      card.Challenges.push_back(std::move(challenge));
    }
  }
  daily.Revision = AddChallengeCount(daily.Revision, 1);
  return card;
}

// Opens one card of the ring, pays the fixed reward, replaces the card before it with a fresh one
// and starts the waiting time of the card after it.
CommandAnswer OpenDailyCard(PlayerState& state, const ChallengeRows* rows, const RawJson& raw,
                            int64_t now) {
  const auto input = ReadRuleInput<ChallengeIdRecord>(raw);
  ChallengesSection& section = RequiredChallengesSection(state);
  const ChallengeRows& types = RequiredChallengeRows(rows);
  if (!section.OldDaily) section.OldDaily.emplace();
  OldDailyCardsRecord& daily = *section.OldDaily;
  const auto count = static_cast<int32_t>(daily.Cards.size());
  int32_t at = 0;
  while (at < count && daily.Cards[static_cast<size_t>(at)].Id != input.Id) ++at;
  const std::string id = "[ " + std::to_string(input.Id) + " ]";
  // Also catches an empty ring, before count is used as a divisor below.
  if (at == count) {
    throw RuleFault(
        0, "Couldn't find card with " + id + " id. There are only: " + CardIds(daily) + ".");
  }
  // Neighbours in the ring; count is added first so that the index cannot go negative: in a ring
  // of 3, position 0 has 2 before it and 1 after it.
  const auto before = static_cast<size_t>((at + count - 1) % count);
  const auto after = static_cast<size_t>((at + 1) % count);
  DailyCardRecord& card = daily.Cards[static_cast<size_t>(at)];
  if (card.IsOpened) throw RuleFault(0, "Couldn't open card " + id + ": it is already opened.");
  // Cards open in ring order. Card 1 is exempt, because the card before it is the last of the ring
  // and still closed at that time.
  if (card.Id != 1 && !daily.Cards[before].IsOpened) {
    throw RuleFault(0, "Couldn't open card " + id + ": previous card with [ " +
                           std::to_string(daily.Cards[before].Id) + " ] id is closed.");
  }
  // A card whose time equals now may be opened; one without a time is held back only by the order.
  if (card.WillBeAvailableAt && *card.WillBeAvailableAt > now) {
    throw RuleFault(0, "Couldn't open card " + id + ": it will be available only at [ " +
                           TimeText(*card.WillBeAvailableAt) + " ]. But now is [ " + TimeText(now) +
                           " ].");
  }
  card.IsOpened = true;
  card.WillBeAvailableAt.reset();
  section.Points = AddChallengeCount(section.Points, types.OldDailyCardsOpenReward.Points);
  state.Account.Resources.Crystals += types.OldDailyCardsOpenReward.Crystals;
  NewCardOutput output;
  if (input.Id != 1) {
    output.NewCard = NextCard(section, daily, types);
    // Overwrites the slot in place, so the ring keeps its size and the references into it stay
    // valid. In the starting ring 1, 4, 7, opening 4 replaces card 1.
    daily.Cards[before] = *output.NewCard;
  }
  output.NextWillBeAvailableAt = now + kNextCardDelayMs;
  // Comes after the replacement because in a ring of two both neighbours are the same slot, and
  // the new card must get the time.
  daily.Cards[after].WillBeAvailableAt = output.NextWillBeAvailableAt;
  return CommandAnswer{json::ToJsonStr(output), false};
}

}  // namespace

// Builds the starting section: three closed cards, five held challenges and the first chest of the
// initial pool; none without static rows.
std::optional<ChallengesSection> NewPlayerChallenges(const ChallengeRows* rows) {
  if (!rows) return std::nullopt;
  ChallengesSection section;
  const auto numbered = [&section, rows](int32_t typeId) {
    const ChallengeTypeRow* type = rows->Type(typeId);
    // A type missing from the rows gives a challenge with the type's number but no goal, so it
    // neither advances nor can be claimed.
    ChallengeRecord challenge = type ? ChallengeOfType(*type) : ChallengeRecord{};
    challenge.TypeId = typeId;
    challenge.Id = section.NextId++;
    return challenge;
  };
  // The cards must be numbered before the held challenges: the first card has to get id 1, which
  // OpenDailyCard treats as the start. The cards become 1, 4 and 7 with two challenges after each,
  // the held ones 10 to 14, and NextId ends at 15.
  OldDailyCardsRecord& daily = section.OldDaily.emplace();
  for (const auto& typeIds : kFirstCardsChallengeTypes) {
    DailyCardRecord& card = daily.Cards.emplace_back();
    card.Id = section.NextId++;
    for (const int32_t typeId : typeIds) card.Challenges.push_back(numbered(typeId));
  }
  section.All.emplace();
  for (const int32_t typeId : kFirstChallengeTypes) section.All->push_back(numbered(typeId));
  section.Chests.emplace();
  return section;
}

// Copies the template's goals with no progress. Id stays 0 and the caller must set it.
ChallengeRecord ChallengeOfType(const ChallengeTypeRow& type) {
  ChallengeRecord challenge;
  challenge.TypeId = type.Id;
  if (type.Daily) {
    challenge.Daily.emplace();
    if (type.Daily->Goal) challenge.Daily->Goal = DailyGoalOf(*type.Daily->Goal);
  }
  // Keeps a kind present even when its template has no goal, so the challenge still shows its kind
  // while its completion reads as none.
  const auto kind = [](const std::optional<KindTemplateRow>& row, auto make) {
    std::optional<ChallengeKindRecord> record;
    if (!row) return record;
    record.emplace();
    if (row->Goal) record->Goal = make(*row->Goal);
    return record;
  };
  challenge.Craft = kind(type.Craft, [](const GoalTemplateRow& goal) {
    return ListOf(goal.Items, &ChallengeListGoal::Items, false);
  });
  challenge.Build = kind(type.Build, [](const GoalTemplateRow& goal) {
    return ListOf(goal.Objects, &ChallengeListGoal::Objects, true);
  });
  challenge.Kill = kind(type.Kill, [](const GoalTemplateRow& goal) {
    return ListOf(goal.Npcs, &ChallengeListGoal::Npcs, false);
  });
  challenge.Visit =
      kind(type.Visit, [](const GoalTemplateRow& goal) { return VisitOf(goal.Objects); });
  return challenge;
}

// Advances the held challenges first, which then wait for a claim, and after them those of the
// opened cards, some of which are paid right here. Without static rows progress still counts, but
// no reward is added.
void TrackChallengeEvent(PlayerState& state, const ChallengeRows* rows, const TrackedEvent& event) {
  if (!state.Challenges) return;
  ChallengesSection& section = *state.Challenges;
  if (section.All) {
    for (ChallengeRecord& challenge : *section.All) AdvanceChallenge(challenge, event);
  }
  if (!section.OldDaily) return;
  // The challenges of the opened cards that a kill, a loot or a collected resource completes pay
  // their reward that moment, as the client's tracking pays them; the other events leave them
  // completed.
  const bool paysAtOnce = event.Kind == TrackedEventKind::Killed ||
                          event.Kind == TrackedEventKind::Looted ||
                          event.Kind == TrackedEventKind::Collected;
  for (DailyCardRecord& card : section.OldDaily->Cards) {
    // Closed cards gather no progress; what happened before the opening does not count.
    if (!card.IsOpened) continue;
    for (ChallengeRecord& challenge : card.Challenges) {
      // AdvanceChallenge returns false for a goal completed earlier, so only the event that
      // completes it gets past this test.
      if (!AdvanceChallenge(challenge, event) || !paysAtOnce ||
          IsChallengeCompleted(challenge) != true) {
        continue;
      }
      if (challenge.IsRewardTaken) continue;
      challenge.IsRewardTaken = true;
      const ChallengeTypeRow* type = rows ? rows->Type(challenge.TypeId) : nullptr;
      if (type) {
        section.Points =
            AddChallengeCount(section.Points, type->Reward.ChallengePoints.value_or(0));
        if (!type->Reward.ChallengePoints) {
          state.Account.Resources.Crystals += type->Reward.Crystals.value_or(0);
        }
      }
      // Advances counters among the held challenges only; a counter inside a card is not touched.
      CountCompletedDaily(section);
    }
  }
}

// True or false for a goal that can be judged, none for a missing one. Callers compare with true
// or false on purpose: != false stops at none as well as at completed, and != true refuses none as
// well as unfinished.
std::optional<bool> IsChallengeCompleted(const ChallengeRecord& challenge) {
  if (challenge.Daily) {
    if (!challenge.Daily->Goal) return std::nullopt;
    return IsDailyChallengeDone(*challenge.Daily->Goal);
  }
  // The first kind present decides, even when its goal is missing; the later ones are not looked
  // at.
  for (const auto* kind : {&challenge.Build, &challenge.Craft, &challenge.Kill, &challenge.Visit}) {
    if (*kind) return IsChallengeListDone((*kind)->Goal);
  }
  return std::nullopt;
}

// Must name the same methods as ApplyChallengeCommand: a name missing here is not recognised as a
// challenge command, and one missing there ends in its refusal.
bool IsChallengeCommand(std::string_view serverMethod) {
  return serverMethod == "Challenges.GetChallengeReward" ||
         serverMethod == "Challenges.RerollChallenge" || serverMethod == "Challenges.OpenChest" ||
         serverMethod == "Challenges.OpenDailyCard";
}

// Only the chest uses the random draws, and only the chest and the card need the time; the chest
// reads no input, since the section itself knows which one is next.
CommandAnswer ApplyChallengeCommand(PlayerState& state, const ChallengeRows* rows,
                                    ServerDraws& draws, std::string_view serverMethod,
                                    const RawJson& input, int64_t now) {
  if (serverMethod == "Challenges.GetChallengeReward") {
    return ClaimChallengeReward(state, rows, input);
  }
  if (serverMethod == "Challenges.RerollChallenge") return RerollHeldChallenge(state, rows, input);
  if (serverMethod == "Challenges.OpenChest") return OpenPointsChest(state, rows, draws, now);
  if (serverMethod == "Challenges.OpenDailyCard") return OpenDailyCard(state, rows, input, now);
  throw RuleFault(0, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
