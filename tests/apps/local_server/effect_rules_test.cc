/*
 * Follows effects from being put on a player's list to the ticks, expiries and changed costs or
 * gains they cause. The fixture settles a new player at sign-in; a test then adds records through
 * ApplyEffect or writes them into the list, moves the clock or issues a command, and reads the
 * hero, the resources or the list. Where a test runs several cases, each works on its own copy of
 * the player, so one case's spending does not reach the next. The JSON test at the end needs no
 * player.
 */
#include "apps/local_server/effect_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/hero_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/skill_rules.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int64_t kEffectRulesAccount = 6;
constexpr int64_t kEffectRulesSignIn = 1'800'000'000'000;
// Times are in milliseconds, so durations are written as a number of these units.
constexpr int64_t kEffectRulesSecond = 1000;
constexpr int64_t kEffectRulesHour = 3600 * kEffectRulesSecond;

class EffectRulesTest : public ::testing::Test {
 protected:
  // The member initializers run before this body, so `state` already holds the new player when it
  // is advanced.
  EffectRulesTest() { AdvanceTo(state, kEffectRulesAccount, kEffectRulesSignIn); }

  EffectsSection& Effects() { return state.Effects; }
  double Health() const { return state.Hero.BattleParameters.Health; }
  // `by` counts from sign-in, not from the previous call: Advance(25 s) and then Advance(60 s)
  // leave the clock at 60 s, not 85 s.
  void Advance(int64_t by) { AdvanceTo(state, kEffectRulesAccount, kEffectRulesSignIn + by); }

  PlayerState state = NewPlayerState(kEffectRulesAccount, kEffectRulesSignIn);
  // Stays at sign-in while Advance moves the player on, so expected times can be written as
  // offsets from it.
  const int64_t now = kEffectRulesSignIn;
};

TEST_F(EffectRulesTest, AnotherOfAPresentTypeExtendsItsFinishOnlyAndTickingTypesStack) {
  // 2 h and then 1 h of one type make a single record that finishes at 3 h; the second value, 0.9,
  // is dropped and 0.3 stays.
  ApplyEffect(Effects(), effect_types::kRepairIncrease, 0.3, 2 * kEffectRulesHour, now);
  ApplyEffect(Effects(), effect_types::kRepairIncrease, 0.9, kEffectRulesHour, now);
  // Open-ended: a duration leaves it open; no duration leaves it alone.
  ApplyEffect(Effects(), effect_types::kVisibilityReduce, 0.2, std::nullopt, now);
  ApplyEffect(Effects(), effect_types::kVisibilityReduce, 0.5, kEffectRulesHour, now);
  // The reverse mix: the record has a finish and the addition has no duration. The finish stays at
  // 3 h instead of turning open-ended.
  ApplyEffect(Effects(), effect_types::kRepairIncrease, 0.9, std::nullopt, now);
  // Not in the static data: nothing.
  ApplyEffect(Effects(), 99, 1, kEffectRulesHour, now);
  // A ticking type gets a record per call, because each record carries its own amount per tick and
  // its own last tick.
  ApplyEffect(Effects(), effect_types::kHealthRegen, 60, 60 * kEffectRulesSecond, now);
  ApplyEffect(Effects(), effect_types::kHealthRegen, 30, 30 * kEffectRulesSecond, now);

  ASSERT_EQ(Effects().All.size(), 4u);
  // Eight calls leave four records with ids 0 to 3: neither an extension nor an unknown type uses
  // up an id.
  EXPECT_EQ(Effects().NextId, 4);
  const Effect& repair = Effects().All[0];
  EXPECT_EQ(repair.Id, 0);
  EXPECT_EQ(repair.FinishTime, now + 3 * kEffectRulesHour);
  ASSERT_TRUE(repair.Repair);
  EXPECT_DOUBLE_EQ(repair.Repair->Value, 0.3);
  EXPECT_FALSE(repair.TickableInfo);
  const Effect& visibility = Effects().All[1];
  EXPECT_FALSE(visibility.FinishTime);
  EXPECT_DOUBLE_EQ(visibility.Visibility->Value, 0.2);
  // The whole power spread over the ticks of 10 s: 6 and 3 ticks.
  for (const auto& [index, perTick] : std::vector<std::pair<size_t, double>>{{2, 10}, {3, 10}}) {
    const Effect& regen = Effects().All[index];
    EXPECT_EQ(regen.Id, static_cast<int32_t>(index));
    ASSERT_TRUE(regen.Health && regen.TickableInfo);
    EXPECT_DOUBLE_EQ(regen.Health->Value, perTick);
    // Empty until the first tick has been applied; being added does not count as a tick.
    EXPECT_FALSE(regen.TickableInfo->LastTickTime);
  }
}

