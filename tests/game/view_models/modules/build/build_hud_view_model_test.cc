/*
 * Runs the build HUD's view model on the fixture's sector and checks its lists, tabs, info line
 * and closing against both the view model and the game model. Clicks change the sector's build
 * mode and build target, and the HUD picks the result up on a refresh, so a test runs Frames
 * between an action and its checks. List cells have to be enabled as their views would do it,
 * which Show does after a list has changed. Build mode is switched on before the HUD is made, so
 * its first refresh already sees it.
 */
#include "game/view_models/modules/build/build_hud_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"

namespace game {
namespace {

using ::testing::ElementsAre;

class BuildHudViewModelTest : public test::BuildFixture {
 protected:
  void SetUp() override {
    BuildFixture::SetUp();
    // Fixed templates keep the expected lines independent of real translations. The last key is
    // the bench's name, which ends up inside the "needs {0}" line.
    auto& texts = localization->texts;
    texts[std::string(BuildHudViewModel::CantPlaceMaxCountReachedInfoKey)] = "max {0}";
    texts[std::string(BuildHudViewModel::CantBuildNotEnoughResources)] = "not enough";
    texts[std::string(BuildHudViewModel::BuildingRequiredKey)] = "needs {0}";
    texts["object.carpenters_bench.name"] = "Bench";
  }

  // The order matters: the frames after Enable fill the lists, and only then are there cells for
  // Show to enable.
  std::shared_ptr<BuildHudViewModel> Hud() {
    auto hud = std::make_shared<BuildHudViewModel>();
    hud->Enable();
    Frames();
    Show(*hud);
    return hud;
  }

  // The cells enabled as the views that show them enable them.
  void Show(const BuildHudViewModel& hud) {
    const auto enable = [](const auto& collection) {
      for (int32_t i = 0; i < collection.Count(); ++i) {
        // Skipping enabled cells lets a test call Show again after a tab change, when just the new
        // cells need it.
        if (!collection.At(i)->Enabled()) collection.At(i)->Enable();
      }
    };
    enable(hud.BuildItems);
    enable(hud.FurnitureItems);
    enable(hud.RequiredResources);
    Frames();
  }

  // Keeps the list's order, so ElementsAre on the result checks the sorting as well as the
  // content.
  static std::vector<int32_t> Types(const auto& collection) {
    std::vector<int32_t> types;
    for (int32_t i = 0; i < collection.Count(); ++i) types.push_back(collection.At(i)->TypeId());
    return types;
  }

  // Empty while build mode is off; otherwise the number of the open tab, as BuildHudState has it.
  std::optional<int32_t> BuildModeValue() {
    auto guard = Read();
    return guard.Model()->User().Scenes()->Sector()->BuildMode();
  }

  // Tells how to read the target id: true means an item in the furniture storage, false a type or
  // a standing object.
  bool ItemTarget() {
    auto guard = Read();
    return guard.Model()->User().Scenes()->Sector()->IsItemBuildTarget();
  }

