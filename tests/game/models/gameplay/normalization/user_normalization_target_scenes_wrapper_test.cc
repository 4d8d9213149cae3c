// The player's scenes wrapper over the normalization target's player: scenes by owner and id,
// and the reads of objects and battle parameters (full updates and the dying state's times:
// user_normalization_target_scenes_wrapper_update_test.cc).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "user_normalization_target_scenes_wrapper_fixture.h"

namespace game {
namespace {

using test::SceneNormalizationTest;
using test::Sec;
using test::SpScenesWrapperTest;
using ::testing::ElementsAre;

// One sign-in serves the lookups and all the cases of the current scene, so each case has to undo
// its changes to the map and the forms.
TEST_F(SpScenesWrapperTest, TheScenesAreFoundByOwnerAndIdAndTheCurrentOneByTheMap) {
  SignInWithScenes();
  const SpScenesWrapper& scenes = Scenes();

  std::vector<int32_t> ids;
  std::vector<SceneKind> kinds;
  for (const ISpSceneWrapperReadonly* scene : scenes.All()) {
    ids.push_back(scene->Id());
    kinds.push_back(scene->Kind());
  }
  // The order is part of the check: sector, onboarding scene, PvP scene, then the PvE locations as
  // they are listed in the data.
  EXPECT_THAT(ids, ElementsAre(7, 8, 9, 11, 12));
  EXPECT_THAT(kinds, ElementsAre(SceneKind::Sector, SceneKind::Wizard, SceneKind::Pvp,
                                 SceneKind::Pve, SceneKind::Pve));
  EXPECT_EQ(scenes.Sector()->Id(), 7);
  EXPECT_EQ(scenes.One(EntityId::User(42), 12), scenes.All().back());  // the same wrapper
  // Three ways to miss: another user, an owner of another kind with the same number 42, and an id
  // the player has no scene for. Each gives null and no exception.
  EXPECT_EQ(scenes.One(EntityId::User(5), 7), nullptr);
  EXPECT_EQ(scenes.One(EntityId::Location(42), 7), nullptr);
  EXPECT_EQ(scenes.One(EntityId::User(42), 99), nullptr);

  struct Case {
    const char* name;
    int32_t sceneId;
    bool formOpen;
    bool inScene;
    std::optional<int32_t> current;
    bool wizardCurrent;
  };
  const Case cases[] = {
      {"the sector", 7, false, true, 7, false},
      {"the onboarding scene", 8, false, true, 8, true},
      {"a PvE location", 11, false, true, 11, false},
      {"an unknown scene", 99, false, true, std::nullopt, false},
      {"a form open", 7, true, true, std::nullopt, false},
      {"travelling", 7, false, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the reset below, since it writes through InSceneState.
    EnterScene(c.sceneId);
    if (c.formOpen) Data().OpenedFormsData->Forms->push_back({});
    // Kept so that the end of the loop can put it back; otherwise the case after a reset would
    // enter its scene through an empty state.
    auto inScene = Data().MapData->InSceneState;
    if (!c.inScene) Data().MapData->InSceneState.reset();

    const ISpSceneWrapperReadonly* current = scenes.Current();
    // Stops the test on a mismatch, so the expected id below is read only when the case has one.
    ASSERT_EQ(current != nullptr, c.current.has_value());
    if (current) {
      EXPECT_EQ(current->Id(), *c.current);
    }
    EXPECT_EQ(scenes.IsWizardCurrent(), c.wizardCurrent);

    Data().OpenedFormsData->Forms->clear();
    Data().MapData->InSceneState = inScene;
  }
}

// Objects 1 and 4 are both of the player type and differ only in their user, 42 and 77, so finding
// the player has to go by user and not by type.
TEST_F(SpScenesWrapperTest, TheSceneReadsFindThePlayerTheObjectsAndTheirTypes) {
  SignInWithScenes();
  const SpSceneWrapper& sector = *Scenes().Sector();
  ASSERT_NE(sector.Objects(), nullptr);
  EXPECT_EQ(sector.Objects()->Count(), 4);
  EXPECT_EQ(sector.TypeId(), static_cast<SceneTypeId>(1));
  EXPECT_EQ(sector.Player(), sector.Object(1));  // not the other player's object 4
  EXPECT_TRUE(sector.Contains(SceneObjectTypeId::Player));
  EXPECT_FALSE(sector.Contains(SceneObjectTypeId::Bed));
  // The onboarding scene came without any objects: the container is null, not empty, and looking
  // for the player there gives null too.
  EXPECT_EQ(Scenes().Wizard()->Objects(), nullptr);
  EXPECT_EQ(Scenes().Wizard()->Player(), nullptr);
}

TEST_F(SpScenesWrapperTest, BattleParametersComeFromTheHeroTheMobOrTheBuilding) {
  SignInWithScenes();
  const SpSceneWrapper& sector = *Scenes().Sector();
  SpUserWrapper& user = *model.player;
  // Compares addresses: the player's object hands out the hero's own parameters, so a change to
  // the hero's health shows through the object at once.
  EXPECT_EQ(&sector.Object(1)->GetBattleParameters(user), &Hero().BattleParameters());
  EXPECT_EQ(sector.Object(2)->GetBattleParameters(user).Health, 30);
  EXPECT_EQ(sector.Object(3)->GetBattleParameters(user).Health, 80);
  // Object 4 belongs to user 77 and carries no mob or building, so there is nothing to read and
  // the call throws instead of falling back to the signed-in hero.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { (void)sector.Object(4)->GetBattleParameters(user); }),
            "SceneObject not contains battle parameters");
}

}  // namespace
}  // namespace game
