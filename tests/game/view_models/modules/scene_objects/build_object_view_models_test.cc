/*
 * Checks the view models of objects placed in a scene: build mode and selection, the grid
 * rectangle, the floor under a chest, empty corpses, closed rooms, spawners and traps. Objects are
 * taken from the sector or made up by the fixture, then shown through a view model. A test changes
 * the model inside Edit, enqueues the event the view model listens to and lets a Frame pass before
 * it reads the properties. Some tests sign in to another scene first, so that the current scene is
 * no longer the player's sector.
 */
#include "game/view_models/modules/scene_objects/build_object_view_models.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_tile.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/build/build_hud_state.h"
#include "game/view_models/modules/build/build_mode_settings.h"
#include "support/fake_error_classifier.h"
#include "support/player_world.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

using BuildGridTile = SceneGridTile;

// Base for the ids of objects the tests make up. Tests that need several objects at once use
// offsets from it, so that each has its own id within the scene.
constexpr int32_t kFabricatedId = 987001;

class BuildObjectViewModelsTest : public test::SectorViewModelFixture {
 protected:
  // The fake classifier and the recording error service are in place for the life of a test. They
  // let a command the model refuses end in a recorded report, which the trap test reads back.
  core::test::ScopedService<core::IErrorClassifier> classifier{
      std::make_shared<core::test::FakeErrorClassifier>()};
  // This must stay declared before reportedSlot, which is initialised from it: members are
  // initialised in the order of their declaration.
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> reported =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  core::test::ScopedService<core::ILogicCmdErrorService> reportedSlot{reported};

  // The first static type the predicate accepts; null when none does.
  std::shared_ptr<const SceneObjectType> StaticType(
      const std::function<bool(const SceneObjectType&)>& select) const {
    const auto data = statics->Data();
    for (const auto& type : *data->UserScene->Objects) {
      // Entries of the static list can be null, so each is checked before the predicate
      // dereferences it.
      if (type && select(*type)) return type;
    }
    return nullptr;
  }

  // A building of the type at (x, y), not yet in any scene.
  static std::shared_ptr<SceneObject> Building(int32_t id, SceneObjectTypeId type, double x,
                                               double y) {
    auto object = std::make_shared<SceneObject>();
    object->Id = id;
    object->TypeId = type;
    object->Place = SceneObjectPlace::Create(x, y);
    // The building part starts out empty. A test that needs a facade or spawner part adds it to
    // this object, and whether the type is a wall or a floor comes from the static type.
    object->BuildingInfo = std::make_shared<BuildingObjectInfo>();
    return object;
  }

  // The sector's build state as the build HUD leaves it, then its build-target event.
  void SetSectorBuild(std::optional<int32_t> mode, std::optional<int32_t> targetId, bool existing,
                      bool item, int32_t settings = 0) {
    // All the fields are set before the two events are enqueued in the same edit, so a refresh
    // does not see a mode from this call with a target from an earlier one. An empty mode means
    // build mode is off, and an empty target means nothing is selected.
    Edit([&](CompositeModel& model) {
      SpSceneWrapper& sector = *model.User().Scenes()->Sector();
      sector.SetBuildMode(mode);
      sector.SetBuildTargetId(targetId);
      sector.SetIsExistingBuildingTarget(existing);
      sector.SetIsItemBuildTarget(item);
      sector.SetBuildModeSettings(settings);
      sector.OnBuildTargetChanged().Enqueue(nullptr);
      sector.OnChanged().Enqueue();
    });
    Frame();
  }
};

