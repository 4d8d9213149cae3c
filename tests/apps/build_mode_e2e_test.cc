// Build mode's view model in the assembled client signed in to the stand-in: a wooden floor built
// beside the standing ones, and the furniture storage's campfire placed, moved and collected back,
// each through the build view model's actions as the view presses them. The build, the placing and
// the move are refused once by the server first: the client is as it was, the failure reaches the
// command error service, and the press after it is taken; the client's scenes then agree with the
// stand-in's.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_target_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/build/build_view_model.h"
#include "support/signed_in_assembly.h"

namespace game::test {
namespace {

using Action = BuildViewModel::BuildActionType;

constexpr int32_t kBuildE2eFault = 104;
constexpr auto kBuildE2eFloor = static_cast<SceneObjectTypeId>(200002);
constexpr auto kBuildE2eCampfire = static_cast<SceneObjectTypeId>(50027);
constexpr auto kBuildE2eCampfireItem = static_cast<InventoryItemTypeId>(200001);

class BuildModeE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    auto errors = core::App::Get<core::ILogicCmdErrorService>();
    ASSERT_TRUE(errors);
    _reports = errors->OnHandle.SubscribeScoped(
        [this](const core::ErrorSource&, const std::exception_ptr&) { ++reported; });
    build->Enable();
    ASSERT_EQ(run.Run(std::make_shared<SetBuildModeCmd>(true)).ok, 1);
  }
  void TearDown() override {
    for (const auto& row : _shownRows) {
      if (row->Enabled()) row->Disable();
    }
    build->Disable();
  }

  // The shown action of the type, enabled as the list's item view enables its row; null
  // without one.
  std::shared_ptr<BuildActionViewModel> ShownAction(Action action) {
    for (int32_t i = 0; i < build->BuildActions.Count(); ++i) {
      auto row = build->BuildActions.At(i);
      if (!row->Enabled()) {
        row->Enable();
        _shownRows.push_back(row);
      }
      if (row->Action.Value() == static_cast<int32_t>(action)) return row;
    }
    return nullptr;
  }
  // Presses the action once it shows itself possible; false when it did not.
  bool Press(Action action) {
    std::shared_ptr<BuildActionViewModel> row;
    const bool shown = run.RunFramesUntil([&] {
      row = ShownAction(action);
      return row && row->CanBeSelected.Value();
    });
    if (!shown) return false;
    row->OnClick();
    return true;
  }

  // The target chosen as the build HUD or a tap on the ground chooses it.
  void Target(int32_t id, bool standing, bool item) {
    ASSERT_EQ(run.Run(std::make_shared<SetBuildTargetCmd>(id, standing, item)).ok, 1);
  }
  // The view binds the hero's place and points the preview at the cell; it shows there.
  void PointAt(double x, double y) {
    std::shared_ptr<SceneObjectPlace> hero;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto player = user.Scenes()->Current()->Player();
      hero = player && player->Place ? player->Place->Clone() : nullptr;
    });
    ASSERT_TRUE(hero);
    build->PlayerPlace.Set(hero);
    build->OnChangePlace(SignedInAssembly::PlaceAt(x, y));
    ASSERT_TRUE(run.RunFramesUntil([&] {
      const auto& place = build->CurrentPlace.Value();
      return place && place->X() == x && place->Y() == y;
    })) << "the preview stands elsewhere than ("
        << x << ", " << y << ")";
  }

  // The id of the object of the type standing at the cell of the client's scene; none without.
  std::optional<int32_t> StandingAt(SceneObjectTypeId type, double x, double y) {
    std::optional<int32_t> found;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      found.reset();
      for (const auto& [id, object] : *user.Scenes()->Current()->Objects()) {
        if (object && object->TypeId == type && object->Place && object->Place->X() == x &&
            object->Place->Y() == y) {
          found = id;
        }
      }
    });
    return found;
  }
  // The furniture storage's campfire item; none without one.
  std::optional<int32_t> StoredCampfire() {
    std::optional<int32_t> found;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      found.reset();
      const auto storage = user.Scenes()->Current()->Inventory()->Storage(StorageTypeId::Furniture);
      for (const auto& [id, item] : storage->Storage()->Items) {
        if (item && item->TypeId == kBuildE2eCampfireItem) found = id;
      }
    });
    return found;
  }

  // `act` prepares and presses; the first press is refused by `method`'s scripted fault and
  // leaves the client as it was (`state` reads it), reported once; the second is taken.
  void RefusedOnceThenTaken(const std::string& method, const std::function<void()>& act,
                            const std::function<std::string()>& state) {
    SCOPED_TRACE(method);
    const std::string before = state();
    const int32_t reportedBefore = reported;
    run.game.ScriptFault(method, kBuildE2eFault, "Refused for the test.");
    act();
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": ERROR") == 1; }));
    ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }));
    // The error is reported before the command's undo runs: wait for the undo.
    run.RunFramesUntil([&] { return state() == before; });
    EXPECT_EQ(state(), before) << "the refusal is undone";
    EXPECT_EQ(run.SceneDifference(), "") << "refused";

    act();
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": OK") == 1; }));
    EXPECT_TRUE(run.RunFramesUntil([&] { return state() != before; })) << "taken";
    EXPECT_EQ(reported.load(), reportedBefore + 1);
    EXPECT_EQ(run.SceneDifference(), "") << "taken";
  }

  SignedInAssembly run;
  std::shared_ptr<BuildViewModel> build = std::make_shared<BuildViewModel>();
  // Raised on the thread the refusal arrives on.
  std::atomic<int32_t> reported{0};

 private:
  decltype(core::ILogicCmdErrorService::OnHandle)::Subscription _reports;
  std::vector<std::shared_ptr<BuildActionViewModel>> _shownRows;
};

