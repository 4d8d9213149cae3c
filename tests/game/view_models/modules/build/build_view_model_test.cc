/*
 * Tests the placement preview of build mode: which actions it offers for a target, where it lets
 * the target stand and which command a press sends. The target comes from the sector's model, the
 * place from the view through OnChangePlace, and the buttons act on both. A press takes effect
 * over the following frames, so the tests run Frames before they look at the recorded commands.
 * The main paths are building a wall or floor, placing a stored item, and editing, moving or
 * removing an object that stands. Others cover requests with bad values and a preview that goes
 * away while work is pending.
 */
#include "game/view_models/modules/build/build_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "logging/log.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Action = BuildViewModel::BuildActionType;

class BuildViewModelTest : public test::BuildFixture {
 protected:
  // The mode and the target have to be set beforehand, because the frames here already run the
  // first refresh.
  std::shared_ptr<BuildViewModel> Preview() {
    auto preview = std::make_shared<BuildViewModel>();
    preview->Enable();
    Frames();
    return preview;
  }

  // The buttons enabled as the view that shows them enables them, and refreshed.
  void Show(const BuildViewModel& preview) {
    // Frames run only if a button was newly enabled. A test can therefore fetch a button it has
    // already shown without moving the model on.
    bool enabled = false;
    for (int32_t i = 0; i < preview.BuildActions.Count(); ++i) {
      const auto& button = preview.BuildActions.At(i);
      if (button->Enabled()) continue;
      button->Enable();
      enabled = true;
    }
    if (enabled) Frames();
  }

  std::vector<Action> Actions(const BuildViewModel& preview) {
    // The buttons are enabled and refreshed first, so that their Action values can be read.
    Show(preview);
    std::vector<Action> actions;
    for (int32_t i = 0; i < preview.BuildActions.Count(); ++i) {
      actions.push_back(static_cast<Action>(preview.BuildActions.At(i)->Action.Value()));
    }
    return actions;
  }

  // Returns its own reference, so the test can go on using the button even if the list is rebuilt
  // after a press.
  std::shared_ptr<BuildActionViewModel> Button(const BuildViewModel& preview, Action action) {
    Show(preview);
    for (int32_t i = 0; i < preview.BuildActions.Count(); ++i) {
      const auto& button = preview.BuildActions.At(i);
      if (button->Action.Value() == static_cast<int32_t>(action)) return button;
    }
    ADD_FAILURE() << "no button " << BuildViewModel::ToString(action);
    return nullptr;
  }

  // The view writes the hero's place, then asks for the cell.
  void Ask(BuildViewModel& preview, double x, double y, double angle = 0) {
    // Has to come before the request: without the hero's place a cell can be taken but not built
    // on.
    preview.PlayerPlace.Set(SceneObjectPlace::Create(playerPlace.X(), playerPlace.Y()));
    preview.OnChangePlace(SceneObjectPlace::Create(x, y, angle));
    Frames();
  }

  // The open alert, answered with `button` and closed; null without one.
  void Answer(DialogButton button) {
    // A failed ASSERT leaves just this helper, so the test that called it still runs on.
    ASSERT_FALSE(popups->Chain().empty());
    auto alert = std::dynamic_pointer_cast<AlertPopupNavigation>(popups->Chain()[0]->Navigation());
    ASSERT_NE(alert, nullptr);
    alert->Click(button);
    alert->Close();
    Frames();
  }

  std::shared_ptr<AlertPopupNavigation> OpenAlert() {
    if (popups->Chain().empty()) return nullptr;
    // Also null when the first popup is of another kind than an alert.
    return std::dynamic_pointer_cast<AlertPopupNavigation>(popups->Chain()[0]->Navigation());
  }
};

