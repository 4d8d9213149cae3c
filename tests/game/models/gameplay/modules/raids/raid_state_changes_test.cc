// The raid state's changes and its timed events: PvP switched on and off, the own raid started
// and ended, attacks coming back one interval at a time, cooldowns running out, and the order
// in which the raid part offers its events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/raids/events/n_event_attacks_left_restored.h"
#include "game/models/gameplay/modules/raids/events/n_event_cooldown_reset.h"
#include "game/models/gameplay/modules/raids/events/n_event_pvp_chest_opened.h"
#include "game/models/gameplay/modules/raids/events/n_event_raid_finish.h"
#include "game/models/gameplay/modules/raids/events/n_event_stolen_item_expired.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/inventory_bed.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// The times in these tests are counted in whole minutes from this fixed moment, so an expected
// value such as RaidAt(13) can be worked out by hand.
const base::DateTime kRaidNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

base::DateTime RaidAt(int64_t minutes) { return kRaidNow + base::TimeSpan::FromMinutes(minutes); }

// Points in time travel in the JSON as Unix milliseconds, unlike durations, which travel as ticks;
// mixing the two helpers up would still parse but give wildly different values.
std::string RaidMs(int64_t minutes) {
  return std::to_string(RaidAt(minutes).ToUnixTimeMilliseconds());
}

// Ticks of a number of minutes, as durations travel.
std::string RaidTicks(int64_t minutes) {
  // A tick is 100 ns, so 60 minutes become 36000000000.
  return std::to_string(base::TimeSpan::FromMinutes(minutes).Ticks());
}

// The fixture drives the raid state from both sides: Raids() is the wrapper that changes it,
// Part() the record that the changes land in. Both look their object up on each call, so they stay
// valid after Build has replaced the record.
class RaidStateChangesTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  // Five attacks over 60 minutes give the 12-minute restore interval that the catch-up test counts
  // with.
  RaidStateChangesTest() { Build(5); }

  // Attacks: `limit` over 60 minutes; PvP may be switched off 30 minutes after a raid; a raided
  // player may be raided again after 10 minutes.
  void Build(int32_t limit, bool alive = true) {
    // The limit is the only rule that varies between tests: with 0 there is no interval to
    // compute, which one test relies on.
    statics->Set(
        test::ReadStaticData(R"({"client_localization":{},"i":{"i":[],"s":[]},"ra":{"r":)" +
                             std::to_string(limit) + R"(,"z":)" + RaidTicks(60) + R"(,"f":)" +
                             RaidTicks(30) + R"(,"u":)" + RaidTicks(10) + "}}"));
    // A dead hero differs from a living one only by the extra "id" inside "b"; health stays at 10
    // in both cases.
    data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(
        std::string(R"({"lv":1,"xp":10,"b":{"hp":10)") + (alive ? "" : R"(,"id":1)") + "}}");
    // The raid part starts anew with each Build: next raid id 3, protected until minute 5, PvP off
    // and no raid running. Whatever a test set on the part before calling Build is gone.
    data->RaidsData =
        json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"a":3,"t":)" + RaidMs(5) + "}");
    SetContainer(R"({"i":1,"n":2,"g":{"1":{"i":1,"y":1,"x":4,"t":[],"s":{}}}})");
  }

  SpRaidsWrapper& Raids() const { return *player->Raids(); }
  UserRaidsData& Part() const { return *data->RaidsData; }
  // Yields the earliest event due at or before `time`, or null when there is none. Asking does not
  // change the state, so repeated calls offer the same event until it is processed or its source
  // is removed.
  std::unique_ptr<INEvent<IGameplayModel>> Next(base::DateTime time) {
    return Part().GetNextEvent(model, time);
  }
  // Processes every raid event due at or before `time`, in the order the search offers them.
  std::vector<base::DateTime> NormalizeTo(base::DateTime time) {
    std::vector<base::DateTime> times;
    // The loop ends only because processing an event clears its time or moves it forward; an event
    // that left its time in place would be offered for ever.
    while (auto event = Next(time)) {
      times.push_back(event->Time());
      // Events get their own due time, not the bound `time`. Follow-up times are therefore counted
      // from when the event was due, however late the catch-up runs.
      event->PreProcess(model, event->Time());
      event->PostProcess(model, event->Time());
    }
    return times;
  }
};