TEST_F(EffectRulesTest, ARegenerationHealsEveryPeriodGetsItsLastTickThenExpires) {
  state.Hero.BattleParameters.Health = 20;
  ApplyEffect(Effects(), effect_types::kHealthRegen, 60, 60 * kEffectRulesSecond, now);

  Advance(25 * kEffectRulesSecond);
  // The ticks at 10 s and 20 s gave 10 each, 20 + 2 * 10 = 40; the 5 s after them have earned
  // nothing yet.
  EXPECT_DOUBLE_EQ(Health(), 40);
  ASSERT_EQ(Effects().All.size(), 1u);
  // Holds the time the tick was due, not the 25 s the clock was moved to, so the next tick still
  // falls at 30 s.
  EXPECT_EQ(Effects().All[0].TickableInfo->LastTickTime, now + 20 * kEffectRulesSecond);

  // The tick at the finish comes before the expiry.
  Advance(60 * kEffectRulesSecond);
  // Ticks at 30, 40, 50 and 60 s add 40. Expiring first would lose the one at 60 s and leave 70.
  EXPECT_DOUBLE_EQ(Health(), 80);
  EXPECT_TRUE(Effects().All.empty());
  Advance(90 * kEffectRulesSecond);
  EXPECT_DOUBLE_EQ(Health(), 80);
}

TEST_F(EffectRulesTest, RecoveryAndExperienceEffectsRaiseTheirValuesByTheFirstRecordOnly) {
  state.Hero.BattleParameters.Health = 20;
  // Lasts 15 s so that it covers the first tick and is gone by the second. One advance spans both,
  // so ticks and expiries have to be applied in order of time: 20 + 15 + 10 + 10 = 55.
  ApplyEffect(Effects(), effect_types::kHealthRecovery, 0.5, 15 * kEffectRulesSecond, now);
  ApplyEffect(Effects(), effect_types::kExperienceIncrease, 0.5, std::nullopt, now);
  ApplyEffect(Effects(), effect_types::kHealthRegen, 30, 30 * kEffectRulesSecond, now);
  EXPECT_DOUBLE_EQ(AffectedHungerRecovery(Effects(), 10), 10);  // no such effect

  // 10 a tick, raised by half while the recovery lasts: 15 at 10 s, 10 at 20 s and 30 s.
  Advance(30 * kEffectRulesSecond);
  EXPECT_DOUBLE_EQ(Health(), 55);
  ASSERT_EQ(Effects().All.size(), 1u);  // both expired; the experience effect has no finish

  const double experience = state.Hero.Experience;
  // The result is the amount after the effect, 10 * 1.5, and the same amount is added to the hero.
  EXPECT_DOUBLE_EQ(GainPlayerExperience(state, 10), 15);
  EXPECT_DOUBLE_EQ(state.Hero.Experience, experience + 15);
}

