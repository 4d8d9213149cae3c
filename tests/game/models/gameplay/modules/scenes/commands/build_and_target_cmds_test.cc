// The local commands of the scene model: build mode, build target, build settings and the four
// targets, set at once under the edit guard, never sent, with the events the build and hero
// screens refresh on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_settings_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_target_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_target_cmd.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using enum test::SceneCmdObject;
using ::testing::IsEmpty;

// Executes commands that end locally and checks what they leave behind: the value stored in the
// model and the events raised. Run hooks a step recorder onto a command and executes it, then the
// test reads the scene wrapper and collects events with BuildTargetObjects or TakeEvents. Events
// pile up until collected, so a test collects whenever it wants the next commands judged apart.
// EnterWizard makes the wizard scene current, after which the build mode and target commands write
// to that scene's wrapper and leave the sector's alone.
class BuildAndTargetCmdsTest : public test::SceneCmdFixture {
 protected:
  // Runs the command and answers its notifications in order.
  template <class TCmd>
  std::vector<std::string> Run(const std::shared_ptr<TCmd>& cmd, const std::string& tag) {
    EXPECT_EQ(cmd->Tag(), tag);
    std::vector<std::string> steps;
    // The callbacks write into a local vector by reference, so Run suits only commands that finish
    // inside Execute. The expected step lists end in "finished", which proves that for the
    // commands checked this way.
    cmd->IfStarting([&] { steps.push_back("starting"); })
        .IfOk([&] { steps.push_back("ok"); })
        .IfError([&] { steps.push_back("error"); })
        .IfFinished([&] { steps.push_back("finished"); });
    cmd->Execute();
    return steps;
  }
  // The ids of the objects the scene's build-target events carried (-1 for none), delivered.
  std::vector<int32_t> BuildTargetObjects(SpSceneWrapper& scene) {
    std::vector<int32_t> ids;
    // Subscribing after the commands have run is enough, because their events wait in modelEvents
    // until Deliver hands them out.
    auto id = scene.OnBuildTargetChanged().Subscribe(
        [&ids](const core::GuardRef<IGameplayModelReadonly>&,
               const std::shared_ptr<SceneObject>& target) {
          ids.push_back(target ? target->Id : -1);
        },
        "test");
    modelEvents->Deliver();
    // The handler refers to the local ids, so it has to be gone before this method returns.
    scene.OnBuildTargetChanged().Unsubscribe(id);
    return ids;
  }
  // ASSERT_TRUE needs a void function, and on failure it leaves only this helper: the calling test
  // goes on, with the failure recorded.
  void EnterWizard() {
    data->MapData->InSceneState->SceneId = 50;
    ASSERT_TRUE(Scenes().IsWizardCurrent());
  }
};

TEST_F(BuildAndTargetCmdsTest, BuildModeFalseClearsItAndANumberSetsItZeroIncluded) {
  const auto run = [this](const std::shared_ptr<SetBuildModeCmd>& cmd) {
    EXPECT_THAT(Run(cmd, "SetBuildMode"), ElementsAre("starting", "ok", "finished"));
    return Sector().BuildMode();
  };
  // The argument's type decides the meaning: true is stored as mode 1 and false as no mode, while
  // a number is stored as it is. So false and 0 end differently, and 0 still counts as being in
  // build mode.
  EXPECT_EQ(run(std::make_shared<SetBuildModeCmd>(true)), 1);
  EXPECT_EQ(run(std::make_shared<SetBuildModeCmd>(3)), 3);
  EXPECT_EQ(run(std::make_shared<SetBuildModeCmd>(false)), std::nullopt);
  EXPECT_EQ(run(std::make_shared<SetBuildModeCmd>(0)), 0);
  EXPECT_TRUE(Sector().IsBuildMode());
  // Nothing was delivered between the four commands, so all four events arrive here, one for each
  // command. None carries an object, since a mode change names no target.
  EXPECT_THAT(BuildTargetObjects(Sector()), ElementsAre(-1, -1, -1, -1));
}