TEST_F(BuildViewModelTest, AFloorTargetIsPlacedAtAFreeCellAndBuiltWithItsNextPlaceOffered) {
  SignIn();
  BuildMode(true);
  BuildTarget(test::kWoodenFloor, false, false);
  auto preview = Preview();
  EXPECT_TRUE(preview->IsBuildMode.Value());
  EXPECT_EQ(preview->Skin.Value(), SceneObjectGraphicSkinInfo(test::kWoodenFloor, 0));
  EXPECT_FALSE(preview->IsWall.Value());
  EXPECT_FALSE(preview->IsExistingBuilding.Value());
  EXPECT_EQ(preview->Id.Value(), test::kWoodenFloor);
  // A floor offers no Rotate, unlike the walls and the furniture further down.
  EXPECT_THAT(Actions(*preview), ElementsAre(Action::Cancel, Action::Build));
  EXPECT_EQ(preview->CurrentPlace.Value(), nullptr) << "no place is known before the view asks";
  EXPECT_FALSE(preview->CanBuild.Value());

  // A free cell just beside the standing floors, whose last column is x = 21.
  Ask(*preview, 22, 20);
  ASSERT_NE(preview->CurrentPlace.Value(), nullptr);
  EXPECT_EQ(preview->CurrentPlace.Value()->X(), 22);
  EXPECT_EQ(preview->CurrentPlace.Value()->Y(), 20);
  // One cell wide and deep: x runs from 22 to 23 and y from 20 to 21.
  EXPECT_EQ(preview->GridRect.Value(), MapRectStruct(22, 23, 20, 21));
  EXPECT_TRUE(preview->CanBuild.Value());
  const auto build = Button(*preview, Action::Build);
  ASSERT_TRUE(build->CanBeSelected.Value());
  EXPECT_EQ(build->Price.Count(), 1) << "the floor's pine logs";

  // Two presses before the refresh send one request; the target stays and the next cell is
  // offered.
  build->OnClick();
  build->OnClick();
  // Checked before any frame runs: the first press switches the button off at once, and that is
  // what stops the second press from sending another request.
  EXPECT_FALSE(build->CanBeSelected.Value());
  Frames();
  ASSERT_EQ(facadeParts.size(), 1u);
  EXPECT_EQ(static_cast<int32_t>(facadeParts[0]->input->Value.Value.TypeId), test::kWoodenFloor);
  EXPECT_EQ(facadeParts[0]->input->Value.Value.Place->X(), 22);
  // Unlike a stored item, a floor stays the target after building, so the player can go on laying
  // floors.
  EXPECT_EQ(TargetId(), test::kWoodenFloor);
  ASSERT_NE(preview->CurrentPlace.Value(), nullptr);
  // Either coordinate may differ. The test does not fix which cell comes next, just that it is not
  // the one just built.
  EXPECT_FALSE(preview->CurrentPlace.Value()->X() == 22 && preview->CurrentPlace.Value()->Y() == 20)
      << "the built cell is not offered again";
  EXPECT_TRUE(Button(*preview, Action::Build)->CanBeSelected.Value());
}

// Build mode's preview went with its ground right after the press: nothing holds it through the
// command's starting callback, and the floor is still built.
TEST_F(BuildViewModelTest, AFloorStartedAfterThePreviewHasGoneIsStillBuilt) {
  SignIn();
  BuildMode(true);
  BuildTarget(test::kWoodenFloor, false, false);
  auto preview = Preview();
  Ask(*preview, 22, 20);
  auto build = Button(*preview, Action::Build);
  ASSERT_TRUE(build->CanBeSelected.Value());
  // The press alone does not finish the work; the frames that carry the command run after the
  // preview has been released.
  build->OnClick();
  const std::weak_ptr<BuildViewModel> weak = preview;
  preview->Disable();
  preview.reset();
  // The button is let go as well, so that no reference of the test can keep the preview alive.
  build.reset();
  // Shows that the started command does not own the preview, so what it sends must not depend on
  // it.
  EXPECT_TRUE(weak.expired());
  Frames();
  // Exceptions raised while the frames run end up in the error recorder, so they are turned into
  // test failures here.
  for (const auto& r : errors->Reports()) ADD_FAILURE() << test::What(r.exception);
  ASSERT_EQ(facadeParts.size(), 1u);
  ASSERT_NE(facadeParts[0]->input, nullptr);
  // The place chosen before the preview went is the one that is sent.
  EXPECT_EQ(facadeParts[0]->input->Value.Value.Place->X(), 22);
}

