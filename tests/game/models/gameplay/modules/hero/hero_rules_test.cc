// The hero wrapper's rules: clamped changes and the dying flag, effect-adjusted restores,
// experience over levels with its undo and level report, the paid-revival price, watchers, the
// field update with undo, the parameter snapshots and the hero's timed events.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/hero_parameters_undo_state.h"
#include "game/models/gameplay/modules/hero/n_event_refresh_paid_revival.h"
#include "game/models/gameplay/modules/hero/new_level_notification.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/hero_fixture.h"

namespace game {
namespace {

// Exercises the hero wrapper's rules on a record that the tests write to directly. A typical test
// puts the record into a state, calls the wrapper, then compares the returned amount, the record
// and the recorded events. Undo objects get the same treatment: the state is changed further
// before Undo, which shows what they write back and what they leave. The last tests ask the record
// for its next timed event within a time window, where the earliest candidate wins.
constexpr const char* kHeroChanged = "UserHeroWrapper.OnChanged(IGameplayModelReadonly)";

class HeroRulesTest : public test::HeroFixture {
 protected:
  // Empties the whole queue and counts only the level notifications, so other kinds are dropped
  // and a second call starts from nothing.
  size_t NewLevels() {
    size_t count = 0;
    while (auto notification = user->Notifications()->Dequeue()) {
      if (std::dynamic_pointer_cast<const NewLevelNotification>(notification)) ++count;
    }
    return count;
  }
  // Replaces the user's whole effect record; effects from an earlier call do not add up.
  void SetEffects(const std::string& effects) {
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(effects);
  }
};

// A change returns the amount that really took effect, signed, and not the amount asked for:
// reducing hunger 3 by 5 returns -3. Dying starts when hunger or thirst reaches zero while the
// other is still above it, and ends when one is restored while the other is above zero.
TEST_F(HeroRulesTest, EveryChangeIsClampedToItsCapAndCountsTinyChangesAsNone) {
  struct Case {
    const char* name;
    double health, hunger, thirst, curse;
    bool dying;
    std::function<double(const SpUserHeroWrapper&)> change;
    double result;
    double value;  // of the changed parameter afterwards
    std::function<double(const SpUserHeroWrapper&)> read;
    bool dyingAfter;
  };
  // The readers let each case name the one parameter whose final value it checks.
  const auto health = [](const SpUserHeroWrapper& h) { return h.BattleParameters().Health; };
  const auto hunger = [](const SpUserHeroWrapper& h) { return h.Hunger(); };
  const auto thirst = [](const SpUserHeroWrapper& h) { return h.Thirst(); };
  const auto curse = [](const SpUserHeroWrapper& h) { return h.Curse(); };
  // The tolerance works in two ways. Hunger 0.0005 reduced by 1 does land on 0, but the loss is
  // reported as 0 and dying does not start. A restore of 0.0005 at hunger 150 is ignored entirely,
  // so the value stays above the cap, whereas a restore of 1 clamps 150 to 100 and returns -50. A
  // caller must therefore expect a restore to return a negative amount.
  const std::vector<Case> cases = {
      {"hunger to zero starts dying", 50, 3, 10, 0, false,
       [](const SpUserHeroWrapper& h) { return h.ReduceHunger(-5); }, -3, 0, hunger, true},
      {"hunger to zero while parched", 50, 3, 0, 0, false,
       [](const SpUserHeroWrapper& h) { return h.ReduceHunger(-5); }, -3, 0, hunger, false},
      {"a change within the tolerance", 50, 0.0005, 10, 0, false,
       [](const SpUserHeroWrapper& h) { return h.ReduceHunger(-1); }, 0, 0, hunger, false},
      {"thirst to zero starts dying", 50, 10, 4, 0, false,
       [](const SpUserHeroWrapper& h) { return h.ReduceThirst(-6); }, -4, 0, thirst, true},
      {"drinking ends dying", 50, 5, 0, 0, true,
       [](const SpUserHeroWrapper& h) { return h.RestoreThirst(10); }, 10, 10, thirst, false},
      {"drinking while starving", 50, 0, 0, 0, true,
       [](const SpUserHeroWrapper& h) { return h.RestoreThirst(10); }, 10, 10, thirst, true},
      {"eating while parched, switch off", 50, 0, 0, 0, true,
       [](const SpUserHeroWrapper& h) { return h.RestoreHunger(20); }, 20, 20, hunger, true},
      {"eating ends dying", 50, 0, 7, 0, true,
       [](const SpUserHeroWrapper& h) { return h.RestoreHunger(20); }, 20, 20, hunger, false},
      {"health up to the cap", 90, 50, 50, 0, false,
       [](const SpUserHeroWrapper& h) { return h.RestoreHealth(30); }, 10, 100, health, false},
      {"above the cap comes down", 50, 150, 50, 0, false,
       [](const SpUserHeroWrapper& h) { return h.RestoreHunger(1); }, -50, 100, hunger, false},
      {"above the cap stays on a zero change", 50, 150, 50, 0, false,
       [](const SpUserHeroWrapper& h) { return h.RestoreHunger(0.0005); }, 0, 150, hunger, false},
      {"curse up to the cap", 50, 50, 50, 10, false,
       [](const SpUserHeroWrapper& h) { return h.IncreaseCurse(70); }, 40, 50, curse, false},
      {"curse to zero", 50, 50, 50, 10, false,
       [](const SpUserHeroWrapper& h) { return h.ReduceCurse(); }, -10, 0, curse, false},
      {"thirst filled", 50, 50, 30, 0, false,
       [](const SpUserHeroWrapper& h) { return h.RestoreThirst(); }, 70, 100, thirst, false},
      {"health filled", 20, 50, 50, 0, false,
       [](const SpUserHeroWrapper& h) { return h.RestoreHealth(); }, 80, 100, health, false},
      {"filling hunger ends dying", 50, 0, 5, 0, true,
       [](const SpUserHeroWrapper& h) { return h.RestoreHunger(); }, 100, 100, hunger, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All five inputs are written on every pass, so no case inherits the result of the one before
    // and their order does not matter.
    Record().BattleParameters->Health = c.health;
    Record().Hunger = c.hunger;
    Record().Thirst = c.thirst;
    Record().Curse = c.curse;
    Record().IsDying = c.dying;
    // The change has to run before the read below. The margin of 1e-9 is far smaller than the
    // 0.0005 used in the cases, so it cannot hide a tolerance error.
    EXPECT_NEAR(c.change(Hero()), c.result, 1e-9);
    EXPECT_NEAR(c.read(Hero()), c.value, 1e-9);
    EXPECT_EQ(Hero().IsDying(), c.dyingAfter);
  }
}

TEST_F(HeroRulesTest, TheHungerFixLetsEatingEndDyingWhateverTheThirst) {
  Record().Hunger = 0;
  Record().Thirst = 0;
  Record().IsDying = true;
  // Hunger, thirst and dying match the case "eating while parched, switch off", where the hero
  // goes on dying. With the switch on, eating alone is enough, although thirst is still 0.
  SetHeroSettings(/*hungerRestoreFix=*/true);
  EXPECT_EQ(Hero().RestoreHunger(20), 20);
  EXPECT_FALSE(Hero().IsDying());
}

TEST_F(HeroRulesTest, ADeadHeroChangesNothing) {
  Record().BattleParameters->IsDead = true;
  Record().BattleParameters->Health = 0;
  // Hunger 3 and thirst 10 are low enough that the reductions by 5 and 20 below would start dying
  // in a living hero.
  Record().Hunger = 3;
  Record().Thirst = 10;
  // Taken after the setup, so it describes the dead hero; an equal hash at the end means that no
  // call touched the state it covers.
  const int32_t before = Record().CalcHash();
  const std::vector<std::function<double()>> changes = {
      [&] { return Hero().RestoreHealth(); },  [&] { return Hero().RestoreHunger(); },
      [&] { return Hero().RestoreThirst(); },  [&] { return Hero().ReduceCurse(); },
      [&] { return Hero().RestoreHealth(5); }, [&] { return Hero().RestoreHunger(5); },
      [&] { return Hero().RestoreThirst(5); }, [&] { return Hero().IncreaseCurse(5); },
      [&] { return Hero().ReduceHunger(-5); }, [&] { return Hero().ReduceThirst(-20); },
  };
  for (const auto& change : changes) EXPECT_EQ(change(), 0);
  EXPECT_EQ(Record().CalcHash(), before);
  EXPECT_FALSE(Hero().IsDying());
  EXPECT_NO_THROW(Hero().EnsureIsDead());
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { Hero().EnsureIsAlive(); }),
            "The hero is dead.");
  Record().BattleParameters->IsDead = false;
  // Caught by hand because the error's code is checked along with its text. ADD_FAILURE is reached
  // only if nothing was thrown.
  try {
    Hero().EnsureIsDead();
    ADD_FAILURE() << "alive";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 352);
    EXPECT_STREQ(e.what(), "The hero is alive.");
  }
}

