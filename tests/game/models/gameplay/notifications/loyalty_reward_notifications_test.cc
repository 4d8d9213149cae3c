// The loyalty reward reminders: their ids, delays, the step and reward they are built for, and
// their planning on the first sign-in of the day.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_common_data.h"
#include "json/json_main.h"
#include "support/fake_time_service.h"
#include "support/modules_user.h"
#include "support/recording_local_notification_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using base::DateTime;
using base::TimeSpan;

// A paid program of three steps reached by days (rewards: chests 5, 6, 7; the first step's next
// pass: chest 8), and a weekly program whose iteration 1 (two steps: chests 9, 10) is followed by
// iteration 2 (chest 11). Chest 9 is static and holds good 500 first.
constexpr const char* kReminderStatics = R"({"lp":{"t":[
  {"i":3,"s":[{"r":{"c":{"r":5}},"i":{"1":{"c":{"r":8}}},"d":{"x":1}},
              {"r":{"c":{"r":6}},"d":{"x":2}},{"r":{"c":{"r":7}},"d":{"x":3}}]},
  {"i":4,"r":[{"i":1,"n":2,"s":[{"r":{"c":{"r":9}}},{"r":{"c":{"r":10}}}]},
              {"i":2,"n":1,"s":[{"r":{"c":{"r":11}}}]}]}]},
  "ru":{"i":[{"i":9,"s":true,"r":[{"r":1,"c":[{"i":500,"c":1},{"i":501,"c":1}]}]},{"i":10}]}})";

// The parse result is dereferenced unchecked, so the text has to be JSON that yields a program.
LoyaltyProgram ReminderProgram(const std::string& text) {
  return *json::FromJsonStr<LoyaltyProgram>(text);
}

class LoyaltyRewardNotificationsTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the static data goes into the service object
  // that staticsSlot has already registered.
  LoyaltyRewardNotificationsTest() { statics->Set(test::ReadStaticData(kReminderStatics)); }

  struct Built {
    int32_t step;
    std::optional<RewardChestTypeId> chest;
    std::optional<BankItemTypeId> item;
  };
  // Copies the values out, so a caller can pass a temporary reminder and keep the result after it
  // is gone.
  static Built Of(const LoyaltyRewardBaseNotification& push) {
    return {push.Step(), push.RewardChestTypeId(), push.RewardItemTypeId()};
  }

  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<test::RecordingLocalNotificationService> service =
      std::make_shared<test::RecordingLocalNotificationService>();
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  // The slots are declared after the services they register, because members are built in order
  // and each slot needs its finished pointer.
  core::test::ScopedService<ITimeService> timeSlot{time};
  core::test::ScopedService<ILocalNotificationService> serviceSlot{service};
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
};

TEST_F(LoyaltyRewardNotificationsTest, TheRemindersFireAtTheirDeviceTimesOnTheNextDay) {
  // Pins the clock at 10:00 with a zero offset, so device time equals UTC and the delays below
  // don't depend on the machine's time zone.
  base::ScopedClockOverride clock(base::Ticks{0}, DateTime(2026, 12, 29, 10, 0, 0).Ticks(),
                                  std::chrono::hours(0));
  time->Set(DateTime(2026, 12, 29, 10, 0, 0));
  const LoyaltyProgram paid = ReminderProgram(R"({"t":3,"d":{"d":2}})");
  auto morning = std::make_shared<LoyaltyRewardMorningNotification>(paid, true);
  auto evening = std::make_shared<LoyaltyRewardEveningNotification>(paid, true);
  // From 10:00 on the 29th, 21 h 10 min leads to 07:10 on the 30th, and the evening delay of 34 h
  // 25 min to 20:25 on the same day.
  EXPECT_EQ(morning->Delay(), TimeSpan::FromHours(21) + TimeSpan::FromMinutes(10));
  EXPECT_EQ(evening->Delay(), TimeSpan::FromHours(34) + TimeSpan::FromMinutes(25));
  EXPECT_EQ(morning->TypeId(), LocalNotificationTypeId::LoyaltyRewardAvailable);
  EXPECT_EQ(evening->TypeId(), LocalNotificationTypeId::LoyaltyRewardAvailable);
  // Built to cancel: the step reached now (step 1), nothing else.
  EXPECT_EQ(morning->Id(), 134217728 | 1);
  // The low bits of both bases are zero, so or-ing in a small step simply adds it: 150994944 | 1
  // is 150994945. Two days played give the zero-based step 1.
  EXPECT_EQ(evening->Id(), 150994944 | 1);
  EXPECT_FALSE(morning->RewardChestTypeId());
}