TEST_F(BuildObjectViewModelsTest, BuildModeFlagsFollowTheListShownTheTargetAndTheHiding) {
  struct Case {
    std::string name;
    std::optional<int32_t> mode;
    std::optional<int32_t> target;
    bool existing;
    bool item;
    // The build list in which the object belongs; empty for an object that belongs to none.
    std::optional<BuildHudState> list;
    bool hide;
    // isBuildMode says that build mode is on at all, and matched that the list shown is also the
    // object's own and the object is not hidden.
    bool isBuildMode, matched;
    int32_t buildMode;
    bool canBeSelected;
  };
  constexpr auto F = BuildHudState::Furniture;
  // The rows show three conditions that build on each other. Build mode is on when the sector has
  // a mode, and -1 stands for none. It matches when that mode is the view model's list and the
  // object is not hidden, so mode 1 fails for the furniture list while mode 2 passes. Selection
  // further needs either no target or an existing building as target: target 55 marked as existing
  // allows it, while 200002 for a new object and 3 for an inventory item do not.
  const std::vector<Case> cases = {
      {"build mode off", std::nullopt, std::nullopt, false, false, F, false, false, false, -1,
       false},
      {"furniture list, no target", 2, std::nullopt, false, false, F, false, true, true, 2, true},
      {"buildings list shown", 1, std::nullopt, false, false, F, false, true, false, 1, false},
      {"an existing building targeted", 2, 55, true, false, F, false, true, true, 2, true},
      {"a new object being placed", 2, 200002, false, false, F, false, true, true, 2, false},
      {"an inventory item being placed", 2, 3, false, true, F, false, true, true, 2, false},
      {"hidden", 2, std::nullopt, false, false, F, true, true, false, 2, false},
      {"no build list", 2, std::nullopt, false, false, std::nullopt, false, true, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto viewModel = std::make_shared<BuildModeViewModel>(c.list);
    viewModel->Enable();
    // Hiding is handed in by the owner of the view model and is not read from the sector, so it is
    // set apart from the sector's build state.
    viewModel->Set(c.hide);
    SetSectorBuild(c.mode, c.target, c.existing, c.item);
    EXPECT_EQ(viewModel->IsBuildMode.Value(), c.isBuildMode);
    EXPECT_EQ(viewModel->IsMatchedBuildMode.Value(), c.matched);
    EXPECT_EQ(viewModel->BuildMode.Value(), c.buildMode);
    EXPECT_EQ(viewModel->CanBeSelected.Value(), c.canBeSelected);
    // Each row makes a new view model. The old one is disabled so that it no longer follows the
    // changes made for the next row.
    viewModel->Disable();
  }
}

// The mode is set on the scene the player is visiting, which is not the sector. The event is still
// enqueued on the sector, and the refresh must leave the flags off and the mode at -1.
TEST_F(BuildObjectViewModelsTest, BuildModeDoesNotCountInAnotherPlayersScene) {
  SignInInPveScene();
  auto viewModel = std::make_shared<BuildModeViewModel>(BuildHudState::Furniture);
  viewModel->Enable();
  Edit([](CompositeModel& model) {
    SpSceneWrapper& scene = *model.User().Scenes()->Current();
    // A failed ASSERT leaves only this lambda, not the test; the expectations below still run.
    ASSERT_FALSE(scene.IsSector());
    scene.SetBuildMode(2);
    model.User().Scenes()->Sector()->OnBuildTargetChanged().Enqueue(nullptr);
  });
  Frame();
  EXPECT_FALSE(viewModel->IsBuildMode.Value());
  EXPECT_FALSE(viewModel->IsMatchedBuildMode.Value());
  EXPECT_EQ(viewModel->BuildMode.Value(), -1);
}

// The wall is first shown without being part of the scene, which is enough for the flags. It joins
// the sector only before the tap, which has to make it the sector's build target.
TEST_F(BuildObjectViewModelsTest, AWallHidesInBuildModeOnlyWithWithoutWalls) {
  const auto wallType = StaticType([](const SceneObjectType& t) {
    return t.BuildingInfo && t.BuildingInfo->FacadePartInfo &&
           t.BuildingInfo->FacadePartInfo->IsWall();
  });
  ASSERT_NE(wallType, nullptr);
  const auto wall = Building(kFabricatedId, wallType->Id, 4, 4);
  // The wall object gets its own facade part, beside the facade info that its static type carries.
  wall->BuildingInfo->FacadePartInfo = std::make_shared<FacadePartObjectInfo>();
  const auto viewModel = Shown<BuildingSceneItemViewModel>(wall);
  EXPECT_TRUE(viewModel->IsWall.Value());
  EXPECT_TRUE(viewModel->IsPlayerSceneOwner.Value());
  EXPECT_TRUE(viewModel->IsUserInOwnSector.Value());

  // The settings are kept in the model as an integer, so the enum value is converted before it is
  // handed to the fixture.
  const int32_t withoutWalls = static_cast<int32_t>(BuildModeSettings::WithoutWalls);
  // The mode is 1 both here and in the second call; only the setting differs. This shows that the
  // hiding alone takes away the match and the selection, and that both come back once the setting
  // is cleared.
  SetSectorBuild(1, std::nullopt, false, false, withoutWalls);
  Frame();
  EXPECT_TRUE(viewModel->IsHideInBuildMode.Value());
  EXPECT_FALSE(viewModel->BuildMode->IsMatchedBuildMode.Value());
  EXPECT_FALSE(viewModel->BuildMode->CanBeSelected.Value());

  SetSectorBuild(1, std::nullopt, false, false, 0);
  Frame();
  EXPECT_FALSE(viewModel->IsHideInBuildMode.Value());
  EXPECT_TRUE(viewModel->BuildMode->IsMatchedBuildMode.Value());
  EXPECT_TRUE(viewModel->BuildMode->CanBeSelected.Value());

  // The tap selects it as the sector's build target, and the object shows it is selected.
  Edit([&](CompositeModel& model) { (void)model.User().Scenes()->Sector()->AddObject(wall); });
  Frame();
  // The tap is allowed because the previous call left build mode on with the wall's list shown and
  // no target set.
  viewModel->OnClick();
  Frame();
  Frame();
  {
    // The model is checked first, under a read guard that ends with the block, and then the
    // property, so a failure shows whether the selection or its display went wrong.
    const auto guard = Read();
    const auto* sector = guard.Model()->User().Scenes()->Sector();
    EXPECT_EQ(sector->BuildTargetId(), wall->Id);
    EXPECT_TRUE(sector->IsExistingBuildingTarget());
  }
  EXPECT_TRUE(viewModel->Selected.Value());
}

TEST_F(BuildObjectViewModelsTest, ATapThatMayNotSelectSendsNothing) {
  const auto wallType = StaticType([](const SceneObjectType& t) {
    return t.BuildingInfo && t.BuildingInfo->FacadePartInfo &&
           t.BuildingInfo->FacadePartInfo->IsWall();
  });
  ASSERT_NE(wallType, nullptr);
  const auto wall = Building(kFabricatedId, wallType->Id, 4, 4);
  // The wall is in the sector here, so its absence from the scene cannot be the reason that the
  // tap selects nothing.
  Edit([&](CompositeModel& model) { (void)model.User().Scenes()->Sector()->AddObject(wall); });
  const auto viewModel = Shown<BuildingSceneItemViewModel>(wall);
  SetSectorBuild(2, std::nullopt, false, false);  // the furniture list
  // This holds the premise of the test: the tap must be refused because of the list shown.
  // Otherwise an unchanged target would say nothing about that rule.
  ASSERT_FALSE(viewModel->BuildMode->CanBeSelected.Value());
  viewModel->OnClick();
  Frame();
  const auto guard = Read();
  EXPECT_EQ(guard.Model()->User().Scenes()->Sector()->BuildTargetId(), std::nullopt);
}

// The wall starts with a known type and is selectable with a rectangle from (4, 6). It then gets a
// type id that the static data does not hold, and the view model has to cope with a failed type
// lookup.
TEST_F(BuildObjectViewModelsTest, ObjectsOfATypeTheDataLacksKeepTheirRectangleAndAreNotSelectable) {
  const auto wallType = StaticType([](const SceneObjectType& t) {
    return t.BuildingInfo && t.BuildingInfo->FacadePartInfo &&
           t.BuildingInfo->FacadePartInfo->IsWall();
  });
  ASSERT_NE(wallType, nullptr);
  const auto wall = Building(kFabricatedId, wallType->Id, 4, 6);
  const auto viewModel = Shown<BuildingSceneItemViewModel>(wall);
  SetSectorBuild(1, std::nullopt, false, false);
  const MapRectStruct rect = viewModel->GridRect.Value();
  EXPECT_EQ(rect.X1, 4);
  EXPECT_EQ(rect.Y1, 6);
  // Only the direction is checked, since the size of the rectangle depends on the served type.
  EXPECT_GT(rect.X2, rect.X1);
  ASSERT_TRUE(viewModel->BuildMode->CanBeSelected.Value());

  Edit([&](CompositeModel& model) {
    wall->TypeId = static_cast<SceneObjectTypeId>(999'999'1);
    // The place changes along with the type. Without the move, a rectangle worked out anew would
    // also start at 4 and the check below could not tell it from one that was kept.
    wall->Place = SceneObjectPlace::Create(10, 10);
    model.User().Scenes()->OnObjectChanged.Enqueue(wall);
  });
  Frame();
  Frame();
  EXPECT_FALSE(viewModel->BuildMode->CanBeSelected.Value());
  EXPECT_EQ(viewModel->GridRect.Value().X1, 4) << "the last rectangle stays";
  EXPECT_FALSE(viewModel->IsWall.Value());
}

TEST_F(BuildObjectViewModelsTest, WithoutACurrentSceneTheFlagsClearAndTheRectangleStays) {
  const auto chest = SectorObject([](const SceneObject& o) { return o.IsChest(); });
  ASSERT_NE(chest, nullptr);
  // The chest is one of the sector's own, so the flag for the own sector is up at first and its
  // later fall is a real change.
  const auto viewModel = Shown<FurnitureViewModel>(chest);
  ASSERT_TRUE(viewModel->IsUserInOwnSector.Value());
  // The rectangle is copied before the change, to be compared with the one shown afterwards.
  const MapRectStruct rect = viewModel->GridRect.Value();
  // The next refresh after a server-kept form opened (the chest's own change here).
  Edit([&](CompositeModel& model) {
    model.User().OpenedForms()->Add(OpenedFormTypeId::KittyPlay);
    model.User().Scenes()->OnObjectChanged.Enqueue(chest);
  });
  Frame();
  // The flags fall back to false, while the rectangle keeps its last value so that the object does
  // not lose its place on the grid.
  EXPECT_FALSE(viewModel->IsUserInOwnSector.Value());
  EXPECT_FALSE(viewModel->Selected.Value());
  EXPECT_FALSE(viewModel->IsOnFloor.Value());
  EXPECT_EQ(viewModel->GridRect.Value().X1, rect.X1);
  EXPECT_EQ(viewModel->GridRect.Value().Y2, rect.Y2);
}

// The chest's cell is its coordinates plus 0.5, cut toward zero. At (3.6, -0.6) that is 4.1 and
// -0.1, so cell (4, 0). The second floor lies at (3, -1), the cell that rounding both coordinates
// down would give, so a lookup that rounds that way finds the wrong id.
TEST_F(BuildObjectViewModelsTest, AChestLiesOnTheFloorAtItsCellCutTowardZero) {
  const auto floorType = StaticType([](const SceneObjectType& t) {
    return t.BuildingInfo && t.BuildingInfo->FacadePartInfo &&
           t.BuildingInfo->FacadePartInfo->IsFloor();
  });
  ASSERT_NE(floorType, nullptr);
  const auto furnitureType = StaticType([](const SceneObjectType& t) { return t.IsFurniture(); });
  ASSERT_NE(furnitureType, nullptr);
  const auto floor = Building(kFabricatedId, floorType->Id, 4, 0);
  const auto offFloor = Building(kFabricatedId + 1, floorType->Id, 3, -1);
  // A piece of furniture on the same cell, met first, is no floor.
  const auto furniture = Building(kFabricatedId - 1, furnitureType->Id, 4, 0);
  // The order of adding matters: the furniture goes in before the floor of the same cell, so a
  // lookup that stops at the first building there would miss the floor.
  Edit([&](CompositeModel& model) {
    (void)model.User().Scenes()->Sector()->AddObject(furniture);
    (void)model.User().Scenes()->Sector()->AddObject(offFloor);
    (void)model.User().Scenes()->Sector()->AddObject(floor);
  });
  // The chest is a copy with its own id and a newly created place, so the sector's chest stays
  // where it is.
  auto chest = std::make_shared<SceneObject>(
      *SectorObject([](const SceneObject& o) { return o.IsChest(); }));
  chest->Id = kFabricatedId + 2;
  chest->Place = SceneObjectPlace::Create(3.6, -0.6);
  const auto viewModel = Shown<ChestSceneItemViewModel>(chest);
  EXPECT_EQ(viewModel->OnFloorId.Value(), std::optional<int32_t>(floor->Id));

  // At (7.2, 7.2) the cell is (7, 7), where no floor lies. The id must then be cleared and not
  // kept from the earlier place.
  chest->Place = SceneObjectPlace::Create(7.2, 7.2);
  Edit([&](CompositeModel& model) { model.User().Scenes()->OnObjectChanged.Enqueue(chest); });
  Frame();
  EXPECT_EQ(viewModel->OnFloorId.Value(), std::nullopt);
}

// Within a refresh pass the floors are looked up in a table of the pass: chests refreshed in one
// pass agree with the walk over the scene, and a pass after a building moved, left or came sees
// the scene as it is then.
TEST_F(BuildObjectViewModelsTest, ChestsFindTheFloorsOfTheSceneAsItIsAtEachPass) {
  const auto floorType = StaticType([](const SceneObjectType& t) {
    return t.BuildingInfo && t.BuildingInfo->FacadePartInfo &&
           t.BuildingInfo->FacadePartInfo->IsFloor();
  });
  ASSERT_NE(floorType, nullptr);
  const auto furnitureType = StaticType([](const SceneObjectType& t) { return t.IsFurniture(); });
  ASSERT_NE(furnitureType, nullptr);
  // Off the sector's grid, where the sector's own buildings stand on no cell.
  const auto first = Building(kFabricatedId, floorType->Id, -2, -3);
  // A building's coordinates are cut toward zero without the added half: -2.9 and -3.4 give cell
  // (-2, -3), the same as the first floor. Two floors on one cell show which of them wins.
  const auto second = Building(kFabricatedId + 1, floorType->Id, -2.9, -3.4);  // the same cell
  const auto furniture = Building(kFabricatedId + 2, furnitureType->Id, -10, -10);
  const auto floorLater = Building(kFabricatedId + 3, floorType->Id, -10.7, -10.2);
  // The buildings go in as furniture, first, second, floorLater. The first floor therefore comes
  // before the second on their shared cell, and the furniture before the later floor on cell (-10,
  // -10).
  Edit([&](CompositeModel& model) {
    for (const auto& building : {furniture, first, second, floorLater}) {
      (void)model.User().Scenes()->Sector()->AddObject(building);
    }
  });
  const auto chestOf = SectorObject([](const SceneObject& o) { return o.IsChest(); });
  ASSERT_NE(chestOf, nullptr);
  // Cells (-2, -3), (-10, -10) and (-6, -6): the coordinates plus 0.5, cut toward zero.
  const std::vector<std::pair<double, double>> places = {
      {-2.7, -3.9}, {-10.8, -10.6}, {-6.9, -6.5}};
  std::vector<std::shared_ptr<SceneObject>> chests;
  std::vector<std::shared_ptr<ChestSceneItemViewModel>> shown;
  for (size_t i = 0; i < places.size(); ++i) {
    auto chest = std::make_shared<SceneObject>(*chestOf);
    // The chests' ids start 10 above the base, clear of the four buildings, which use offsets 0 to
    // 3.
    chest->Id = kFabricatedId + 10 + static_cast<int32_t>(i);
    chest->Place = SceneObjectPlace::Create(places[i].first, places[i].second);
    chests.push_back(chest);
    shown.push_back(Shown<ChestSceneItemViewModel>(chest));
  }
  // Each chest's floor by the walk over the scene as it is now.
  const auto walked = [&] {
    std::vector<std::optional<int32_t>> floors;
    const auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    for (const auto& chest : chests) {
      floors.push_back(
          ChestSceneItemViewModel::FloorUnder(*scene, statics->Data().get(), chest->Place.get()));
    }
    return floors;
  };
  // All the chests are enqueued in one edit and followed by a single Frame, so they are refreshed
  // in the same pass and share its table.
  const auto refreshAll = [&] {
    Edit([&](CompositeModel& model) {
      for (const auto& chest : chests) model.User().Scenes()->OnObjectChanged.Enqueue(chest);
    });
    Frame();
  };
  const auto shownFloors = [&] {
    std::vector<std::optional<int32_t>> floors;
    for (const auto& viewModel : shown) floors.push_back(viewModel->OnFloorId.Value());
    return floors;
  };
  using Floors = std::vector<std::optional<int32_t>>;
  refreshAll();
  // The first chest finds the first of the two floors on its cell, the second finds the later
  // floor behind the furniture, and no floor lies under the third.
  EXPECT_EQ(shownFloors(), (Floors{first->Id, floorLater->Id, std::nullopt}));
  EXPECT_EQ(shownFloors(), walked());

  // The steps build on each other: each starts from the scene the previous one left, so their
  // order cannot be changed without new expected values.
  struct Step {
    const char* name;
    std::function<void(CompositeModel&)> change;
    Floors floors;
  };
  // Moving the first floor to (-6.2, -6.9) puts it on cell (-6, -6) under the third chest and
  // leaves the second floor under the first chest. Removing the second floor then leaves the first
  // chest with none. Last, the later floor goes to (-20, -20), and only the furniture, which is no
  // floor, stays under the second chest.
  const std::vector<Step> steps = {
      {"the first floor moved to the third chest's cell",
       [&](CompositeModel&) { first->Place = SceneObjectPlace::Create(-6.2, -6.9); },
       {second->Id, floorLater->Id, first->Id}},
      {"the second floor removed",
       [&](CompositeModel& model) {
         (void)model.User().Scenes()->Sector()->RemoveObject(second->Id);
       },
       {std::nullopt, floorLater->Id, first->Id}},
      {"the later floor moved off the furniture's cell",
       [&](CompositeModel&) { floorLater->Place = SceneObjectPlace::Create(-20, -20); },
       {std::nullopt, std::nullopt, first->Id}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // The moves only replace the building's place and enqueue nothing for the building. The
    // chests' own refresh has to notice the change, so a table kept from the previous pass would
    // show here.
    Edit(step.change);
    refreshAll();
    EXPECT_EQ(shownFloors(), step.floors);
    // The fixed list catches an error shared by both lookups, and this comparison catches a
    // difference between them.
    EXPECT_EQ(shownFloors(), walked());
  }
}

TEST_F(BuildObjectViewModelsTest, OnlyAnEmptyCorpseOfAnotherThanThePlayersTypeIsAnEmptyCorpse) {
  const auto campChest = SectorObject([](const SceneObject& o) { return o.IsChest(); });
  ASSERT_NE(campChest, nullptr);
  ASSERT_NE(campChest->StorageInfo, nullptr);
  const auto corpseType = StaticType([](const SceneObjectType& t) {
    // The player's corpse type is left out here because it is the exception under test and has a
    // row of its own.
    return t.IsCorpse() && t.Id != SceneObjectTypeId::PlayerCorpse;
  });
  ASSERT_NE(corpseType, nullptr);
  // Corpses over the camp chest's storage, emptied first.
  Edit([&](CompositeModel& model) {
    // The corpses below copy this chest's storage record, so emptying its storage makes theirs
    // empty too.
    const auto storage = model.User().Scenes()->Sector()->Inventory()->Storage(campChest.get());
    for (const auto& item : storage->Items().All())
      (void)storage->Subtract(item->Id, item->Count());
  });
  struct Case {
    std::string name;
    SceneObjectTypeId type;
    bool withStorage;
    bool empty;
  };
  // The first two rows differ only in type, so the player's corpse is refused for its type and not
  // for its contents. The last row shows that a missing storage record does not count as an empty
  // storage.
  const std::vector<Case> cases = {
      {"a mob's corpse, its storage empty", corpseType->Id, true, true},
      {"the player's corpse", SceneObjectTypeId::PlayerCorpse, true, false},
      {"a corpse without a storage record", corpseType->Id, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto corpse = std::make_shared<SceneObject>();
    corpse->Id = kFabricatedId;
    corpse->TypeId = c.type;
    corpse->Place = SceneObjectPlace::Create(2, 2);
    corpse->CorpseInfo = std::make_shared<CorpseObjectInfo>();
    // The record is copied into a new object, so the corpse does not share the chest's instance.
    // Without this step StorageInfo stays null.
    if (c.withStorage)
      corpse->StorageInfo = std::make_shared<StorageObjectInfo>(*campChest->StorageInfo);
    const auto viewModel = Shown<ChestSceneItemViewModel>(corpse);
    EXPECT_EQ(viewModel->IsEmptyCorpse.Value(), c.empty);
    viewModel->Disable();
  }
}

// A floor shows its roof, and a chest is hidden, while both are in a closed room that the player
// is not in. The room is drawn straight into the scene's grid, and only the player's place changes
// between the two sets of expectations.
TEST_F(BuildObjectViewModelsTest, OutsideTheSectorAWalledRoomHidesFromAPlayerOutsideIt) {
  SignInInPveScene();
  const auto floorType = StaticType([](const SceneObjectType& t) {
    return t.BuildingInfo && t.BuildingInfo->FacadePartInfo &&
           t.BuildingInfo->FacadePartInfo->IsFloor();
  });
  ASSERT_NE(floorType, nullptr);
  // Declared outside the edit because the test moves the same object again later.
  std::shared_ptr<SceneObject> player;
  Edit([&](CompositeModel& model) {
    SpSceneWrapper& scene = *model.User().Scenes()->Current();
    ASSERT_FALSE(scene.IsSector());
    // The hero enters: its object stands in the scene.
    player = std::make_shared<SceneObject>(*model.User().Scenes()->Sector()->Player());
    (void)scene.AddObject(player);
    // The scene must take the added copy as its player, since the later move works through this
    // pointer.
    ASSERT_EQ(scene.Player(), player);
    SceneGrid& grid = scene.Grid();
    // The floor covers cells 2 to 4 in both directions. Each flag is combined with the tile's
    // present value, so whatever the tile already holds is kept.
    for (int32_t x = 2; x <= 4; ++x) {
      for (int32_t y = 2; y <= 4; ++y) grid.SetTile(x, y, grid.Tile(x, y) | BuildGridTile::Floor);
    }
    // The walls close the block on its outer edges: bottom at y 2, top at y 4, left at x 2 and
    // right at x 4. A corner such as (2, 2) gets two walls, which is why the flags have to be
    // combined. One gap would leave the room open.
    for (int32_t i = 2; i <= 4; ++i) {
      grid.SetTile(i, 2, grid.Tile(i, 2) | BuildGridTile::BottomWall);
      grid.SetTile(i, 4, grid.Tile(i, 4) | BuildGridTile::TopWall);
      grid.SetTile(2, i, grid.Tile(2, i) | BuildGridTile::LeftWall);
      grid.SetTile(4, i, grid.Tile(4, i) | BuildGridTile::RightWall);
    }
    // The cell (12, 12) is well outside the room of cells 2 to 4.
    if (player) player->Place = SceneObjectPlace::Create(12, 12);
  });
  // The ASSERTs inside the edit leave only the lambda, so the test itself has to stop here if the
  // player was not created.
  ASSERT_NE(player, nullptr) << "the player's object in the scene";
  const auto floor = Building(kFabricatedId, floorType->Id, 3, 3);
  // The floor object is only shown and not added to the scene; the closed room comes from the grid
  // tiles set above.
  const auto roof = Shown<BuildingSceneItemViewModel>(floor);
  auto chest = std::make_shared<SceneObject>(
      *SectorObject([](const SceneObject& o) { return o.IsChest(); }));
  chest->Id = kFabricatedId + 1;
  // The chest stands in the middle of the room, at (3, 3).
  chest->Place = SceneObjectPlace::Create(3, 3);
  const auto hidden = Shown<ChestSceneItemViewModel>(chest);
  EXPECT_TRUE(roof->NeedShowRoof.Value());
  EXPECT_FALSE(roof->IsPlayerSceneOwner.Value());
  EXPECT_TRUE(hidden->NeedHideInClosedSpace.Value());

  Edit([&](CompositeModel& model) {
    // The player now stands inside the block of cells 2 to 4. The place is replaced directly, so
    // the scene's change event is enqueued to make both view models look again.
    player->Place = SceneObjectPlace::Create(3.2, 2.9);
    model.User().Scenes()->Current()->OnChanged().Enqueue();
  });
  Frame();
  EXPECT_FALSE(roof->NeedShowRoof.Value()) << "the player stands in the room";
  EXPECT_FALSE(hidden->NeedHideInClosedSpace.Value());
}

TEST_F(BuildObjectViewModelsTest, ASpawnerIsActiveWhileItHasCharges) {
  const auto bench = SectorObject([](const SceneObject& o) { return o.IsBench(); });
  ASSERT_NE(bench, nullptr);
  // Zero is the boundary: a spawner with no charges left is shown as inactive, and one with 2 as
  // active.
  for (const int32_t charges : {0, 2}) {
    SCOPED_TRACE(charges);
    // The served data has no spawner type: a bench given a spawner part stands in.
    const auto spawner = Building(kFabricatedId, bench->TypeId, 5, 5);
    spawner->BuildingInfo->SpawnerInfo = std::make_shared<SpawnerObjectInfo>();
    // The charges are set before the view model is shown, so its first refresh already reads them.
    spawner->BuildingInfo->SpawnerInfo->ChargesLeft = charges;
    const auto viewModel = Shown<SpawnerViewModel>(spawner);
    EXPECT_EQ(viewModel->IsActive.Value(), charges > 0);
    EXPECT_EQ(viewModel->ChargesLeft.Value(), charges);
    viewModel->Disable();
  }
}

// The in-process flag is a trigger that goes up and down within one press, so reading it
// afterwards cannot show that it was ever up. The test counts the notices of its view property and
// checks that the value ends as false.
TEST_F(BuildObjectViewModelsTest, ATrapsStrikeRaisesTheInProcessFlagAndClearsItWhenItFinishes) {
  const auto trap = SectorObject([](const SceneObject& o) { return o.IsTrap(); });
  const auto hog = SectorObject([](const SceneObject& o) { return o.IsMob(); });
  ASSERT_NE(trap, nullptr);
  ASSERT_NE(hog, nullptr);
  const auto viewModel = Shown<FurnitureViewModel>(trap);
  const auto view = viewModel->TrapExecuteInProcess.GetViewProperty();
  int notices = 0;
  // The subscriber captures the counter by reference, so the counter has to outlive the strikes
  // below.
  view->OnChange().Subscribe([&] { ++notices; });
  // One strike the model accepts (the trap on the hog) and one it refuses (an owner the scene
  // lacks). The local command runs within the press, so the view sees one notice per strike: the
  // flag went up at the start and is down again.
  int expected = 0;
  // The trap's own id is the accepted owner, and 999999 is one the scene does not have. The
  // refused strike must clear the flag as well, or the trap would stay in process after an error.
  for (const int32_t owner : {trap->Id, 999999}) {
    SCOPED_TRACE(owner);
    viewModel->OnDamage(AttackInteraction(owner, *trap->Place, hog->Id, *hog->Place));
    Frame();
    Frame();
    // The expected count grows with each strike and is not reset, so a missing or a doubled notice
    // fails at the strike that caused it.
    EXPECT_EQ(notices, ++expected);
    EXPECT_FALSE(view->Value());
  }
  // A report recorded for a strike has to carry the silent policy, so a refused strike does not
  // disturb the player.
  for (const auto& report : reported->Reports()) {
    EXPECT_EQ(report.policy, core::ErrorHandlePolicy::Silent) << "no error popup";
  }
}

}  // namespace
}  // namespace game