TEST_F(HeroRulesTest, RestoresPassThroughTheFirstEffectWithTheirPart) {
  // The first effect has only an experience part, so a health restore passes over it to the
  // second, whose 0.5 turns 10 into 10 * 1.5 = 15. The third has a health part too, but does not
  // add to it.
  SetEffects(R"({"n":3,"e":[{"i":1,"p":1,"e":{"v":1}},{"i":2,"p":10,"a":{"v":0.5}},)"
             R"({"i":3,"p":10,"a":{"v":3}}]})");
  Record().BattleParameters->Health = 50;
  // The member pointer selects the part of the effect to apply. Starting from health 50, the
  // adjusted 15 stays below the cap, so the result shows the effect and not the clamp.
  EXPECT_EQ(Hero().RestoreHealth(10, &Effect::HealthRecovery), 15);
  // No effect has a hunger part: the amount stays.
  EXPECT_EQ(Hero().RestoreHunger(10, &Effect::HungerRecovery), 10);
}

TEST_F(HeroRulesTest, GainLevelsUpWithAFullHealOneNotificationAndTheLevelReport) {
  Record().BattleParameters->Health = 7;
  Record().Hunger = 30;
  double gained = 0;
  // Gain reports the amount through its second argument and returns the undo, which must be kept
  // if the gain may have to be taken back.
  auto undo = Hero().Gain(150, gained);
  EXPECT_EQ(Hero().Level(), 2);
  EXPECT_EQ(Hero().Experience(), 150);
  // Health goes from 7 to 120, the maximum of the new level and not of the old one. Experience is
  // a running total: it stays at 150 and does not restart after the level-up.
  EXPECT_EQ(Hero().BattleParameters().Health, 120);
  EXPECT_EQ(gained, 150);
  EXPECT_EQ(NewLevels(), 1u);
  EXPECT_EQ(advertisement->Events(), (std::vector<std::string>{"TryReportReachesLevel(2)"}));
  EXPECT_EQ(modelEvents->Recorded().back(), kHeroChanged);

  // The undo writes back the experience and the parameters from before the level-up.
  Record().Hunger = 80;
  undo->Undo(*model);
  EXPECT_EQ(Hero().Experience(), 0);
  EXPECT_EQ(Hero().BattleParameters().Health, 7);
  EXPECT_EQ(Hero().Hunger(), 30);
  EXPECT_EQ(Hero().Level(), 2) << "the level is not part of the undo";
}