TEST_F(BuildViewModelTest, ATargetThePocketsCannotPayShowsNoPreview) {
  // Nothing carried: the floor's two pine logs cannot be paid.
  SignIn(NothingCarried());
  BuildMode(true);
  BuildTarget(test::kWoodenFloor, false, false);
  auto preview = Preview();
  // The same cell is accepted in the floor test above, so the place is not what holds the preview
  // back here.
  Ask(*preview, 22, 20);
  EXPECT_EQ(preview->BuildActions.Count(), 0);
  EXPECT_EQ(preview->CurrentPlace.Value(), nullptr);
  EXPECT_EQ(preview->GridRect.Value(), MapRectStruct());
  EXPECT_FALSE(preview->CanBuild.Value());
  // Skin, place and grid are back at their empty values, so nothing of the unpaid target is left
  // to draw.
  EXPECT_EQ(preview->Skin.Value(), SceneObjectGraphicSkinInfo());
}

TEST_F(BuildViewModelTest, WithoutTheHerosPlaceNothingCanBeBuilt) {
  SignIn();
  BuildMode(true);
  BuildTarget(test::kWoodenFloor, false, false);
  auto preview = Preview();
  // Calls the view model directly, because Ask would write the hero's place first.
  preview->OnChangePlace(SceneObjectPlace::Create(22, 20, 0));
  Frames();
  // The cell is still taken and shown; the missing hero's place blocks just the building.
  ASSERT_NE(preview->CurrentPlace.Value(), nullptr);
  EXPECT_FALSE(preview->CanBuild.Value());
  EXPECT_FALSE(Button(*preview, Action::Build)->CanBeSelected.Value());
}

TEST_F(BuildViewModelTest, APlaceOutsideTheGridIsNeverTakenAndOneThatIsNoNumberIsDropped) {
  SignIn();
  BuildMode(true);
  BuildTarget(test::kWoodenFloor, false, false);
  auto preview = Preview();
  // Breaks the grid on both sides at once: x lies below 0 and y far above 47, the last cell.
  Ask(*preview, -5, 400);
  // Both outcomes are accepted: no place at all, or a place moved inside the 48 by 48 cells.
  if (const auto& place = preview->CurrentPlace.Value()) {
    EXPECT_GE(place->X(), 0);
    EXPECT_LT(place->X(), 48);
    EXPECT_GE(place->Y(), 0);
    EXPECT_LT(place->Y(), 48);
  }

  // Sets a good place first, so there is one that the bad requests could wrongly replace.
  Ask(*preview, 22, 20);
  ASSERT_NE(preview->CurrentPlace.Value(), nullptr);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The number is missing first in the angle and then in x. One such value is enough to drop the
  // whole request, so 30, 30 is not taken either time.
  Ask(*preview, 30, 30, nan);
  Ask(*preview, nan, 30);
  ASSERT_NE(preview->CurrentPlace.Value(), nullptr);
  EXPECT_EQ(preview->CurrentPlace.Value()->X(), 22) << "the place before the request stays";
  EXPECT_FALSE(std::isnan(preview->CurrentPlace.Value()->Angle));
}

TEST_F(BuildViewModelTest, ARotationTriesOnlyTheOtherThreeRightAngles) {
  SignIn();
  BuildMode(true);
  BuildTarget(test::kWoodenWalls, false, false);
  auto preview = Preview();
  EXPECT_TRUE(preview->IsWall.Value());
  EXPECT_THAT(Actions(*preview), ElementsAre(Action::Cancel, Action::Build, Action::Rotate));
  Ask(*preview, 21, 21, 90);
  ASSERT_NE(preview->CurrentPlace.Value(), nullptr);
  // Copied as a number, because the rotation puts another place into CurrentPlace.
  const double before = preview->CurrentPlace.Value()->Angle;
  const auto rotate = Button(*preview, Action::Rotate);
  ASSERT_TRUE(rotate->CanBeSelected.Value());
  rotate->OnClick();
  Frames();
  ASSERT_NE(preview->CurrentPlace.Value(), nullptr);
  const double after = preview->CurrentPlace.Value()->Angle;
  EXPECT_NE(after, before);
  // Together with the check above this leaves the other right angles: from 90, for example, 0, 180
  // or 270.
  EXPECT_EQ(std::fmod(after, 90.0), 0.0);
  EXPECT_TRUE(facadeParts.empty()) << "a rotation sends nothing";
}