TEST_F(RaidStateChangesTest, PvpSwitchesOnAndOffAndEachUndoRestoresExactlyWhatChanged) {
  // A time left from earlier makes the clearing visible: EnablePvp without an argument must remove
  // it, and the undo must bring back minute 1 as well as the switch.
  Part().CanBeDisabledAt = RaidAt(1);
  auto on = Raids().EnablePvp();
  EXPECT_TRUE(Part().Enabled);
  EXPECT_FALSE(Part().CanBeDisabledAt) << "absent until the server brings it";
  on->Undo(model);
  EXPECT_FALSE(Part().Enabled);
  EXPECT_EQ(Part().CanBeDisabledAt, RaidAt(1));

  (void)Raids().EnablePvp(RaidAt(2));
  auto off = Raids().DisablePvp();
  EXPECT_FALSE(Part().Enabled);
  EXPECT_EQ(Part().CanBeDisabledAt, RaidAt(2)) << "switching off keeps the time";
  off->Undo(model);
  EXPECT_TRUE(Part().Enabled);
}

TEST_F(RaidStateChangesTest, ARaidDropsTheProtectionSwitchesPvpOnAndItsUndoLeavesTheCounter) {
  // The raid takes the part's next id, 3, and moves the counter to 4. PvP was off, so it is
  // switched on with a timeout of 0 + 30 minutes.
  auto undo = Raids().Raid(9002, kRaidNow);
  ASSERT_TRUE(Part().Outcome);
  EXPECT_EQ(json::ToJsonStr(*Part().Outcome), R"({"i":3,"a":9002,"d":{},"p":0})");
  EXPECT_EQ(Part().NextRaidId, 4);
  EXPECT_FALSE(Part().CanBeAttackedAt);
  EXPECT_TRUE(Part().Enabled);
  EXPECT_EQ(Part().CanBeDisabledAt, RaidAt(30));

  // The undo covers the raid, the protection, the switch and its timeout, but not the counter, so
  // a later raid cannot reuse id 3.
  undo->Undo(model);
  EXPECT_EQ(Part().Outcome, nullptr);
  EXPECT_EQ(Part().CanBeAttackedAt, RaidAt(5)) << "the protection comes back";
  EXPECT_FALSE(Part().Enabled) << "PvP off again";
  EXPECT_FALSE(Part().CanBeDisabledAt);
  EXPECT_EQ(Part().NextRaidId, 4) << "the id is spent";

  // With PvP on already, the raid leaves the switch alone.
  (void)Raids().EnablePvp();
  (void)Raids().Raid(9002, kRaidNow);
  // EnablePvp() set no timeout, so a raid that wrote its own would show minute 30 here.
  EXPECT_FALSE(Part().CanBeDisabledAt);
}

