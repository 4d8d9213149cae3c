/*
 * These tests run the assembly panel's view model against a signed-in world whose bench type has
 * been given an upgrade into a second type. The static data is changed first, the sign-in then
 * places the stacks and finds the bench, and only after that is the panel built and run for some
 * frames. An upgrade the panel sends changes the model at once and stays in `upgrades` until a
 * test refuses or answers it. The checks compare the panel's shown values with the commands sent
 * and, in the last test, with the form opened.
 */
#include "game/view_models/modules/crafting/assemble_item_view_model.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "bench_panel_fixture.h"
#include "core/models/network/logic_exception.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using test::kBenchType;
using test::kPineLog;
using test::kStone;
using test::What;

// The object the assembly becomes.
constexpr auto kAssembled = static_cast<SceneObjectTypeId>(59002);

// A test calls SignIn before Panel, because `benchId` is 0 until the sign-in has found the bench.
class AssembleItemViewModelTest : public test::BenchPanelFixture {
 protected:
  void SetUp() override {
    BenchPanelFixture::SetUp();
    localization->texts["object.carpenters_bench.name"] = "Bench";
    // The sector's bench is assembled from 5 logs and 3 stones (10 s) into the next level.
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& scenes = *data->UserScene;
    // This copies the list but not its rows, which are shared pointers. The bench's row is
    // therefore replaced by a changed copy below instead of being edited in place.
    auto objects = *scenes.Objects;
    std::shared_ptr<SceneObjectType> next;
    for (auto& type : objects) {
      if (type->Id != kBenchType) continue;
      auto own = std::make_shared<SceneObjectType>(*type);
      // `own` gains the ingredients, the duration and the link to the next type. The returned row
      // was copied before those edits, so it differs from the old bench only in its id and its
      // link back.
      next = UpgradesInto(*own, kAssembled);
      // An item id set on the next level alone lets the icon check tell that level from the
      // current one.
      next->InventoryRepresentationId = 200001;
      type = own;
      break;
    }
    // Appended after the loop, since growing the list inside it could invalidate the `type`
    // reference.
    objects.push_back(next);
    scenes.Objects = objects;
    scenes.Cache();
    statics->Set(data);
  }

  // The frames run here cover the first refresh and any command it sends, so with all ingredients
  // placed the upgrade is already in `upgrades` on return.
  std::shared_ptr<AssembleItemViewModel> Panel() {
    auto panel = std::make_shared<AssembleItemViewModel>();
    panel->SetCallBacks(behaviour, [this] { ++finished; });
    panel->Set(benchId);
    panel->Enable();
    Frames();
    return panel;
  }

  // Counts the calls of the panel's second callback.
  int finished = 0;
};

// Slot 0 holds 5 of 5 logs and no stack of stones exists, so the first cell is satisfied and the
// second lacks all 3.
TEST_F(AssembleItemViewModelTest, TheCellsFollowTheUpgradesIngredientsAndNothingIsSentWhileShort) {
  SignIn(BenchHolds({{0, kPineLog, 5}}));
  auto panel = Panel();
  EXPECT_EQ(panel->Header.Value(), "Bench");
  EXPECT_EQ(panel->IconId->TypeId.Value(), 200001) << "the next level's item";
  ASSERT_EQ(panel->RequiredItems.Count(), 2u) << "in the ingredients' order, no filler";
  EXPECT_EQ(panel->RequiredItems.At(0)->Count.Value(), 5);
  EXPECT_FALSE(panel->RequiredItems.At(0)->NotEnough.Value());
  EXPECT_EQ(panel->RequiredItems.At(1)->RequiredCount.Value(), "3");
  EXPECT_TRUE(panel->RequiredItems.At(1)->NotEnough.Value());
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(panel->UpgradeInProgress.Value());
}

TEST_F(AssembleItemViewModelTest, EverythingPlacedSendsTheUpgradeOnceAndARefusalIsNotRepeated) {
  SignIn(BenchHolds({{0, kPineLog, 5}, {1, kStone, 3}}));
  auto panel = Panel();
  ASSERT_EQ(Sent(), std::vector<std::string>{"Scene.UpgradeObject"});
  ASSERT_EQ(upgrades.size(), 1u);
  // Refuse remembers the request, so TearDown does not refuse it a second time.
  Refuse(upgrades.back());  // taken locally, refused by the server
  Frames();
  EXPECT_FALSE(panel->UpgradeInProgress.Value());
  EXPECT_EQ(finished, 0);

  panel->MarkAsDirty();  // any later change of the inventory or the object
  Frames();
  EXPECT_EQ(upgrades.size(), 1u) << "the same placed counts are not sent again";

  // Setting the same object again allows another try although the counts are still 5 and 3. This
  // second request is left for TearDown to refuse.
  panel->Set(benchId);  // the form opened again
  Frames();
  EXPECT_EQ(upgrades.size(), 2u);
}

