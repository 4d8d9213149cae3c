/*
 * Checks the rules for a hero's health, hunger, thirst, curse, experience, revival price, name and
 * appearance. Most tests start from the level-2 hero of HeroAtLevelTwo, call one rule directly and
 * compare the fields it changes. Name, appearance and developer commands go through
 * ApplyHeroCommand with raw JSON, as a client would send them. A refused command throws a
 * RuleFault and must leave the hero unchanged.
 */
#include "apps/local_server/hero_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {
namespace {

// A level-2 hero (caps: health 120, hunger and thirst 100, curse 50).
HeroSection HeroAtLevelTwo() {
  // NewHero already gives level 2. The values set here lie between zero and their caps, so a
  // change in either direction is visible.
  HeroSection hero = NewHero(7);
  hero.BattleParameters.Health = 90;
  hero.Hunger = 60;
  hero.Thirst = 45;
  hero.Curse = 5;
  return hero;
}

TEST(HeroRulesTest, ChangesAreClampedToTheLevelsCapsAndDeadHeroesKeepTheirValues) {
  struct Case {
    std::string name;
    std::function<void(HeroSection&)> change;
    std::function<double(const HeroSection&)> value;
    double expected;
    bool dead = false;
  };
  const auto health = [](const HeroSection& h) { return h.BattleParameters.Health; };
  const auto hunger = [](const HeroSection& h) { return h.Hunger; };
  const auto thirst = [](const HeroSection& h) { return h.Thirst; };
  const auto curse = [](const HeroSection& h) { return h.Curse; };
  // Each row is one change from the starting values. Healing 20 gives 90 + 20 = 110, while
  // drinking 80 would give 45 + 80 = 125 and stops at 100. Lifting 10 from a curse of 5 stops at
  // 0. The dead rows expect the starting 90 and 60.
  const std::vector<Case> cases = {
      {"heal within", [](HeroSection& h) { ChangeHealth(h, 20); }, health, 110},
      {"heal over the cap", [](HeroSection& h) { ChangeHealth(h, 500); }, health, 120},
      {"wound below zero", [](HeroSection& h) { ChangeHealth(h, -500); }, health, 0},
      {"dead heal", [](HeroSection& h) { ChangeHealth(h, 20); }, health, 90, true},
      {"eat over the cap", [](HeroSection& h) { RestoreHunger(h, 70, false); }, hunger, 100},
      {"starve below zero", [](HeroSection& h) { ReduceHunger(h, 70); }, hunger, 0},
      {"dead starve", [](HeroSection& h) { ReduceHunger(h, 10); }, hunger, 60, true},
      {"drink over the cap", [](HeroSection& h) { RestoreThirst(h, 80); }, thirst, 100},
      {"thirst", [](HeroSection& h) { ReduceThirst(h, 5); }, thirst, 40},
      {"curse over the cap", [](HeroSection& h) { ChangeCurse(h, 100); }, curse, 50},
      {"lift the curse", [](HeroSection& h) { ChangeCurse(h, -10); }, curse, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh hero for each row, so the rows don't depend on their order.
    HeroSection hero = HeroAtLevelTwo();
    hero.BattleParameters.IsDead = c.dead;
    c.change(hero);
    EXPECT_DOUBLE_EQ(c.value(hero), c.expected);
  }
}

TEST(HeroRulesTest, HungerOrThirstAtZeroStartsDyingAndRestoringEndsIt) {
  HeroSection hero = HeroAtLevelTwo();
  // 60 - 60 leaves exactly zero, which is enough to start dying.
  ReduceHunger(hero, 60);
  EXPECT_TRUE(hero.IsDying);
  // Both at zero: restoring thirst alone does not end it while hunger is zero.
  ReduceThirst(hero, 45);
  RestoreThirst(hero, 10);
  EXPECT_TRUE(hero.IsDying);
  // Thirst stands at 10 by now, so raising hunger above zero clears the last cause, even without
  // the fix.
  RestoreHunger(hero, 10, false);
  EXPECT_FALSE(hero.IsDying);

  // Thirst at zero, hunger restored: only the fix ends the dying state.
  for (const bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    HeroSection parched = HeroAtLevelTwo();
    ReduceThirst(parched, 45);
    ASSERT_TRUE(parched.IsDying);
    RestoreHunger(parched, 10, fix);
    // Thirst is still zero in both rounds. With fix false the hero goes on dying; with fix true
    // restoring hunger ends it all the same.
    EXPECT_EQ(parched.IsDying, !fix);
  }
  // A change that changes nothing leaves the state alone.
  HeroSection full = HeroAtLevelTwo();
  // Set by hand to a dying hero with both values at zero. Reducing hunger stays at zero and
  // restoring 0 thirst adds nothing, so neither call may touch IsDying.
  full.Hunger = 0;
  full.Thirst = 0;
  full.IsDying = true;
  ReduceHunger(full, 5);
  RestoreThirst(full, 0);
  EXPECT_TRUE(full.IsDying);
}

TEST(HeroRulesTest, ExperienceClimbsLevelByLevelHealingAtEachAndStopsAtTheLast) {
  HeroSection hero = HeroAtLevelTwo();  // 140 of level 2's 300
  // 140 + 100 = 240 stays below 300, so the level holds and health isn't restored.
  EXPECT_DOUBLE_EQ(GainExperience(hero, 100), 100);
  EXPECT_EQ(hero.Level, 2);
  EXPECT_DOUBLE_EQ(hero.BattleParameters.Health, 90);
  // 240 + 400 = 640 passes both 300 and 600, so one call climbs two levels, and health ends at
  // level 4's cap of 160.
  EXPECT_DOUBLE_EQ(GainExperience(hero, 400), 400);  // through 300 and 600
  EXPECT_EQ(hero.Level, 4);
  EXPECT_DOUBLE_EQ(hero.Experience, 640);
  EXPECT_DOUBLE_EQ(hero.BattleParameters.Health, 160);
  // The return value is the experience really gained: from 640 only 1500 - 640 = 860 of the 5000
  // fit.
  EXPECT_DOUBLE_EQ(GainExperience(hero, 5000), 860);  // the last level completes at 1500
  EXPECT_EQ(hero.Level, 5);
  EXPECT_DOUBLE_EQ(hero.Experience, 1500);
  EXPECT_DOUBLE_EQ(hero.BattleParameters.Health, 180);
  // At the last total nothing more is gained and 0 is returned; a negative amount is an error
  // rather than a loss.
  EXPECT_DOUBLE_EQ(GainExperience(hero, 10), 0);
  EXPECT_THROW(GainExperience(hero, -1), std::exception);
}

TEST(HeroRulesTest, APaidRevivalCostsMoreWithEachCountedOneUpToTheCap) {
  HeroSection hero = HeroAtLevelTwo();
  struct Case {
    int32_t paid;
    bool pvp;
    double crystals;
  };
  // Outside pvp the price starts at 10 and rises by 5 for each counted revival: two give 20, while
  // five would give 35 and are held at the cap of 30. The pvp rows reach a higher cap of 40.
  for (const Case& c : std::vector<Case>{{0, false, 10},
                                         {1, false, 15},
                                         {2, false, 20},
                                         {5, false, 30},
                                         {3, true, 30},
                                         {9, true, 40}}) {
    SCOPED_TRACE(c.paid);
    hero.PaidRevivalsCount = c.paid;
    EXPECT_DOUBLE_EQ(RevivalPrice(hero, 700, c.pvp), c.crystals);
  }
  // Where no price applies the call throws rather than returning zero, which a caller could take
  // for a free revival.
  EXPECT_THROW(RevivalPrice(hero, 1, false), std::exception);
}

TEST(HeroRulesTest, ANewHeroFitsItsLevelAndTravelsWithItsKeys) {
  const HeroSection hero = NewHero(7);
  const HeroLevelRow& row = LevelRowOf(hero);
  // RequiredTotalExperience is the total that completes a level, so a level-2 hero must lie above
  // the first level's total and below its own: 140 against 300.
  EXPECT_GT(hero.Experience, Rows().Hero.Levels[0].RequiredTotalExperience);
  EXPECT_LT(hero.Experience, row.RequiredTotalExperience);
  EXPECT_LT(hero.BattleParameters.Health, row.Battle.MaxHealth);
  EXPECT_EQ(hero.Name, "Guest7");
  // Has to hold before the lookup on the next line, so a missing gender stops the test here.
  ASSERT_TRUE(Rows().Hero.Appearances.ByGender.ContainsKey(hero.Gender));
  const AppearanceRow& looks = Rows().Hero.Appearances.ByGender[hero.Gender];
  EXPECT_NE(std::find(looks.Avatars.begin(), looks.Avatars.end(), hero.Avatar),
            looks.Avatars.end());
  const std::string text = json::ToJsonStr(hero);
  // These short keys are the serialised form of the hero, so renaming one changes what is written
  // and read. Each is looked for with its value and without regard to order.
  for (const char* key : {R"("xp":140)", R"("lv":2)", R"("sa":60)", R"("th":45)", R"("cu":5)",
                          R"("dy":0)", R"("n":"Guest7")", R"("hp":90)"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
  }
}

TEST(HeroRulesTest, TheNameAndTheAppearanceChangeWithinTheirRules) {
  HeroSection hero = HeroAtLevelTwo();
  // Energy is kept outside the hero, so the commands take it separately and by reference.
  double energy = 40;
  // The name is kept as given, with its outer spaces; only a name made of nothing but blanks is
  // refused, as the table below shows.
  ApplyHeroCommand(hero, energy, "Hero.ChangeName", RawJson{R"({"n":" Kara "})"});
  EXPECT_EQ(hero.Name, " Kara ");
  // The command's keys aren't those of the stored hero: "s" 3 is stored as "k", "c" 2 as "o", and
  // "o" 1 as "q". An "o" therefore means one thing in the command and another in the state.
  ApplyHeroCommand(hero, energy, "Hero.ChangeAppearance",
                   RawJson{R"({"g":1,"a":1002,"s":3,"h":1003,"c":2,"t":1,"o":1})"});
  EXPECT_TRUE(
      json::ToJsonStr(hero).starts_with(R"({"g":1,"a":1002,"k":3,"h":1003,"o":2,"t":1,"q":1,)"))
      << json::ToJsonStr(hero);

  struct Refusal {
    std::string method;
    std::string input;
    int32_t code;
    std::string message;
  };
  // A missing name is refused like a blank one. For appearances the message quotes the value that
  // doesn't fit the gender, 1001 for 'Male' and 7 for 'Female', and an unknown gender is refused
  // before its other values matter.
  const std::vector<Refusal> refusals = {
      {"Hero.ChangeName", R"({"n":" \t "})", 353, "Name cannot be empty."},
      {"Hero.ChangeName", "{}", 353, "Name cannot be empty."},
      {"Hero.ChangeAppearance", R"({"g":0,"a":1001,"s":0,"h":1,"c":0,"t":0,"o":0})", 0,
       "Cannot change appearance of 'Male' with '1001'."},
      {"Hero.ChangeAppearance", R"({"g":1,"a":1001,"s":0,"h":1001,"c":0,"t":0,"o":7})", 0,
       "Cannot change appearance of 'Female' with '7'."},
      {"Hero.ChangeAppearance", R"({"g":2})", 0, "Appearances for '2' were not found."},
  };
  // One snapshot serves all the refusals, since none of them may change the hero.
  const std::string before = json::ToJsonStr(hero);
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.input);
    try {
      ApplyHeroCommand(hero, energy, r.method, RawJson{r.input});
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), r.code);
      EXPECT_EQ(std::string(fault.what()), r.message);
    }
  }
  EXPECT_EQ(json::ToJsonStr(hero), before);

  // The developers' values are set as given, and the whole state answers.
  const CommandAnswer set = ApplyHeroCommand(hero, energy, "Hero.Admin.SetParameters",
                                             RawJson{R"({"h":5,"u":6,"t":7,"e":8,"c":9})"});
  EXPECT_TRUE(set.full);
  EXPECT_DOUBLE_EQ(hero.BattleParameters.Health, 5);
  EXPECT_DOUBLE_EQ(hero.Hunger, 6);
  EXPECT_DOUBLE_EQ(hero.Thirst, 7);
  // "e" lands in the caller's energy, not in the hero, so this checks that it is written back
  // through the reference.
  EXPECT_DOUBLE_EQ(energy, 8);
  EXPECT_DOUBLE_EQ(hero.Curse, 9);
}

}  // namespace
}  // namespace local_server
