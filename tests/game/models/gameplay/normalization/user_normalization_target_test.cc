// The player's normalization target: the hero's health, energy and experience gain, its paid
// revivals, and the transports (the crafting: user_normalization_target_crafting_test.cc; the
// snapshots, steps, online time and stats bound: user_normalization_target_steps_test.cc).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/static_data.h"
#include "user_normalization_target_fixture.h"

namespace game {
namespace {

using test::Sec;
using test::UserNormalizationTargetTest;

// A player's model over a record, built without module wrappers.
class ModulelessNormalizationPlayer final : public SpUserWrapper {
 public:
  // Hands the base a default-made record and no modules, so a rule that asks this player for a
  // module finds none and has to report it.
  explicit ModulelessNormalizationPlayer(IGameplayModel& model)
      : SpUserWrapper(model, 42, std::make_shared<UserGameData>()) {}
};

// Calls the health rule directly, without the normalizer, so one interval runs with no events or
// modes in between. Health falls by 10 a minute while the hero is dying, alive, in a scene and has
// no form open; when one of these fails, the health stays as it was.
TEST_F(UserNormalizationTargetTest, HealthDrainsOnlyForADyingHeroInPlayAndTheOfflineFloorIsOne) {
  struct Case {
    const char* name;
    double health;
    bool offline;
    bool inScene;
    bool formOpen;
    bool dying;
    bool dead;
    double seconds;
    double expected;
    bool decreasing;
  };
  // At 10 a minute, 6 s cost 1 health: 8 becomes 7, and 1.0005 leaves 0.0005, which is under 0.001
  // and becomes 0. A whole minute would take 5 to -5; the loss stops at 1 offline and at 0 online.
  // Offline health already under 1, such as 0.5, is neither lowered nor raised, and the flag ends
  // false.
  const Case cases[] = {
      {"offline floor", 5, true, true, false, true, false, 60, 1, true},
      {"online to zero", 5, false, true, false, true, false, 60, 0, true},
      {"half a minute", 5, false, true, false, true, false, 30, 0, true},
      {"partial loss", 8, false, true, false, true, false, 6, 7, true},
      {"below 0.001 is zero", 1.0005, false, true, false, true, false, 6, 0, true},
      {"below the floor is not healed", 0.5, true, true, false, true, false, 60, 0.5, false},
      {"outside a location", 5, false, false, false, true, false, 60, 5, false},
      {"a form open", 5, false, true, true, true, false, 60, 5, false},
      {"not dying", 5, false, true, false, false, false, 60, 5, false},
      {"dead", 5, false, true, false, true, true, 60, 5, false},
      {"no time passed", 5, false, true, false, true, false, 0, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn([&](SignInResult& result) {
      auto& data = *result.User.GameData;
      data.HeroData->BattleParameters->Health = c.health;
      data.HeroData->BattleParameters->IsDead = c.dead;
      data.HeroData->IsDying = c.dying;
      if (!c.inScene) data.MapData->InSceneState.reset();
      if (c.formOpen) data.OpenedFormsData->Forms->push_back({});
    });
    // Outside play the rule does not run at all and leaves the flag as it was.
    const bool inPlay = c.inScene && !c.formOpen;
    // In play the flag starts as the opposite of the expected value, so a rule that forgot to
    // write it would fail the case.
    model.player->Normalization()->SetIsHealthDecreasing(inPlay ? !c.decreasing : true);

    target->NormalizeHealth(model, Sec(0), Sec(c.seconds), c.offline);

    EXPECT_NEAR(Hero().BattleParameters().Health, c.expected, 1e-9);
    // The tolerance above would let a tiny remainder pass for empty health, so zero is also
    // compared exactly.
    if (c.expected == 0) {
      EXPECT_EQ(Hero().BattleParameters().Health, 0.0);
    }
    EXPECT_EQ(model.player->Normalization()->IsHealthDecreasing(), inPlay ? c.decreasing : true);
    model.player->Dispose();
  }
}

// The energy at the start of the interval decides whether transports recover, not the energy at
// its end: a pool that only fills up during the step gives the horse nothing. A false
// withTransports switches their recovery off even when the pool is full.
TEST_F(UserNormalizationTargetTest, EnergyRecoversToItsCapAndTransportsOnlyAfterAFullStart) {
  struct Case {
    const char* name;
    double energy;
    double horse;
    bool withTransports;
    double seconds;
    double expectedEnergy;
    double expectedHorse;
  };
  // The hero regains 2 energy a minute up to 50, the horse 3 a minute up to 20. From 49 the minute
  // would reach 51 and is cut to 50, and the horse stays at 2. A start of 49.9995 counts as full,
  // so the horse goes from 2 to 5; over 120 s from a full start it reaches 8.
  const Case cases[] = {
      {"recovers", 40, 2, true, 60, 42, 2},
      {"one below the maximum: capped, no transports", 49, 2, true, 60, 50, 2},
      {"full: transports recover", 50, 2, true, 120, 50, 8},
      {"full within the tolerance", 49.9995, 2, true, 60, 50, 5},
      {"transport capped", 50, 19, true, 60, 50, 20},
      {"light step: no transports", 50, 2, false, 60, 50, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn([&](SignInResult& result) {
      result.User.GameData->MapData->Energy = c.energy;
      result.User.GameData->TransportData->Transports->at(0)->EnergyInfo->Energy = c.horse;
    });

    target->NormalizeEnergy(model, Sec(0), Sec(c.seconds), c.withTransports);

    EXPECT_NEAR(model.player->Map()->Energy(), c.expectedEnergy, 1e-9);
    EXPECT_NEAR(Horse().EnergyInfo->Energy, c.expectedHorse, 1e-9);
    model.player->Dispose();
  }
}

TEST_F(UserNormalizationTargetTest, ThePassKeepsTheLevelRowOnlyWhileTheHeroStaysAtItsLevel) {
  // Level 2: energy cap 80 at 5 per minute.
  auto data = json::FromJsonStr<StaticData>(test::kStatic);
  // A copy of the first row, so level 1 keeps its cap of 50 and its rate of 2. Rows are found by
  // position: the second one belongs to level 2.
  auto second = std::make_shared<UserHeroLevelInfo>(*data->UserHero->LevelInfos.at(0));
  second->MaxEnergy = 80;
  second->EnergyRestorePerMinute = 5;
  data->UserHero->LevelInfos.push_back(second);
  staticData->Set(std::make_shared<StaticData>(std::move(*data)));
  SignIn([](SignInResult& result) { result.User.GameData->MapData->Energy = 0; });

  // One pass spans all four steps, so a row kept for the pass is still at hand when the level
  // changes and has to be looked up again, on the way up and on the way down.
  const NormalizationPassScope pass;
  // The steps add 2, 5, 5 and 2. A row kept from the first step would give 2, 4, 6 and 8; one kept
  // from the second would end at 17 instead of 14.
  const int32_t levels[] = {1, 2, 2, 1};
  const double expected[] = {2, 7, 12, 14};
  for (size_t i = 0; i < std::size(levels); ++i) {
    SCOPED_TRACE(i);
    Hero().HeroData().Level = levels[i];
    const auto minute = static_cast<double>(i);
    target->NormalizeEnergy(model, Sec(60 * minute), Sec(60 * (minute + 1)),
                            /*withTransports=*/false);
    EXPECT_NEAR(model.player->Map()->Energy(), expected[i], 1e-9);
  }
}

TEST_F(UserNormalizationTargetTest, TransportsWithoutEnergyOrAKnownTypeAreLeftAlone) {
  SignIn([](SignInResult& result) {
    auto& transports = *result.User.GameData->TransportData->Transports;
    auto unknown = std::make_shared<Transport>(*transports[0]);
    unknown->Id = 2;
    unknown->TypeId = static_cast<TransportTypeId>(9);
    transports.push_back(unknown);
    auto noEnergy = std::make_shared<Transport>(*transports[0]);
    noEnergy->Id = 3;
    noEnergy->EnergyInfo.reset();
    transports.push_back(noEnergy);
  });

  // The hero starts with its full 50 energy, so the transports get their turn: the horse goes from
  // 2 to 5, the copy of unknown type keeps its 2, and the one without energy info is passed over
  // without being given one.
  target->NormalizeEnergy(model, Sec(0), Sec(60), true);

  const auto& all = model.player->Transports()->All();
  EXPECT_EQ(all[0]->EnergyInfo->Energy, 5);
  EXPECT_EQ(all[1]->EnergyInfo->Energy, 2);
  EXPECT_FALSE(all[2]->EnergyInfo);
}

// The static data has a single level row here, so the lookup for level 2 finds none. The rule
// throws rather than going on with a cap or rate of zero.
TEST_F(UserNormalizationTargetTest, EnergyNeedsTheHerosLevelRow) {
  SignIn([](SignInResult& result) { result.User.GameData->HeroData->Level = 2; });
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { target->NormalizeEnergy(model, Sec(0), Sec(60), false); }),
            "The hero's level 2 has no row in the static data.");
}

TEST_F(UserNormalizationTargetTest, EachRuleNamesTheModuleOrHeroPartItLacks) {
  struct Case {
    const char* rule;
    std::function<void()> run;
    const char* error;
  };
  // Replaces the player in the model, so the same target now meets one without modules. Each
  // message names the first module its rule misses: the energy rule stops at the hero although
  // transports are asked for as well.
  model.player = std::make_shared<ModulelessNormalizationPlayer>(model);
  // A stand-in player built without modules.
  const Case lacking[] = {
      {"time", [&] { (void)target->Time(model); },
       "The player's model has no normalization module."},
      {"energy", [&] { target->NormalizeEnergy(model, Sec(0), Sec(60), true); },
       "The player's model has no hero module."},
      {"dying", [&] { target->ProcessDying(model, Sec(60)); },
       "The player's model has no map module."},
      {"online time", [&] { target->TrackOnlineTime(model, Sec(0), Sec(60)); },
       "The player's model has no daily quests module."},
  };
  for (const Case& c : lacking) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(c.run), c.error);
  }