TEST_F(EffectRulesTest, EqualExpiriesGoInListOrderAndAnUnknownTypeStillExpires) {
  // Built by hand, since ApplyEffect adds nothing for a type the static data lacks.
  Effect unknown;
  unknown.Id = 5;
  unknown.TypeId = 99;
  unknown.StartTime = now;
  unknown.FinishTime = now + kEffectRulesSecond;
  // Tick state on a type without static data must yield no tick: the first thing due is still the
  // expiry.
  unknown.TickableInfo = TickableEffectInfo{};
  Effect known = unknown;
  known.Id = 6;
  known.TypeId = effect_types::kRepairIncrease;
  // Both finish at the same millisecond, so only their place in the list decides which goes first.
  Effects().All = {unknown, known};

  const std::optional<EffectDue> first = NextEffectDue(Effects(), now + kEffectRulesHour);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Kind, EffectDueKind::Expiry);
  EXPECT_EQ(first->Index, 0u);
  // The limit is inclusive: one millisecond before the finish nothing is due, and advancing to the
  // finish itself removes both.
  EXPECT_FALSE(NextEffectDue(Effects(), now + kEffectRulesSecond - 1));
  Advance(kEffectRulesSecond);
  EXPECT_TRUE(Effects().All.empty());
}

// The workshop's slots: 0 Regular (the worn cap), 1 Toolbox, 2 Repair.
ItemStorage& EffectRulesWorkshop(PlayerState& state) { return *state.Inventory.Inventory.Find(5); }

// The effect's value is added to 1 and the sum multiplies the bonus of 3. A toolbox restores power
// * bonus / armour on top of the cap's 10 points: 10 * 3 / 2 = 15, 5 * 6 / 2 = 15 and 8 * 4.5 / 2
// = 18. The paid price is divided by the same sum: 20, 20 / 2 = 10, and 20 / 1.5 = 13.33, charged
// as 13.
TEST_F(EffectRulesTest, TheRepairEffectRaisesToolboxPowerAndWearAndLowersThePaidPrice) {
  struct Case {
    const char* name;
    double repair;  // the effect's multiplier; 0: none
    int32_t toolboxPower;
    int32_t durability;  // the cap's after the toolbox repair
    int32_t toolboxLeft;
    double crystals;  // the paid repair's price
  };
  // The cap misses 20 points at armour 2 (power 40, the price 0.5 a point); the bonus at its
  // level is 3. With the fix on the wear divides by the raised bonus.
  const Case cases[] = {
      {"no effect", 0, 10, 25, 0, 20},
      {"doubled", 1, 5, 25, 0, 10},
      {"half again", 0.5, 8, 28, 0, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool paid : {false, true}) {
      // A fresh copy for each way of repairing, so the toolbox repair does not leave the paid one
      // with less to restore.
      PlayerState repaired = state;
      if (c.repair > 0) {
        ApplyEffect(repaired.Effects, effect_types::kRepairIncrease, c.repair, kEffectRulesHour,
                    now);
      }
      EffectRulesWorkshop(repaired).At(1)->Toolbox->Power = c.toolboxPower;
      ApplySkillCommand(repaired,
                        paid ? "Skills.RepairItemWithResources" : "Skills.RepairItemWithToolbox");
      ItemStorage& workshop = EffectRulesWorkshop(repaired);
      if (paid) {
        EXPECT_DOUBLE_EQ(repaired.Account.Resources.Crystals, 100 - c.crystals);
        // Paying restores the cap to its full 30 in each case; the effect changes the price alone.
        EXPECT_EQ(*workshop.At(2)->Equipment->Durability, 30);
      } else {
        EXPECT_EQ(*workshop.At(2)->Equipment->Durability, c.durability);
        const Item* toolbox = workshop.At(1);
        // A toolbox that is no longer in its slot counts as having no power left.
        EXPECT_EQ(toolbox ? toolbox->Toolbox->Power : 0, c.toolboxLeft);
      }
    }
  }
}