TEST_F(BuildViewModelTest,
       AStandingFurnitureOffersItsEditActionsAndAMoveToTheSamePlaceSendsNothing) {
  SignIn();
  BuildMode(true);
  // A standing object is targeted by its own id in the sector, not by its type, and the second
  // argument of BuildTarget says so.
  const int32_t campfire = SectorObjectOf(test::kCampfireType);
  BuildTarget(campfire, true, false);
  auto preview = Preview();
  EXPECT_TRUE(preview->IsEditingMode.Value());
  EXPECT_TRUE(preview->IsExistingBuilding.Value());
  EXPECT_THAT(Actions(*preview),
              ElementsAre(Action::Cancel, Action::Remove, Action::Collect, Action::Move));
  // Known without Ask: an object that stands brings its own place, here (18, 16).
  ASSERT_NE(preview->CurrentPlace.Value(), nullptr);
  EXPECT_EQ(preview->CurrentPlace.Value()->X(), 18);
  EXPECT_FALSE(preview->CanBuild.Value()) << "no build while editing";

  // Move forces the placement of the same target; Build at the unchanged place returns to Edit.
  Button(*preview, Action::Move)->OnClick();
  Frames();
  EXPECT_FALSE(preview->IsEditingMode.Value());
  EXPECT_THAT(Actions(*preview), ElementsAre(Action::Cancel, Action::Build, Action::Rotate));
  Button(*preview, Action::Build)->OnClick();
  Frames();
  // Nothing changed, so no command goes out, and the preview still leaves the placement and
  // returns to editing.
  EXPECT_TRUE(moves.empty());
  EXPECT_TRUE(preview->IsEditingMode.Value());

  // A move to another cell sends the move.
  Button(*preview, Action::Move)->OnClick();
  Frames();
  // Two cells further in y than the campfire stands, so Build now has a real move to send.
  Ask(*preview, 18, 18);
  ASSERT_NE(preview->CurrentPlace.Value(), nullptr);
  Button(*preview, Action::Build)->OnClick();
  Frames();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0]->input->Value.Value.Id, campfire);
}

TEST_F(BuildViewModelTest, AFurnitureItemIsPlacedFromTheStorageAndTheTargetDropped) {
  SignIn();
  BuildMode(true);
  const int32_t item = FurnitureItemId();
  ASSERT_NE(item, 0);
  BuildTarget(item, false, true);
  auto preview = Preview();
  // The preview shows the furniture the item turns into (50027), not the item's own type (200001).
  EXPECT_EQ(preview->Skin.Value().TypeId, test::kCampfireType);
  Ask(*preview, 12, 12);
  ASSERT_TRUE(preview->CanBuild.Value());
  Button(*preview, Action::Build)->OnClick();
  Frames();
  ASSERT_EQ(placings.size(), 1u);
  // The command names the storage slot the item lies in, not the item's id.
  EXPECT_EQ(placings[0]->input->Value.Value.SlotIndex, 0);
  EXPECT_EQ(placings[0]->input->Value.Value.Place->X(), 12);
  // Placing uses up the stored item, so the target is dropped, where a floor would have kept it.
  EXPECT_EQ(TargetId(), std::nullopt);
}

TEST_F(BuildViewModelTest, AnItemTargetWhoseSlotIsGoneSendsNothingAndDropsTheTarget) {
  SignIn();
  BuildMode(true);
  const int32_t item = FurnitureItemId();
  BuildTarget(item, false, true);
  auto preview = Preview();
  Ask(*preview, 12, 12);
  const auto build = Button(*preview, Action::Build);
  // Empties the slots but leaves the items, and does so after the button was fetched. The item
  // still exists, yet the slot to place it from can no longer be found.
  Edit([](CompositeModel& model) {
    auto storage = model.User().Scenes()->Sector()->Inventory()->Storage(StorageTypeId::Furniture);
    storage->Data().Slots.clear();
  });
  build->OnClick();
  Frames();
  EXPECT_TRUE(placings.empty());
  // The target is dropped on this failure too, so the preview does not stay on an item it cannot
  // place.
  EXPECT_EQ(TargetId(), std::nullopt);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "not found"));
}

