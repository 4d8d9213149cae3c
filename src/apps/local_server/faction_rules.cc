/*
 * Moves the player's faction progress on and pays its rewards. Medals raise reputation and notes
 * are drawn into the collection; both then send an event through TrackEvent, which comes back to
 * TrackFactionEvent to raise achievement counters and levels. Rewards are not paid at that point:
 * the claim commands later pay the gap between what was reached and what was claimed, then move
 * the claimed mark. Refusals are thrown as RuleFault, and the checks here come before the changes
 * they guard.
 */
#include "apps/local_server/faction_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "apps/local_server/adventure_quest_rules.h"
#include "apps/local_server/effect_rules.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {

const FactionRow* FactionRows::Faction(int32_t type) const {
  for (const FactionRow& row : All) {
    if (row.Type == type) return &row;
  }
  return nullptr;
}

const FactionAchievementRow* FactionRows::Achievement(int32_t id) const {
  for (const FactionAchievementRow& row : Achievements.All) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

namespace {

// A number without a name is printed as it is, so a refusal can still be worded for bad input.
std::string FactionName(int32_t type) {
  switch (type) {
    case 1:
      return "Defenders";
    case 2:
      return "Wizards";
    case 3:
      return "Rogues";
    default:
      return std::to_string(type);
  }
}

std::string TitleName(int32_t title) {
  const int32_t rank = title % 100;
  const char* names[] = {"Wizard", "Defender", "Rogue"};
  if (rank >= 1 && rank <= 10 && title / 100 <= 2) return names[title / 100] + std::to_string(rank);
  return std::to_string(title);
}

std::string AchievementName(int32_t id) {
  switch (id) {
    case 1:
      return "CollectNotesW";
    case 2:
      return "GetGoldMedalsW";
    case 3:
      return "KillEnemyW";
    case 1001:
      return "CollectNotesD";
    case 1002:
      return "GetGoldMedalsD";
    case 1003:
      return "KillEnemyD";
    case 2001:
      return "CollectNotesR";
    case 2003:
      return "GetGoldMedalsR";
    case 2004:
      return "KillEnemyR";
    default:
      return std::to_string(id);
  }
}

// The first two numbers are swapped against FactionName: 1 is Wizards here and Defenders there.
std::string NoteTypeName(int32_t type) {
  switch (type) {
    case 1:
      return "Wizards";
    case 2:
      return "Defenders";
    case 3:
      return "Rogues";
    case 4:
      return "Adventure";
    default:
      return std::to_string(type);
  }
}

// The first rank of each line: 101 is Defender1, 1 is Wizard1 and 201 is Rogue1. A type other than
// 1 or 2 gets 201.
int32_t InitialTitle(int32_t type) { return type == 1 ? 101 : type == 2 ? 1 : 201; }

const FactionRows& RequiredFactionRows(const FactionRows* rows) {
  if (!rows) throw RuleFault(0, "The static data has no factions.");
  return *rows;
}

// Returns a reference into the player's list, so callers change the stored faction directly. The
// names passed on the way are gathered for the refusal.
FactionRecord& RequiredFaction(PlayerState& state, int32_t type) {
  if (!state.Factions) throw RuleFault(0, "The player has no factions.");
  std::string types;
  for (FactionRecord& faction : state.Factions->All) {
    if (faction.Type == type) return faction;
    types += (types.empty() ? "" : ", ") + FactionName(faction.Type);
  }
  throw RuleFault(
      0, "Couldn't find [ " + FactionName(type) + " ] faction. There are only [ " + types + " ].");
}

// The last step in list order reached at `reputation`, or null.
const FactionStepRow* StepAt(const FactionRow& row, int32_t reputation) {
  // There is no early exit, so the answer depends on ascending steps: with 100, 300 and 600, a
  // reputation of 350 gives the step of 300.
  const FactionStepRow* reached = nullptr;
  for (const FactionStepRow& step : row.Rewards) {
    if (step.Points <= reputation) reached = &step;
  }
  return reached;
}

// Merges the entries into the prize by id: two entries of the same good with counts 2 and 3 become
// one of 5. Goods and chests are kept apart because their ids are separate numbers.
void AddItems(PrizeRecord& prize, const std::vector<FactionRewardItemRow>& items) {
  for (const FactionRewardItemRow& item : items) {
    const std::optional<int32_t> id =
        item.BankItemTypeId ? item.BankItemTypeId : item.RewardChestTypeId;
    if (!id) continue;
    auto& counts = item.BankItemTypeId ? prize.Items : prize.Chests;
    // The dictionary is created on first use, so a prize without chests, say, leaves that part
    // unset.
    if (!counts) counts.emplace();
    int32_t held = 0;
    counts->TryGetValue(*id, held);
    counts->Set(*id, held + item.Count);
  }
}

struct AchievementInput {
  int32_t TypeId = 0;
  JSON_RECORD(AchievementInput, JF(TypeId, "t"));
};

struct PrizeOutput {
  PrizeRecord Prize;
  JSON_RECORD(PrizeOutput, JF(Prize, "p"));
};

// Pays every level reached since the last claim as one merged prize. The input names just the
// achievement; the faction comes from its row.
CommandAnswer ClaimAchievement(PlayerState& state, const FactionRows& rows, const RawJson& raw,
                               int64_t now) {
  const auto input = ReadRuleInput<AchievementInput>(raw);
  const std::string name = AchievementName(input.TypeId);
  const FactionAchievementRow* type = rows.Achievement(input.TypeId);
  if (!type) {
    throw RuleFault(0, "Couldn't find [ " + name + " ] faction achievement.");
  }
  FactionRecord& faction = RequiredFaction(state, type->Faction);
  FactionAchievementRecord* achievement = nullptr;
  for (FactionAchievementRecord& held : faction.Achievements) {
    if (held.TypeId == input.TypeId) achievement = &held;
  }
  if (!achievement) {
    throw RuleFault(0, "Couldn't find [ " + name + " ] faction achievement.");
  }
  const std::string start = "Couldn't claim reward for [ " + name + " ] achievement: ";
  const auto levels = static_cast<int32_t>(type->Levels.size());
  // Also keeps the index on the next line within the table.
  if (achievement->ClaimedLevel >= levels) throw RuleFault(0, start + "it has max level.");
  const FactionLevelRow& next = type->Levels[static_cast<size_t>(achievement->ClaimedLevel)];
  // The first counter present decides which target is compared. An achievement without a counter
  // passes this check, and the loop below then pays by Level alone.
  std::optional<int32_t> counter;
  int32_t target = 0;
  if (achievement->CollectNotes) {
    counter = achievement->CollectNotes->Count;
    target = next.CollectNotes ? next.CollectNotes->Count : 0;
  } else if (achievement->UseMedals) {
    counter = achievement->UseMedals->Count;
    target = next.UseMedals ? next.UseMedals->Count : 0;
  } else if (achievement->KillEnemies) {
    counter = achievement->KillEnemies->Count;
    target = next.KillEnemies ? next.KillEnemies->Count : 0;
  }
  if (counter && *counter < target) {
    throw RuleFault(0, start + "expected to have at least [ " + std::to_string(target) +
                           " ] points, but got [ " + std::to_string(*counter) + " ].");
  }
  PrizeOutput output;
  // With ClaimedLevel 1 and Level 3 this pays Levels[1] and Levels[2]. The second bound holds if
  // the table has fewer levels than the player reached.
  for (int32_t level = achievement->ClaimedLevel; level < achievement->Level && level < levels;
       ++level) {
    AddItems(output.Prize, type->Levels[static_cast<size_t>(level)].Reward.Items);
  }
  GivePrize(state, output.Prize, now);
  // Marked after the prize is given, so a fault thrown by GivePrize leaves the levels unclaimed.
  achievement->ClaimedLevel = achievement->Level;
  return CommandAnswer{json::ToJsonStr(output), false};
}

struct ProgressInput {
  int32_t Faction = 0;
  int32_t Title = 0;
  int32_t Stars = 0;
  JSON_RECORD(ProgressInput, JF(Faction, "f"), JF(Title, "t"), JF(Stars, "s"));
};

struct ProgressItem {
  PrizeRecord Prize;
  // Stays an empty object, as nothing here fills it.
  RawJson Result{"{}"};
  JSON_RECORD(ProgressItem, JF(Prize, "p"), JF(Result, "r"));
};

struct ProgressOutput {
  std::vector<ProgressItem> Items;
  JSON_RECORD(ProgressOutput, JF(Items, "i"));
};

// Pays the reputation steps between the claimed and the current reputation, one output item for
// each step, up to the title and stars the client names.
CommandAnswer ClaimProgress(PlayerState& state, const FactionRows& rows, const RawJson& raw,
                            int64_t now) {
  const auto input = ReadRuleInput<ProgressInput>(raw);
  FactionRecord& faction = RequiredFaction(state, input.Faction);
  const FactionRow* row = rows.Faction(input.Faction);
  if (!row) {
    throw RuleFault(0, "Couldn't find [ " + FactionName(input.Faction) + " ] faction.");
  }
  const std::string start = "Couldn't claim reward for [ " + TitleName(input.Title) + " | " +
                            std::to_string(input.Stars) + " ] in [ " + FactionName(faction.Type) +
                            " ] faction: ";
  // Both titles belong to the same faction's line, so comparing the numbers compares the ranks.
  if (faction.Title < input.Title || faction.Stars < input.Stars) {
    throw RuleFault(0, start + "user has only [ " + TitleName(faction.Title) + " | " +
                           std::to_string(faction.Stars) + " ].");
  }
  // Both lookups point into the same row, so equal pointers mean that no new step was reached
  // since the last claim. This also covers the case where neither reaches a step.
  if (StepAt(*row, faction.Reputation) == StepAt(*row, faction.ClaimedReputation)) {
    throw RuleFault(0, start + "user already claimed reward for [ " +
                           std::to_string(faction.ClaimedReputation) +
                           " ] reputation and there is nothing new.");
  }
  ProgressOutput output;
  std::optional<int32_t> claimed;
  for (const FactionStepRow& step : row->Rewards) {
    // The claimed bound is left out and the current one included, so a step is not paid twice.
    if (step.Points <= faction.ClaimedReputation || step.Points > faction.Reputation) continue;
    // A step of the named title with more stars than named ends the claim; it and the later steps
    // wait for another one.
    if (step.Title == input.Title && input.Stars < step.Stars) break;
    ProgressItem& item = output.Items.emplace_back();
    AddItems(item.Prize, step.Items);
    // Keeps the step's points, not the reputation. With steps at 100, 200 and 300, a claimed 100
    // and a reputation of 350, a claim ending before 300 stores 200, so the last step can still be
    // claimed.
    claimed = step.Points;
  }
  // Prizes are given once the list is complete, so the loop above reads the steps without the
  // player's state changing under it.
  for (const ProgressItem& item : output.Items) GivePrize(state, item.Prize, now);
  if (claimed) faction.ClaimedReputation = *claimed;
  return CommandAnswer{json::ToJsonStr(output), false};
}

}  // namespace

// Without static rows the player gets no faction section at all, and TrackFactionEvent then does
// nothing.
std::optional<FactionsSection> NewPlayerFactions(const FactionRows* rows, int64_t eventAt) {
  if (!rows) return std::nullopt;
  FactionsSection section;
  section.NextEventWillAppearAt = eventAt;
  for (const int32_t type : {1, 2, 3}) {
    FactionRecord& faction = section.All.emplace_back();
    faction.Type = type;
    faction.Title = InitialTitle(type);
    for (const FactionAchievementRow& achievement : rows->Achievements.All) {
      if (achievement.Faction != type || achievement.Levels.empty()) continue;
      FactionAchievementRecord& record = faction.Achievements.emplace_back();
      record.TypeId = achievement.Id;
      // The first level alone decides which counters exist. TrackFactionEvent chooses its counter
      // by the same level, so the two have to change together.
      const FactionLevelRow& first = achievement.Levels.front();
      if (first.CollectNotes) record.CollectNotes.emplace();
      if (first.UseMedals) record.UseMedals.emplace();
      if (first.KillEnemies) record.KillEnemies.emplace();
    }
  }
  return section;
}

// Runs through the achievements of all the player's factions, not just one, since an enemy type
// may be named by several. An event counts when the achievement's current level names its type.
void TrackFactionEvent(PlayerState& state, const FactionRows* rows, const TrackedEvent& event) {
  if (!state.Factions || !rows) return;
  if (event.Kind != TrackedEventKind::Killed && event.Kind != TrackedEventKind::UsedMedal &&
      event.Kind != TrackedEventKind::ReadNote) {
    return;
  }
  for (FactionRecord& faction : state.Factions->All) {
    for (FactionAchievementRecord& achievement : faction.Achievements) {
      const FactionAchievementRow* type = rows->Achievement(achievement.TypeId);
      if (!type || type->Levels.empty()) continue;
      const auto levels = static_cast<int32_t>(type->Levels.size());
      // Finished achievements are skipped, and a negative level is kept from being used as an
      // index.
      if (achievement.Level >= levels || achievement.Level < 0) continue;
      // The count the level asks when it names the event's type; the counter of the kind.
      const auto target = [&](const FactionLevelRow& level) -> std::optional<int32_t> {
        switch (event.Kind) {
          case TrackedEventKind::Killed:
            if (!level.KillEnemies) return std::nullopt;
            for (const int32_t enemy : level.KillEnemies->Enemies) {
              if (enemy == event.TypeId) return level.KillEnemies->Count;
            }
            return std::nullopt;
          case TrackedEventKind::UsedMedal:
            if (!level.UseMedals || level.UseMedals->ItemTypeId != event.TypeId)
              return std::nullopt;
            return level.UseMedals->Count;
          default:
            if (!level.CollectNotes || level.CollectNotes->ItemTypeId != event.TypeId) {
              return std::nullopt;
            }
            return level.CollectNotes->Count;
        }
      };
      const FactionLevelRow& first = type->Levels.front();
      // Null means that the first level does not ask for this kind; an empty counter means that
      // the player's record lacks it. Both are skipped below.
      std::optional<FactionCounterRecord>* counter =
          event.Kind == TrackedEventKind::Killed
              ? (first.KillEnemies ? &achievement.KillEnemies : nullptr)
          : event.Kind == TrackedEventKind::UsedMedal
              ? (first.UseMedals ? &achievement.UseMedals : nullptr)
              : (first.CollectNotes ? &achievement.CollectNotes : nullptr);
      if (!counter || !*counter) continue;
      if (!target(type->Levels[static_cast<size_t>(achievement.Level)])) continue;
      int32_t total = (*counter)->Count + event.Count;
      // One event can pass several levels. With targets 5, 10 and 20, a counter of 4 plus 7 gives
      // 11, which reaches two levels and keeps 11 towards the third.
      while (achievement.Level < levels) {
        const FactionLevelRow& row = type->Levels[static_cast<size_t>(achievement.Level)];
        const int32_t needed = row.KillEnemies    ? row.KillEnemies->Count
                               : row.UseMedals    ? row.UseMedals->Count
                               : row.CollectNotes ? row.CollectNotes->Count
                                                  : 0;
        if (total < needed) break;
        // The last level cuts the counter to its target, so a total of 23 against 20 is stored as
        // 20.
        if (achievement.Level + 1 == levels) total = needed;
        ++achievement.Level;
      }
      (*counter)->Count = total;
    }
  }
}

// Raises the reputation by the points, themselves raised by the reputation effect, and turns what
// goes beyond the last step into experience. `points` is used as given; `count` goes just to the
// tracked event.
void UseReputationMedal(PlayerState& state, const FactionRows* rows, int32_t itemTypeId,
                        int32_t faction, int32_t points, int32_t count) {
  FactionRecord& record = RequiredFaction(state, faction);
  const FactionRows& table = RequiredFactionRows(rows);
  const FactionRow* row = table.Faction(faction);
  if (!row || row->Rewards.empty()) {
    throw RuleFault(0, "Faction [ " + FactionName(faction) + " ] has no reputation steps.");
  }
  const double gained = AffectedReputation(state.Effects, points);
  // A gain that is not a number leaves the reputation alone, but the medal is still tracked below.
  if (!std::isnan(gained)) {
    const double max = row->Rewards.back().Points;
    const double total = gained + record.Reputation;
    // The fraction is dropped towards zero. The clamp comes before the cast because converting a
    // double outside the 32-bit range is undefined in C++.
    record.Reputation = static_cast<int32_t>(std::clamp(
        std::trunc(std::min(total, max)), static_cast<double>(std::numeric_limits<int32_t>::min()),
        static_cast<double>(std::numeric_limits<int32_t>::max())));
    const FactionStepRow* step = StepAt(*row, record.Reputation);
    // Title and stars are worked out anew from the reputation. Below the first step they fall back
    // to a new player's values.
    record.Title = step ? step->Title : InitialTitle(faction);
    record.Stars = step ? step->Stars : 1;
    // With a last step at 1000, a reputation of 990 and a gain of 25, the reputation stops at 1000
    // and 15 go to experience.
    if (total - max > 0) GainPlayerExperience(state, total - max);
  }
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::UsedMedal, itemTypeId, count));
}

