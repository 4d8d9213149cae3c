// The hero's and the horse's commands through the assembled application, signed in to the
// stand-in of the servers: each is refused once by a scripted fault, which brings the client's
// model back to its hash before, and then confirmed; after each, the client's hero, transports,
// inventory and map sections are the stand-in's kept ones at the same time.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/gameplay/modules/hero/commands/revive_hero_cmd.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/modules/transports/commands/charge_transport_cmd.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

constexpr int32_t kHeroE2eHorse = 1;  // the new player's horse, as the stand-in makes it
constexpr int32_t kHeroE2eFaultCode = 8;
constexpr int32_t kHeroE2ePlayerCorpseType = 25001;

class HeroE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    ExpectAgreement("after the sign-in");
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    // The stand-in keeps no time of the battle parameters' last change; the client holds it at
    // its default.
    for (const char* section : {"ac", "tr", "in", "md"}) {
      EXPECT_EQ(run.SectionDifference(section, {"ac.b.lp"}), "") << section;
    }
  }

  // The hero's appearance made of the last allowed value of every list of its gender.
  std::shared_ptr<ChangeAppearanceCmd> LastAppearance() {
    int32_t gender = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      gender = static_cast<int32_t>(user.Data()->HeroData->Gender);
    });
    const local_server::AppearanceRow& row = local_server::Rows().Hero.Appearances.ByGender[gender];
    auto cmd = std::make_shared<ChangeAppearanceCmd>();
    cmd->With([&](ChangeAppearanceCmd::In& in) {
      in.Gender = static_cast<UserHeroGender>(gender);
      in.Avatar = static_cast<UserHeroAvatarTypeId>(row.Avatars.back());
      in.Skin = static_cast<UserHeroSkin>(row.Skins.back());
      in.Haircut = static_cast<UserHeroHaircut>(row.Haircuts.back());
      in.HaircutColor = static_cast<UserHeroHaircutColor>(row.HaircutColors.back());
      in.Tattoo = static_cast<UserHeroTattoo>(row.Tattoos.back());
      in.TattooColor = static_cast<UserHeroTattooColor>(row.TattooColors.back());
    });
    return cmd;
  }

  // Another device saw the hero die in its sector: the body replaced by its corpse, which the
  // scenes record.
  void KillHeroInSector() {
    const int64_t account = run.AccountId();
    run.ChangeStandInPlayer([account](local_server::PlayerState& kept) {
      local_server::Scene& sector = kept.Scenes.Sector;
      local_server::SceneObject* player = sector.PlayerOf(account);
      ASSERT_TRUE(player);
      const local_server::Place place = player->At;
      local_server::RemoveObject(sector, player->Id);
      const local_server::SceneObject& corpse =
          local_server::AddObject(sector, *local_server::Rows().Object(kHeroE2ePlayerCorpseType),
                                  place, kept.NormalizationTime);
      kept.Scenes.Corpse = local_server::CorpseLocation{local_server::PlayerState::OwnerOf(account),
                                                        sector.Id, corpse.Id};
      kept.Hero.BattleParameters.Health = 0;
      kept.Hero.BattleParameters.IsDead = true;
    });
  }

  bool HeroIsDead() {
    bool dead = false;
    run.ReadPlayer(
        [&](const SpUserWrapper& user) { dead = user.Data()->HeroData->BattleParameters->IsDead; });
    return dead;
  }

  SignedInAssembly run;
};