  // Signing in brings back a player with modules, so the dying rule gets past its map check and on
  // to the record. The hero part is checked before its battle parameters: after the reset below,
  // the error names the hero part.
  SignIn([](SignInResult& result) { result.User.GameData->HeroData->BattleParameters.reset(); });
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { target->ProcessDying(model, Sec(60)); }),
            "The player's hero has no battle parameters.");
  Data().HeroData.reset();
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { target->ProcessDying(model, Sec(60)); }),
            "The player's data has no hero part.");
}

using HeroGainTest = UserNormalizationTargetTest;

TEST_F(HeroGainTest, TheFirstExperienceEffectAdjustsTheGain) {
  // Entries 2 and 3 have the same p, entry 1 has another and no value. Entry 2 is the first match
  // and gives 10 * 1.5 = 15; entry 3 would give 30 and leave the hero at 40.
  SignIn([](SignInResult& result) {
    result.User.GameData->EffectData = std::make_shared<UserEffectData>(
        *json::FromJsonStr<UserEffectData>(R"({"n":3,"e":[{"i":1,"p":2,"s":1798452000000},
          {"i":2,"p":1,"s":1798452000000,"e":{"v":0.5}},
          {"i":3,"p":1,"s":1798452000000,"e":{"v":2}}]})"));
  });
  // 10 experience at 50 % more: 15 on top of the hero's 10.
  auto undo = Hero().Gain(10);
  EXPECT_EQ(Hero().Experience(), 25);
  // Undo takes back the adjusted 15, not the 10 asked for, which would leave the hero with 15
  // experience.
  undo->Undo(model);
  EXPECT_EQ(Hero().Experience(), 10);

  Data().EffectData->All->clear();
  (void)Hero().Gain(10);
  EXPECT_EQ(Hero().Experience(), 20);
}