TEST_F(BuildModeE2eTest, AFloorIsBuiltAndTheCampfirePlacedMovedAndCollectedWithRefusalsUndone) {
  // A floor beside the standing four at (20-21, 20-21).
  const auto floorAt = [&] {
    return std::to_string(StandingAt(kBuildE2eFloor, 20, 19).value_or(0));
  };
  RefusedOnceThenTaken(
      "Scene.BuildFacadePart",
      [&] {
        Target(static_cast<int32_t>(kBuildE2eFloor), false, false);
        PointAt(20, 19);
        ASSERT_TRUE(Press(Action::Build));
      },
      floorAt);
  ASSERT_TRUE(StandingAt(kBuildE2eFloor, 20, 19));

  // The furniture storage's campfire placed at a free cell, out of the storage.
  const auto placed = [&] {
    return std::to_string(StandingAt(kBuildE2eCampfire, 8, 12).value_or(0)) + "/" +
           std::to_string(StoredCampfire().value_or(0));
  };
  RefusedOnceThenTaken(
      "Inventory.PlaceItem",
      [&] {
        const std::optional<int32_t> item = StoredCampfire();
        ASSERT_TRUE(item);
        Target(*item, false, true);
        PointAt(8, 12);
        ASSERT_TRUE(Press(Action::Build));
      },
      placed);
  const std::optional<int32_t> campfire = StandingAt(kBuildE2eCampfire, 8, 12);
  ASSERT_TRUE(campfire);
  EXPECT_FALSE(StoredCampfire());

  // Tapped, switched to its placement by the move action and moved two cells on.
  const auto where = [&] {
    return std::to_string(StandingAt(kBuildE2eCampfire, 8, 12).value_or(0)) + "/" +
           std::to_string(StandingAt(kBuildE2eCampfire, 8, 14).value_or(0));
  };
  RefusedOnceThenTaken(
      "Scene.MoveFurniture",
      [&] {
        Target(*campfire, true, false);
        ASSERT_TRUE(Press(Action::Move));
        PointAt(8, 14);
        ASSERT_TRUE(Press(Action::Build));
      },
      where);
  EXPECT_EQ(StandingAt(kBuildE2eCampfire, 8, 14), campfire);

  // Collected back into the furniture storage: a preliminary action, which goes with the next
  // batch of moves once the hero has collected it.
  Target(*campfire, true, false);
  ASSERT_TRUE(Press(Action::Collect));
  // The hero's collecting takes its time on the clock.
  for (int second = 0; second < 30 && !StoredCampfire(); ++second) {
    run.Advance(std::chrono::seconds(1));
    run.RunFramesUntil([&] { return StoredCampfire().has_value(); },
                       std::chrono::milliseconds(200));
  }
  EXPECT_TRUE(run.RunFramesUntil([&] { return run.SceneDifference().empty(); }))
      << run.SceneDifference();
  EXPECT_FALSE(StandingAt(kBuildE2eCampfire, 8, 14));
  EXPECT_TRUE(StoredCampfire());
}

}  // namespace
}  // namespace game::test
