// The switch screen's scene card (the map, a PvE location with and without its map cell, the home
// sector's levels) and its tips (in list order per pool, a missing pool shown empty).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/loading/loading_tip_view_model.h"
#include "game/view_models/modules/loading/scene_loading_view_model.h"
#include "game/view_models/modules/map/location_info_animal_item_view_model.h"
#include "logging/log.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using CardKind = SceneLoadingViewModel::SceneKind;

// The stand-in's world: the sector is scene 1; the pine forests (type 1, PvE) are scenes 2 (no
// map cell) and 3 (on the map).
constexpr int32_t kWorldSector = 1;
constexpr int32_t kForestOffMap = 2;
constexpr int32_t kForestOnMap = 3;

// Holds the card and the tip under test and the helpers that place the player and read the model.
// StandIn comes first, then a guard from Read, and the scene found through that guard goes to the
// card. Since each StandIn signs in a new world, scenes are looked up again after it.
class SceneCardTest : public test::SceneSwitchFixture {
 protected:
  void SetUp() override {
    // The base set-up has to run first, as the localization filled in below and the view queue
    // come from it.
    SceneSwitchFixture::SetUp();
    localization->texts["l10n:switch-scene/global-map#name"] = "World map";
    localization->texts["l10n:switch-scene/global-map#description"] = "The wide world";
    // After the start: properties pull the view queue.
    card = std::make_shared<SceneLoadingViewModel>();
    tip = std::make_shared<LoadingTipViewModel>();
  }

  // Signs the player in standing in the scene of `sceneId`, or on the map for 0.
  void StandIn(int32_t sceneId) {
    SignInWorld([sceneId](UserGameData& data) {
      if (sceneId == 0) {
        // Without this state the model has no current scene, and that null is what the card takes
        // for the map.
        data.MapData->InSceneState = nullptr;
      } else {
        // Only the scene number changes; the rest of the state stays as the signed-in world
        // provides it. The state must therefore exist already.
        data.MapData->InSceneState->SceneId = sceneId;
      }
    });
  }
  core::Guard<IGameplayModelReadonly> Read() {
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }
  // Gives null on the map. The scene belongs to the guarded model, so the result is meant for use
  // while the caller holds its guard.
  static const ISpSceneWrapperReadonly* Current(core::GuardRef<IGameplayModelReadonly> guard) {
    return guard.Model()->User().Scenes()->Current();
  }
  // Keeps the order of the list, so the comparisons check the order of the animals as well as
  // which ones are shown.
  static std::vector<int32_t> Icons(const PveLoadingViewModel& pve) {
    std::vector<int32_t> icons;
    for (const auto& animal : pve.Animals.AsEnumerable()) icons.push_back(animal->Icon.Value());
    return icons;
  }

  std::shared_ptr<SceneLoadingViewModel> card;
  std::shared_ptr<LoadingTipViewModel> tip;
};

TEST_F(SceneCardTest, TheMapShowsItsOwnTextsNoPveValuesAndAGlobalMapTip) {
  StandIn(0);
  auto guard = Read();
  ASSERT_EQ(Current(guard), nullptr);
  // A leftover value of 7 makes the later 0 meaningful: it proves that the map clears the PvE
  // block and not that the block was never filled.
  card->Pve->Loot.Set(7);
  card->Set(guard, nullptr);
  // A null scene type selects the pool of the global map.
  tip->Set(nullptr);

  EXPECT_EQ(card->Kind.Value(), static_cast<int32_t>(CardKind::GlobalMap));
  EXPECT_EQ(card->SceneTypeId.Value(), 0);
  EXPECT_EQ(card->Name.Value(), "World map");
  EXPECT_EQ(card->Description.Value(), "The wide world");
  EXPECT_EQ(card->Pve->Loot.Value(), 0);
  EXPECT_EQ(card->Pve->Difficulty.Value(), 0);
  EXPECT_TRUE(Icons(*card->Pve).empty());
  EXPECT_EQ(tip->TipId.Value(), "MapObjectsIcon");
  EXPECT_EQ(tip->Title.Value(), "tip.map_objects.title");
  EXPECT_EQ(tip->Description.Value(), "tip.map_objects.text");
}