// The form closed while its upgrade waits for the server: nothing holds the panel through the
// command's callbacks, and the acceptance that comes after opens no workbench.
TEST_F(AssembleItemViewModelTest, AnUpgradeAcceptedAfterThePanelHasGoneCallsBackNoOne) {
  SignIn(BenchHolds({{0, kPineLog, 5}, {1, kStone, 3}}));
  auto panel = Panel();
  ASSERT_EQ(upgrades.size(), 1u);
  // A weak pointer observes the panel without owning it, so any owner left after the reset shows
  // up as a failed expiry check.
  const std::weak_ptr<AssembleItemViewModel> weak = panel;
  panel->Disable();
  panel.reset();
  EXPECT_TRUE(weak.expired());
  UserResponseDto<UpgradeObjectOut> reply;
  {
    // The block ends the read guard before the reply is handled.
    auto guard = Read();
    const auto object = guard.Model()->User().Scenes()->Current()->Object(benchId);
    // The object already carries its upgrade although no reply has come, because the command
    // changed the model when it was sent.
    ASSERT_TRUE(object && object->SaleableInfo && object->SaleableInfo->UpgradeInfo);
    reply.Value.Progress = object->SaleableInfo->UpgradeInfo;  // as the model started it
  }
  test::AnswerGameCmd(*upgrades[0], reply);
  upgrades.clear();  // answered: nothing left to refuse at the end
  Frames();
  for (const auto& r : errors->Reports()) ADD_FAILURE() << What(r.exception);
  EXPECT_EQ(finished, 0);
}

// The refusal's undo refreshes the panel before the command has finished: the panel still shows
// the upgrade running then, and no longer once it has finished.
TEST_F(AssembleItemViewModelTest, ARefusalFinishedAfterTheUndoWasShownEndsTheShownUpgrade) {
  SignIn(BenchHolds({{0, kPineLog, 5}, {1, kStone, 3}}));
  auto panel = Panel();
  ASSERT_EQ(upgrades.size(), 1u);
  const auto request = upgrades.back();
  ASSERT_TRUE(request->input);
  // Error and Finished are called by hand because Refuse runs them back to back, leaving no frames
  // in between for the panel to refresh.
  request->Error(std::make_exception_ptr(core::LogicException(3, "Rejected")));
  Frames();
  request->Finished();
  Frames();
  EXPECT_FALSE(panel->UpgradeInProgress.Value());
  EXPECT_EQ(upgrades.size(), 1u) << "the refused counts are not sent again";
  // This request never went through Refuse, so TearDown would otherwise send it a second error.
  upgrades.clear();  // answered: nothing left to refuse at the end
}

TEST_F(AssembleItemViewModelTest, AStartedUpgradeShowsItsTimeAndEndsOnTheTickPastIt) {
  SignIn(BenchHolds({{0, kPineLog, 5}, {1, kStone, 3}}));
  auto panel = Panel();
  // Reported errors are printed first, so that a missing upgrade below comes with its cause.
  for (const auto& r : errors->Reports()) ADD_FAILURE() << What(r.exception);
  ASSERT_EQ(upgrades.size(), 1u);
  ASSERT_TRUE(upgrades.back()->input) << "taken locally";
  EXPECT_TRUE(panel->UpgradeInProgress.Value());
  EXPECT_DOUBLE_EQ(panel->MaxUpgradeTime.Value(), 11) << "the upgrade's 10 s and one";
  EXPECT_DOUBLE_EQ(panel->CurrentUpgradeTime.Value(), 0);
}

// The model turns the assembly into its next level at the finish; the panel, still shown then,
// opens the workbench form of the bench it became at the craft tab.
TEST_F(AssembleItemViewModelTest, AtTheUpgradesEndTheBenchItBecameOpensItsWorkbenchForm) {
  const auto forms = std::make_shared<core::test::RecordingWindowService>(
      core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  const core::test::ScopedService<core::IFormService> formsSlot{forms};
  SignIn(BenchHolds({{0, kPineLog, 5}, {1, kStone, 3}}));
  auto panel = Panel();
  ASSERT_TRUE(panel->UpgradeInProgress.Value());

  // The type is switched by hand while the upgrade still runs; at 5 s the panel must neither end
  // it nor open a form.
  Edit([&](CompositeModel& model) {
    model.User().Scenes()->Current()->Object(benchId)->TypeId = kAssembled;
    model.User().Normalization()->SetTime(model.User().Normalization()->Time() +
                                          base::TimeSpan::FromSeconds(5));
  });
  NormalizationTick();
  Frames();
  PumpMainThread();
  EXPECT_TRUE(panel->UpgradeInProgress.Value()) << "5 of the 11 s";
  EXPECT_EQ(forms->Current(), nullptr);

  // The clock now stands at 5 + 7 = 12 s, past the 11 s shown as the maximum.
  Edit([&](CompositeModel& model) {
    model.User().Normalization()->SetTime(model.User().Normalization()->Time() +
                                          base::TimeSpan::FromSeconds(7));
  });
  NormalizationTick();
  Frames();
  PumpMainThread();
  EXPECT_FALSE(panel->UpgradeInProgress.Value());
  const auto shown = forms->Current();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Name(), "WorkbenchForm");
  // The cast gives null for any other kind of navigation, so it is asserted before its fields are
  // read.
  const auto opened = std::dynamic_pointer_cast<WorkbenchFormNavigation>(shown->Navigation());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->SceneObjectId(), benchId);
  EXPECT_EQ(opened->TabToOpen(), WorkbenchTabs::BenchCraft);
  ASSERT_NE(opened->PlayerPlace(), nullptr) << "the hero's place";
  // `playerPlace` was taken from the player's object at sign-in.
  EXPECT_EQ(opened->PlayerPlace()->X(), playerPlace.X());
  forms->Shutdown();
}

}  // namespace
}  // namespace game