// Gives the player a random note of the type that is not yet held, then tracks the reading. Once
// all are held, a further reading changes nothing and sends no event.
void ReadFactionNote(PlayerState& state, const FactionRows* rows, int32_t itemTypeId,
                     int32_t noteType) {
  const FactionRows& table = RequiredFactionRows(rows);
  FactionNotesRow notes;
  if (!table.Notes.CountByNote.TryGetValue(noteType, notes)) {
    throw RuleFault(0, "Couldn't find [ " + NoteTypeName(noteType) + " ] note.");
  }
  if (!state.Factions) throw RuleFault(0, "The player has no factions.");
  std::vector<CollectedNotesRecord>& entries = state.Factions->Notes.All;
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [noteType](const auto& held) { return held.Type == noteType; });
  std::vector<int32_t> missing;
  // The missing indexes are listed in ascending order, so the same draw on the same collection
  // picks the same note.
  for (int32_t index = 0; index < notes.Count; ++index) {
    if (entry == entries.end() ||
        std::find(entry->All.begin(), entry->All.end(), index) == entry->All.end()) {
      missing.push_back(index);
    }
  }
  // Checked before the collection is touched, and just when a draw is needed, so a player who
  // holds every note is not refused for lack of a generator.
  if (!missing.empty() && (!state.Random || state.Random->SeedArray.size() != 56)) {
    throw RuleFault(0, "The player has no generator.");
  }
  if (entry == entries.end()) {
    CollectedNotesRecord fresh;
    fresh.Type = noteType;
    entries.push_back(fresh);
    // Adding an entry may move the vector's storage, so the iterator has to be taken again.
    entry = std::prev(entries.end());
  }
  if (missing.empty()) return;
  // The draw picks a place in the missing list, not a note. Of five notes with 0 and 3 held, 1, 2
  // and 4 are missing, and a draw of 1 gives note 2.
  const int32_t drawn = state.Random->Next(0, static_cast<int32_t>(missing.size()));
  entry->All.push_back(missing[static_cast<size_t>(drawn)]);
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::ReadNote, itemTypeId, 1));
}

// The names here and the branches of ApplyFactionCommand have to match: one added just here ends
// in the "Unknown method" refusal.
bool IsFactionCommand(std::string_view serverMethod) {
  return serverMethod == "Factions.ClaimAchievementReward" ||
         serverMethod == "Factions.ClaimProgressReward" || serverMethod == "Factions.GiveQuest";
}

// The faction rows are required before the method is looked at, so without them each command gets
// the same refusal.
CommandAnswer ApplyFactionCommand(PlayerState& state, const FactionRows* rows,
                                  std::string_view serverMethod, const RawJson& input,
                                  int64_t now) {
  const FactionRows& table = RequiredFactionRows(rows);
  if (serverMethod == "Factions.ClaimAchievementReward") {
    return ClaimAchievement(state, table, input, now);
  }
  if (serverMethod == "Factions.ClaimProgressReward")
    return ClaimProgress(state, table, input, now);
  if (serverMethod == "Factions.GiveQuest") {
    // Missing quest rows are passed on as null, which leaves that case to GiveFactionQuest.
    const auto& quests = Rows().AdventureQuests;
    return GiveFactionQuest(state, table, quests ? &*quests : nullptr, now);
  }
  throw RuleFault(0, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