TEST_F(SceneCardTest, APveLocationShowsItsMapCellsRatesWhenTheMapKnowsIt) {
  struct PveCase {
    const char* name;
    int32_t sceneId;
    bool onMap;
  };
  const PveCase cases[] = {{"on the map", kForestOnMap, true},
                           {"off the map", kForestOffMap, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandIn(c.sceneId);
    auto guard = Read();
    const ISpSceneWrapperReadonly* scene = Current(guard);
    ASSERT_NE(scene, nullptr);
    card->Set(guard, scene);

    EXPECT_EQ(card->Kind.Value(), static_cast<int32_t>(CardKind::PveLocation));
    EXPECT_EQ(card->SceneTypeId.Value(), 1);
    EXPECT_EQ(card->Name.Value(), "scene.pine_forest_f1.name");
    const SpMapWrapperReadonly& map = *guard.Model()->User().Map();
    auto cell = map.PositionOf(*scene);
    // Ties the pointer to the case, so the expected rates below may follow it whenever the case is
    // on the map.
    ASSERT_EQ(cell != nullptr, c.onMap);
    if (cell) {
      // The type's own loot rate is 1. If the cell had the same value, the check below could not
      // tell which of the two the card had used.
      ASSERT_NE(map.GetRate(*cell, SceneRateType::Loot), 1) << "the cell tells from the type";
    }
    // The type's static rates: loot 1, difficulty 1.
    EXPECT_EQ(card->Pve->Loot.Value(), c.onMap ? map.GetRate(*cell, SceneRateType::Loot) : 1);
    // Off the map the static rate of the type stands in, so the card shows a difficulty even
    // without a cell.
    EXPECT_EQ(card->Pve->Difficulty.Value(),
              c.onMap ? map.GetRate(*cell, SceneRateType::Difficulty) : 1);
    // The forest's hogs (2) and deer (3).
    EXPECT_EQ(Icons(*card->Pve), (std::vector<int32_t>{static_cast<int32_t>(AnimalType::Hog),
                                                       static_cast<int32_t>(AnimalType::Deer)}));
  }
}

TEST_F(SceneCardTest, TheHomeSectorFillsItsLevelsWhichOtherScenesLeaveAsTheyWere) {
  StandIn(kWorldSector);
  {
    // The block ends the guard, and with it the use of the sector pointer, before StandIn signs in
    // another world below.
    auto guard = Read();
    const ISpSceneWrapperReadonly* sector = Current(guard);
    ASSERT_NE(sector, nullptr);
    card->Set(guard, sector);
    EXPECT_EQ(card->Kind.Value(), static_cast<int32_t>(CardKind::Sector));
    EXPECT_EQ(card->SceneTypeId.Value(), 700);
    EXPECT_EQ(card->Sector->Development->DevelopmentTypeId.Value(),
              static_cast<int32_t>(SceneDevelopmentTypeId::Technology));
    // Expected levels are read from the scene instead of being written as numbers, so the test
    // holds whatever levels the world gives the sector.
    EXPECT_EQ(card->Sector->Development->Level.Value(),
              sector->DevelopmentLevel(SceneDevelopmentTypeId::Technology));
    EXPECT_EQ(card->Sector->Defense->DevelopmentTypeId.Value(),
              static_cast<int32_t>(SceneDevelopmentTypeId::Protection));
    EXPECT_EQ(card->Sector->Defense->Level.Value(),
              sector->DevelopmentLevel(SceneDevelopmentTypeId::Protection));
    EXPECT_EQ(card->Pve->Loot.Value(), 0) << "no PvE block for the sector";
  }
  // A marker set by hand. Both the PvE scene and the map are then set on the card, and a write
  // from either would replace the 42.
  card->Sector->Development->Level.Set(42);
  StandIn(kForestOffMap);
  auto guard = Read();
  card->Set(guard, Current(guard));
  card->Set(guard, nullptr);
  EXPECT_EQ(card->Sector->Development->Level.Value(), 42);
}

TEST_F(SceneCardTest, TipsOfAPoolComeInListOrderAndEachPoolStartsAtItsFirst) {
  SceneType forest;
  forest.TipsPoolId = "location-lvl-1";  // three tips
  SceneType sector;
  sector.TipsPoolId = "user-sector";
  std::vector<std::string> shown;
  // The forest pool has three tips, so its fourth turn starts again at MiningStoneAndWoodIcon. The
  // sector in between begins at its own first tip and does not move the forest's place, which goes
  // on with its second tip, GameplayFoodIcon.
  for (const SceneType* type : {&forest, &forest, &forest, &forest, &sector, &forest}) {
    tip->Set(type);
    // The tip id may be unset; the substitute text would then show up in the comparison instead of
    // causing an exception.
    shown.push_back(tip->TipId.Value().value_or("<none>"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"MiningStoneAndWoodIcon", "GameplayFoodIcon",
                                             "EnemiesHogIcon", "MiningStoneAndWoodIcon",
                                             "HomebaseGeneralIcon", "GameplayFoodIcon"}));
}

TEST_F(SceneCardTest, APoolTheStaticDataLacksShowsAnEmptyTipAndWarns) {
  SceneType tower;
  tower.TipsPoolId = "tower";
  // Starts from a tip that is already shown, so the empty id below proves it was overwritten and a
  // stale tip does not remain.
  tip->TipId.Set(std::string("MapObjectsIcon"));
  tip->Set(&tower);
  EXPECT_EQ(tip->TipId.Value(), "");
  EXPECT_EQ(tip->Title.Value(), "");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Tip pool 'tower' has no tips"));
}

TEST_F(SceneCardTest, AnAnimalItemShowsTheAnimalOfAMobTypeAndNoneForAnyOther) {
  // Types 7, 8 and 15 have no animal to show and must give None, not the icon of a neighbouring
  // number.
  const std::pair<int32_t, AnimalType> cases[] = {
      {2, AnimalType::Hog},     {3, AnimalType::Deer},   {4, AnimalType::Bear},
      {5, AnimalType::Undead},  {6, AnimalType::Spider}, {7, AnimalType::None},
      {8, AnimalType::None},    {9, AnimalType::Wolf},   {10, AnimalType::Frog},
      {36, AnimalType::Goblin}, {39, AnimalType::Golem}, {15, AnimalType::None},
  };
  for (const auto& [typeId, animal] : cases) {
    // A new item for each type, so an icon left from the previous one cannot hide a missing
    // update.
    auto item = std::make_shared<LocationInfoAnimalItemViewModel>();
    item->Set(typeId);
    EXPECT_EQ(item->Icon.Value(), static_cast<int32_t>(animal)) << typeId;
  }
}

}  // namespace
}  // namespace game