TEST_F(RaidStateChangesTest, FinishingARaidSetsOrReplacesTheDefendersCooldown) {
  Part().CooldownsByUserId.emplace();
  // An older cooldown for the same defender, ending at minute 1, shows that finishing overwrites
  // an entry and does not keep the first one.
  Part().CooldownsByUserId->Set(9002, RaidAt(1));
  (void)Raids().Raid(9002, kRaidNow);
  Part().RaidWillBeFinishedAt = RaidAt(20);
  (void)TakeEvents();
  // The new cooldown runs from the finishing time: 3 + 10 gives minute 13. The event queue was
  // emptied just before, so the change event checked below can only come from this call.
  Raids().FinishRaid(RaidAt(3));
  EXPECT_EQ(json::ToJsonStr(*Part().CooldownsByUserId), R"({"9002":)" + RaidMs(13) + "}")
      << "replaced";
  EXPECT_FALSE(Part().RaidWillBeFinishedAt);
  EXPECT_EQ(Part().Outcome, nullptr);
  EXPECT_EQ(TakeEvents(),
            std::vector<std::string>{"SpRaidsWrapper.OnChanged(IGameplayModelReadonly)"});

  // Without a running raid: the end time goes, no cooldown is set.
  Part().RaidWillBeFinishedAt = RaidAt(20);
  Raids().FinishRaid(RaidAt(4));
  EXPECT_FALSE(Part().RaidWillBeFinishedAt);
  // Still only the entry for 9002, since without a raid there is no defender to protect.
  EXPECT_EQ(Part().CooldownsByUserId->size(), 1u);

  (void)Raids().Raid(9003, kRaidNow);
  // ResetRaid drops the raid as FinishRaid does, but writes no cooldown for its defender 9003.
  Raids().ResetRaid();
  EXPECT_EQ(Part().Outcome, nullptr);
  EXPECT_FALSE(Part().CooldownsByUserId->ContainsKey(9003)) << "a reset leaves no cooldown";
}

// A poll's merge tells the raid screens (the HUD's raid timer) what it changed, and only then.
TEST_F(RaidStateChangesTest, AMergeThatChangesThePartQueuesItsChangeEvent) {
  (void)TakeEvents();
  // A round trip through JSON gives an equal but separate copy, so the merge has to compare
  // values, not objects.
  auto same = json::FromJsonStr<UserRaidsData>(json::ToJsonStr(Part()));
  Part().Update(*player, *same);
  EXPECT_TRUE(TakeEvents().empty()) << "the server's copy equals the held one";

  auto running = json::FromJsonStr<UserRaidsData>(json::ToJsonStr(Part()));
  running->RaidWillBeFinishedAt = RaidAt(20);
  Part().Update(*player, *running);
  EXPECT_EQ(Part().RaidWillBeFinishedAt, RaidAt(20));
  EXPECT_EQ(TakeEvents(),
            std::vector<std::string>{"SpRaidsWrapper.OnChanged(IGameplayModelReadonly)"});
}

TEST_F(RaidStateChangesTest, AttacksComeBackOneIntervalAtATimeUntilTheLimit) {
  // One attack of five is left, so four restores are needed: at 0, 12, 24 and 36. The fourth
  // reaches the limit and schedules no further one, although the bound is minute 600.
  Part().AttacksLeft = 1;
  Part().AttacksLeftWillBeRestoredAt = RaidAt(0);
  // Offline for long: caught up one attack at a time, each 12 minutes after the one before.
  EXPECT_EQ(NormalizeTo(RaidAt(600)),
            (std::vector<base::DateTime>{RaidAt(0), RaidAt(12), RaidAt(24), RaidAt(36)}));
  EXPECT_EQ(Part().AttacksLeft, 5);
  EXPECT_FALSE(Part().AttacksLeftWillBeRestoredAt) << "the fifth clears the time";

  // At the limit already: the limit stays and the time is cleared.
  Part().AttacksLeftWillBeRestoredAt = RaidAt(700);
  EXPECT_EQ(NormalizeTo(RaidAt(700)).size(), 1u);
  EXPECT_EQ(Part().AttacksLeft, 5);
  EXPECT_FALSE(Part().AttacksLeftWillBeRestoredAt);
}

TEST_F(RaidStateChangesTest, WithoutAPositiveLimitNoAttackComesBack) {
  // A limit of 0 would make the interval 60 / 0. Both the increment and the scheduling have to
  // cope with it: the first leaves the count at 1, the second clears the pending time.
  Build(0);
  Part().AttacksLeft = 1;
  Raids().IncrementAttacksLeft();
  EXPECT_EQ(Part().AttacksLeft, 1);
  Part().AttacksLeftWillBeRestoredAt = RaidAt(0);
  Raids().ScheduleAttackRestore(RaidAt(0));
  EXPECT_FALSE(Part().AttacksLeftWillBeRestoredAt) << "no division by zero";
}

