// The location's exit against the recording window services and network: the three notices of a
// refused exit, the move out with the AI and the hero's controller held while it runs, one exit
// at a time, and the warning before leaving a PvP scene.

#include "game/view_models/modules/scene_ground/exit_view_model.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/commands/error_handle_policy.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/app_rate/app_rate_settings.h"
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/map_settings.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "support/fake_network_cmd.h"
#include "support/player_world.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_ai_service.h"
#include "support/recording_player_activity_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using MoveOutNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, MoveOutSceneIn>,
                                                  FamilyCmdOutput<UserCmdFamily, MoveOutSceneOut>>;

// Drives the exit by hand. An order raised by Leave() lands in `moves` without running. Start()
// then makes its input, and Refuse() or Ok() with Finish() ends it. What the AI and the hero's
// controller are told goes to the shared `calls` log, so a test can check the state before the
// request, while it runs and after it ends.
class ExitViewModelTest : public test::SceneSwitchFixture {
 protected:
  ExitViewModelTest() {
    // Orders that RecordGameCmd does not take fail the test. They still get a command back, so the
    // caller has something to hold.
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, moves)) {
        // With this off the order stays pending until Start(), which lets a test see that nothing
        // is held between the order and its start.
        moves.back()->startOnExecute = false;  // started by the test
        return made;
      }
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return std::make_shared<MoveOutNetwork>(nullptr);
    };
  }
  void TearDown() override {
    for (size_t i = 0; i < moves.size(); ++i) {
      // Start() sets `input` and Finish() clears it, so a non-null input marks a move that is
      // still running. Ending it here lets its command finish while the fixture's services still
      // exist.
      if (moves[i]->input) Refuse(i);
    }
    // The exit is released before the base fixture takes its world down.
    exit.reset();
    SceneSwitchFixture::TearDown();
  }

  // Signs the new player in (its records changed by `adjust`) and enables the exit.
  void ShowExit(const std::function<void(UserGameData&)>& adjust = {}) {
    // The adjusted records and the segment come before the exit is built and enabled. A test may
    // call this repeatedly: each call signs in again and replaces the exit held so far.
    SignInWorld(adjust);
    ConnectSegment();
    exit = std::make_shared<ExitViewModel>();
    exit->Enable();
    Frame();
  }
  void Leave() {
    // Both numbers are exact in binary, and they differ, so swapped coordinates would show in the
    // request.
    exit->ExitFromScene(Vec2DoubleRef(12.5, 3.25));
    Frame();
  }
  std::shared_ptr<AlertPopupNavigation> OpenAlert() const {
    // Finds the alert by its navigation type and returns the object itself, or null when none is
    // open. Tests compare the pointers to tell one warning from a second one.
    for (const auto& request : popups->Chain()) {
      if (auto alert = std::dynamic_pointer_cast<AlertPopupNavigation>(request->Navigation())) {
        return alert;
      }
    }
    return nullptr;
  }
  std::shared_ptr<SwitchScenePopupNavigation> SwitchScreen() const {
    // The switch screen is looked for among the single forms, not among the popups that
    // OpenAlert() walks.
    for (const auto& request : singleForms->Chain()) {
      if (auto screen =
              std::dynamic_pointer_cast<SwitchScenePopupNavigation>(request->Navigation())) {
        return screen;
      }
    }
    return nullptr;
  }
  // Starts the move-out request number `index` as the network layer would.
  void Start(size_t index) {
    // A failed ASSERT leaves this helper but not the calling test, so a caller that reads `input`
    // afterwards has to check it first.
    ASSERT_LT(index, moves.size());
    // The hold on the AI and the controller begins here: `calls` is empty before this step and has
    // both entries after it.
    moves[index]->input = moves[index]->Starting();
    Frame();
  }

  // Refuses the started request number `index` and lets it finish.
  void Refuse(size_t index) {
    // The error is delivered before Finished(), so the command already knows its outcome when it
    // ends.
    moves[index]->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    Finish(index);
  }
  void Finish(size_t index) {
    // Shared by both outcomes: Refuse() calls it after Error(), and a test calls it itself after
    // Ok().
    moves[index]->Finished();
    moves[index]->input = nullptr;
    Frame();
  }

  // Members are built in declaration order and the two recorders below copy this pointer, so it
  // has to stay above them. One log for both services also keeps the order between their calls.
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
  Slot<IAiService> aiSlot{std::make_shared<test::RecordingAiService>(calls)};
  Slot<IPlayerActivityService> activitySlot{
      std::make_shared<test::RecordingPlayerActivityService>(calls)};
  // A real command queue, not a recorder. It pulls IAutoRefresh while the members are being built,
  // so the base fixture must have registered that service by then.
  Slot<IUserLogicCmdQueue> queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
  // Kept in the order they were raised; Start(), Refuse() and Finish() take an index into it.
  std::vector<std::shared_ptr<MoveOutNetwork>> moves;
  std::shared_ptr<ExitViewModel> exit;
};

