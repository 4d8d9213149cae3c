// The loyalty programs: the switches, the lookups, the paid and weekly step rules, the per-pass
// rewards and prices, online time and the merge.

#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/modules_user.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// A paid program (3) of two steps, by online time and by days, and a weekly program (4) whose
// iteration 1 has a step without a days goal and a step of three days.
constexpr const char* kLoyaltyStatics = R"({"lp":{"t":[
  {"i":3,"s":[{"r":{"c":{"r":1001}},"i":{"1":{"c":{"r":1002}}},"o":{"s":3600}},
              {"r":{"p":{"r":1003}},"d":{"x":2}}, {}],
   "p":{"1":77},"d":70},
  {"i":4,"r":[{"i":1,"n":2,"s":[{"r":{"c":{"r":1004}}},{"d":{"a":3}}]}]}]}})";

// The values sit just beside the limits: 3599.5 of 3600 online seconds, 1 of 2 days in the paid
// program, and 2 of 3 days in the weekly one. Paid step 1 is already taken and weekly step 0
// already claimed.
constexpr const char* kLoyaltyPlayer = R"({"l":{
  "3":{"t":3,"s":[1],"o":{"s":3599.5},"d":{"d":1}},
  "4":{"t":4,"a":{"i":1,"t":[0],"d":{"a":2}},"o":{"s":10}}}})";

// Tests the wrapper directly, without commands or a server. Tests change the player's records in
// place, and the wrapper sees the changes on its next call.
class LoyaltyProgramsTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  LoyaltyProgramsTest() {
    model.player = user;
    statics->Set(test::ReadStaticData(kLoyaltyStatics));
    // The wrapper member already exists when this body runs, so it has to look the loyalty data up
    // through `data` on each call and cannot keep what it found at construction.
    data->LoyaltyProgramData = std::make_shared<UserLoyaltyProgramData>(
        *json::FromJsonStr<UserLoyaltyProgramData>(kLoyaltyPlayer));
  }
  // The body of the destructor runs before the members are destroyed, so the user is disposed
  // while the service slots are still filled.
  ~LoyaltyProgramsTest() override { user->Dispose(); }

  void Switch(bool paid, bool weekly) {
    auto record = std::make_shared<LoyaltyProgramSettings>();
    record->Enabled = paid;
    record->NewWeeklyProgramEnabled = weekly;
    settings->Put(record);
  }
  // Goes through Required, so a missing program ends the test with its message and not with a null
  // dereference.
  LoyaltyProgram& Program(LoyaltyProgramTypeId id) { return *programs.Required(id); }
  const LoyaltyProgramType& PaidType() { return *AsType(LoyaltyProgramTypeId::Paid, *statics); }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  // Members are built in the order of declaration, so both service slots are filled before the
  // wrapper below is constructed, and they are emptied after it is destroyed.
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  SpLoyaltyProgramsWrapper programs{model, 7, data};
};

TEST_F(LoyaltyProgramsTest, EachProgramHasItsOwnSwitchReadWhenAsked) {
  // No test record has been put yet, and a missing record has to read as off and not fail.
  EXPECT_FALSE(programs.Enabled(LoyaltyProgramTypeId::Paid)) << "no settings record: off";
  EXPECT_FALSE(programs.Enabled(LoyaltyProgramTypeId::Weekly));
  Switch(/*paid=*/true, /*weekly=*/false);
  EXPECT_TRUE(programs.Enabled(LoyaltyProgramTypeId::Paid));
  EXPECT_FALSE(programs.Enabled(LoyaltyProgramTypeId::Weekly));
  Switch(/*paid=*/false, /*weekly=*/true);
  EXPECT_FALSE(programs.Enabled(LoyaltyProgramTypeId::Paid));
  EXPECT_TRUE(programs.Enabled(LoyaltyProgramTypeId::Weekly));
  // A type without a switch of its own is off, even while the weekly switch is on.
  EXPECT_FALSE(programs.Enabled(static_cast<LoyaltyProgramTypeId>(5)));
}

