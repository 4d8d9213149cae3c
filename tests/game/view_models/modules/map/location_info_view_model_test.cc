// The map's location block: the location found for a cell (fixed tile, remembered scene, the
// player's scene), its rates, animals and rare items, the reset, and the danger flag from the
// adviser's dangerous scenes at the hero's level.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map/location_info_view_model.h"
#include "support/view_models/map_blocks_fixture.h"

namespace game {
namespace {

// The new player's world: forest tiles (type 1) at (4, 4) and, under the sector, (100, 100);
// the forest scene 3 at (104, 100) and scene 2 without a cell; no tile at (0, 0).
const Vec2IntRef kLocationForestTile{4, 4};
// With neither a tile nor a scene here, the block is empty unless a scene was remembered earlier.
const Vec2IntRef kLocationEmptyCell{0, 0};
constexpr int32_t kLocationForestScene = 3;
// Has no position on the map, which makes the form of Set that takes a scene id throw.
constexpr int32_t kLocationForestOffMap = 2;
// The key under which the tests replace the forest's entries in the animal and item rate tables.
constexpr SceneTypeId kLocationForestType = static_cast<SceneTypeId>(1);

// Fills the location block from a signed-in world and reads its fields back. At and OfScene stand
// for the two ways to choose a location, by cell and by scene id, and the same view model keeps
// what it remembers between such calls. Expected rates come from the map model itself, while
// static data is changed through the callback of SignIn before the block is set.
class LocationInfoTest : public test::MapBlocksFixture {
 protected:
  // The view model is created but not enabled. Set fills the texts, rates and lists without that;
  // only the test of the danger flag calls Enable.
  void SetUp() override {
    MapBlocksFixture::SetUp();
    info = std::make_shared<LocationInfoViewModel>();
  }

  // An empty callback leaves the served static data as it is. A test may sign in again to get a
  // world with other data.
  void SignIn(const std::function<void(StaticData&)>& adjust = {}) { SignInWorld(adjust); }
  // The guard is held during the whole Set call. A null cell is allowed and means that no location
  // is chosen.
  void At(const Vec2IntRef* cell) {
    auto guard = Read();
    info->Set(guard, cell);
  }
  void OfScene(std::optional<int32_t> sceneId) {
    auto guard = Read();
    info->Set(guard, sceneId);
  }
  // Asks the map for the expected value, so the tests do not depend on the served numbers. The
  // temporary guard lives until the end of the statement, which covers the read.
  int32_t MapRate(const Vec2IntRef& cell, SceneRateType type) {
    return Read().Model()->User().Map()->GetRate(cell, type);
  }
  std::vector<int32_t> Icons() const {
    std::vector<int32_t> icons;
    for (const auto& animal : info->Animals.AsEnumerable()) icons.push_back(animal->Icon.Value());
    return icons;
  }
  std::vector<int32_t> RareIds() const {
    std::vector<int32_t> ids;
    for (const auto& item : info->RareItems.AsEnumerable()) {
      ids.push_back(item->ItemTypeId->Value());
    }
    return ids;
  }
  // Leaves IsDangerous out on purpose: resetting the block by scene id keeps that flag, and its
  // test checks it separately.
  void ExpectReset() {
    EXPECT_EQ(info->Name.Value(), std::nullopt);
    EXPECT_EQ(info->Description.Value(), std::nullopt);
    for (const auto* rate :
         {&info->Difficulty, &info->Wood, &info->Stone, &info->Iron, &info->Loot}) {
      EXPECT_EQ(rate->Value(), 0);
    }
    EXPECT_TRUE(Icons().empty());
    EXPECT_TRUE(RareIds().empty());
    EXPECT_FALSE(info->IsAnimalsVisible.Value());
    EXPECT_FALSE(info->IsRareItemsVisible.Value());
  }
  int32_t HeroLevel() { return Read().Model()->User().Hero()->Level(); }