TEST_F(ExitViewModelTest, ARefusedExitShowsWhyAndSendsNothing) {
  struct Case {
    std::string name;
    // The two flags are copied into the map settings, and each case has at most one of them on.
    bool levelRule;
    bool objectRule;
    std::string top;     // the top notification's text; empty for the plain notice
    std::string simple;  // the plain notice's key
  };
  const std::vector<Case> cases = {
      {"the newest rule: the required level", true, false, "Reach level 5", ""},
      {"the object rule: the required building", false, true, "Build the Hut first", ""},
      {"no rule on", false, false, "", std::string(ExitViewModel::NotificationCantMoveOutScene)},
  };
  // The placeholders prove that the argument reaches the text: level 5 gives "Reach level 5", and
  // the type named Hut gives "Build the Hut first".
  localization->texts[std::string(ExitViewModel::NotificationRequiredLevelKey)] = "Reach level {0}";
  localization->texts[std::string(ExitViewModel::NotificationRequiredObjectKey)] =
      "Build the {0} first";
  // The map's required building, named "Hut".
  auto data = test::CopyStaticData(*statics->Data());
  // The type is added to a copy, so the static data the fixture started with stays unchanged.
  auto hut = std::make_shared<SceneObjectType>();
  hut->Id = static_cast<SceneObjectTypeId>(990077);
  hut->DescriptionInfo = std::make_shared<DescriptionTypeInfo>();
  hut->DescriptionInfo->Name = std::make_shared<LocalizedText>(std::string("Hut"));
  data->UserScene->Objects->push_back(hut);
  data->Map->RequiredBuildingToLeaveSector = hut->Id;
  // Runs after the push and before Set(), so whatever it builds from the objects includes the new
  // type.
  data->UserScene->Cache();
  statics->Set(data);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New settings for each case, so a rule turned on in one does not carry over to the next.
    auto settings = std::make_shared<MapSettings>();
    settings->MoveOutSceneMinRequiredLevel = 5;  // above the new hero's
    settings->YetAnotherNewRequirementsToLeaveSectorEnabled = c.levelRule;
    settings->NewRequirementsToLeaveSectorEnabled = c.objectRule;
    serverSettings->Put(settings);
    // The queue keeps the notices of earlier cases, so the check is for exactly one more, not for
    // a total.
    const size_t before = notifications->Queued().size();
    // A player who signs in for the first time and never died: the plain rules refuse too.
    ShowExit([](UserGameData& data) {
      data.CommonData->LastSignInTime = data.CommonData->RegistrationTime;
      // The stats record may be null, and then there are no deaths to clear.
      if (data.StatsData) data.StatsData->Deaths.Clear();
    });
    Leave();
    const auto queued = notifications->Queued();
    ASSERT_EQ(queued.size(), before + 1);
    if (!c.top.empty()) {
      // The type of the notice tells the cases apart: a rule's refusal carries finished text, the
      // plain one a localization key.
      const auto* top = dynamic_cast<const TopGameNotification*>(queued.back().get());
      ASSERT_NE(top, nullptr);
      EXPECT_EQ(top->Message(), c.top);
    } else {
      const auto* simple = dynamic_cast<const SimpleGameNotification*>(queued.back().get());
      ASSERT_NE(simple, nullptr);
      EXPECT_EQ(simple->LocalizationKey(), c.simple);
      EXPECT_TRUE(simple->IsTopNotification());
    }
    // Neither list is cleared between cases, so this also covers the cases before.
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(calls->empty()) << "nothing held";
    EXPECT_FALSE(exit->IsExitInProcess());
    // Disabled before the next ShowExit() drops it for a new one.
    exit->Disable();
  }
}