TEST_F(BuildAndTargetCmdsTest, ClearingAnEmptyBuildTargetRaisesNothingAndASetOneOnce) {
  Run(std::make_shared<SetBuildTargetCmd>(std::nullopt, false, false), "SetBuildTarget");
  EXPECT_THAT(TakeEvents(), IsEmpty());

  Run(std::make_shared<SetBuildTargetCmd>(kCmdTable, true, false), "SetBuildTarget");
  EXPECT_EQ(Sector().BuildTargetId(), kCmdTable);
  EXPECT_TRUE(Sector().IsExistingBuildingTarget());
  EXPECT_FALSE(Sector().IsItemBuildTarget());
  EXPECT_THAT(BuildTargetObjects(Sector()), ElementsAre(kCmdTable));

  // Both flags are passed as true on purpose: without an id they are not stored, and both read
  // false afterwards.
  Run(std::make_shared<SetBuildTargetCmd>(std::nullopt, true, true), "SetBuildTarget");
  EXPECT_EQ(Sector().BuildTargetId(), std::nullopt);
  EXPECT_FALSE(Sector().IsExistingBuildingTarget());
  EXPECT_FALSE(Sector().IsItemBuildTarget());
  EXPECT_THAT(BuildTargetObjects(Sector()), ElementsAre(-1));
}

TEST_F(BuildAndTargetCmdsTest, ATypeOrItemTargetSendsNoObjectWithItsEvent) {
  // With neither flag set the id is taken as a building type; with the item flag, as below, it is
  // an item of the furniture storage. Neither is an object standing in the scene, so both events
  // arrive without one.
  Run(std::make_shared<SetBuildTargetCmd>(150007, false, false), "SetBuildTarget");
  EXPECT_EQ(Sector().BuildTargetId(), 150007);
  Run(std::make_shared<SetBuildTargetCmd>(55, false, true), "SetBuildTarget");
  EXPECT_EQ(Sector().BuildTargetId(), 55);
  EXPECT_TRUE(Sector().IsItemBuildTarget());
  EXPECT_THAT(BuildTargetObjects(Sector()), ElementsAre(-1, -1));
}

TEST_F(BuildAndTargetCmdsTest, AFailedTargetCheckKeepsTheTargetAndRaisesNothing) {
  struct Case {
    const char* name;
    int32_t id;
    bool isBuilding;
    bool isItem;
    const char* failure;
  };
  // Item 55 is a valid item target when only the item flag is set, so its "Building not found"
  // here can come only from the building flag being looked at first.
  const Case cases[] = {
      {"an object the sector lacks", 77, true, false, "-1000 Building not found"},
      {"the building flag wins over the item flag", 55, true, true, "-1000 Building not found"},
      {"an item of another storage, not of the furniture storage", 2, false, true,
       "-1000 TargetId item not found"},
      {"a type without a row", 999, false, false, "-1000 TargetId is not building type"},
  };
  // A valid target is set first and its event thrown away. The loop can then tell a kept target
  // from a cleared one, and any event it sees was raised by the failed command.
  Run(std::make_shared<SetBuildTargetCmd>(kCmdBed, true, false), "SetBuildTarget");
  TakeEvents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(
        Run(std::make_shared<SetBuildTargetCmd>(c.id, c.isBuilding, c.isItem), "SetBuildTarget"),
        ElementsAre("starting", "error", "finished"));
    EXPECT_EQ(Failure(), c.failure);
    EXPECT_EQ(Sector().BuildTargetId(), kCmdBed);
    EXPECT_TRUE(Sector().IsExistingBuildingTarget());
    EXPECT_FALSE(Sector().IsItemBuildTarget());
    EXPECT_THAT(TakeEvents(), IsEmpty());
  }
}

