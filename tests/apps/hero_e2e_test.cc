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

#include "apps/local_server/static_set.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/transports/commands/charge_transport_cmd.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

constexpr int32_t kHeroE2eHorse = 1;  // the new player's horse, as the stand-in makes it
constexpr int32_t kHeroE2eFaultCode = 8;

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

}  // namespace
}  // namespace game