// With the flag false a reminder looks ahead to the step after the completed ones and finds its
// reward in the static data. With the flag true it reports the current step instead.
TEST_F(LoyaltyRewardNotificationsTest, TheNextStepAndItsRewardFollowTheProgram) {
  struct Case {
    const char* program;
    int32_t step;
    int32_t chest;
    std::optional<int32_t> item;
  };
  // Steps count from 0 while days count what is done, so one day played points at step 1, the
  // second step, with chest 6. Once the count reaches the number of steps it wraps to step 0:
  // three paid days lead to chest 8, and two days of weekly iteration 1 lead to chest 11 of
  // iteration 2.
  const std::vector<Case> cases = {
      {R"({"t":3})", 0, 5, std::nullopt},                 // nothing completed: the first
      {R"({"t":3,"d":{"d":1}})", 1, 6, std::nullopt},     // the step after the completed
      {R"({"t":3,"d":{"d":3}})", 0, 8, std::nullopt},     // past the last: the next pass
      {R"({"t":4,"a":{"i":1,"d":{"a":0}}})", 0, 9, 500},  // a static chest names its good
      {R"({"t":4,"a":{"i":1,"d":{"a":1}}})", 1, 10, std::nullopt},
      {R"({"t":4,"a":{"i":1,"d":{"a":2}}})", 0, 11, std::nullopt},  // the following iteration
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const LoyaltyProgram program = ReminderProgram(c.program);
    const auto built = Of(LoyaltyRewardMorningNotification(program, false));
    EXPECT_EQ(built.step, c.step);
    EXPECT_EQ(built.chest, static_cast<RewardChestTypeId>(c.chest));
    // An item is expected just for chest 9, whose static entry lists goods 500 and 501; the first
    // one is taken. Chest 10 has an entry without goods, and the other chests have none.
    if (c.item) {
      EXPECT_EQ(built.item, static_cast<BankItemTypeId>(*c.item));
    } else {
      EXPECT_FALSE(built.item);
    }
  }
  // Iteration 1 has two steps, yet a count of 5 comes back as 5: with the flag the weekly count is
  // neither wrapped nor capped.
  const auto weeklyNow = Of(LoyaltyRewardEveningNotification(
      ReminderProgram(R"({"t":4,"a":{"i":1,"d":{"a":5}}})"), true));
  EXPECT_EQ(weeklyNow.step, 5) << "the day count, with the flag";
  // Iteration 7 is not in the statics, so the reminder is still built, but without a chest.
  const auto unknown = Of(LoyaltyRewardMorningNotification(
      ReminderProgram(R"({"t":4,"a":{"i":7,"d":{"a":0}}})"), false));
  EXPECT_FALSE(unknown.chest) << "an iteration type the static data lacks";
}

class LoyaltyRemindersPlanningTest : public LoyaltyRewardNotificationsTest,
                                     protected test::ModulesUserBed {
 protected:
  LoyaltyRemindersPlanningTest() { model.player = user; }
  // Runs before the base parts are destroyed, so the user is disposed while the service slots are
  // still registered.
  ~LoyaltyRemindersPlanningTest() override { user->Dispose(); }

  // Reads the ids in recorded order. The recorder is not cleared between steps of a test, so later
  // expectations include the earlier ids.
  std::vector<int32_t> PlannedIds() const {
    std::vector<int32_t> ids;
    for (const auto& push : service->Notifications()) ids.push_back(push->Id());
    return ids;
  }
};

TEST_F(LoyaltyRemindersPlanningTest, TheFirstSignInOfTheDayPlansTheWeeklyProgramsReminders) {
  data->CommonData = std::make_shared<UserCommonData>();
  data->CommonData->LastSignInTime = DateTime(2026, 12, 29, 10, 0, 0);
  // Both sign-ins fall on the 29th, two hours apart, so OnCreated plans nothing.
  data->CommonData->LastSignInTimePrev = DateTime(2026, 12, 29, 8, 0, 0);
  data->LoyaltyProgramData =
      std::make_shared<UserLoyaltyProgramData>(*json::FromJsonStr<UserLoyaltyProgramData>(
          R"({"l":{"3":{"t":3,"d":{"d":1}},"4":{"t":4,"a":{"i":1,"d":{"a":1}}}}})"));
  SpLoyaltyProgramsWrapper programs(model, 7, data);
  programs.OnCreated();
  EXPECT_TRUE(PlannedIds().empty()) << "signed in earlier today";

  // Now the previous sign-in is on the 28th. Twelve hours lie between the two, so it is the change
  // of date that counts, not a full day passed.
  data->CommonData->LastSignInTimePrev = DateTime(2026, 12, 28, 22, 0, 0);
  programs.OnCreated();
  // Two programs are held, but a single morning and evening pair is planned. One weekly day done
  // gives step 1 in both ids.
  EXPECT_EQ(PlannedIds(), (std::vector<int32_t>{134217728 | 1, 150994944 | 1}));

  // With the weekly program gone the paid one is used. Its day count moves from 1 to 2, so the new
  // ids end in step 2 and can be told apart from the pair already recorded.
  data->LoyaltyProgramData->Programs->Remove(4);
  (*data->LoyaltyProgramData->Programs)[3]->PlayDays->Count = 2;
  programs.OnCreated();
  EXPECT_EQ(PlannedIds(),
            (std::vector<int32_t>{134217728 | 1, 150994944 | 1, 134217728 | 2, 150994944 | 2}))
      << "the paid program when there is no weekly one";
}

}  // namespace
}  // namespace game
