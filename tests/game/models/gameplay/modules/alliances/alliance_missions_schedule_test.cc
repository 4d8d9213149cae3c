// The alliance missions' timetable: where a moment lies in the cycle, the slot times (whole
// minutes from the cycle's start), the searches for the next mission and the checks of a broken
// timetable.

#include "game/models/gameplay/modules/alliances/alliance_missions_schedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/models/network/logic_exception.h"
#include "json/json_main.h"

namespace game {
namespace {

// Builds a moment counted from 2026-06-01 00:00 UTC, the start of the timetable. The hour may pass
// 23 because it goes into a time span: SlotMoment(1000, 30) is 41 days, 16 hours and 30 minutes
// after that midnight.
base::DateTime SlotMoment(int hour, int minute, int second = 0) {
  return base::DateTime(2026, 6, 1, 0, 0, 0, base::DateTimeKind::Utc) +
         base::TimeSpan(0, hour, minute, second);
}

// [Experience 60, cooldown 30, Pve 60, cooldown 30] from 2026-06-01 00:00 UTC: C = 180.
AllianceMissionsSchedule Cycle() {
  // The four lengths add up as 60 + 30 + 60 + 30 = 180 minutes. The parsed timetable is returned
  // by value, so a test can hold its own copy.
  return *json::FromJsonStr<AllianceMissionsSchedule>(
      R"({"s":1780272000000,"e":[{"d":60,"m":{"c":1}},{"d":30,"c":{}},)"
      R"({"d":60,"m":{"c":3}},{"d":30,"c":{}}]})");
}

// Turns a refusal into its message so that a test can compare it as text. A call that throws
// nothing gives "answered", which matches no expected message. Exceptions of other types pass
// through and fail the test.
std::string ScheduleRefusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const core::LogicException& e) {
    return e.what();
  }
  return "answered";
}

TEST(AllianceMissionsScheduleTest, MomentsOfTheCycleGiveTheirSlotsAtWholeMinutes) {
  const AllianceMissionsSchedule schedule = Cycle();
  ASSERT_EQ(schedule.DurationMinutes(), 180);
  struct Case {
    const char* name;
    base::DateTime t;
    base::DateTime missionStart;
    base::DateTime missionEnd;
    AllianceMissionCategory category;
    base::DateTime nextStart;
    base::DateTime nextEnd;
    base::DateTime nextExperience;
  };
  // Inside a mission the current slot and the next one differ: at 00:10:30 the mission runs from
  // 00:00 and the next starts at 01:30. In a cooldown both searches give the same slot. At 02:45
  // no mission is left in the cycle, so the search wraps to 03:00, where the following cycle
  // begins.
  const Case cases[] = {
      // The seconds of t stay out of the slot times.
      {"inside the first mission", SlotMoment(0, 10, 30), SlotMoment(0, 0), SlotMoment(1, 0),
       AllianceMissionCategory::Experience, SlotMoment(1, 30), SlotMoment(2, 30), SlotMoment(3, 0)},
      {"in the last cooldown", SlotMoment(2, 45), SlotMoment(3, 0), SlotMoment(4, 0),
       AllianceMissionCategory::Experience, SlotMoment(3, 0), SlotMoment(4, 0), SlotMoment(3, 0)},
      {"exactly at the first mission's end", SlotMoment(1, 0), SlotMoment(1, 30), SlotMoment(2, 30),
       AllianceMissionCategory::Pve, SlotMoment(1, 30), SlotMoment(2, 30), SlotMoment(3, 0)},
      // 1000 hours are 333 cycles and 60 minutes: as 01:10:30 of the first cycle.
      {"1000 hours on", SlotMoment(1000, 10, 30), SlotMoment(1000, 30), SlotMoment(1001, 30),
       AllianceMissionCategory::Pve, SlotMoment(1000, 30), SlotMoment(1001, 30),
       SlotMoment(1002, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(schedule.MissionStartTime(c.t), c.missionStart);
    EXPECT_EQ(schedule.MissionEndTime(c.t), c.missionEnd);
    EXPECT_EQ(schedule.CategoryOf(c.t), c.category);
    EXPECT_EQ(schedule.NextMissionStartTime(c.t), c.nextStart);
    EXPECT_EQ(schedule.NextMissionEndTime(c.t), c.nextEnd);
    EXPECT_EQ(schedule.NextMissionStartTime(c.t, AllianceMissionCategory::Experience),
              c.nextExperience);
  }
  // 1000 hours and 10 minutes are 60010 minutes; 333 cycles of 180 take 59940 of them and leave
  // 70. The 30 seconds are dropped.
  EXPECT_EQ(schedule.MinutesOf(SlotMoment(1000, 10, 30)), 70);
  EXPECT_TRUE(schedule.EntryOf(SlotMoment(1, 0)).IsCooldown())
      << "a slot's end belongs to the next slot";
  // One second before the slot's end still belongs to the slot, so its start is 00:00.
  EXPECT_EQ(schedule.EntryOf(SlotMoment(0, 59, 59)).StartTime(SlotMoment(0, 59, 59), schedule),
            SlotMoment(0, 0));
  // An entry can be asked about a moment outside itself. The third slot covers minutes 90 to 150,
  // so for 00:05 its end is 02:30 of the cycle that holds 00:05.
  EXPECT_EQ(schedule.Entries[2].EndTime(SlotMoment(0, 5), schedule), SlotMoment(2, 30));
}

TEST(AllianceMissionsScheduleTest, AMomentBeforeTheStartIsRefused) {
  const AllianceMissionsSchedule schedule = Cycle();
  // One second is less than a whole minute. If the difference were cut to minutes before the
  // check, it would read as minute 0 and the moment would pass as the start.
  const base::DateTime before = SlotMoment(0, 0) - base::TimeSpan::FromSeconds(1);
  EXPECT_EQ(ScheduleRefusal([&] { (void)schedule.MissionStartTime(before); }),
            "Couldn't calculate elapsed minutes: feature started at [ " +
                SlotMoment(0, 0).ToString() + " ] but now is [ " + before.ToString() + " ].");
}

TEST(AllianceMissionsScheduleTest, ABrokenTimetableIsRefusedAndEverySearchEnds) {
  const struct {
    const char* name;
    const char* entries;
    const char* broken;
  } cases[] = {
      {"no slots", "[]", "cycle length is not positive"},
      {"zero minutes", R"([{"d":0,"m":{"c":1}},{"d":0,"c":{}}])", "cycle length is not positive"},
      {"a mission last", R"([{"d":30,"c":{}},{"d":60,"m":{"c":1}}])", "mission slot is last"},
      {"two missions in a row", R"([{"d":60,"m":{"c":1}},{"d":60},{"d":30,"c":{}}])",
       "two mission slots in a row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto schedule = *json::FromJsonStr<AllianceMissionsSchedule>(
        std::string(R"({"s":1780272000000,"e":)") + c.entries + "}");
    // The refusal comes from an ordinary query, not from parsing: reading the JSON succeeds, and
    // the first use of the timetable throws.
    EXPECT_EQ(ScheduleRefusal([&] { (void)schedule.CategoryOf(SlotMoment(1, 0)); }),
              std::string("Couldn't use alliance missions schedule: ") + c.broken + ".");
  }
  // A category no slot has: the search gives up after two cycles.
  EXPECT_EQ(ScheduleRefusal([] {
              (void)Cycle().NextMissionStartTime(SlotMoment(0, 5),
                                                 AllianceMissionCategory::Resources);
            }),
            "Couldn't find alliance mission of [ Resources ] category.");
}

}  // namespace
}  // namespace game