TEST_F(LoyaltyProgramsTest, LookupsNameAMissingProgram) {
  EXPECT_EQ(programs.One(LoyaltyProgramTypeId::Paid)->TakenSteps->size(), 1u);
  // The programs are keyed by the number of their type, so 4 removes the weekly one.
  data->LoyaltyProgramData->Programs->Remove(4);
  EXPECT_EQ(programs.One(LoyaltyProgramTypeId::Weekly), nullptr);
  // One gives null for a missing program, while Required throws and names the type. Callers choose
  // by whether absence is normal for them.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { programs.Required(LoyaltyProgramTypeId::Weekly); }),
            "Program of type 'Weekly' was not found.");
  // One must also cope with a player who has no loyalty data at all.
  data->LoyaltyProgramData = nullptr;
  EXPECT_EQ(programs.One(LoyaltyProgramTypeId::Paid), nullptr);
}

TEST_F(LoyaltyProgramsTest, APaidStepIsReachedByOnlineTimeElseByDays) {
  LoyaltyProgram& paid = Program(LoyaltyProgramTypeId::Paid);
  const auto& steps = *PaidType().Steps;
  EXPECT_FALSE(steps[0]->Completed(paid)) << "3599.5 of 3600 seconds";
  // 3599.5 + 0.5 is exactly 3600 in binary floating point, so the next check really tests the
  // limit itself: reaching the goal is enough.
  programs.TrackOnline(0.5);
  EXPECT_TRUE(steps[0]->Completed(paid)) << "exactly 3600";
  EXPECT_FALSE(steps[1]->Completed(paid)) << "1 of 2 days";
  paid.PlayDays->Count = 2;
  EXPECT_TRUE(steps[1]->Completed(paid));
  // A paid step with neither goal can never be reached. The weekly rule is the opposite, where a
  // step without a days goal is open.
  EXPECT_FALSE(steps[2]->Completed(paid)) << "a step without a goal";
  // Without the counter an online goal counts as not reached, even though the seconds were there a
  // moment ago.
  paid.StayOnline = nullptr;
  EXPECT_FALSE(steps[0]->Completed(paid)) << "a program without the counter";
}

TEST_F(LoyaltyProgramsTest, OnlineTimeGrowsInEveryProgramWithTheCounter) {
  (*data->LoyaltyProgramData->Programs)[3]->PlayDays = nullptr;
  // The count is taken first because only events raised by the tracking itself matter here.
  const size_t before = events->Recorded().size();
  programs.TrackOnline(20);
  // 3599.5 + 20 = 3619.5. The missing days record of this program does not keep its online time
  // from growing.
  EXPECT_EQ(Program(LoyaltyProgramTypeId::Paid).StayOnline->Seconds, 3619.5);
  EXPECT_EQ(Program(LoyaltyProgramTypeId::Weekly).StayOnline->Seconds, 30);
  EXPECT_EQ(events->Recorded().size(), before) << "no event";
  data->LoyaltyProgramData->Programs.reset();
  // With no programs at all the call has to return quietly; the test passes if nothing is thrown.
  programs.TrackOnline(20);
}

TEST_F(LoyaltyProgramsTest, AWeeklyStepIsAvailableUnclaimedAndReachedByTheIterationsDays) {
  const LoyaltyProgram& weekly = Program(LoyaltyProgramTypeId::Weekly);
  // A constant program still gives a changeable iteration, because the constness does not reach
  // through the pointer. The test uses this to edit the record that IsAvailable reads.
  LoyaltyProgramIteration& iteration = *weekly.Iteration;
  EXPECT_FALSE(iteration.IsAvailable(0, weekly, *statics)) << "claimed";
  EXPECT_FALSE(iteration.IsAvailable(1, weekly, *statics)) << "2 of 3 days";
  iteration.Claimed->clear();
  EXPECT_TRUE(iteration.IsAvailable(0, weekly, *statics)) << "no days goal";
  // A missing days record lets the step through although its goal is three days, unlike a paid
  // step, which needs its counter.
  iteration.Days = nullptr;
  EXPECT_TRUE(iteration.IsAvailable(1, weekly, *statics)) << "no days record";
  EXPECT_FALSE(iteration.IsAvailable(2, weekly, *statics)) << "outside the steps";
  // EnsureIsAvailable turns the same refusal into an exception that names the step.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { iteration.EnsureIsAvailable(2, weekly, *statics); }),
            "Step [ 2 ] is not available.");
  // Step 0 was available a moment ago, so only the iteration id, which the statics do not know,
  // can make it unavailable now.
  iteration.Id = 9;
  EXPECT_FALSE(iteration.IsAvailable(0, weekly, *statics)) << "an unknown iteration type";
}

