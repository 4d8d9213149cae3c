// The hero's death and revival through the assembled application, signed in to the stand-in of
// the servers: the sector's hog, whose attack on the wounded hero is reported as its view reports
// it, kills the hero on both sides at the hit's time (its corpse in the sector, one death counted);
// the free revival takes the hero to the map at the home sector on both sides, and entering the
// sector again brings the hero back beside its corpse.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/hero/commands/revive_hero_cmd.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_attack_cmd.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/signed_in_assembly.h"
#include "support/wound_hero.h"

namespace game {
namespace {

using test::SignedInAssembly;
using test::WoundHero;

constexpr SceneObjectTypeId kHudE2eHog = SceneObjectTypeId::Hog;

class HudE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The developers' command the test wounds the hero with.
    run.game.Route("Hero.Admin.SetParameters");
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    // The stand-in keeps no time of the battle parameters' last change, and a stats member the
    // client does not read.
    for (const char* section : {"ac", "in", "md", "st"}) {
      EXPECT_EQ(run.SectionDifference(section, {"ac.b.lp", "st.ps"}), "") << section;
    }
    EXPECT_EQ(run.SceneDifference(), "");
  }

  struct Fighters {
    int32_t hog = 0;
    int32_t hero = 0;
    std::shared_ptr<SceneObjectPlace> hogPlace;
    std::shared_ptr<SceneObjectPlace> heroPlace;
  };
  Fighters FindFighters() {
    Fighters found;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
      if (!scene || !scene->Objects()) return;
      for (const auto& [id, object] : *scene->Objects()) {
        if (object && object->TypeId == kHudE2eHog && object->Place) {
          found.hog = object->Id;
          found.hogPlace = object->Place->Clone();
        }
      }
      if (const auto player = scene->Player(); player && player->Place) {
        found.hero = player->Id;
        found.heroPlace = player->Place->Clone();
      }
    });
    return found;
  }
  bool HeroIsDead() {
    bool dead = false;
    run.ReadPlayer([&](const SpUserWrapper& user) { dead = user.Hero()->IsDead(); });
    return dead;
  }
  bool CorpseInScene() {
    bool corpse = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
      if (!scene || !scene->Objects()) return;
      for (const auto& [id, object] : *scene->Objects()) corpse = corpse || object->IsCorpse();
    });
    return corpse;
  }

  // The deaths the client's model counted, over every reason (the stand-in's agree with them
  // when the stats sections do).
  int32_t ClientDeaths() {
    int32_t deaths = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      if (!user.Data()->StatsData) return;
      for (const auto& [reason, count] : user.Data()->StatsData->Deaths) deaths += count;
    });
    return deaths;
  }

  SignedInAssembly run;
};

TEST_F(HudE2eTest, TheHogKillsTheWoundedHeroOnBothSidesAndTheFreeRevivalTakesItToTheMap) {
  // Wounded by the developers' command, the other values kept.
  const SignedInAssembly::Outcome wounded = WoundHero(run);
  ASSERT_EQ(wounded.ok, 1) << wounded.message;

  // The hog's attack on the hero, as the hog's view reports it; the hit lands after its period.
  const Fighters fighters = FindFighters();
  ASSERT_NE(fighters.hog, 0) << "the sector's hog";
  ASSERT_NE(fighters.hero, 0);
  // The hog has run up to the hero: it reports its place beside the hero's.
  auto attack = std::make_shared<SceneAttackCmd>();
  attack
      ->SetOwner(fighters.hog,
                 SceneObjectPlace::Create(fighters.heroPlace->X() + 1, fighters.heroPlace->Y()))
      .SetTarget(fighters.hero, fighters.heroPlace->Clone());
  const SignedInAssembly::Outcome attacked = run.Run(attack);
  ASSERT_EQ(attacked.ok, 1) << attacked.message;
  for (int step = 0; step < 100 && !HeroIsDead(); ++step) {
    run.Advance(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(HeroIsDead());
  // Past the dying state, which refuses a revival.
  run.Advance(std::chrono::seconds(10));
  EXPECT_TRUE(CorpseInScene());
  EXPECT_EQ(ClientDeaths(), 1);
  ExpectAgreement("dead");

  const SignedInAssembly::Outcome revived = run.Run(std::make_shared<ReviveHeroCmd>(false));
  ASSERT_EQ(revived.ok, 1) << revived.message;
  EXPECT_FALSE(HeroIsDead());
  bool onMap = false;
  run.ReadPlayer([&](const SpUserWrapper& user) { onMap = user.Map()->IsOutScene(); });
  EXPECT_TRUE(onMap);
  ExpectAgreement("revived");

  const SignedInAssembly::Outcome entered = run.Run(std::make_shared<MoveInSceneCmd>());
  ASSERT_EQ(entered.ok, 1) << entered.message;
  EXPECT_TRUE(CorpseInScene());
  ExpectAgreement("entered again");
}

}  // namespace
}  // namespace game