TEST_F(BuildViewModelTest, RemovalAsksFirstAndAnUpgradeableWallOffersItsUpgrade) {
  SignIn();
  BuildMode(true);
  const int32_t walls = SectorObjectOf(test::kWoodenWalls);
  BuildTarget(walls, true, false);
  auto preview = Preview();
  // A wall can be removed or upgraded, but not collected or moved as the campfire can.
  EXPECT_THAT(Actions(*preview), ElementsAre(Action::Cancel, Action::Remove, Action::Upgrade));
  {
    auto guard = Read();
    const auto* sector = guard.Model()->User().Scenes()->Sector();
    const auto& object = *sector->Object(walls);
    // Each check returns a problem or nothing, so the button is open only if both return nothing.
    // Actions has already enabled the buttons, so fetching one here runs no frames under the
    // guard.
    EXPECT_EQ(Button(*preview, Action::Upgrade)->CanBeSelected.Value(),
              !sector->ValidateUpgrade(object) && !sector->ValidateUpgradeWithItems(object))
        << "as the sector's upgrade checks say";
  }

  Button(*preview, Action::Remove)->OnClick();
  Frames();
  ASSERT_NE(OpenAlert(), nullptr);
  EXPECT_EQ(OpenAlert()->Buttons, DialogButton::Ok | DialogButton::Cancel);
  EXPECT_TRUE(removals.empty()) << "nothing before the confirmation";
  // Declining closes the alert and sends nothing, so the removal has to be asked for again below.
  Answer(DialogButton::Cancel);
  EXPECT_TRUE(removals.empty());

  Button(*preview, Action::Remove)->OnClick();
  Frames();
  Answer(DialogButton::Ok);
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0]->input->Value.Value.Id, walls);
  // The confirmed removal drops the target, which pointed at the object being removed.
  EXPECT_EQ(TargetId(), std::nullopt);
}

// Build mode's preview went while its removal's confirmation is open: the open alert holds it
// not, and a confirmation after that reaches no one.
TEST_F(BuildViewModelTest, ARemovalConfirmedAfterThePreviewHasGoneSendsNothing) {
  SignIn();
  BuildMode(true);
  BuildTarget(SectorObjectOf(test::kWoodenWalls), true, false);
  auto preview = Preview();
  // Leaves the confirmation open, so that the preview goes away between the question and its
  // answer.
  Button(*preview, Action::Remove)->OnClick();
  Frames();
  ASSERT_NE(OpenAlert(), nullptr);
  const std::weak_ptr<BuildViewModel> weak = preview;
  preview->Disable();
  preview.reset();
  // The alert's answer must not own the preview. If it did, the preview would live on for as long
  // as the alert stays open.
  EXPECT_TRUE(weak.expired());
  Answer(DialogButton::Ok);
  // The late answer must also end without an exception, not just without a request.
  for (const auto& r : errors->Reports()) ADD_FAILURE() << test::What(r.exception);
  EXPECT_TRUE(removals.empty());
}

TEST_F(BuildViewModelTest, CancelDropsTheTargetAndTheStateResets) {
  SignIn();
  BuildMode(true);
  BuildTarget(test::kWoodenFloor, false, false);
  auto preview = Preview();
  // Gives the preview a place first, so that Cancel has something to clear.
  Ask(*preview, 22, 20);
  Button(*preview, Action::Cancel)->OnClick();
  Frames();
  EXPECT_EQ(TargetId(), std::nullopt);
  EXPECT_EQ(preview->BuildActions.Count(), 0);
  EXPECT_EQ(preview->CurrentPlace.Value(), nullptr);
  // The id shown without a target. The actions and the place are emptied with it, so nothing from
  // the cancelled floor remains.
  EXPECT_EQ(preview->Id.Value(), -1);
}

TEST_F(BuildViewModelTest, WithoutAPlayerTheRefreshLogsAndChangesNothing) {
  SignIn();
  // Takes the player out of the model after the sign-in, so the refresh finds no sector to read.
  Edit([](CompositeModel& model) { model.SetUser(nullptr); });
  auto preview = std::make_shared<BuildViewModel>();
  preview->Enable();
  Frames();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "sector is null"));
  // Still the value for no target: the refresh gives up before it writes anything.
  EXPECT_EQ(preview->Id.Value(), -1);
}

TEST_F(BuildViewModelTest, TheGridShowsTheScenesSizeAndExitOffset) {
  SignIn();
  auto grid = std::make_shared<GridViewModel>();
  grid->Enable();
  Frames();
  // The same 48 by 48 cells that bound the places the preview accepts.
  EXPECT_EQ(grid->GridSize.Value(), Vec2Int(48, 48));
  EXPECT_EQ(grid->ExitOffset.Value(), 2);
}

}  // namespace
}  // namespace game