TEST_F(EffectRulesTest, TheEnergyEffectLowersAFastMovesPriceBeforeItIsRoundedUp) {
  // 4 cells at 2 energy a cell: 8, a quarter off 6; 0.3 off 5.6, rounded up to 6.
  for (const auto& [reduce, price] :
       std::vector<std::pair<double, double>>{{0, 8}, {0.25, 6}, {0.3, 6}}) {
    // Rounding comes after the whole distance is priced. Rounded per cell, 2 * 0.75 = 1.5 would
    // become 2 and the move would still cost 8.
    SCOPED_TRACE(reduce);
    PlayerState moving = state;
    if (reduce > 0) {
      ApplyEffect(moving.Effects, effect_types::kEnergyConsumptionReduce, reduce, std::nullopt,
                  now);
    }
    moving.Map.Reset();
    moving.Map.OutScene = OutSceneState{PlayerState::OwnerOf(kEffectRulesAccount), 1, {}};
    moving.Transports.Transports.front().ActivityInfo.reset();  // no horse's energy
    // Read after the reset, so that the difference below is the move's price and nothing else.
    const double energy = moving.Map.Energy;
    ApplyMapCommand(moving, kEffectRulesAccount, "MapManager.MoveToScene",
                    RawJson{R"({"p":{"x":104,"y":100},"f":1})"}, now);
    EXPECT_DOUBLE_EQ(moving.Map.Energy, energy - price);
  }
}

TEST_F(EffectRulesTest, CurseAndThirstEffectsMultiplyWhatAHitCosts) {
  // The hog (12) curses the hero by 1 a hit; the hero's axe costs 0.5 thirst a stroke.
  ApplyEffect(Effects(), effect_types::kCurseIncomeIncrease, 1.5, kEffectRulesHour, now);
  // These values are the multipliers themselves, not additions to 1 as with repair: 1 * 1.5 = 1.5
  // curse and 0.5 * 2 = 1 thirst.
  ApplyEffect(Effects(), effect_types::kThirstCostIncrease, 2, kEffectRulesHour, now);
  Scene& sector = state.Scenes.Sector;
  SceneObject& hog = *sector.Find(12);
  // An empty state drops whatever the hog was doing; the hit is then written in as its current
  // action, aimed at object 1, and completes when the next state falls due 100 ms later.
  hog.State.Current = ObjectState{};
  hog.State.Current.AttackHit = AttackHitPart{1, 1, 5, false, false, std::nullopt};
  hog.State.Next = NextObjectState{ObjectState::MakeNothing(), now + 100};
  SceneObject& player = *sector.Find(1);
  player.State.Current = ObjectState{};
  player.State.Current.AttackHit = AttackHitPart{12, 1, 2, false, false, std::nullopt};
  player.State.Next = NextObjectState{ObjectState::MakeNothing(), now + 100};
  const double curse = state.Hero.Curse;
  const double thirst = state.Hero.Thirst;
  // Both hits fall due at this same moment, so one advance settles the two of them.
  Advance(100);
  EXPECT_DOUBLE_EQ(state.Hero.Curse, curse + 1.5);
  EXPECT_DOUBLE_EQ(state.Hero.Thirst, thirst - 1);
}

TEST(EffectRulesWireTest, TheSectionKeepsEveryKeyThroughARoundTrip) {
  // The last two records share id 2 on purpose: reading must keep both rather than treat the id as
  // unique.
  const std::string text =
      R"({"n":3,"e":[{"i":1,"p":3,"u":1,"s":1000,"f":61000,"c":{"c":11000},"h":{"v":10}},)"
      R"({"i":2,"p":10001,"u":0,"s":1000,"n":{"c":1.5}},)"
      R"({"i":2,"p":10002,"u":0,"s":1000,"z":{"x":2}}]})";
  const std::optional<EffectsSection> section = json::FromJsonStr<EffectsSection>(text);
  ASSERT_TRUE(section);
  ASSERT_EQ(section->All.size(), 3u);
  EXPECT_EQ(section->All[0].TickableInfo->LastTickTime, 11000);
  EXPECT_DOUBLE_EQ(section->All[1].CurseIncomeIncrease->Multiplier, 1.5);
  // Compares one written form with another, so the layout of the text above does not matter.
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<EffectsSection>(json::ToJsonStr(*section))),
            json::ToJsonStr(*section));
  // A key ignored on reading would be absent from both sides of the comparison above and go
  // unnoticed, so this one is looked for by name.
  EXPECT_NE(json::ToJsonStr(*section).find(R"("z":{"x":2})"), std::string::npos);
}

}  // namespace
}  // namespace local_server