// One exit goes through a refused move and then a successful one, so the second half also shows
// that a failure leaves it usable.
TEST_F(ExitViewModelTest, TheMoveOutHoldsTheAiWhileItRunsAndTakesOneExitAtATime) {
  // The app's rating is due: the map's arrival offers it.
  auto rate = std::make_shared<AppRateSettings>();
  rate->Enabled = true;
  serverSettings->Put(rate);
  ShowExit();
  // Build mode is turned on first, so that finding it off after Leave() means the exit did it.
  Edit([](CompositeModel& model) { model.User().Scenes()->Sector()->SetBuildMode(1); });
  Leave();
  ASSERT_EQ(moves.size(), 1u);
  {
    // The guard has a block of its own and is released before Start() runs more frames.
    const auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    EXPECT_FALSE(guard.Model()->User().Scenes()->Sector()->BuildMode()) << "build mode off";
  }
  EXPECT_TRUE(calls->empty()) << "nothing held before the command starts";
  Start(0);
  // Stops the test before the reads below if Start() left early.
  ASSERT_NE(moves[0]->input, nullptr);
  EXPECT_EQ(moves[0]->input->ServerMethod, "MapManager.MoveOutScene");
  const auto& place = moves[0]->input->Value.Value.PlayerPlace;
  ASSERT_NE(place, nullptr);
  EXPECT_DOUBLE_EQ(place->X(), 12.5);
  EXPECT_DOUBLE_EQ(place->Y(), 3.25);
  // Leave() passes just a point, and the angle sent with it is zero.
  EXPECT_DOUBLE_EQ(place->Angle, 0);
  EXPECT_EQ(*calls, (std::vector<std::string>{"Ai:Pause", "Player:Stop"}));

  Leave();
  EXPECT_EQ(moves.size(), 1u) << "a second exit while the first runs";

  Refuse(0);
  // The log has not been cleared, so this is its whole history: one hold, then one release, with
  // the AI first in both.
  EXPECT_EQ(*calls,
            (std::vector<std::string>{"Ai:Pause", "Player:Stop", "Ai:Resume", "Player:Resume"}));
  EXPECT_EQ(SwitchScreen(), nullptr) << "no switch screen after a failure";
  const auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].policy, core::ErrorHandlePolicy::Default);

  // Once the first has ended the exit takes another; its success shows the switch screen.
  Leave();
  // The count going from 1 to 2 shows that the refusal ended the first exit; the attempt made
  // while it ran added nothing.
  ASSERT_EQ(moves.size(), 2u);
  Start(1);
  UserResponseDto<MoveOutSceneOut> reply;
  reply.UserRevision = 5;
  moves[1]->Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, MoveOutSceneOut>>(reply));
  Finish(1);
  Frame();
  const auto switchScreen = SwitchScreen();
  ASSERT_NE(switchScreen, nullptr);
  EXPECT_FALSE(exit->IsExitInProcess());
  // Each exit logs four calls, pause, stop, resume and resume, so two exits make 8.
  EXPECT_EQ(calls->size(), 8u) << "held and resumed again";

  // The location's ground is gone when the switch screen closes; the map's arrival popup is
  // still asked for.
  exit->Disable();
  // The exit is dropped before the screen closes, so the arrival popup cannot depend on it being
  // alive.
  exit.reset();
  switchScreen->Close();
  Frame();
  const auto records = popups->Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().op, "Open");
  EXPECT_EQ(records.back().name, "RateusPopup") << "the arrival popup";
}

// No comes before Yes on the same exit, so the second round also shows that a declined warning
// does not block the next one.
TEST_F(ExitViewModelTest, LeavingAPvpSceneAsksFirstAndOnlyYesMovesOut) {
  ShowExit([](UserGameData& data) {
    // Raiding: the PvP scene, another player's, is current.
    auto pvp = std::make_shared<Scene>(*data.SceneData->SectorScene);
    // The scene is a copy of the sector with its own id, and the map state must name that same id
    // for it to be current.
    pvp->Id = 777;
    data.SceneData->PvpScene = pvp;
    data.MapData->InSceneState->SceneOwner = EntityId::User(test::kPlayerWorldUserId);
    data.MapData->InSceneState->SceneId = pvp->Id;
  });
  {
    const auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    // Checks the setup: without a current PvP scene the warning would not be what is tested.
    ASSERT_TRUE(guard.Model()->User().Scenes()->IsPvpCurrent());
  }
  for (const DialogButton answer : {DialogButton::No, DialogButton::Yes}) {
    SCOPED_TRACE(static_cast<int>(answer));
    // Cleared for each answer, so the log holds just this round's calls.
    calls->clear();
    Leave();
    const auto alert = OpenAlert();
    ASSERT_NE(alert, nullptr);
    // The test sets no text for these keys, so the expected text is the key in square brackets.
    EXPECT_EQ(alert->Title, "[" + std::string(ExitViewModel::ExitWarningTitleKey) + "]");
    EXPECT_EQ(alert->Description,
              "[" + std::string(ExitViewModel::ExitWarningDescriptionKey) + "]");
    EXPECT_EQ(alert->Buttons, DialogButton::Yes | DialogButton::No);
    EXPECT_TRUE(alert->IsCancellable);
    // Here the hold begins with the warning, before any move is ordered; a plain exit holds when
    // its command starts.
    EXPECT_EQ(*calls, (std::vector<std::string>{"Ai:Pause", "Player:Stop"}));
    Leave();
    // The same pointer means that the second exit opened no new alert.
    EXPECT_EQ(OpenAlert(), alert) << "one warning at a time";

    alert->Click(answer);
    alert->Close();
    Frame();
    EXPECT_EQ(OpenAlert(), nullptr);
    // No leaves `moves` empty, and Yes adds the one move that is ended below.
    EXPECT_EQ(moves.size(), answer == DialogButton::Yes ? 1u : 0u);
    // Either answer releases the warning's hold. Just the first four calls are compared, so later
    // ones are left open.
    EXPECT_EQ((std::vector<std::string>(calls->begin(), calls->begin() + 4)),
              (std::vector<std::string>{"Ai:Pause", "Player:Stop", "Ai:Resume", "Player:Resume"}));
  }
  // The Yes answer's move, refused, so that its command does not outlive the test.
  ASSERT_EQ(moves.size(), 1u);
  Start(0);
  Refuse(0);
}

}  // namespace
}  // namespace game