  // Looks the cell up by type, so the tests do not depend on its position. A missing cell is
  // recorded as a failure and gives null.
  std::shared_ptr<BuildItemViewModel> Catalogue(const BuildHudViewModel& hud, int32_t type) {
    for (int32_t i = 0; i < hud.BuildItems.Count(); ++i) {
      if (hud.BuildItems.At(i)->TypeId() == type) return hud.BuildItems.At(i);
    }
    ADD_FAILURE() << "no catalogue cell of " << type;
    return nullptr;
  }
};

TEST_F(BuildHudViewModelTest, TheCatalogueListsTheFirstLevelsOfWallsAndFloorsAscending) {
  SignIn();
  BuildMode(true);
  const auto hud = Hud();
  EXPECT_THAT(Types(hud->BuildItems), ElementsAre(test::kWoodenFloor, test::kWoodenWalls))
      << "not the stone walls, the wooden walls' next level";
  EXPECT_EQ(hud->Tab.Value(), static_cast<int32_t>(BuildHudState::Buildings));
  // The one entry is the campfire item in the furniture storage; the campfire standing in the
  // sector is not counted.
  EXPECT_EQ(hud->FurnitureCount.Value(), 1);
  EXPECT_EQ(hud->SpawnersCount.Value(), 0);
  EXPECT_EQ(hud->AllFurnitureCount.Value(), 1);
  EXPECT_FALSE(hud->ShowNewLabel.Value());
  // The required bench stands in this sector, so there is nothing to ask for and the description
  // stays empty.
  EXPECT_TRUE(hud->CanBuildFacadeParts.Value());
  EXPECT_EQ(hud->RequirementDescription.Value(), "");
}

TEST_F(BuildHudViewModelTest, ATabDropsTheTargetAndTheBuildingsTabKeepsTheFurnitureList) {
  SignIn();
  BuildMode(true);
  const auto hud = Hud();
  // Gives the tab change a target to drop; without it the empty target below would prove nothing.
  BuildTarget(test::kWoodenFloor, false, false);
  hud->OnFurnitureClick();
  Frames();
  Show(*hud);
  EXPECT_EQ(BuildModeValue(), static_cast<int32_t>(BuildHudState::Furniture));
  EXPECT_EQ(TargetId(), std::nullopt);
  EXPECT_EQ(hud->Tab.Value(), static_cast<int32_t>(BuildHudState::Furniture));
  ASSERT_EQ(hud->FurnitureItems.Count(), 1);
  EXPECT_EQ(hud->FurnitureItems.At(0)->TypeId(), test::kCampfireType);
  // The cell carries two ids: the type is the furniture that will stand (50027), while the target
  // is the storage item to be placed.
  EXPECT_EQ(hud->FurnitureItems.At(0)->TargetId(), FurnitureItemId());

  hud->OnSpawnersClick();
  Frames();
  // The list follows the open tab and is empty for spawners, but the furniture count beside it
  // stays at 1.
  EXPECT_EQ(hud->FurnitureItems.Count(), 0);
  EXPECT_EQ(hud->FurnitureCount.Value(), 1);

  // Goes back to the furniture first, because the list kept by the buildings tab has to hold
  // something for the check to mean anything.
  hud->OnFurnitureClick();
  Frames();
  hud->OnBuildingClick();
  Frames();
  EXPECT_EQ(hud->FurnitureItems.Count(), 1) << "the buildings tab keeps the furniture list";
  EXPECT_EQ(hud->FurnitureCount.Value(), 1);
}

TEST_F(BuildHudViewModelTest, AnEntryBecomesTheTargetWhenItCanBeBuiltAndPaid) {
  SignIn();
  BuildMode(true);
  auto hud = Hud();
  Catalogue(*hud, test::kWoodenFloor)->OnClick();
  Frames();
  EXPECT_EQ(TargetId(), test::kWoodenFloor);
  EXPECT_FALSE(ItemTarget());
  EXPECT_TRUE(hud->ShowRequiredResources.Value());
  Show(*hud);
  // A floor costs one kind of resource, so there is one row for its 2 pine logs and not one row
  // for each log.
  ASSERT_EQ(hud->RequiredResources.Count(), 1);
  EXPECT_EQ(hud->RequiredResources.At(0)->InventoryItemTypeId->TypeId.Value(),
            static_cast<int32_t>(test::kPineLog));
  EXPECT_TRUE(hud->RequiredResources.At(0)->IsEnoughResource.Value());

  // A furniture item goes as an item: its target id is not its type.
  hud->OnFurnitureClick();
  Frames();
  Show(*hud);
  hud->FurnitureItems.At(0)->OnClick();
  Frames();
  EXPECT_EQ(TargetId(), FurnitureItemId());
  EXPECT_TRUE(ItemTarget());
  EXPECT_FALSE(hud->ShowRequiredResources.Value()) << "only on the buildings tab";
}

TEST_F(BuildHudViewModelTest, TheInfoLineSaysWhyTheChosenEntryCannotBeBuilt) {
  // Four floors stand; a limit of four is reached.
  ChangeObjectType(test::kWoodenFloor, [](SceneObjectType& row) {
    row.PlaceRequirementsInfo = std::make_shared<PlaceRequirementsTypeInfo>();
    // The limit is compared with the floors already standing, and four stand, so not even one more
    // fits.
    row.PlaceRequirementsInfo->MaxCount = 4;
  });
  SignIn();
  BuildMode(true);
  auto hud = Hud();
  Catalogue(*hud, test::kWoodenFloor)->OnClick();
  Frames();
  // The entry stays selected although the model has no target. That selection is what the info
  // line explains.
  EXPECT_EQ(TargetId(), std::nullopt);
  EXPECT_TRUE(Catalogue(*hud, test::kWoodenFloor)->IsSelected.Value());
  // The template's {0} receives "standing/limit", here 4 of 4.
  EXPECT_EQ(hud->InfoText.Value(), "max 4/4");
  EXPECT_EQ(hud->InfoTextColorIndex.Value(), static_cast<int32_t>(InfoColor::Common));
}

TEST_F(BuildHudViewModelTest, AnEntryThatCannotBePaidGivesNoTargetAndTheMissingResourcesLine) {
  // No limit is set in this test, so the 2 pine logs the player lacks are the one thing that
  // blocks the floor.
  SignIn(NothingCarried());
  BuildMode(true);
  auto hud = Hud();
  Catalogue(*hud, test::kWoodenFloor)->OnClick();
  Frames();
  EXPECT_EQ(TargetId(), std::nullopt);
  EXPECT_EQ(hud->InfoText.Value(), "not enough");
  EXPECT_EQ(hud->InfoTextColorIndex.Value(), static_cast<int32_t>(InfoColor::MissingResorces));
}

TEST_F(BuildHudViewModelTest, ClosingEndsBuildModeRaisesOnExitAndClearsTheNewLabel) {
  SignIn();
  BuildMode(true);
  auto hud = Hud();
  // One more item in the furniture storage than when the HUD was enabled.
  Edit([](CompositeModel& model) {
    auto storage = model.User().Scenes()->Sector()->Inventory()->Storage(StorageTypeId::Furniture);
    // Copies the item already there, so the new one has a type the furniture list accepts. The new
    // id has to be set on the item and used as its key.
    auto item = std::make_shared<InventoryItem>(*storage->Data().Items.begin()->second);
    item->Id = 77;
    storage->Data().Items.Add(77, item);
    // The storage's data is edited directly, so the change has to be announced by hand for the HUD
    // to notice it.
    storage->OnChanged.Enqueue();
  });
  Frames();
  EXPECT_TRUE(hud->ShowNewLabel.Value());
  // Sets a target so that closing has both a mode and a target to clear.
  BuildTarget(test::kWoodenFloor, false, false);
  int exits = 0;
  hud->OnExit.Subscribe([&exits] { ++exits; });
  hud->OnCloseClick();
  Frames();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(BuildModeValue(), std::nullopt);
  EXPECT_EQ(TargetId(), std::nullopt);
  // Closing counts the new item as seen, although it is still in the storage.
  EXPECT_FALSE(hud->ShowNewLabel.Value());
}

TEST_F(BuildHudViewModelTest, HidingTheWallsSetsTheSettingsFlagAndDropsTheTarget) {
  SignIn();
  BuildMode(true);
  auto hud = Hud();
  BuildTarget(test::kWoodenFloor, false, false);
  hud->OnHideWallsClick();
  Frames();
  EXPECT_TRUE(hud->NeedHideWalls.Value());
  EXPECT_EQ(TargetId(), std::nullopt);
  // The click is a toggle, so a second one clears the flag again.
  hud->OnHideWallsClick();
  Frames();
  EXPECT_FALSE(hud->NeedHideWalls.Value());
}

TEST_F(BuildHudViewModelTest, AMissingRequiredBuildingIsNamedAndItsRecipeOpenedWhenItHasAnItem) {
  // Takes the bench out of the player's data before the sign-in, so the HUD starts without it.
  const auto withoutBench = [](UserGameData& game) {
    (*game.SceneData->SectorScene->SceneObjects).Remove(test::BenchPanelFixture::BenchIdIn(game));
  };
  SignIn(withoutBench);
  BuildMode(true);
  auto hud = Hud();
  EXPECT_FALSE(hud->CanBuildFacadeParts.Value());
  EXPECT_EQ(hud->RequirementDescription.Value(), "needs Bench");
  hud->CraftRequiredObject();
  Frames();
  // The recipe is opened through the building's inventory item, so without one the click does
  // nothing.
  EXPECT_TRUE(forms->Records().empty()) << "the bench has no inventory item";

  // Gives the bench type an item id. The same number must come back as the index the form opens
  // on.
  ChangeObjectType(static_cast<int32_t>(test::kBenchType),
                   [](SceneObjectType& row) { row.InventoryRepresentationId = 4242; });
  hud->CraftRequiredObject();
  Frames();
  ASSERT_FALSE(forms->Chain().empty());
  const auto opened =
      std::dynamic_pointer_cast<MainActivityFormNavigation>(forms->Chain()[0]->Navigation());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->TabToOpen, MainActivityFormTabs::CraftTab);
  EXPECT_EQ(opened->IndexToOpen, 4242);
}

}  // namespace
}  // namespace game
