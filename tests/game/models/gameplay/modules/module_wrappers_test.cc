// The player's module wrappers of the scenes, inventory, hero and map: how each is built, what it
// keeps, and that disposal lets go of the model.

#include <gtest/gtest.h>

#include <memory>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/common/sp_common_wrapper.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/skills/sp_skills_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

// Builds the player's module wrappers over one fake model and one shared UserGameData and compares
// what they hand back with what went in. Records are compared as pointers, so a wrapper that
// copied its record would fail. Some constructors also take a user id, which must come back
// unchanged. The fixture fills no part of the data, so construction has to work without any being
// set here.
class ModuleWrappersTest : public ::testing::Test {
 protected:
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
};

TEST_F(ModuleWrappersTest, RecordWrappersKeepTheRecordAndBothModelViews) {
  auto hero = std::make_shared<SpUserHeroWrapper>(model, data);
  auto inventories = std::make_shared<SpInventoriesWrapper>(model, data);
  auto effects = std::make_shared<SpEffectsWrapper>(model, data);
  auto transports = std::make_shared<SpTransportsWrapper>(model, data);
  auto normalization = std::make_shared<SpUserNormalizationWrapper>(model, 42, data);
  auto scenes = std::make_shared<SpScenesWrapper>(model, 42, data);
  EXPECT_EQ(hero->GameData(), data);
  EXPECT_EQ(inventories->GameData(), data);
  EXPECT_EQ(effects->GameData(), data);
  EXPECT_EQ(transports->GameData(), data);
  EXPECT_EQ(normalization->UserId(), 42);
  EXPECT_EQ(scenes->UserId(), 42);
  EXPECT_EQ(&hero->GameplayModel(), &model);
  // The cast turns the fake into its ISharedModel view, so this compares addresses of the same
  // interface: both accessors must lead to the one model object.
  EXPECT_EQ(&hero->Model(), static_cast<ISharedModel*>(&model));

  // Disposal has to come last, because from here on both model accessors throw instead of
  // returning a reference.
  hero->Dispose();
  EXPECT_THROW((void)hero->GameplayModel(), base::ObjectDisposedException);
  EXPECT_THROW((void)hero->Model(), base::ObjectDisposedException);
}

TEST_F(ModuleWrappersTest, UserWrappersKeepTheUserIdWhereTheyAreGivenOne) {
  auto map = std::make_shared<SpMapWrapper>(model, 42, data);
  auto forms = std::make_shared<OpenedFormsWrapper>(model, 42, data);
  auto skills = std::make_shared<SpSkillsWrapper>(model, data);
  auto common = std::make_shared<SpCommonWrapper>(model, data);
  EXPECT_EQ(map->UserId(), 42);
  EXPECT_EQ(forms->UserId(), 42);
  // This constructor takes no user id, so the wrapper reports 0 rather than the 42 given to the
  // others.
  EXPECT_EQ(skills->UserId(), 0);
  EXPECT_EQ(common->GameData(), data);
  // The tag carries the wrapper's name without its "Sp" prefix, so renaming the class must leave
  // this text alone.
  EXPECT_EQ(map->OnChanged.Tag(), "MapWrapper.OnChanged");
  EXPECT_EQ(forms->OnChanged.Tag(), "OpenedFormsWrapper.OnChanged");
  EXPECT_EQ(skills->OnChanged.Tag(), "SkillsWrapper.OnChanged");
}

TEST_F(ModuleWrappersTest, TheHeroInventoryWrapsTheGivenContainer) {
  auto container = std::make_shared<InventoryContainer>();
  // This wrapper takes the container itself instead of the whole player data, and must share it,
  // not copy it.
  auto inventory = std::make_shared<SpInventoryWrapper>(model, container);
  EXPECT_EQ(inventory->Inventory(), container);
}

}  // namespace
}  // namespace game