TEST_F(UserNormalizationTargetTest, ThePaidRevivalCountReturnsToZeroAtItsRefreshTime) {
  SignIn([](SignInResult& result) {
    result.User.GameData->HeroData->PaidRevivalsCount = 2;
    result.User.GameData->HeroData->PaidRevivalsRefreshTime = Sec(20);
  });
  // The refresh at 20 s lies between the two calls. At 10 s it is still ahead and the count stays
  // 2; the call to 40 s passes it, clears the count and the refresh time, and still runs on to 40
  // s.
  normalizer->Normalize(model, Sec(10), /*lite=*/false);
  EXPECT_EQ(Data().HeroData->PaidRevivalsCount, 2);
  normalizer->Normalize(model, Sec(40), /*lite=*/false);
  EXPECT_EQ(Data().HeroData->PaidRevivalsCount, 0);
  EXPECT_FALSE(Data().HeroData->PaidRevivalsRefreshTime);
  EXPECT_EQ(Data().NormalizationTime, Sec(40));
}

TEST_F(UserNormalizationTargetTest, ADyingHerosBoundaryIsWhereItsHealthRunsOutAndNoneOnceItIsGone) {
  SignIn();
  // 5 health at 10 a minute: the boundary is at 30 s; once the health is gone none is due.
  const auto boundary = Data().HeroData->GetNextEvent(model, Sec(60));
  ASSERT_TRUE(boundary);
  EXPECT_EQ(boundary->Time(), Sec(30));
  // The call runs 30 s past the boundary, and that remainder must not take the health below 0.
  EXPECT_EQ(normalizer->Normalize(model, Sec(60), /*lite=*/false), Sec(60));
  EXPECT_EQ(Hero().BattleParameters().Health, 0.0);
  EXPECT_FALSE(Data().HeroData->GetNextEvent(model, Sec(90)));
}

}  // namespace
}  // namespace game