TEST_F(RaidStateChangesTest, TheEarliestEventWinsAndATieGoesToTheLaterStep) {
  // Every source of events gets a time: stolen items 8 (twice), the raid's end 9, the chest order
  // and the cooldown both 10, the attack restore 11. Removing the winner each time then exposes
  // the next one.
  Part().Orders = json::FromJsonStr<std::vector<std::shared_ptr<RaidChestOpenOrder>>>(
      R"([{"i":1,"c":)" + RaidMs(10) + "}]");
  Part().CooldownsByUserId.emplace();
  Part().CooldownsByUserId->Set(9002, RaidAt(10));
  Part().AttacksLeftWillBeRestoredAt = RaidAt(11);
  Part().RaidWillBeFinishedAt = RaidAt(9);
  Part().StolenItems = json::FromJsonStr<std::shared_ptr<RaidStolenItems>>(
      R"({"n":3,"i":[{"i":1,"e":)" + RaidMs(8) + R"(},{"i":2,"e":)" + RaidMs(8) + "}]}");

  EXPECT_EQ(Next(RaidAt(7)), nullptr) << "nothing due yet";
  const auto first = Next(RaidAt(60));
  // The cast has to be asserted, because the static_cast below is only valid for this event type.
  ASSERT_NE(dynamic_cast<NEventStolenItemExpired*>(first.get()), nullptr);
  EXPECT_EQ(static_cast<NEventStolenItemExpired&>(*first).Item()->Id, 1) << "the first of two";

  Part().StolenItems = nullptr;
  EXPECT_NE(dynamic_cast<NEventRaidFinish*>(Next(RaidAt(60)).get()), nullptr);
  Part().RaidWillBeFinishedAt.reset();
  const auto tie = Next(RaidAt(60));
  ASSERT_NE(dynamic_cast<NEventCooldownReset*>(tie.get()), nullptr)
      << "the cooldown before the chest order of the same time";
  // Processing the event is what removes the cooldown entry; that leaves the chest order alone at
  // minute 10.
  tie->PostProcess(model, RaidAt(10));
  EXPECT_FALSE(Part().CooldownsByUserId->ContainsKey(9002));
  EXPECT_NE(dynamic_cast<NEventPvpChestOpened*>(Next(RaidAt(60)).get()), nullptr);
  Part().Orders.reset();
  EXPECT_NE(dynamic_cast<NEventAttacksLeftRestored*>(Next(RaidAt(60)).get()), nullptr);
}

TEST_F(RaidStateChangesTest, ARaidDoesNotEndByTimeWhileTheHeroIsDead) {
  Build(5, /*alive=*/false);
  (void)Raids().Raid(9002, kRaidNow);
  Part().RaidWillBeFinishedAt = RaidAt(1);
  // The end was due at minute 1 and the search reaches to 60, yet nothing is offered while the
  // hero is dead.
  EXPECT_EQ(Next(RaidAt(60)), nullptr);
  // Build replaces the raid part too, so the raid and its end time have to be set up again for the
  // living hero.
  Build(5);
  (void)Raids().Raid(9002, kRaidNow);
  Part().RaidWillBeFinishedAt = RaidAt(1);
  EXPECT_EQ(NormalizeTo(RaidAt(5)), std::vector<base::DateTime>{RaidAt(1)});
  EXPECT_EQ(Part().Outcome, nullptr);
  // The end was due at minute 1, so the cooldown lasts until 1 + 10 = 11, although the catch-up
  // ran to minute 5.
  EXPECT_EQ((*Part().CooldownsByUserId)[9002], RaidAt(11)) << "ended at the event's time";
}

}  // namespace
}  // namespace game