  std::shared_ptr<LocationInfoViewModel> info;
};

TEST_F(LocationInfoTest, AFixedLocationShowsItsTextsRatesAnimalsAndRareItems) {
  SignIn();
  At(&kLocationForestTile);
  EXPECT_EQ(info->Name.Value(), "scene.pine_forest_f1.name");
  EXPECT_EQ(info->Description.Value(), "scene.pine_forest_f1.description");
  EXPECT_EQ(info->Difficulty.Value(), MapRate(kLocationForestTile, SceneRateType::Difficulty));
  EXPECT_EQ(info->Wood.Value(), MapRate(kLocationForestTile, SceneRateType::Wood));
  EXPECT_EQ(info->Stone.Value(), MapRate(kLocationForestTile, SceneRateType::Stone));
  EXPECT_EQ(info->Iron.Value(), MapRate(kLocationForestTile, SceneRateType::Ore));
  EXPECT_EQ(info->Loot.Value(), MapRate(kLocationForestTile, SceneRateType::Loot));
  // If the two rates were equal, the comparisons above would pass even with the types mixed up.
  EXPECT_NE(info->Wood.Value(), info->Stone.Value()) << "each rate reads its own type";
  // The served forest's hogs (2) and deer (3), and its pine logs (3).
  EXPECT_EQ(Icons(), (std::vector<int32_t>{static_cast<int32_t>(AnimalType::Hog),
                                           static_cast<int32_t>(AnimalType::Deer)}));
  EXPECT_TRUE(info->IsAnimalsVisible.Value());
  EXPECT_EQ(RareIds(), std::vector<int32_t>{3});
  EXPECT_TRUE(info->IsRareItemsVisible.Value());
  const DescriptionTooltipData& tooltip = info->RareItems.At(0)->Tooltip.Value();
  EXPECT_EQ(tooltip.InventoryItemTypeId, 3);
  EXPECT_EQ(tooltip.Header, "item.pine_log.name");
  EXPECT_EQ(tooltip.Description, "item.pine_log.description");

  // A cell without a fixed location nor a scene of the player resets the block.
  At(&kLocationEmptyCell);
  ExpectReset();
  // Fills the block again first; otherwise the null cell would find it already empty and prove
  // nothing.
  At(&kLocationForestTile);
  At(nullptr);
  ExpectReset();
}

TEST_F(LocationInfoTest, TheListsFollowTheRateTablesEntries) {
  struct Case {
    const char* name;
    std::optional<std::vector<int32_t>> animals;  // none: no entry
    std::vector<int32_t> icons;
    bool visible;
  };
  // Unknown animals keep their place: 2, 8, 36 give hog, None, goblin, so three ids make three
  // icons. An empty entry and a missing one must look the same, with empty, hidden lists.
  const Case cases[] = {
      {"2, 8, 36",
       std::vector<int32_t>{2, 8, 36},
       {static_cast<int32_t>(AnimalType::Hog), static_cast<int32_t>(AnimalType::None),
        static_cast<int32_t>(AnimalType::Goblin)},
       true},
      {"an empty entry", std::vector<int32_t>{}, {}, false},
      {"no entry", std::nullopt, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn([&c](StaticData& data) {
      auto& rates = data.UserScene->SceneRates;
      // Removing the served entries is all the "no entry" row needs, and it frees the key for the
      // Add calls of the other rows.
      rates.Npc.Remove(kLocationForestType);
      rates.Items.Remove(kLocationForestType);
      if (c.animals) {
        rates.Npc.Add(kLocationForestType, *c.animals);
        rates.Items.Add(kLocationForestType, *c.animals);
      }
    });
    At(&kLocationForestTile);
    EXPECT_EQ(Icons(), c.icons);
    EXPECT_EQ(info->IsAnimalsVisible.Value(), c.visible);
    // The same ids were put into the item table, and there they come back unchanged, 8 included.
    EXPECT_EQ(RareIds(), c.animals.value_or(std::vector<int32_t>{}));
    EXPECT_EQ(info->IsRareItemsVisible.Value(), c.visible);
  }
}

TEST_F(LocationInfoTest, ARareItemWithoutAStaticTypeShowsItsIdAndAnEmptyTooltip) {
  SignIn([](StaticData& data) {
    data.UserScene->SceneRates.Items.Remove(kLocationForestType);
    data.UserScene->SceneRates.Items.Add(kLocationForestType, std::vector<int32_t>{3, 987654});
  });
  At(&kLocationForestTile);
  // The id without a static item is kept in the list in its order; only its texts are missing, and
  // the tooltip still carries the id.
  ASSERT_EQ(RareIds(), (std::vector<int32_t>{3, 987654}));
  const DescriptionTooltipData& tooltip = info->RareItems.At(1)->Tooltip.Value();
  EXPECT_EQ(tooltip.InventoryItemTypeId, 987654);
  EXPECT_EQ(tooltip.Header, "");
  EXPECT_EQ(tooltip.Description, "");
}

TEST_F(LocationInfoTest, TheSceneIdFormShowsTheScenesCellAndIsRememberedForLaterCells) {
  SignIn();
  // Copied out within the statement, while the temporary guard is still held, so the cell can be
  // used afterwards.
  const Vec2IntRef sceneCell = *Read().Model()->User().Map()->PositionOf(kLocationForestScene);
  OfScene(kLocationForestScene);
  EXPECT_EQ(info->Name.Value(), "scene.pine_forest_f1.name");
  EXPECT_EQ(info->Loot.Value(), MapRate(sceneCell, SceneRateType::Loot));

  // No id: nothing shown, the danger flag kept.
  info->IsDangerous.Set(true);
  OfScene(std::nullopt);
  ExpectReset();
  EXPECT_TRUE(info->IsDangerous.Value());

  // A cell without a tile or a scene now shows the remembered scene's type, with no rates the
  // map could give there.
  At(&kLocationEmptyCell);
  // The call without an id cleared the display but not the remembered scene. Name and animals come
  // from the scene's type, while the rates are asked for the cell (0, 0), where the map has none,
  // so they stay 0.
  EXPECT_EQ(info->Name.Value(), "scene.pine_forest_f1.name");
  EXPECT_EQ(info->Loot.Value(), 0);
  EXPECT_EQ(info->Difficulty.Value(), 0);
  EXPECT_FALSE(Icons().empty());

  // A scene without a map cell fails the owner's refresh.
  EXPECT_THROW(OfScene(kLocationForestOffMap), core::LogicException);
}

TEST_F(LocationInfoTest, TheLocationIsDangerousBelowTheListedLevel) {
  struct Case {
    const char* name;
    int32_t levelAboveHero;  // UntilLevel − the hero's level
    bool listed;
    bool dangerous;
  };
  const Case cases[] = {
      {"below the level", 1, true, true},
      {"at the level", 0, true, false},
      {"type not listed", 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first sign-in serves only to learn the hero's level; the second one builds the row
    // around it. For a hero of level 5 the rows would use the levels 6, 5 and 6, and only the
    // first is both above 5 and lists the forest.
    SignIn();
    const int32_t level = HeroLevel();
    SignIn([&c, level](StaticData& data) {
      auto row = std::make_shared<WizardDangerousScene>();
      row->UntilLevel = level + c.levelAboveHero;
      // The forest is type 1, so a row listing 500 alone does not concern it.
      row->Scenes = {c.listed ? 1 : 500};
      // A fresh value drops any served adviser data, so the row below is the only one consulted.
      data.Wizard.emplace();
      data.Wizard->DangerousScenes = std::vector<std::shared_ptr<WizardDangerousScene>>{row};
    });
    // Each pass uses its own view model, so a flag from the previous row cannot carry over.
    info = std::make_shared<LocationInfoViewModel>();
    At(&kLocationForestTile);
    // The location is set before enabling, and the flag is read a frame after it.
    info->Enable();
    Frame();
    EXPECT_EQ(info->IsDangerous.Value(), c.dangerous);
    info->Disable();
  }
}

TEST(StaticWizardDataTest, ASceneIsDangerousOnlyBelowTheUntilLevelOfARowListingIt) {
  StaticWizardData data;
  EXPECT_FALSE(data.IsSceneDangerous(1, 1)) << "no rows";
  auto row = std::make_shared<WizardDangerousScene>();
  row->UntilLevel = 10;
  row->Scenes = {4, 1};
  // The null row comes first to show that it is skipped and the search goes on to the real one.
  data.DangerousScenes = std::vector<std::shared_ptr<WizardDangerousScene>>{nullptr, row};
  // The limit is exclusive: with UntilLevel 10, level 9 is still in danger and level 10 no longer
  // is.
  EXPECT_TRUE(data.IsSceneDangerous(1, 9));
  EXPECT_FALSE(data.IsSceneDangerous(1, 10));
  EXPECT_FALSE(data.IsSceneDangerous(2, 9));
}

}  // namespace
}  // namespace game
