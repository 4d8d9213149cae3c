/*
 * Places a moment in the repeating cycle by counting whole minutes since Start, reducing them by
 * the cycle's length and walking the slots until the remainder is used up. The mission queries
 * build on that in two steps: NearestMission or NextMission picks a slot and moves t into the
 * cycle where that slot lies, then the slot's StartTime is asked with the moved t. The two steps
 * must keep that order, or the answer falls in the wrong cycle. Nothing is cached, so each query
 * checks the schedule and computes again.
 */
#include "game/models/gameplay/modules/alliances/alliance_missions_schedule.h"

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"

namespace game {

const AllianceMissionsSchedule::CooldownInfo AllianceMissionsSchedule::CooldownInfo::Instance{};

std::string ToString(AllianceMissionCategory category) {
  switch (category) {
    case AllianceMissionCategory::Experience:
      return "Experience";
    case AllianceMissionCategory::Resources:
      return "Resources";
    case AllianceMissionCategory::Pve:
      return "Pve";
  }
  return std::to_string(static_cast<int32_t>(category));
}

AllianceMissionCategory AllianceMissionsSchedule::Entry::Category() const {
  if (!Mission) throw core::LogicException("Couldn't read the category of a slot without mission.");
  return Mission->Category;
}

base::DateTime AllianceMissionsSchedule::Entry::StartTime(
    base::DateTime t, const AllianceMissionsSchedule& schedule) const {
  // Checked first, so a broken schedule is reported as such even when the entry is a foreign one.
  schedule.EnsureUsable();
  return schedule.StartTimeAt(schedule.IndexOf(*this), t);
}

base::DateTime AllianceMissionsSchedule::Entry::EndTime(
    base::DateTime t, const AllianceMissionsSchedule& schedule) const {
  return StartTime(t, schedule) + base::TimeSpan::FromMinutes(DurationMinutes);
}

int64_t AllianceMissionsSchedule::DurationMinutes() const {
  // Summed in 64 bits, so many large 32-bit durations do not overflow the total.
  int64_t minutes = 0;
  for (const Entry& entry : Entries) minutes += entry.DurationMinutes;
  return minutes;
}

void AllianceMissionsSchedule::EnsureUsable() const {
  const char* broken = nullptr;
  // An empty schedule sums to 0 and stops here, which keeps Entries.back() below from being called
  // on an empty vector.
  if (DurationMinutes() <= 0) {
    broken = "cycle length is not positive";
  } else if (!Entries.back().IsCooldown()) {
    broken = "mission slot is last";
  } else {
    // Only neighbours inside the list are compared. The wrap from the last slot to the first needs
    // no test, since the last is already known to be a cooldown.
    for (size_t i = 1; i < Entries.size(); ++i) {
      if (!Entries[i - 1].IsCooldown() && !Entries[i].IsCooldown()) {
        broken = "two mission slots in a row";
        break;
      }
    }
  }
  if (broken) throw core::LogicException("Couldn't use alliance missions schedule: {0}.", broken);
}

size_t AllianceMissionsSchedule::IndexOf(const Entry& entry) const {
  for (size_t i = 0; i < Entries.size(); ++i) {
    // Compared by address, not by value: two slots may hold equal data, and a copy of an entry is
    // refused. Callers must pass a reference into Entries.
    if (&Entries[i] == &entry) return i;
  }
  throw base::ArgumentException("The entry is not one of the schedule's.");
}

int32_t AllianceMissionsSchedule::MinutesOf(base::DateTime t) const {
  EnsureUsable();
  const int64_t elapsedTicks = t.Ticks() - Start.Ticks();
  // Tested before the division, which truncates toward zero: half a minute before Start would
  // otherwise count as minute 0.
  if (elapsedTicks < 0) {
    throw core::LogicException(
        "Couldn't calculate elapsed minutes: feature started at [ {0} ] but now is [ {1} ].",
        Start.ToString(), t.ToString());
  }
  // Whole minutes counted on the ticks: a moment exactly at a slot's end is never a hair short.
  const int64_t elapsedMinutes = elapsedTicks / base::TimeSpan::TicksPerMinute;
  // With a 100-minute cycle, 250 minutes and 30 seconds after Start give 250 whole minutes and the
  // offset 50.
  return static_cast<int32_t>(elapsedMinutes % DurationMinutes());
}

size_t AllianceMissionsSchedule::IndexAt(base::DateTime t) const {
  const int32_t offset = MinutesOf(t);
  int64_t left = offset;
  for (size_t i = 0; i < Entries.size(); ++i) {
    left -= Entries[i].DurationMinutes;
    // For slots of 60, 30 and 10 minutes, offset 60 leaves 0 after the first slot, which is not
    // negative, and -30 after the second, so index 1 is returned.
    if (left < 0) return i;
  }
  // The offset is below the sum of all durations, so the loop returns by the last slot at the
  // latest.
  throw core::LogicException("Couldn't find entry for [ {0} ] duration.", offset);
}

const AllianceMissionsSchedule::Entry& AllianceMissionsSchedule::EntryOf(base::DateTime t) const {
  return Entries[IndexAt(t)];
}

// Makes no check of its own: t must not precede Start and the cycle must be positive, which
// StartTimeAt ensures by calling MinutesOf first. For a 100-minute cycle and 250 elapsed minutes
// it gives Start plus 200.
base::DateTime AllianceMissionsSchedule::CycleStart(base::DateTime t) const {
  const int64_t elapsedMinutes = (t.Ticks() - Start.Ticks()) / base::TimeSpan::TicksPerMinute;
  const int64_t cycles = elapsedMinutes / DurationMinutes();
  return Start + base::TimeSpan::FromMinutes(cycles * DurationMinutes());
}

base::DateTime AllianceMissionsSchedule::StartTimeAt(size_t index, base::DateTime t) const {
  (void)MinutesOf(t);  // the checks: t not before Start
  int64_t before = 0;
  for (size_t i = 0; i < index; ++i) before += Entries[i].DurationMinutes;
  return CycleStart(t) + base::TimeSpan::FromMinutes(before);
}

const AllianceMissionsSchedule::Entry& AllianceMissionsSchedule::NearestMission(
    base::DateTime& t) const {
  const size_t index = IndexAt(t);
  if (!Entries[index].IsCooldown()) return Entries[index];
  // The cooldown's end is the first moment of the next slot. With a 60-minute mission and a
  // 40-minute cooldown, minute 170 lies in the cooldown begun at 160, so t becomes 200 and EntryOf
  // wraps to the first slot.
  t = StartTimeAt(index, t) + base::TimeSpan::FromMinutes(Entries[index].DurationMinutes);
  return EntryOf(t);
}

const AllianceMissionsSchedule::Entry& AllianceMissionsSchedule::NextMission(
    base::DateTime& t) const {
  const size_t index = IndexAt(t);
  if (Entries[index].IsCooldown()) return NearestMission(t);
  // The cooldown after the running mission (a mission slot is never last), then the slot after
  // it, wrapping into the next cycle.
  const size_t cooldown = index + 1;
  // With the same 60 and 40 slots, minute 130 is in the mission, its cooldown begins at 160, t
  // becomes 200 and the index (1 + 1) % 2 gives slot 0.
  t = StartTimeAt(cooldown, t) + base::TimeSpan::FromMinutes(Entries[cooldown].DurationMinutes);
  return Entries[(cooldown + 1) % Entries.size()];
}

base::DateTime AllianceMissionsSchedule::MissionStartTime(base::DateTime t) const {
  // Moves only this method's copy of t. During the last cooldown the unmoved t would give the
  // start of a mission in the cycle that is ending.
  const Entry& mission = NearestMission(t);
  return mission.StartTime(t, *this);
}

base::DateTime AllianceMissionsSchedule::MissionEndTime(base::DateTime t) const {
  const Entry& mission = NearestMission(t);
  return mission.StartTime(t, *this) + base::TimeSpan::FromMinutes(mission.DurationMinutes);
}

AllianceMissionCategory AllianceMissionsSchedule::CategoryOf(base::DateTime t) const {
  // During a cooldown this is the category of the slot that follows it.
  return NearestMission(t).Category();
}

base::DateTime AllianceMissionsSchedule::NextMissionStartTime(base::DateTime t) const {
  const Entry& mission = NextMission(t);
  return mission.StartTime(t, *this);
}

base::DateTime AllianceMissionsSchedule::NextMissionEndTime(base::DateTime t) const {
  const Entry& mission = NextMission(t);
  return mission.StartTime(t, *this) + base::TimeSpan::FromMinutes(mission.DurationMinutes);
}

base::DateTime AllianceMissionsSchedule::NextMissionStartTime(
    base::DateTime t, AllianceMissionCategory category) const {
  // Each step passes one mission slot: two cycles hold every category that the cycle has.
  const size_t steps = 2 * Entries.size();
  for (size_t step = 0; step < steps; ++step) {
    // A running mission of the wanted category is passed over, as the search begins with the next
    // one.
    const Entry& mission = NextMission(t);
    const base::DateTime start = mission.StartTime(t, *this);
    // The slot was picked by its position, so its mission is tested before it is read.
    if (mission.IsMission() && mission.Mission->Category == category) return start;
    t = start + base::TimeSpan::FromMinutes(mission.DurationMinutes);
  }
  throw core::LogicException("Couldn't find alliance mission of [ {0} ] category.",
                             ToString(category));
}

}  // namespace game