TEST_F(HeroRulesTest, GainStopsAtTheLastLevelAndReportsWhatItTook) {
  SetEffects(R"({"n":1,"e":[{"i":1,"p":1,"e":{"v":1}}]})");
  // Starts on the last level, 100 short of the 600 where experience stops.
  Record().Level = 3;
  Record().Experience = 500;
  double gained = 0;
  (void)Hero().Gain(40, gained);  // doubled by the effect
  EXPECT_EQ(Hero().Experience(), 580);
  EXPECT_EQ(gained, 80);
  (void)Hero().Gain(40, gained);
  // Doubled to 80, this would reach 660, so it is cut at 600 and only 20 is reported. The reported
  // amount thus includes both the effect and the limit.
  EXPECT_EQ(Hero().Experience(), 600);
  EXPECT_EQ(gained, 20);

  // Deliver comes first so that the list below holds only what the next Gain raises. A gain that
  // takes nothing still raises the hero event once.
  modelEvents->Deliver();
  (void)Hero().Gain(10, gained);
  EXPECT_EQ(Hero().Experience(), 600);
  EXPECT_EQ(gained, 0);
  EXPECT_EQ(modelEvents->Recorded(), (std::vector<std::string>{kHeroChanged}));
  EXPECT_EQ(NewLevels(), 0u);
  // A negative amount is a caller's mistake and throws a different exception type from the
  // LogicException used for the game's own refusals.
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { (void)Hero().Gain(-1, gained); }),
            "'experience' must be non-negative.");
}

