/*
 * Runs the alliance missions: a repeating timetable starts and ends them, tracked events earn
 * points in them, and finished ones pay their reward steps. The same mission is held twice, in the
 * alliance's record with points per member and in the player's own record. Tracking adds to the
 * player's copy, and SettleAllianceMissions then moves the timetable on, carries the player's
 * points into the alliance's copy and rebuilds the player's list from it. Claims look at the
 * player's copy alone, so they see finishes and totals as the last settlement left them. Refused
 * commands throw RuleFault.
 */
#include "apps/local_server/mission_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "apps/local_server/event_tracking.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {
namespace {

// Slot lengths are given in minutes, while `now`, the schedule's start and the missions' ends are
// in milliseconds.
constexpr int64_t kMissionMinuteMs = 60'000;
// The missions an alliance keeps, the latest ones: older finished ones go.
constexpr size_t kKeptAllianceMissions = 10;

// Sums and gains are worked out in 64 bits and narrowed here, so an overflow stops at the int32
// limit instead of wrapping to the other sign.
int32_t SaturatedPoints(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Accepts null `rows` so that callers can treat a missing table like an unknown type. The pointer
// refers into `rows` and lives no longer than the table.
const AllianceMissionTypeRow* MissionTypeOf(const AllianceMissionsRows* rows, int32_t typeId) {
  if (!rows) return nullptr;
  for (const AllianceMissionTypeRow& type : rows->All) {
    if (type.Id == typeId) return &type;
  }
  return nullptr;
}

// The slot of the timetable that holds `now`: its category (none for a cooldown) and its end.
struct RunningMissionSlot {
  std::optional<int32_t> Category;
  int64_t End = 0;
};

// The entries repeat end to end from the schedule's start. With entries of 60 and 30 minutes,
// minute 100 lies in the second cycle, which starts at minute 90, so the slot is the first entry
// and ends at minute 150.
std::optional<RunningMissionSlot> MissionSlotAt(const AllianceMissionsScheduleRow& schedule,
                                                int64_t now) {
  int64_t cycle = 0;
  for (const AllianceMissionSlotRow& entry : schedule.Entries) cycle += entry.DurationMinutes;
  // An empty or zero-length timetable stops here, before the division by `cycle` below; a time
  // before the start has no slot either.
  if (cycle <= 0 || now < schedule.Start) return std::nullopt;
  const int64_t elapsed = (now - schedule.Start) / kMissionMinuteMs;
  // Evaluated left to right: the integer division drops the part of a cycle already run, so the
  // product is whole cycles. Regrouping the factors would change the result.
  const int64_t cycleStart = schedule.Start + elapsed / cycle * cycle * kMissionMinuteMs;
  int64_t start = cycleStart;
  for (const AllianceMissionSlotRow& entry : schedule.Entries) {
    const int64_t end = start + entry.DurationMinutes * kMissionMinuteMs;
    // The end is exclusive: at exactly `end` the next entry is the running one. An entry of zero
    // minutes is passed over.
    if (now < end) {
      RunningMissionSlot slot;
      // A cooldown still yields a slot with an end, just no category, so the caller starts nothing
      // during it.
      if (!entry.Cooldown && entry.Mission) slot.Category = entry.Mission->Category;
      slot.End = end;
      return slot;
    }
    start = end;
  }
  return std::nullopt;
}

// Adds in 64 bits, since several members' int32 points can exceed an int32 together.
int32_t MissionPointsSum(const base::Dictionary<int64_t, int32_t>& points) {
  int64_t sum = 0;
  for (const auto& [user, value] : points) sum += value;
  return SaturatedPoints(sum);
}

// A missing table and an id without an entry are both worth 0 points, which the tracking treats as
// no gain.
int32_t MissionPointsIn(const std::optional<base::Dictionary<int32_t, int32_t>>& values,
                        int32_t id) {
  if (!values) return 0;
  int32_t value = 0;
  values->TryGetValue(id, value);
  return value;
}

// What one of the mission's type gains by the event.
int64_t MissionGainOf(const AllianceMissionsRows& rows, const AllianceMissionTypeRow& type,
                      const TrackedEvent& event) {
  using mission_kinds::kCraftFood;
  using mission_kinds::kCraftMaterials;
  using mission_kinds::kMining;
  switch (event.Kind) {
    case TrackedEventKind::GainedXp: {
      if (!type.Experience) return 0;
      // Truncated twice: the amount first, then the product. With a multiplier of 0.5, an amount
      // of 7.9 becomes 7, then 3.5, and gains 3.
      const double product = std::trunc(rows.XpMultiplier * std::trunc(event.Amount));
      // The clamp comes before the cast because converting a double outside the integer's range is
      // undefined; an infinite or NaN product gains nothing.
      return std::isfinite(product) ? SaturatedPoints(static_cast<int64_t>(
                                          std::clamp(product, -2147483648.0, 2147483647.0)))
                                    : 0;
    }
    case TrackedEventKind::Crafted:
      if (!type.Resources ||
          (type.Resources->Category != kCraftFood && type.Resources->Category != kCraftMaterials)) {
        return 0;
      }
      // The first entry of the type's category decides: if it does not list the crafted item the
      // gain is 0, and later entries are not consulted.
      for (const AllianceMissionPointsItemRow& item : rows.Points.Resources.Items) {
        if (item.Category == type.Resources->Category) {
          // Widened before multiplying so that a large count cannot overflow an int32; the caller
          // saturates the new totals.
          return static_cast<int64_t>(MissionPointsIn(item.ValueByItem, event.TypeId)) *
                 event.Count;
        }
      }
      return 0;
    case TrackedEventKind::Collected:
      if (!type.Resources || type.Resources->Category != kMining) return 0;
      for (const AllianceMissionPointsItemRow& item : rows.Points.Resources.Items) {
        // Worth the object's table value once per event; unlike crafting, the event's count plays
        // no part.
        if (item.Category == kMining) return MissionPointsIn(item.ValueByObject, event.TypeId);
      }
      return 0;
    case TrackedEventKind::Killed:
      if (!type.Pve) return 0;
      for (const AllianceMissionPveItemRow& item : rows.Points.Pve.Items) {
        if (item.Category == type.Pve->Category)
          return MissionPointsIn(item.ValueByObject, event.TypeId);
      }
      return 0;
    default:
      return 0;
  }
}

// Returns a reference into `state`, so callers change the stored record directly. A player without
// an alliance gets the same refusal as an unknown id.
PlayerMissionRecord& RequiredMissionRecord(PlayerState& state, int32_t id) {
  if (state.Alliance) {
    for (PlayerMissionRecord& mission : state.Alliance->Missions.All) {
      if (mission.Id == id) return mission;
    }
  }
  throw RuleFault(0, "Couldn't find alliance mission type with [ " + std::to_string(id) + " ] id.");
}

struct MissionIdInput {
  int32_t MissionId = 0;
  JSON_RECORD(MissionIdInput, JF(MissionId, "i"));
};

struct MissionPrizeOutput {
  PrizeRecord Prize;
  JSON_RECORD(MissionPrizeOutput, JF(Prize, "p"));
};

void AddRewardStep(PrizeRecord& prize, const AllianceMissionRewardStepRow& step) {
  // A step with both ids set counts as a bank item; its chest is ignored.
  const std::optional<int32_t> id =
      step.BankItemTypeId ? step.BankItemTypeId : step.RewardChestTypeId;
  if (!id || step.Count <= 0) return;
  auto& counts = step.BankItemTypeId ? prize.Items : prize.Chests;
  // The dictionary is created on first use, so a prize without chests or without items keeps that
  // part unset.
  if (!counts) counts.emplace();
  int32_t held = 0;
  counts->TryGetValue(*id, held);
  // Steps naming the same id add up: 2 held and a step of 3 make 5.
  counts->Set(*id, SaturatedPoints(static_cast<int64_t>(held) + step.Count));
}

// Scans all steps, so the table need not be sorted by points. A type without steps has no lowest
// one.
std::optional<int32_t> LowestRewardStep(const AllianceMissionTypeRow& type) {
  std::optional<int32_t> lowest;
  for (const AllianceMissionRewardStepRow& step : type.Reward.Items) {
    if (!lowest || step.Points < *lowest) lowest = step.Points;
  }
  return lowest;
}

// Every reward step the alliance's total reached.
PrizeRecord ReachedPrize(const AllianceMissionTypeRow& type, const PlayerMissionRecord& mission) {
  PrizeRecord prize;
  for (const AllianceMissionRewardStepRow& step : type.Reward.Items) {
    // Steps are cumulative: with steps at 100, 200 and 300, a total of 250 pays the first two
    // together.
    if (step.Points <= mission.TotalPoints) AddRewardStep(prize, step);
  }
  return prize;
}

// The prize of a finished mission whose reward the player has not taken, when a claim would give
// one: the player's points at the type's threshold and the alliance's at its lowest step.
std::optional<PrizeRecord> UnclaimedPrize(const AllianceMissionsRows* rows,
                                          const PlayerMissionRecord& mission) {
  const AllianceMissionTypeRow* type = MissionTypeOf(rows, mission.TypeId);
  // The same conditions as in ClaimMissionReward, answered with none instead of a fault, since
  // this runs during settlement where no command is being refused. Keep the two in step.
  if (!type || !mission.Finished || mission.RewardClaimed ||
      mission.Points < type->MinRewardThreshold) {
    return std::nullopt;
  }
  const std::optional<int32_t> lowest = LowestRewardStep(*type);
  // A type without steps owes nothing here, whereas a direct claim on one succeeds with an empty
  // prize.
  if (!lowest || mission.TotalPoints < *lowest) return std::nullopt;
  return ReachedPrize(*type, mission);
}

CommandAnswer ClaimMissionReward(PlayerState& state, const AllianceMissionsRows* rows,
                                 const RawJson& raw, int64_t now) {
  const int32_t id = ReadRuleInput<MissionIdInput>(raw).MissionId;
  PlayerMissionRecord& mission = RequiredMissionRecord(state, id);
  const std::string opening = "Couldn't claim reward for [ " + std::to_string(id) + " ] mission: ";
  if (!mission.Finished) throw RuleFault(0, opening + "mission is not finished.");
  if (mission.RewardClaimed) throw RuleFault(0, opening + "reward is already taken.");
  const AllianceMissionTypeRow* type = MissionTypeOf(rows, mission.TypeId);
  if (!type) {
    throw RuleFault(0, "Couldn't find alliance mission type with [ " +
                           std::to_string(mission.TypeId) + " ] id.");
  }
  if (mission.Points < type->MinRewardThreshold) {
    throw RuleFault(0, opening + "user has only [ " + std::to_string(mission.Points) +
                           " ], but at least [ " + std::to_string(type->MinRewardThreshold) +
                           " ] are required.");
  }
  // Two separate thresholds apply: the player's own points against the type's minimum above, and
  // the alliance's total against its cheapest step here.
  const std::optional<int32_t> lowest = LowestRewardStep(*type);
  if (lowest && mission.TotalPoints < *lowest) {
    throw RuleFault(0, opening + "alliance has only [ " + std::to_string(mission.TotalPoints) +
                           " ], but at least [ " + std::to_string(*lowest) + " ] are required.");
  }
  MissionPrizeOutput output;
  output.Prize = ReachedPrize(*type, mission);
  GivePrize(state, output.Prize, now);
  // Marked only after the prize is given, so an exception from GivePrize leaves the reward
  // claimable. `mission` refers into the state's list, which must not be resized in between.
  mission.RewardClaimed = true;
  return CommandAnswer{json::ToJsonStr(output), false};
}

// Works once per mission and does not depend on whether the reward was claimed.
CommandAnswer WatchMissionOutro(PlayerState& state, const RawJson& raw) {
  const int32_t id = ReadRuleInput<MissionIdInput>(raw).MissionId;
  PlayerMissionRecord& mission = RequiredMissionRecord(state, id);
  const std::string opening = "Couldn't watch outro of [ " + std::to_string(id) + " ] mission: ";
  if (mission.OutroShown) throw RuleFault(0, opening + "outro was already shown.");
  if (!mission.Finished) throw RuleFault(0, opening + "it is not finished yet.");
  mission.OutroShown = true;
  return CommandAnswer{};
}

// Pays out what SettleAllianceMissions put aside for dropped missions. The list is emptied
// afterwards, so a second claim is refused.
CommandAnswer ClaimMissedMissionRewards(PlayerState& state, int64_t now) {
  if (!state.Alliance || state.Alliance->Missions.MissedRewards.empty()) {
    throw RuleFault(0, "Couldn't claim missed rewards: they're empty.");
  }
  for (const PrizeRecord& prize : state.Alliance->Missions.MissedRewards) {
    GivePrize(state, prize, now);
  }
  state.Alliance->Missions.MissedRewards.clear();
  return CommandAnswer{};
}

}  // namespace

// Null when the served tables have no alliance part or no missions in it; the functions here that
// take `rows` as a pointer accept that.
const AllianceMissionsRows* TheMissionRows() {
  const auto& alliance = Rows().Alliance;
  return alliance && alliance->Missions ? &*alliance->Missions : nullptr;
}

// Brings the alliance's list up to `now` and tells whether a mission finished or started. Only the
// slot running now can start a mission; slots that passed between two calls are not made up for.
bool MoveAllianceMissions(AllianceMissionsRecord& missions, const AllianceMissionsRows* rows,
                          int64_t now) {
  const std::optional<RunningMissionSlot> slot =
      rows && rows->Schedule ? MissionSlotAt(*rows->Schedule, now) : std::nullopt;
  const AllianceMissionTypeRow* type = nullptr;
  if (slot && slot->Category) {
    // If several types share the slot's category, the first in table order is played.
    for (const AllianceMissionTypeRow& row : rows->All) {
      if (row.Category == *slot->Category) {
        type = &row;
        break;
      }
    }
  }
  bool changed = false;
  // Runs without a timetable too, so missions already under way still end. A mission added below
  // cannot finish in the same call, because its slot's end lies after `now`.
  for (AllianceMissionRecord& mission : missions.All) {
    if (!mission.Finished && mission.WillBeFinishedAt <= now) {
      mission.Finished = true;
      changed = true;
    }
  }
  // The slot's end time identifies it: a mission ending then was started for this slot, so
  // repeated calls within the slot add no second one.
  const bool started = slot && std::any_of(missions.All.begin(), missions.All.end(),
                                           [&](const AllianceMissionRecord& m) {
                                             return m.WillBeFinishedAt == slot->End;
                                           });
  if (type && !started) {
    missions.All.push_back({.TypeId = type->Id,
                            .Id = missions.NextId++,
                            .Finished = false,
                            .PointsByMember = {},
                            .WillBeFinishedAt = slot->End});
    int32_t count = 0;
    missions.Revision.NumberByCategory.TryGetValue(type->Category, count);
    missions.Revision.NumberByCategory.Set(type->Category, count + 1);
    missions.Revision.InInitialMode = false;
    missions.LastTypeIds = {type->Id};
    changed = true;
  }
  // Removes from the front, the oldest, and stops at an unfinished one, so the list can stay above
  // the limit for a while.
  while (missions.All.size() > kKeptAllianceMissions && missions.All.front().Finished) {
    missions.All.erase(missions.All.begin());
  }
  return changed;
}

// Returns whether the player's records or missed rewards changed. Changes to the alliance show in
// its revision instead, which can rise twice in one call: for the timetable and for the points.
bool SettleAllianceMissions(std::vector<AllianceRecord>& alliances,
                            const AllianceMissionsRows* rows, int64_t accountId, PlayerState& state,
                            int64_t now) {
  // An invited player is not yet a member, so its points must not enter the alliance's table.
  if (!state.Alliance || !state.Alliance->AllianceId || !state.Alliance->RankId ||
      *state.Alliance->RankId == alliance_ranks::kInvited) {
    return false;
  }
  const auto found = std::find_if(
      alliances.begin(), alliances.end(),
      [&](const AllianceRecord& alliance) { return alliance.Id == *state.Alliance->AllianceId; });
  if (found == alliances.end()) return false;
  AllianceMissionsRecord& missions = found->Data.Missions;
  // Must come before the records are rebuilt, so that they pick up missions just finished, started
  // or dropped.
  if (MoveAllianceMissions(missions, rows, now)) ++found->Data.Revision;
  std::vector<PlayerMissionRecord>& own = state.Alliance->Missions.All;
  // The old list is kept as JSON text to detect any changed field at the end, as `own` is replaced
  // by then.
  const std::string before = json::ToJsonStr(own);
  bool allianceChanged = false;
  std::vector<PlayerMissionRecord> settled;
  for (AllianceMissionRecord& mission : missions.All) {
    const auto held = std::find_if(
        own.begin(), own.end(), [&](const PlayerMissionRecord& r) { return r.Id == mission.Id; });
    PlayerMissionRecord record = held != own.end() ? *held : PlayerMissionRecord{};
    record.TypeId = mission.TypeId;
    record.Id = mission.Id;
    // The player's record counts the player's points; a member without an entry has none.
    int32_t listed = 0;
    mission.PointsByMember.TryGetValue(accountId, listed);
    // An existing player record wins over the alliance's entry: with 40 points held and 25 listed,
    // the entry becomes 40. Without a record, the new one takes the listed points.
    if (held != own.end() && listed != record.Points) {
      mission.PointsByMember.Set(accountId, record.Points);
      allianceChanged = true;
    } else {
      record.Points = listed;
    }
    record.Finished = mission.Finished;
    // Summed after the member's entry is updated, so the total includes the player's latest
    // points.
    record.TotalPoints = MissionPointsSum(mission.PointsByMember);
    settled.push_back(record);
  }
  // A mission the alliance no longer keeps leaves the player's records; a reward the player
  // reached there and never took is owed as a missed one.
  std::vector<PrizeRecord>& missed = state.Alliance->Missions.MissedRewards;
  const size_t missedBefore = missed.size();
  for (const PlayerMissionRecord& record : own) {
    const bool kept = std::any_of(settled.begin(), settled.end(),
                                  [&](const PlayerMissionRecord& r) { return r.Id == record.Id; });
    if (kept) continue;
    // Judged by the player's old copy, with the finish and totals of the last settlement, since
    // the alliance's record is already gone.
    if (std::optional<PrizeRecord> prize = UnclaimedPrize(rows, record)) {
      missed.push_back(std::move(*prize));
    }
  }
  // Has to follow the search for dropped missions, which compares the old list with the new one.
  own = std::move(settled);
  if (allianceChanged) ++found->Data.Revision;
  return json::ToJsonStr(own) != before || missed.size() != missedBefore;
}

// One event can count in several unfinished missions. Points go to the player's record alone; the
// alliance's entry follows at the next settlement.
void TrackAllianceMissionEvent(PlayerState& state, const AllianceMissionsRows* rows,
                               const TrackedEvent& event) {
  if (!rows || !state.Alliance || !state.Alliance->AllianceId) return;
  for (PlayerMissionRecord& mission : state.Alliance->Missions.All) {
    // The flag is the one copied at the last settlement; the mission's end time is not checked
    // here.
    if (mission.Finished) continue;
    const AllianceMissionTypeRow* type = MissionTypeOf(rows, mission.TypeId);
    if (!type) continue;
    const int64_t gain = MissionGainOf(*rows, *type, event);
    if (gain == 0) continue;
    mission.Points = SaturatedPoints(mission.Points + gain);
    // Keeps the shown total in line until settlement recomputes it: a gain of 5 turns 40 of 65
    // into 45 of 70, and the sum then gives 70 again.
    mission.TotalPoints = SaturatedPoints(mission.TotalPoints + gain);
  }
}

bool IsAllianceMissionCommand(std::string_view method) {
  return method == "AllianceMissions.ClaimReward" || method == "AllianceMissions.WatchOutro" ||
         method == "AllianceMissions.ClaimMissedRewards";
}

// A method other than the two compared here is run as the missed-rewards claim, so check
// IsAllianceMissionCommand first.
CommandAnswer ApplyAllianceMissionCommand(PlayerState& state, const AllianceMissionsRows* rows,
                                          std::string_view method, const RawJson& input,
                                          int64_t now) {
  if (method == "AllianceMissions.ClaimReward") return ClaimMissionReward(state, rows, input, now);
  if (method == "AllianceMissions.WatchOutro") return WatchMissionOutro(state, input);
  return ClaimMissedMissionRewards(state, now);
}

}  // namespace local_server