TEST_F(BuildAndTargetCmdsTest,
       InTheWizardSceneTheModeTargetAndItemsAreItsOwnButBuildingsTheSectors) {
  EnterWizard();
  SpSceneWrapper& wizard = *Scenes().Wizard();
  Run(std::make_shared<SetBuildModeCmd>(2), "SetBuildMode");
  EXPECT_EQ(wizard.BuildMode(), 2);
  EXPECT_EQ(Sector().BuildMode(), std::nullopt);
  // Collecting here takes the mode's event out of the queue, so the last check of this test counts
  // target events only.
  EXPECT_THAT(BuildTargetObjects(wizard), ElementsAre(-1));

  // Item 77 lies in the onboarding scene's furniture storage, item 55 in the sector's.
  Run(std::make_shared<SetBuildTargetCmd>(77, false, true), "SetBuildTarget");
  EXPECT_EQ(wizard.BuildTargetId(), 77);
  Run(std::make_shared<SetBuildTargetCmd>(55, false, true), "SetBuildTarget");
  EXPECT_EQ(Failure(), "-1000 TargetId item not found");

  // The onboarding scene holds no objects: the building is looked up, and sent, from the sector.
  Run(std::make_shared<SetBuildTargetCmd>(kCmdChest, true, false), "SetBuildTarget");
  EXPECT_EQ(wizard.BuildTargetId(), kCmdChest);
  EXPECT_EQ(Sector().BuildTargetId(), std::nullopt);
  // Three target commands ran since the last collection, but only two events come: -1 for item 77
  // and the chest for the building. The refused item 55 raised none.
  EXPECT_THAT(BuildTargetObjects(wizard), ElementsAre(-1, kCmdChest));
}

TEST_F(BuildAndTargetCmdsTest, BuildSettingsGoToTheSectorWithItsChangedEvent) {
  // The wizard scene is made current to show that this command, unlike the build mode and target
  // ones, does not follow the current scene.
  EnterWizard();
  Run(std::make_shared<SetBuildModeSettingsCmd>(1), "SetBuildModeSettingsCmd");
  EXPECT_EQ(Sector().BuildModeSettings(), 1);
  EXPECT_EQ(Scenes().Wizard()->BuildModeSettings(), 0);
  EXPECT_THAT(TakeEvents(), ElementsAre("ScenesWrapper.OnChanged(IGameplayModelReadonly)"));
}

TEST_F(BuildAndTargetCmdsTest, EachTargetCommandWritesItsTargetAndRaisesTheTargetsEvent) {
  const std::string changed = Scenes().OnTargetsChanged.Tag() + "(IGameplayModelReadonly)";
  const HarvestTarget harvest{12, 3, true};
  // The two harvest targets differ in every field, so a command that wrote to the other one's
  // place would be noticed.
  const HarvestTarget secondary{13, std::nullopt, false};
  Run(std::make_shared<SetAttackTargetCmd>(4), "SetAttackTarget");
  Run(std::make_shared<SetBuildingTargetCmd>(8), "SetBuildingTarget");
  Run(std::make_shared<SetHarvestTargetCmd>(harvest), "SetHarvestTarget");
  Run(std::make_shared<SetSecondaryHarvestTargetCmd>(secondary), "SetSecondaryHarvestTarget");
  EXPECT_EQ(Scenes().AttackTargetId(), 4);
  EXPECT_EQ(Scenes().BuildingTargetId(), 8);
  EXPECT_EQ(Scenes().HarvestTarget(), harvest);
  EXPECT_EQ(Scenes().SecondaryHarvestTarget(), secondary);
  EXPECT_THAT(TakeEvents(), ElementsAre(changed, changed, changed, changed));

  Run(std::make_shared<SetAttackTargetCmd>(std::nullopt), "SetAttackTarget");
  // A harvest target is cleared by passing a default-built value, whereas the attack target is
  // cleared with nullopt. Clearing the first harvest target must leave the secondary one as it
  // was.
  Run(std::make_shared<SetHarvestTargetCmd>(HarvestTarget{}), "SetHarvestTarget");
  EXPECT_EQ(Scenes().AttackTargetId(), std::nullopt);
  EXPECT_EQ(Scenes().HarvestTarget(), HarvestTarget{});
  EXPECT_EQ(Scenes().SecondaryHarvestTarget(), secondary);
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

}  // namespace
}  // namespace game