TEST_F(HeroRulesTest, ThePaidRevivalPriceGrowsWithTheCountUpToItsCap) {
  EXPECT_FALSE(Hero().RevivalPrice()) << "no corpse";
  // The two prices differ in every number, so the result shows which one was used: the corpse's
  // scene has type 1, so "rl" entry "1" applies and not "rp".
  SetStatic(R"({"h":{"li":[{"e":100,"p":{"h":100}}],"rl":{"1":{"b":10,"i":5,"m":12}},)"
            R"("rp":{"b":40,"i":1,"m":1}}})");
  // The corpse lies in the home sector (scene 3, of type 1); the player's scenes are built over
  // it.
  data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
      R"({"so":{"i":3,"t":1},"cl":{"o":{"i":7,"t":0},"i":3,"s":9}})");
  // Built only after the scene data is in place. It shares the data with the fixture's user, so
  // counts written through Record() are seen by this player too.
  auto player = std::make_shared<test::ModulesUser>(*model, data);
  model->player = player;
  Record().PaidRevivalsCount = 3;
  const auto price = player->Hero()->RevivalPrice();
  ASSERT_TRUE(price);
  // The base of 10 plus 3 * 5 = 15 would be 25, but the increase is capped at 12, which gives 22.
  // With a count of 1 the increase is 5, below the cap, and the price is 15.
  EXPECT_EQ(price->Crystals, 22);
  EXPECT_EQ(price->SoftCurrency, 0);
  Record().PaidRevivalsCount = 1;
  EXPECT_EQ(player->Hero()->RevivalPrice()->Crystals, 15);
  // The fixture's user goes back into the model before the temporary player is disposed, so the
  // model is not left pointing at a disposed one.
  model->player = user;
  player->Dispose();
}

TEST_F(HeroRulesTest, WatchersAreAddedOnceAndTheHeroIsInBattleWhileAnyWatches) {
  EXPECT_FALSE(Hero().IsInBattle());
  // Removing from or clearing a list that does not exist must not create one; the record stays
  // without it.
  Hero().RemoveWatching(4);
  Hero().ClearWatching();
  EXPECT_FALSE(Record().WatchedBySceneObjects) << "nothing made without an entry";
  Hero().AddWatching(4);
  Hero().AddWatching(4);
  Hero().AddWatching(6);
  EXPECT_EQ(Record().WatchedBySceneObjects, (std::vector<int32_t>{4, 6}));
  EXPECT_TRUE(Hero().IsInBattle());
  // Watcher 6 is still in the list, so the battle goes on until the list is empty. None of these
  // calls raises an event.
  Hero().RemoveWatching(4);
  EXPECT_TRUE(Hero().IsInBattle());
  Hero().ClearWatching();
  EXPECT_FALSE(Hero().IsInBattle());
  EXPECT_TRUE(modelEvents->Recorded().empty());
}

TEST_F(HeroRulesTest, UpdateSetsAFieldAndItsUndoWritesItBackWithTheEventEachTime) {
  // The member pointer names the field to set, and the returned undo holds its former value,
  // Skin0. Both directions raise the general hero event.
  auto undo = Hero().Update(&UserHeroData::Skin, UserHeroSkin::Skin4);
  EXPECT_EQ(Hero().SkinColor(), UserHeroSkin::Skin4);
  EXPECT_EQ(modelEvents->Recorded(), (std::vector<std::string>{kHeroChanged}));
  undo->Undo(*model);
  EXPECT_EQ(Hero().SkinColor(), UserHeroSkin::Skin0);
  EXPECT_EQ(modelEvents->Recorded(), (std::vector<std::string>{kHeroChanged, kHeroChanged}));

  // The name and the avatar have events of their own, raised in place of the general one. The
  // recorder still holds the two events from above, so the list has four entries.
  Hero().SetName("Kara");
  Hero().SetAvatar(UserHeroAvatarTypeId::MaleAvatar4);
  EXPECT_EQ(Hero().Name(), "Kara");
  EXPECT_EQ(modelEvents->Recorded(),
            (std::vector<std::string>{kHeroChanged, kHeroChanged,
                                      "UserHeroWrapper.OnNameChanged(IGameplayModelReadonly)",
                                      "UserHeroWrapper.OnAvatarChanged(IGameplayModelReadonly)"}));
}

TEST_F(HeroRulesTest, TheParametersSnapshotWritesBackSixValuesAndTheMapEnergy) {
  // The map record has to exist before the snapshot is taken, since its energy is part of it.
  data->MapData = std::make_shared<UserMapData>();
  data->MapData->Energy = 12;
  // The values are read on construction, so it has to stand before the changes below; built later,
  // it would store the changed state.
  HeroParametersAndMapUndoState undo(Hero(), *model);
  Record().BattleParameters->Health = 1;
  Record().BattleParameters->IsDead = true;
  Record().Hunger = 2;
  Record().Thirst = 3;
  Record().Curse = 4;
  Record().IsSneaking = true;
  // Dying and experience are changed on purpose although the snapshot leaves them out; they must
  // keep these values after the undo.
  Record().IsDying = true;
  Record().Experience = 9;
  data->MapData->Energy = 0;
  modelEvents->Deliver();
  undo.Undo(*model);
  EXPECT_EQ(Record().BattleParameters->Health, 50);
  EXPECT_FALSE(Record().BattleParameters->IsDead);
  EXPECT_EQ(Record().Hunger, 50);
  EXPECT_EQ(Record().Thirst, 50);
  EXPECT_EQ(Record().Curse, 10);
  EXPECT_FALSE(Record().IsSneaking);
  EXPECT_TRUE(Record().IsDying) << "not part of the snapshot";
  EXPECT_EQ(Record().Experience, 9) << "not part of the snapshot";
  EXPECT_EQ(data->MapData->Energy, 12);
  // One event for the whole undo, not one for each value written back.
  EXPECT_EQ(modelEvents->Recorded(), (std::vector<std::string>{kHeroChanged}));
}

