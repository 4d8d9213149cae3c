// The iterative workstation's form in the assembled client signed in to the stand-in, opened
// through the form service and pressed as the view presses it: add-all places the runesmith's
// table frame's parts, and the assembly sends the frame's upgrade by itself. The upgrade is
// refused once by the server first: the form stays open with the parts placed and no upgrade
// running, the stand-in's record is as it was and the failure reaches the command error service
// once; opened again, the form sends it once more, it is taken and the form closes, and once its
// time has passed the bench stands in the frame's place.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/modules/crafting/iterative_craft_form_view_model.h"
#include "game/view_models/modules/crafting/navigation/iterative_craft_form_navigation.h"
#include "game/views/modules/crafting/iterative_crafting.h"
#include "support/form_roads_fixture.h"
#include "support/signed_in_assembly.h"

namespace game::test {
namespace {

constexpr auto kWorkstationRoadsFrame = static_cast<SceneObjectTypeId>(50012);
constexpr auto kWorkstationRoadsBench = static_cast<SceneObjectTypeId>(50013);

using WorkstationRoadsE2eTest = FormRoadsE2eTest;

TEST_F(WorkstationRoadsE2eTest, TheWorkstationFrameIsAssembledIntoItsBench) {
  const int32_t frame = ObjectWhere(
      [](const SceneObject& object) { return object.TypeId == kWorkstationRoadsFrame; });
  ASSERT_NE(frame, 0);
  const auto beside = SignedInAssembly::PlaceAt(30, 40);
  Walk();
  auto* form = Open<IterativeCrafting, IterativeCraftFormViewModel>(
      std::make_shared<IterativeCraftFormNavigation>(beside, frame), "IterativeCraftForm");
  ASSERT_NE(form, nullptr);
  const auto assembly = form->IterativeCraft->AssembleItem;
  ASSERT_TRUE(run.RunFramesUntil([&] { return form->IterativeCraft->CanAddAll.Value(); }));

  // Add-all places every part; the assembly then sends the upgrade by itself, which is refused.
  const int32_t reportedBefore = reported;
  const std::string kept = StandInRecord();
  run.game.ScriptFault("Scene.UpgradeObject", kEconomyE2eFaultCode, "Refused for the test.");
  form->IterativeCraft->OnAddAllClick();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Scene.UpgradeObject: ERROR") == 1; }));
  ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }));
  EXPECT_TRUE(run.RunFramesUntil([&] { return !assembly->UpgradeInProgress.Value(); }));
  EXPECT_FALSE(WindowHidden()) << "a refused assembly keeps its form";
  ASSERT_GT(assembly->RequiredItems.Count(), 0);
  for (int32_t i = 0; i < assembly->RequiredItems.Count(); ++i) {
    EXPECT_FALSE(assembly->RequiredItems.At(i)->NotEnough.Value()) << "part " << i << " placed";
  }
  // The undo runs after the error is reported; a saleable part made for the upgrade goes with it.
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return ObjectWhere([](const SceneObject& object) {
             return object.TypeId == kWorkstationRoadsFrame &&
                    (!object.SaleableInfo || !object.SaleableInfo->UpgradeInfo);
           }) != 0;
  })) << "no upgrade runs";
  EXPECT_EQ(StandInRecord(), kept) << "the placed parts travel with the next request";
  EXPECT_EQ(run.game.Requests("Scene.UpgradeObject").size(), 1U);

  // Opened again, the assembly sends the upgrade once more; taken, the form closes itself.
  form->Close();
  ASSERT_TRUE(run.RunFramesUntil([&] { return WindowHidden(); }));
  form = Open<IterativeCrafting, IterativeCraftFormViewModel>(
      std::make_shared<IterativeCraftFormNavigation>(beside, frame), "IterativeCraftForm");
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Scene.UpgradeObject: OK") == 1; }));
  EXPECT_EQ(run.game.Requests("Scene.UpgradeObject").size(), 2U);
  EXPECT_TRUE(run.RunFramesUntil([&] { return WindowHidden(); }));
  EXPECT_EQ(reported.load(), reportedBefore + 1);
  ExpectAgreement("taken");

  // Once its time has passed the bench stands in the frame's place.
  run.Advance(std::chrono::seconds(10));
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return ObjectWhere([](const SceneObject& object) {
             return object.TypeId == kWorkstationRoadsBench;
           }) != 0;
  }));
  // The two sides number the new bench's items from different starts (the stand-in carries the
  // frame's storage counter over): the next full update settles it.
  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("assembled");
}

}  // namespace
}  // namespace game::test