TEST_F(HeroE2eTest, EachCommandRefusedOnceIsUndoneThenConfirmedOnBothSides) {
  struct Step {
    const char* method;
    std::function<SignedInAssembly::Outcome()> run;
  };
  const std::vector<Step> steps = {
      {"Hero.ChangeName", [&] { return run.Run(std::make_shared<ChangeNameCmd>("Rowan")); }},
      {"Hero.ChangeAppearance", [&] { return run.Run(LastAppearance()); }},
      {"Transport.Charge",
       [&] { return run.Run(std::make_shared<ChargeTransportCmd>(kHeroE2eHorse)); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.method);
    const int32_t before = run.ClientHash();
    run.game.ScriptFault(step.method, kHeroE2eFaultCode, "Refused for the test.");
    const SignedInAssembly::Outcome refused = step.run();
    EXPECT_EQ(refused.error, 1);
    EXPECT_EQ(refused.code, kHeroE2eFaultCode) << refused.message;
    EXPECT_EQ(run.ClientHash(), before);
    ExpectAgreement("refused");

    const SignedInAssembly::Outcome confirmed = step.run();
    EXPECT_EQ(confirmed.ok, 1) << confirmed.message;
    EXPECT_NE(run.ClientHash(), before);
    ExpectAgreement("confirmed");
  }
  std::string name;
  run.ReadPlayer([&](const SpUserWrapper& user) { name = user.Data()->HeroData->Name; });
  EXPECT_EQ(name, "Rowan");
}

TEST_F(HeroE2eTest, ASecondSignInShowsTheChangesOfTheFirst) {
  ASSERT_EQ(run.Run(std::make_shared<ChangeNameCmd>("Rowan")).ok, 1);
  ASSERT_EQ(run.Run(std::make_shared<ChargeTransportCmd>(kHeroE2eHorse)).ok, 1);
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  std::string name;
  run.ReadPlayer([&](const SpUserWrapper& user) { name = user.Data()->HeroData->Name; });
  EXPECT_EQ(name, "Rowan");
  ExpectAgreement("signed in again");
}

// Each confirmed look counts as a gender change, which the next sign-in shows: the start's hero
// selection opens only while the count is 0. A refused one does not count.
TEST_F(HeroE2eTest, AConfirmedAppearanceCountsInTheGenderChangesOfTheNextSignIn) {
  const auto genderChanges = [&] {
    int32_t changes = -1;
    run.ReadPlayer([&](const SpUserWrapper& user) { changes = user.Stats()->GenderChanges(); });
    return changes;
  };
  ASSERT_EQ(genderChanges(), 0);
  run.game.ScriptFault("Hero.ChangeAppearance", kHeroE2eFaultCode, "Refused for the test.");
  ASSERT_EQ(run.Run(LastAppearance()).code, kHeroE2eFaultCode);
  ASSERT_EQ(run.StandInPlayer()->Stats.GenderChanges, 0);
  ASSERT_EQ(run.Run(LastAppearance()).ok, 1);
  ASSERT_EQ(run.Run(LastAppearance()).ok, 1);
  EXPECT_EQ(run.StandInPlayer()->Stats.GenderChanges, 2);
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(genderChanges(), 2);
  ExpectAgreement("signed in again");
}

TEST_F(HeroE2eTest, ADeadHeroWithACorpseInTheSectorIsRevivedFreeThenPaid) {
  for (const bool paid : {false, true}) {
    SCOPED_TRACE(paid ? "paid" : "free");
    KillHeroInSector();
    ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
    ASSERT_TRUE(HeroIsDead());
    ExpectAgreement("dead");
    EXPECT_EQ(run.SceneDifference(), "");

    const int32_t before = run.ClientHash();
    run.game.ScriptFault("Hero.Revive", kHeroE2eFaultCode, "Refused for the test.");
    EXPECT_EQ(run.Run(std::make_shared<ReviveHeroCmd>(paid)).code, kHeroE2eFaultCode);
    EXPECT_EQ(run.ClientHash(), before);

    const SignedInAssembly::Outcome revived = run.Run(std::make_shared<ReviveHeroCmd>(paid));
    EXPECT_EQ(revived.ok, 1) << revived.message;
    EXPECT_FALSE(HeroIsDead());
    ExpectAgreement("revived");
    EXPECT_EQ(run.SectionDifference("cc"), "");
    EXPECT_EQ(run.SceneDifference(), "");
    // Back into the scene the revival left the hero at, for the next death.
    const SignedInAssembly::Outcome entered = run.Run(std::make_shared<MoveInSceneCmd>());
    EXPECT_EQ(entered.ok, 1) << entered.message;
    ExpectAgreement("entered again");
  }
}

}  // namespace
}  // namespace game
