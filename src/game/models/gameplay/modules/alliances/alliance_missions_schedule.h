#pragma once

// The one timetable of alliance missions (static data): from Start, a cycle of slots repeated
// without end, each a mission of one category or a cooldown. It tells where in the cycle a moment
// lies; the server decides which missions an alliance gets.
//
// Every operation first checks the cycle: its length is positive, no mission slot is last and no
// two mission slots follow each other; a broken one is a LogicException "Couldn't use alliance
// missions schedule: {0}.". Slot times lie whole minutes from the cycle's start, which is Start
// plus whole cycles. Read only; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

enum class AllianceMissionCategory : int32_t {
  Experience = 1,
  Resources = 2,
  Pve = 3,
};

// "Experience", "Resources", "Pve", else the number.
std::string ToString(AllianceMissionCategory category);

struct AllianceMissionsSchedule {
  struct MissionInfo {
    AllianceMissionCategory Category = AllianceMissionCategory::Experience;

    JSON_RECORD(MissionInfo, JF(Category, "c"));
  };

  struct CooldownInfo {
    // The one instance cooldown slots share.
    static const CooldownInfo Instance;

    JSON_RECORD(CooldownInfo);
  };

  struct Entry {
    int32_t DurationMinutes = 0;
    std::optional<MissionInfo> Mission;    // a mission slot
    std::optional<CooldownInfo> Cooldown;  // a cooldown slot

    bool IsMission() const noexcept { return Mission.has_value(); }
    // An entry without a cooldown counts as a mission slot.
    bool IsCooldown() const noexcept { return Cooldown.has_value(); }
    // The category of a mission slot; LogicException for a slot without one.
    AllianceMissionCategory Category() const;

    // This slot's start and end within the cycle that holds t; ArgumentException for an entry
    // that is not one of the schedule's own.
    base::DateTime StartTime(base::DateTime t, const AllianceMissionsSchedule& schedule) const;
    base::DateTime EndTime(base::DateTime t, const AllianceMissionsSchedule& schedule) const;

    JSON_RECORD(Entry, JF(DurationMinutes, "d"), JF(Mission, "m"), JF(Cooldown, "c"));
  };

  base::DateTime Start;  // UTC: the first cycle's start
  std::vector<Entry> Entries;

  // The cycle's length C: every entry's minutes.
  int64_t DurationMinutes() const;

  // t's offset into its cycle in whole minutes, in [0, C). LogicException "Couldn't calculate
  // elapsed minutes: feature started at [ {0} ] but now is [ {1} ]." for t before Start.
  int32_t MinutesOf(base::DateTime t) const;
  // The slot that holds t; a moment at a slot's end belongs to the next one.
  const Entry& EntryOf(base::DateTime t) const;
  // The running mission slot, or the one after the running cooldown (t moved to its start).
  const Entry& NearestMission(base::DateTime& t) const;
  // The next mission slot that has not begun; t is moved to its start.
  const Entry& NextMission(base::DateTime& t) const;

  base::DateTime MissionStartTime(base::DateTime t) const;
  base::DateTime MissionEndTime(base::DateTime t) const;
  AllianceMissionCategory CategoryOf(base::DateTime t) const;
  base::DateTime NextMissionStartTime(base::DateTime t) const;
  base::DateTime NextMissionEndTime(base::DateTime t) const;
  // The start of the next mission of the category, searched over at most two cycles;
  // LogicException "Couldn't find alliance mission of [ {0} ] category." (the category's name)
  // past them.
  base::DateTime NextMissionStartTime(base::DateTime t, AllianceMissionCategory category) const;

  JSON_RECORD(AllianceMissionsSchedule, JF(Start, "s"), JF(Entries, "e"));

 private:
  // LogicException naming the broken invariant.
  void EnsureUsable() const;
  size_t IndexOf(const Entry& entry) const;
  size_t IndexAt(base::DateTime t) const;
  // The start of the cycle that holds t: Start plus whole cycles.
  base::DateTime CycleStart(base::DateTime t) const;
  base::DateTime StartTimeAt(size_t index, base::DateTime t) const;
};

}  // namespace game