// A fixed day keeps the tests independent of the real clock; only the hour and minute vary.
base::DateTime HeroClock(int hour, int minute) {
  return base::DateTime(2026, 3, 1, hour, minute, 0);
}

TEST_F(HeroRulesTest, ADyingHeroStopsNormalizationWhereHealthReachesZero) {
  // Health 30 falls to zero in 15 minutes, a loss of 2 a minute, which puts the boundary at 10:15
  // when counted from the normalization time of 10:00.
  Record().BattleParameters->Health = 30;
  Record().IsDying = true;
  data->NormalizationTime = HeroClock(10, 0);
  auto event = Record().GetNextEvent(*model, HeroClock(10, 20));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->Time(), HeroClock(10, 15));
  EXPECT_TRUE(dynamic_cast<NEventEmpty*>(event.get()));
  // The second argument ends the window: at 10:10 the boundary at 10:15 is still ahead, so no
  // event is returned.
  EXPECT_FALSE(Record().GetNextEvent(*model, HeroClock(10, 10)));

  // Not dying, dead, or a rate of zero: nothing is due.
  Record().IsDying = false;
  EXPECT_FALSE(Record().GetNextEvent(*model, HeroClock(10, 20)));
  Record().IsDying = true;
  Record().BattleParameters->IsDead = true;
  EXPECT_FALSE(Record().GetNextEvent(*model, HeroClock(10, 20)));
  Record().BattleParameters->IsDead = false;
  // The level row gets "d":0, the rate of the loss. Health then never reaches zero, even though
  // the hero is alive and dying.
  SetStatic(R"({"h":{"li":[{"e":100,"p":{"h":100},"d":0}]}})");
  EXPECT_FALSE(Record().GetNextEvent(*model, HeroClock(10, 20)));
}

TEST_F(HeroRulesTest, ThePaidRevivalRefreshComesAtItsTimeAndResetsTheCount) {
  data->NormalizationTime = HeroClock(10, 0);
  Record().PaidRevivalsCount = 2;
  Record().PaidRevivalsRefreshTime = HeroClock(10, 5);
  // The refresh at 10:05 lies beyond a window that ends at 10:04.
  EXPECT_FALSE(Record().GetNextEvent(*model, HeroClock(10, 4)));

  // Earlier than the health-zero boundary at 10:15, so it wins.
  Record().BattleParameters->Health = 30;
  Record().IsDying = true;
  // Both the refresh and the health boundary now fall within the window, and only the earlier one
  // is returned. The other has to be asked for again after it.
  auto event = Record().GetNextEvent(*model, HeroClock(10, 20));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->Time(), HeroClock(10, 5));
  ASSERT_TRUE(dynamic_cast<NEventRefreshPaidRevival*>(event.get()));
  // Clears out earlier events, so the empty list below speaks only for the two processing steps:
  // the refresh resets the count without a hero event.
  modelEvents->Deliver();
  event->PreProcess(*model, HeroClock(10, 0));
  event->PostProcess(*model, HeroClock(10, 0));
  EXPECT_EQ(Record().PaidRevivalsCount, 0);
  // The time is cleared along with the count; left set, the same refresh would be due again on the
  // next call.
  EXPECT_FALSE(Record().PaidRevivalsRefreshTime);
  EXPECT_TRUE(modelEvents->Recorded().empty());

  // A refresh time later than the boundary does not replace it; one already past comes at once.
  Record().PaidRevivalsRefreshTime = HeroClock(10, 16);
  EXPECT_EQ(Record().GetNextEvent(*model, HeroClock(10, 20))->Time(), HeroClock(10, 15));
  // Without dying there is no health boundary, so the refresh is the only candidate. Its own time,
  // 9:00, is returned although normalization already stands at 10:00; it is not moved forward.
  Record().IsDying = false;
  Record().PaidRevivalsRefreshTime = HeroClock(9, 0);
  EXPECT_EQ(Record().GetNextEvent(*model, HeroClock(10, 20))->Time(), HeroClock(9, 0));
}

}  // namespace
}  // namespace game