TEST_F(LoyaltyProgramsTest, RewardsAndPricesFollowThePassAndFallBackToTheDefault) {
  LoyaltyProgram& paid = Program(LoyaltyProgramTypeId::Paid);
  const auto& step = *(*PaidType().Steps)[0];
  // The pass index starts at 0, which has no entry of its own in the statics, so the default
  // reward 1001 applies. NextReward looks one pass ahead and finds 1002 under index 1.
  EXPECT_EQ(step.Reward(paid)->FreeChest->ChestTypeId, static_cast<RewardChestTypeId>(1001));
  EXPECT_EQ(step.NextReward(paid)->FreeChest->ChestTypeId, static_cast<RewardChestTypeId>(1002));
  paid.IterationIndex = 1;
  EXPECT_EQ(step.Reward(paid)->FreeChest->ChestTypeId, static_cast<RewardChestTypeId>(1002));
  // The next pass is now 2, which has no entry either, so the reward falls back from 1002 to the
  // default 1001.
  EXPECT_EQ(step.NextReward(paid)->FreeChest->ChestTypeId, static_cast<RewardChestTypeId>(1001));

  EXPECT_EQ(PaidType().PriceId(1), 77);
  // Only pass 1 has its own price, 77, so pass 2 takes the default of 70.
  EXPECT_EQ(PaidType().PriceId(2), 70);
  const auto weeklyType = AsType(LoyaltyProgramTypeId::Weekly, *statics);
  // The weekly type has neither a price per pass nor a default, and the answer is then empty and
  // not zero.
  EXPECT_EQ(weeklyType->PriceId(1), std::nullopt);
  const auto iterationType = weeklyType->Iteration(1);
  ASSERT_TRUE(iterationType);
  EXPECT_EQ(iterationType->Reward(0)->FreeChest->ChestTypeId, static_cast<RewardChestTypeId>(1004));
  // The range in the message includes both ends, so two steps read as [ 0, 1 ].
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { iterationType->Reward(2); }),
            "[ 2 ] step is out of range. Expected [ 0, 1 ].");
  EXPECT_EQ(weeklyType->Iteration(2), nullptr);
}

TEST_F(LoyaltyProgramsTest, TheMergeTakesTheProgramsWholeAndRaisesTheEvent) {
  const auto held = programs.One(LoyaltyProgramTypeId::Paid);
  const int32_t hash = data->LoyaltyProgramData->CalcHash();
  UserLoyaltyProgramData incoming =
      *json::FromJsonStr<UserLoyaltyProgramData>(R"({"l":{"3":{"t":3,"s":[0,1],"p":true}}})");
  data->LoyaltyProgramData->Update(*user, incoming);
  // The merge puts a new program object in place of the old one, so a pointer taken before an
  // update must not be used to read the current state.
  EXPECT_NE(programs.One(LoyaltyProgramTypeId::Paid), held);
  EXPECT_TRUE(programs.One(LoyaltyProgramTypeId::Paid)->IsPurchased);
  // The incoming data lists only program 3, and a program it does not list is dropped and not kept
  // from before.
  EXPECT_EQ(programs.One(LoyaltyProgramTypeId::Weekly), nullptr);
  EXPECT_NE(data->LoyaltyProgramData->CalcHash(), hash);
  size_t changes = 0;
  // Matching by prefix leaves out whatever follows the event's name in the recorded text.
  for (const auto& name : events->Recorded())
    changes += name.starts_with("LoyaltyProgram.OnChanged");
  EXPECT_EQ(changes, 1u);

  // This is a copy, so the edits below do not touch the player's own program.
  LoyaltyProgram purchased = *programs.One(LoyaltyProgramTypeId::Paid);
  const int32_t purchasedHash = purchased.CalcHash();
  purchased.IsPurchased = false;
  purchased.IterationIndex = 4;
  // A change in only these two fields goes unseen by a comparison of hashes. The difference found
  // above therefore comes from other data, such as the taken steps or the lost weekly program.
  EXPECT_EQ(purchased.CalcHash(), purchasedHash) << "neither takes part in the hash";
}

}  // namespace
}  // namespace game
