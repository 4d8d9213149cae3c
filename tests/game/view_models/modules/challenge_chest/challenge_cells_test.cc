// The challenge cells' base over a signed-in player: the refresh from the model, the reward badge,
// the reroll rule, the refresh of the cell's own challenge only, and one command per tap.

#include "game/view_models/modules/challenge_chest/challenge_cells.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/commands/get_challenge_reward_cmd.h"
#include "game/models/gameplay/modules/challenges/commands/reroll_challenge_cmd.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/challenge_chest/challenge_craft_view_model.h"
#include "game/view_models/modules/challenge_chest/challenge_daily_kill_view_models.h"
#include "game/view_models/modules/challenge_chest/challenge_extension.h"
#include "game/view_models/modules/challenge_chest/challenge_tab_providers.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_tooltip_service.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using RerollNetwork =
    core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, RerollChallengeIn>,
                               FamilyCmdOutput<UserCmdFamily, RerollChallengeOut>>;
using ClaimNetwork =
    core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, GetChallengeRewardIn>,
                               FamilyCmdOutput<UserCmdFamily, GetChallengeRewardOut>>;

// Types: 1 craft of 10 points and 5 crystals, 2 craft of 7 crystals, 3 craft of neither, 4 of 20
// points, 5 of 5 points; two rerolls a day; the crystals good named "Crystals"; items 10 "Log"
// (crafted by hand) and 12 "Rope" (at bench 3).
constexpr std::string_view kCellStatics =
    R"({"ch": {"r": 2, "t": [{"i": 1, "g": 2, "r": {"p": 10, "c": 5}, "c": {}},)"
    R"({"i": 2, "g": 2, "r": {"c": 7}, "c": {}}, {"i": 3, "g": 2, "r": {}, "c": {}},)"
    R"({"i": 4, "g": 2, "r": {"p": 20}, "c": {}}, {"i": 5, "g": 2, "r": {"p": 5}, "c": {}}]},)"
    R"("d": {"i": [{"i": 0, "n": {"c": "Crystals"}, "d": {"c": "Shiny"}}]},)"
    R"("i": {"i": [{"i": 10, "n": {"c": "Log"}, "d": {"c": "Wood"}}, {"i": 12, "n": {"c": "Rope"}}],)"
    R"( "s": []},)"
    R"("cr": {"r": [{"d": 1, "r": 10}, {"d": 2, "r": 12, "b": 3}], "u": []}})";

// 11 craft of type 1 (1 of 3), 12 craft of type 2 (done), 13 of type 3 (1 of 3), 14 of type 9,
// which the static data lacks; one reroll used.
constexpr std::string_view kCellChallenges =
    R"({"n": 20, "l": 1, "c": [{"i": 11, "t": 1, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 1}]}}},)"
    R"({"i": 12, "t": 2, "c": {"g": {"i": [{"t": 10, "r": 2, "c": 2}]}}},)"
    R"({"i": 13, "t": 3, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 1}]}}},)"
    R"({"i": 14, "t": 9, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 1}]}}}]})";

// A cell that shows the progress and counts its refreshes; `shows` is what it answers.
class CountingChallengeCell final : public BaseChallengeItemViewModel {
 public:
  VIEW_MODEL(CountingChallengeCell, BaseChallengeItemViewModel)

  int refreshes = 0;
  // Returned by RefreshChallenge. When it is false the base disables the cell even though the
  // challenge exists.
  bool shows = true;

 protected:
  // The base calls this hook from its own refresh. The counter goes up first, so a refresh that
  // ends in "cannot show" counts too. A challenge without progress reads 0 of 0, which keeps
  // values of an earlier challenge from lingering.
  bool RefreshChallenge(core::GuardRef<IGameplayModelReadonly> /*guard*/,
                        const Challenge& challenge) override {
    ++refreshes;
    const auto progress = ChallengeExtension::Progress(challenge);
    ProgressCurrent.Set(progress ? progress->first : 0);
    ProgressMax.Set(progress ? progress->second : 0);
    return shows;
  }
};

// Each test runs over a player signed in with kCellChallenges and kCellStatics, and over recording
// services in place of the network and windows. The craft, tab and daily/kill suites below are
// aliases of this fixture, so a change to its setup reaches them all. Model changes go through
// Edit, and Frame then lets the view models react.
class ChallengeCellsTest : public test::GameplayViewModelTestApp {
 protected:
  // The base is set up first, since the sign-in and the edits below use what it provides. The
  // static data is in place before the player signs in, and the closing Frame lets the tests start
  // from a settled state.
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // Each order is tried as a reroll and then as a claim; RecordGameCmd gives null for an order
    // of the other kind. Any other request fails the test and gets no command, so a test that
    // makes a view model send something new needs a branch here.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, rerolls)) {
        // The flag is read when the order arrives, so a test has to set holdRerolls before the tap
        // that sends the reroll.
        rerolls.back()->startOnExecute = !holdRerolls;
        return made;
      }
      if (auto made = test::RecordGameCmd(order, claims)) return made;
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return nullptr;
    };
    statics->Set(test::ReadStaticData(kCellStatics));
    auto data = std::make_shared<UserGameData>();
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(kCellChallenges);
    // Only a raw pointer is kept. The tests change the model by writing through it inside Edit,
    // which relies on the signed-in model holding this very object and not a copy.
    player = data.get();
    SignIn(data);
    // The current cluster id and the key of the cluster's block must match, here both 1, so that
    // looking up the current cluster leads to the one segment address given.
    Edit([](CompositeModel& model) {
      DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
      state.CurrentClusterId = 1;
      GameCluster cluster;
      cluster.Id = 1;
      cluster.SegmentAddresses = {"seg0.test"};
      state.ClusterIdToBlock.Set(1, ClusterBlock()).Cluster = cluster;
    });
    Frame();
  }
  // The order matters: pending commands end while the cell and window services still exist, then
  // the cell goes, then the windows, and the base comes last.
  void TearDown() override {
    // A command still waiting (its input kept) is refused, so nothing outlives the fixture.
    for (auto& network : rerolls) Refuse(*network);
    // Claims get the same pass as rerolls. Those a test already answered had their input reset, so
    // Refuse skips them.
    for (auto& network : claims) Refuse(*network);
    cell.reset();
    forms->Shutdown();
    popups->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // Ends a request the way a server rejection would: the error first, then the finish. It does
  // nothing for a request that has not started (no input, no calls) or has already ended, so it
  // may be called twice: a test refuses rerolls[0] and TearDown later passes over it.
  template <class TNetwork>
  static void Refuse(TNetwork& network) {
    if (!network.input || network.calls.empty()) return;
    network.Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    network.Finished();
    network.input.reset();  // finished
  }

  // Replaces any earlier cell with a fresh one, so a test can call it in a loop. The cell is
  // enabled and given a frame before it gets its id, and the second Frame delivers whatever Set
  // has queued.
  void Show(int32_t id) {
    cell = std::make_shared<CountingChallengeCell>();
    cell->Enable();
    Frame();
    SetCell(id);
    Frame();
  }

  // The cast picks the read-only side of the model service, whose guard type is what Set takes.
  // The guard is released on return, so a following Edit does not meet a read still held by the
  // test.
  void SetCell(int32_t id) {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    cell->Set(guard, id);
  }

  // The count is of rerolls already used, not of those left: with two a day, 1 still leaves one
  // and 2 leaves none. No change event is raised, so call it before Show.
  void SetRerolls(int32_t count) {
    Edit([this, count](CompositeModel&) { player->ChallengesData->Rerolls = count; });
  }

  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  std::shared_ptr<ServerSettingsService> serverSettings = ServerSettingsService::Create();
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);
  // Kept in the order the requests were made. A test that sends rerolls in a loop clears the list
  // between passes so that index 0 is the current one.
  std::vector<std::shared_ptr<RerollNetwork>> rerolls;
  bool holdRerolls = false;  // a reroll's request waits unstarted until the test starts it
  std::vector<std::shared_ptr<ClaimNetwork>> claims;
  // Not owned; set in SetUp and used only for edits.
  UserGameData* player = nullptr;
  // The fixture's own strong reference. The tests about a gone cell reset it and then expect the
  // object to be destroyed, so don't store further copies here.
  std::shared_ptr<CountingChallengeCell> cell;

  // The player's challenges replaced by `json` (a challenge list).
  void SetChallenges(std::string_view json) {
    // The whole list is swapped without raising an event. A view model that is already showing the
    // old list needs OnChanged enqueued by the test, while one enabled or set afterwards reads the
    // new list directly.
    Edit([this, json](CompositeModel&) {
      player->ChallengesData->All =
          json::FromJsonStr<std::vector<std::shared_ptr<Challenge>>>(json);
    });
  }

 private:
  // The slots are declared after the services they publish because members are initialized in
  // declaration order. Destruction runs in reverse, so each registration is withdrawn before the
  // fixture lets go of the service.
  template <class T>
  using Slot = core::test::ScopedService<T>;
  Slot<INetworkCmdFactory> _factorySlot{factory};
  Slot<ServerSettingsService> _serverSettingsSlot{serverSettings};
  Slot<core::IFormService> _formsSlot{forms};
  Slot<core::IPopupService> _popupsSlot{popups};
  Slot<core::ITooltipService> _tooltipsSlot{
      std::make_shared<core::test::RecordingTooltipService>()};
  Slot<IStaticDataService> _staticSlot{statics};
  Slot<ISoundService> _soundSlot{std::make_shared<test::RecordingSoundService>()};
  Slot<core::ILogicCmdErrorService> _errorsSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
  // IAutoRefresh is pulled while the fixture is being constructed, before SetUp runs, so it must
  // already be registered by the base class's constructor.
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

// Points win whenever the type has them: type 1 gives 10 points and 5 crystals, and the badge
// shows 10 with the points tooltip. Without points the badge falls back to crystals, with a count
// of 0 if there are none.
TEST_F(ChallengeCellsTest, TheBadgeShowsPointsOverCrystalsAndCrystalsWithoutPoints) {
  struct Case {
    int32_t id;
    bool crystals;
    int32_t count;
    std::string tooltipHeader;
  };
  // Only the points header comes from this key. The crystals header is the name of the crystals
  // good in the static data.
  localization->texts["l10n:challenge-chests/points-tooltip#title"] = "Points";
  const std::vector<Case> cases = {
      {11, false, 10, "Points"},  // both set: the points
      {12, true, 7, "Crystals"},
      {13, true, 0, "Crystals"},  // neither set
      {14, true, 0, "Crystals"},  // a type the static data lacks
  };
  // A new cell is shown per case, so no value can carry over from the previous one.
  for (const auto& c : cases) {
    Show(c.id);
    EXPECT_EQ(cell->Reward->CrystalReward.Value(), c.crystals) << c.id;
    EXPECT_EQ(cell->Reward->Count.Value(), c.count) << c.id;
    EXPECT_EQ(cell->Reward->Tooltip.Value().Header, c.tooltipHeader) << c.id;
    // A missing reward, or even a missing type, does not disable the cell; it only leaves the
    // badge at zero.
    EXPECT_TRUE(cell->IsEnabled.Value()) << c.id;
  }
  // The unknown type is reported with both ids, which lets a reader of the log find the bad entry.
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Warn, "Challenge type 9 of challenge 14"));
}

// Two conditions must hold together. Challenge 11 stands at 1 of 3, so it can be rerolled with 1
// of 2 rerolls used but not with 2 used. Challenge 12 is at 2 of 2, so it cannot be rerolled even
// with none used.
TEST_F(ChallengeCellsTest, ARerollIsOfferedOnlyForAnUnfinishedChallengeWhileRerollsLast) {
  struct Case {
    int32_t id;
    int32_t rerollsUsed;
    bool completed;
    bool canReroll;
  };
  const std::vector<Case> cases = {
      {11, 1, false, true},
      {11, 2, false, false},  // the day's two used
      {12, 0, true, false},   // completed, rerolls left
  };
  for (const auto& c : cases) {
    // Set before Show, because the cell works out CanReroll when it refreshes from the model.
    SetRerolls(c.rerollsUsed);
    Show(c.id);
    EXPECT_EQ(cell->IsCompleted.Value(), c.completed) << c.id << "/" << c.rerollsUsed;
    EXPECT_EQ(cell->CanReroll.Value(), c.canReroll) << c.id << "/" << c.rerollsUsed;
  }
}

TEST_F(ChallengeCellsTest, AGoneChallengeDisablesTheCellAndKeepsWhatItShowed) {
  Show(11);
  EXPECT_DOUBLE_EQ(cell->ProgressCurrent.Value(), 1);
  Edit([this](CompositeModel&) {
    // The first entry of the list is challenge 11, the one the cell shows.
    player->ChallengesData->All->erase(player->ChallengesData->All->begin());
  });
  // No Frame follows: Set itself refreshes, so the result can be read at once.
  SetCell(11);
  EXPECT_FALSE(cell->IsEnabled.Value());
  // The progress of 1 and the 10 points stay as they were. Only IsEnabled tells that the challenge
  // is gone, so bindings must not take the other values as current without it.
  EXPECT_DOUBLE_EQ(cell->ProgressCurrent.Value(), 1);
  EXPECT_EQ(cell->Reward->Count.Value(), 10);

  cell->shows = false;
  SetCell(12);
  EXPECT_FALSE(cell->IsEnabled.Value()) << "a subclass that cannot show the challenge disables it";
}

// The event carries a challenge, and the cell compares it with its own id. Nothing in the
// challenge is altered here, so the counter alone shows whether the cell reacted.
TEST_F(ChallengeCellsTest, OnlyAChangeOfTheCellsOwnChallengeRefreshesIt) {
  Show(11);
  const auto changed = [this](int32_t id) {
    Edit([id](CompositeModel& model) {
      const auto* challenges = model.User().Challenges();
      // The event is queued on the model inside the edit, and the Frame after it delivers it.
      challenges->OnChallengeChanged.Enqueue(challenges->One(id));
    });
    Frame();
  };
  // Taken after Show, so the test does not depend on how many refreshes showing the cell costs.
  const int before = cell->refreshes;
  changed(13);
  EXPECT_EQ(cell->refreshes, before);
  changed(11);
  EXPECT_EQ(cell->refreshes, before + 1);

  // Set to another challenge, the cell follows that one.
  SetCell(13);
  Frame();
  // A new baseline, since setting the cell to 13 refreshed it as well. A change of 11 must now
  // leave the count alone, which shows that the old id is no longer followed.
  const int moved = cell->refreshes;
  changed(11);
  EXPECT_EQ(cell->refreshes, moved);
  changed(13);
  EXPECT_EQ(cell->refreshes, moved + 1);
}

TEST_F(ChallengeCellsTest, EachButtonSendsOneCommandUntilItFinishes) {
  // Holding the reroll back opens the gap between the tap and the start of the request, which is
  // when a second tap could slip through.
  holdRerolls = true;
  Show(11);
  // All three taps land before any frame runs, so the cell has to mark itself busy at the first
  // tap and not when the request starts.
  cell->OnReroll();
  cell->OnReroll();
  cell->OnTakeReward();
  Frame();
  ASSERT_EQ(rerolls.size(), 1u) << "the second tap came before the first reroll started";
  EXPECT_TRUE(claims.empty()) << "one command of the cell at a time";
  // Starts the held request by hand. Storing the input also matters for Refuse below, which
  // returns early without one.
  rerolls[0]->input = rerolls[0]->Starting();
  ASSERT_TRUE(rerolls[0]->input);
  EXPECT_EQ(rerolls[0]->input->ServerMethod, "Challenges.RerollChallenge");
  EXPECT_EQ(rerolls[0]->input->Value.Value.Id, 11);

  // The refusal goes through the cell's normal finish, and the Frame lets it arrive before
  // Processed is read.
  Refuse(*rerolls[0]);
  Frame();
  EXPECT_FALSE(cell->Processed()) << "a refused command frees the buttons";

  // Challenge 11 goes from 1 to 3 of 3, which completes it and makes its reward claimable.
  Edit([this](CompositeModel&) {
    (*player->ChallengesData->All)[0]->Craft->Goal->Items[0]->CompletedCount = 3;
  });
  cell->OnTakeReward();
  cell->OnTakeReward();
  Frame();
  ASSERT_EQ(claims.size(), 1u);
  // Claims are not held back, so the input is already there after the Frame and can be read
  // without starting it by hand.
  EXPECT_EQ(claims[0]->input->ServerMethod, "Challenges.GetChallengeReward");
  EXPECT_EQ(claims[0]->input->Value.Value.Id, 11);
  UserResponseDto<GetChallengeRewardOut> reply;
  // The list is present but empty: the reply is a valid one that brings no new challenges.
  reply.Value.NewChallenges.emplace();
  test::AnswerGameCmd(*claims[0], reply);
  // Marks the claim as finished, so TearDown does not refuse a request that was already answered.
  claims[0]->input.reset();
  Frame();
  EXPECT_FALSE(cell->Processed());
}

// There is no cell left to check. The test passes if the late refusal runs through without a
// crash.
TEST_F(ChallengeCellsTest, ACommandFinishingAfterTheCellIsGoneTouchesNothing) {
  Show(11);
  cell->OnReroll();
  Frame();
  ASSERT_EQ(rerolls.size(), 1u);
  cell->Disable();
  cell.reset();
  Refuse(*rerolls[0]);
  Frame();
  SUCCEED();
}

// Both endings are tried because each has its own follow-up work that could reach for the
// destroyed cell.
TEST_F(ChallengeCellsTest, ARerollFinishingAfterTheCellIsGoneTouchesNothingOfIt) {
  for (const bool succeeds : {true, false}) {
    Show(11);
    const std::weak_ptr<CountingChallengeCell> gone = cell;
    cell->OnReroll();
    Frame();
    ASSERT_EQ(rerolls.size(), 1u) << succeeds;
    cell->Disable();
    cell.reset();
    // The weak pointer must expire while the request is still open. If the command held the cell
    // strongly, the cell would live on until the reply.
    ASSERT_TRUE(gone.expired()) << "the command under way keeps no hold of the cell";
    if (succeeds) {
      UserResponseDto<RerollChallengeOut> reply;
      // A successful reroll brings its replacement challenge in the reply, here number 15 at 0 of
      // 3.
      reply.Value.NewChallenge = json::FromJsonStr<std::shared_ptr<Challenge>>(
          R"({"i": 15, "t": 4, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 0}]}}})");
      test::AnswerGameCmd(*rerolls[0], reply);
      rerolls[0]->input.reset();
    } else {
      Refuse(*rerolls[0]);
    }
    Frame();
    // Neither ending may open a form or a popup on behalf of a cell that no longer exists.
    EXPECT_TRUE(forms->Records().empty()) << succeeds;
    EXPECT_TRUE(popups->Records().empty()) << succeeds;
    // Drops the finished request so that the size check and index 0 hold for the next pass.
    rerolls.clear();
  }
}

// Craft challenges: 21 no reward 1/3, 22 20 points 1/3, 23 5 points 2/3, 24 crystals 0/3, 25 no
// reward done, 26 claimed, 27 5 points 1/3, 28 20 points 1/3 (as 22), 29 a kill challenge, 30 20
// points requiring nothing (completed, ratio 0).
constexpr std::string_view kCraftList =
    R"([{"i": 21, "t": 3, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 1}]}}},)"
    R"({"i": 22, "t": 4, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 1}]}}},)"
    R"({"i": 23, "t": 5, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 2}]}}},)"
    R"({"i": 24, "t": 2, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 0}]}}},)"
    R"({"i": 25, "t": 3, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 3}]}}},)"
    R"({"i": 26, "t": 1, "r": true, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 3}]}}},)"
    R"({"i": 27, "t": 5, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 1}]}}},)"
    R"({"i": 28, "t": 4, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 1}]}}},)"
    R"({"i": 29, "t": 3, "k": {"g": {"n": [{"t": 5, "r": 2}]}}},)"
    R"({"i": 30, "t": 4, "c": {"g": {"i": [{"t": 10, "r": 0, "c": 0}]}}}])";

// Returns the ids in display order, so comparing them checks both which challenges are shown and
// how they are sorted. Works on any list with Count and At whose items have an Id.
std::vector<int32_t> ShownIds(const auto& items) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < items.Count(); ++i) ids.push_back(items.At(i)->Id());
  return ids;
}

using ChallengeCraftTabTest = ChallengeCellsTest;

TEST_F(ChallengeCraftTabTest, TheListOrdersByCompletionCrystalsProgressAndPoints) {
  SetChallenges(kCraftList);
  auto list = std::make_shared<ChallengeCraftViewModel>();
  list->Enable();
  Frame();
  // Completed ones lead: 25 (3/3) before 30, whose ratio is 0 although it has 20 points. Then
  // crystals put 24 first at 0/3, ahead of 23 at 2/3. The rest are at 1/3 and go by points: 22 and
  // 28 with 20 keep their model order, then 27 with 5 and 21 with none. The claimed 26 and the
  // kill challenge 29 are left out.
  EXPECT_EQ(ShownIds(list->Items), (std::vector<int32_t>{25, 30, 24, 23, 22, 28, 27, 21}));
  EXPECT_FALSE(list->Empty.Value());

  // With none left the list counts to the next UTC midnight, an hour from 23:00.
  clock->SetUtcNow(kStart + base::TimeSpan::FromHours(23));
  SetChallenges("[]");
  // SetChallenges raises no event, so the list is told of the change here.
  Edit([](CompositeModel& model) { model.User().Challenges()->OnChanged.Enqueue(); });
  Frame();
  EXPECT_EQ(list->Items.Count(), 0);
  EXPECT_TRUE(list->Empty.Value());
  EXPECT_DOUBLE_EQ(list->NextUpdateIn.Value(), 3600);
  list->Disable();
}

// Refresh answers whether the tab must be redrawn. For this tab the answer is false only while the
// badge stays on: it is true when the badge turns on and on each refresh that leaves it off, as in
// the last step, where it was already off.
TEST_F(ChallengeCraftTabTest, TheTabBadgeFollowsACompletedUnclaimedCraftChallenge) {
  localization->texts[std::string(CraftTabDataProvider::HeaderKey)] = "Craft";
  CraftTabDataProvider provider(nullptr, *localization);
  EXPECT_EQ(provider.Id(), ChallengeTabId::Craft);
  EXPECT_EQ(provider.GetTabData().TabName, "Craft");
  const auto refresh = [&] {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return provider.Refresh(guard);
  };
  struct Step {
    std::string_view challenges;
    bool redraw;
    bool badge;
  };
  // One provider goes through all the steps, so each answer depends on the step before. The last
  // step holds a finished kill challenge, which does not light the craft badge.
  const std::vector<Step> steps = {
      {R"([{"i": 1, "t": 3, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 1}]}}}])", true, false},
      {R"([{"i": 1, "t": 3, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 3}]}}}])", true, true},
      {R"([{"i": 1, "t": 3, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 3}]}}}])", false, true},
      {R"([{"i": 1, "t": 3, "r": true, "c": {"g": {"i": [{"t": 10, "r": 3, "c": 3}]}}}])", true,
       false},
      {R"([{"i": 2, "t": 3, "k": {"g": {"n": [{"t": 5, "r": 2, "c": 2}]}}}])", true, false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SetChallenges(steps[i].challenges);
    EXPECT_EQ(refresh(), steps[i].redraw) << i;
    EXPECT_EQ(provider.GetTabData().HasReward, steps[i].badge) << i;
    EXPECT_EQ(provider.GetTabData().ForceShowMark, std::optional<bool>(false)) << i;
  }
}

TEST_F(ChallengeCraftTabTest, ACellCapsOnlyTheTotalsAndCraftsByHandOnlyWithTheNewDailies) {
  localization->texts[std::string(ChallengeCraftItemViewModel::TaskProgressKey)] = "{0}/{1}";
  localization->texts[std::string(ChallengeExtension::CraftKey)] = "craft {0}";
  localization->texts["Log"] = "Log";
  localization->texts["Rope"] = "Rope";
  SetChallenges(
      R"([{"i": 40, "t": 4, "c": {"g": {"i": [{"t": 10, "r": 5, "c": 3}, {"t": 12, "r": 4, "c": 6}]}}},)"
      R"({"i": 41, "t": 4, "c": {"g": {"i": [{"t": 12, "r": 1}]}}},)"
      R"({"i": 42, "t": 4, "c": {"g": {"i": []}}}])");
  auto craft = std::make_shared<ChallengeCraftItemViewModel>();
  craft->Enable();
  Frame();
  const auto set = [&](int32_t id) {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    craft->Set(guard, id);
  };
  set(40);
  EXPECT_TRUE(craft->IsEnabled.Value());
  EXPECT_EQ(craft->Title.Value(), "craft Log x5 + Rope x4");
  // The counts are summed before the cap: 3 + 6 = 9 against 5 + 4 = 9. Capping each item first
  // would give 3 + 4 = 7.
  EXPECT_EQ(craft->ProgressText.Value(), "9/9");
  EXPECT_DOUBLE_EQ(craft->ProgressMax.Value(), 9);
  ASSERT_EQ(craft->Tasks.Count(), 2);
  EXPECT_EQ(craft->Tasks.At(0)->CurrentCount.Value(), 3);
  EXPECT_FALSE(craft->Tasks.At(0)->Completed.Value());
  // The single tasks are not capped: Rope shows 6 though it needs 4, and Log stays uncompleted at
  // 3 of 5 although the total reads 9/9.
  EXPECT_EQ(craft->Tasks.At(1)->CurrentCount.Value(), 6);
  EXPECT_TRUE(craft->Tasks.At(1)->Completed.Value());
  EXPECT_EQ(craft->Tasks.At(0)->Tooltip.Value().Header, "Log");
  EXPECT_EQ(craft->Tasks.At(0)->Tooltip.Value().Description, "Wood");
  // The result item is filled from the first item of the goal, even though it is not shown for
  // this goal of two items.
  EXPECT_EQ(craft->ResultItem->IconIndex.Value(), 10);
  EXPECT_FALSE(craft->ResultItem->Completed.Value());
  EXPECT_FALSE(craft->ShowResultItem.Value());

  struct Case {
    std::optional<bool> newDailies;  // none: no settings from the server
    int32_t id;
    bool canBuild;
  };
  // The case without settings has to come first, since once settings are put they stay for the
  // rest of the test. Rope's recipe names a bench, so it cannot be built from here even with the
  // new dailies on.
  const std::vector<Case> cases = {
      {std::nullopt, 40, false},
      {false, 40, false},
      {true, 40, true},   // Log by hand
      {true, 41, false},  // Rope at a bench
  };
  for (const auto& c : cases) {
    if (c.newDailies) {
      auto settings = std::make_shared<ChallengesSettings>();
      settings->NewDailyChallengesEnabled = *c.newDailies;
      serverSettings->Put(settings);
    }
    set(c.id);
    EXPECT_EQ(craft->CanBuild.Value(), c.canBuild) << c.id;
  }

  set(42);
  // A goal without items gives the cell nothing to show, so it is disabled and an error is logged.
  EXPECT_FALSE(craft->IsEnabled.Value()) << "a goal of no items";
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Error, "Can't refresh craft challenge"));
  craft->Disable();
}

TEST_F(ChallengeCraftTabTest,
       TheButtonOpensTheCraftingTabAtTheFirstItemOnlyWhileTheChallengeLasts) {
  SetChallenges(
      R"([{"i": 40, "t": 4, "c": {"g": {"i": [{"t": 12, "r": 2}, {"t": 10, "r": 1}]}}}])");
  auto craft = std::make_shared<ChallengeCraftItemViewModel>();
  craft->Enable();
  Frame();
  {
    // The guard lives only inside this block, so no read is held when Build and the later Edit
    // run.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    craft->Set(guard, 40);
  }
  craft->Build();
  // The recording window services work through the main-thread events, so the opening is seen only
  // after these are pumped.
  PumpMainThread();
  ASSERT_FALSE(forms->Chain().empty());
  const auto opened =
      std::dynamic_pointer_cast<MainActivityFormNavigation>(forms->Chain()[0]->Navigation());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->TabToOpen, MainActivityFormTabs::CraftTab);
  // The first item of the goal is 12, although 10 has the smaller id: the goal's own order
  // decides.
  EXPECT_EQ(opened->IndexToOpen, 12);

  const size_t before = forms->Records().size();
  SetChallenges("[]");
  // The cell was neither set nor refreshed since the list was emptied, so it still carries id 40.
  // Build has to look the challenge up in the model at the tap.
  craft->Build();
  PumpMainThread();
  EXPECT_EQ(forms->Records().size(), before) << "a gone challenge closes and opens nothing";
  craft->Disable();
}

using ChallengeTabProvidersTest = ChallengeCellsTest;

// The two tabs answer Refresh by different rules. The kill tab asks for a redraw only when its
// badge changes; the daily tab also does so on each refresh that leaves its badge off. Visits
// count for the kill badge unless the new dailies are on.
TEST_F(ChallengeTabProvidersTest, TheDailyAndKillBadgesAndTheirRedrawAnswers) {
  TabDailyDataProvider daily(nullptr, *localization);
  KillTabDataProvider kill(nullptr, *localization);
  const auto refresh = [&](IChallengeChestTabDataProvider& provider) {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return provider.Refresh(guard);
  };
  struct Step {
    const char* name;
    std::string_view challenges;
    std::optional<bool> newDailies;  // none: no settings from the server
    bool dailyRedraw, dailyBadge, killRedraw, killBadge;
  };
  constexpr std::string_view kNothing = R"([{"i": 1, "t": 3, "d": {"g": {"d": {"r": 3}}}}])";
  constexpr std::string_view kDailyDone =
      R"([{"i": 1, "t": 3, "d": {"g": {"d": {"r": 3, "c": 3}}}}])";
  constexpr std::string_view kVisitDone =
      R"([{"i": 2, "t": 3, "v": {"g": {"i": [{"t": 5, "v": true}]}}}])";
  constexpr std::string_view kKillTaken =
      R"([{"i": 3, "t": 3, "r": true, "k": {"g": {"n": [{"t": 5, "r": 1, "c": 1}]}}}])";
  // The rows form one sequence: both providers and the server settings carry over from row to row,
  // so adding or moving a row can change the answers expected after it.
  const std::vector<Step> steps = {
      {"nothing pending", kNothing, std::nullopt, true, false, false, false},
      {"again: daily redraws, kill does not", kNothing, std::nullopt, true, false, false, false},
      {"a daily done", kDailyDone, std::nullopt, true, true, false, false},
      {"still done: no redraw", kDailyDone, std::nullopt, false, true, false, false},
      {"a visit done, no settings", kVisitDone, std::nullopt, true, false, true, true},
      {"a visit done, new dailies on", kVisitDone, true, true, false, true, false},
      {"a visit done, new dailies off", kVisitDone, false, true, false, true, true},
      {"a kill claimed", kKillTaken, false, true, false, true, false},
  };
  for (const auto& step : steps) {
    if (step.newDailies) {
      auto settings = std::make_shared<ChallengesSettings>();
      settings->NewDailyChallengesEnabled = *step.newDailies;
      serverSettings->Put(settings);
    }
    SetChallenges(step.challenges);
    EXPECT_EQ(refresh(daily), step.dailyRedraw) << step.name;
    EXPECT_EQ(daily.GetTabData().HasReward, step.dailyBadge) << step.name;
    EXPECT_EQ(refresh(kill), step.killRedraw) << step.name;
    EXPECT_EQ(kill.GetTabData().HasReward, step.killBadge) << step.name;
    EXPECT_EQ(kill.GetTabData().ForceShowMark, std::optional<bool>(false)) << step.name;
  }
}

TEST_F(ChallengeTabProvidersTest, ACardOpensAfterItsRingPredecessorOnceItsTimeHasCome) {
  // The override is in place before the time is read, so the cards' times and the provider's
  // comparison use the same clock and "exactly now" can be tested.
  base::ScopedClockOverride deviceClock;
  const auto now = base::DateTime::UtcNow();
  const auto card = [](int32_t id, bool opened, std::optional<base::DateTime> at) {
    auto made = std::make_shared<DailyChallengeCard>();
    made->Id = id;
    made->IsOpened = opened;
    made->WillBeAvailableAt = at;
    return made;
  };
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<DailyChallengeCard>> cards;
    // An index into cards, not a card id.
    size_t asked;
    bool canOpen;
  };
  const auto second = base::TimeSpan::FromSeconds(1);
  // A closed card opens when the card before it is open and its time, if it has one, is not later
  // than now. The smallest id follows the largest, so in 4, 5, 6 card 4 waits for 6. Card 1 needs
  // no predecessor: it opens while card 2 is closed. A lone card 3 would have to be open already
  // to open itself, so it stays shut.
  const std::vector<Case> cases = {
      {"card 1 without a time",
       {card(1, false, std::nullopt), card(2, false, std::nullopt)},
       0,
       true},
      {"card 2 after a closed card 1",
       {card(1, false, std::nullopt), card(2, false, now)},
       1,
       false},
      {"card 2 at exactly now", {card(1, true, std::nullopt), card(2, false, now)}, 1, true},
      {"card 2 a second early",
       {card(1, true, std::nullopt), card(2, false, now + second)},
       1,
       false},
      {"card 2 without a time after an opened card",
       {card(1, true, std::nullopt), card(2, false, std::nullopt)},
       1,
       true},
      {"card 4 of a ring after card 6",
       {card(4, false, now), card(5, false, now), card(6, true, now)},
       0,
       true},
      {"an opened card", {card(1, true, std::nullopt)}, 0, false},
      {"a lone card is its own predecessor", {card(3, false, now)}, 0, false},
  };
  OldDailyTabDataProvider provider(nullptr, *localization);
  for (const auto& c : cases) {
    Edit([this, &c](CompositeModel&) {
      player->ChallengesData->OldDaily = std::make_shared<OldUserDailyChallengesData>();
      player->ChallengesData->OldDaily->Cards = c.cards;
    });
    // Read anew in each pass, after the edit, and released at the end of the pass so that the next
    // edit can write.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    EXPECT_EQ(OldDailyTabDataProvider::CanOpen(guard, *c.cards[c.asked]), c.canOpen) << c.name;
    // The provider outlives the passes, so this is the mark left by the previous case. Before the
    // first refresh there may be none, which counts as off.
    const bool before = provider.GetTabData().ForceShowMark.value_or(false);
    // The mark looks at the whole set, not just the asked card: with both cards closed, card 2
    // cannot open but card 1 can, so the mark is on.
    const bool anyOpenable = std::any_of(c.cards.begin(), c.cards.end(), [&](const auto& held) {
      return OldDailyTabDataProvider::CanOpen(guard, *held);
    });
    // A redraw is wanted exactly when the mark flips. The first three cases each have a card to
    // open, so only the first of them asks for one.
    EXPECT_EQ(provider.Refresh(guard), before != anyOpenable) << c.name;
    EXPECT_EQ(provider.GetTabData().ForceShowMark, std::optional<bool>(anyOpenable)) << c.name;
  }
}

using ChallengeDailyKillListsTest = ChallengeCellsTest;

TEST_F(ChallengeDailyKillListsTest, TheDailyListOrdersItsUnclaimedChallengesAndShowsTheirTexts) {
  // 50 completed with points only, 51 crystals at 3/10, 52 crystals at 1/2, 53 claimed, 54 a
  // stay-online goal at 600 of 1800 seconds, 55 a collect goal of item 10.
  SetChallenges(R"([{"i": 50, "t": 4, "d": {"g": {"d": {"r": 1, "c": 1}}}},)"
                R"({"i": 51, "t": 2, "d": {"g": {"d": {"r": 10, "c": 3}}}},)"
                R"({"i": 52, "t": 2, "d": {"g": {"d": {"r": 2, "c": 1}}}},)"
                R"({"i": 53, "t": 2, "r": true, "d": {"g": {"d": {"r": 2, "c": 2}}}},)"
                R"({"i": 54, "t": 3, "d": {"g": {"o": {"r": 1800, "c": 600}}}},)"
                R"({"i": 55, "t": 3, "d": {"g": {"c": {"i": [{"t": 10, "r": 4, "c": 1}]}}}}])");
  auto list = std::make_shared<DailyChallengeViewModel>();
  list->Enable();
  Frame();
  // 50 is completed and leads. Crystals come next by ratio, 52 at 0.5 before 51 at 0.3, then 54 at
  // about 0.33 and 55 at 0.25. The claimed 53 is dropped.
  EXPECT_EQ(ShownIds(list->Items), (std::vector<int32_t>{50, 52, 51, 54, 55}));
  const auto online = list->Items.At(3);
  EXPECT_EQ(online->ProgressText.Value(), "600/1800") << "a cell no view has enabled";
  // Only an enabled cell switches from the plain count to the time left: 1800 - 600 = 1200
  // seconds.
  online->Enable();  // as its view does
  Frame();
  EXPECT_EQ(online->ProgressText.Value(), "1200s") << "the time still to stay, two units";
  EXPECT_EQ(online->DailyType.Value(), static_cast<int32_t>(DailyIconTypeId::BeOnline));
  const auto* collect = list->Items.At(4).get();
  EXPECT_EQ(collect->IconId.Value(), 10);
  EXPECT_EQ(collect->ProgressText.Value(), "1/4");
  EXPECT_EQ(list->Items.At(1)->ProgressText.Value(), "1/2");

  // Half a minute online later the stay-online text counts down on the normalization tick.
  Edit([this](CompositeModel&) {
    (*player->ChallengesData->All)[4]->Daily->Goal->BeOnline->CompletedAmount = 1799;
  });
  // The edit raised no event, so the new text can come only from the tick: 1800 - 1799 leaves 1
  // second. The edit used index 4 because the model's list still holds the claimed 53, while the
  // cell sits at position 3 of the shown list.
  TickAfter(30);
  EXPECT_EQ(online->ProgressText.Value(), "1s");
  online->Disable();
  list->Disable();
}

TEST_F(ChallengeDailyKillListsTest,
       TheKillListKeepsClaimedKillsAndListsVisitsFirstOnlyInTheOldMode) {
  localization->texts[std::string(ChallengeKillItemViewModel::TaskProgressKey)] = "{0} of {1}";
  // 60 a kill claimed, 61 a kill, 62 and 63 visits.
  SetChallenges(R"([{"i": 60, "t": 3, "r": true, "k": {"g": {"n": [{"t": 5, "r": 2, "c": 2}]}}},)"
                R"({"i": 61, "t": 3, "k": {"g": {"n": [{"t": 5, "r": 2, "c": 1}]}}},)"
                R"({"i": 62, "t": 3, "v": {"g": {"i": [{"t": 5}]}}},)"
                R"({"i": 63, "t": 3, "v": {"g": {"i": [{"t": 6}]}}}])");
  struct Case {
    std::optional<bool> newDailies;
    std::vector<int32_t> shown;
  };
  // In the old mode the claimed 60 stays and leads as completed, then visits 62 and 63 in model
  // order, then the open kill 61. With the new dailies on, both the visits and the claimed kill
  // disappear. The case without settings must run first, as put settings remain.
  const std::vector<Case> cases = {
      {std::nullopt, {60, 62, 63, 61}},  // completed first, then the visits
      {true, {61}},
  };
  for (const auto& c : cases) {
    if (c.newDailies) {
      auto settings = std::make_shared<ChallengesSettings>();
      settings->NewDailyChallengesEnabled = *c.newDailies;
      serverSettings->Put(settings);
    }
    // A new list per case, built after the settings are in place, so the result does not depend on
    // a live list reacting to a settings change.
    auto list = std::make_shared<ChallengeKillViewModel>();
    list->Enable();
    Frame();
    EXPECT_EQ(ShownIds(list->Items), c.shown);
    // Kill 61 is last in both cases, which lets the same checks serve for either mode.
    const auto* killCell = list->Items.At(list->Items.Count() - 1).get();
    EXPECT_EQ(killCell->IconId.Value(), static_cast<int32_t>(AdventureChallengeIconType::Kill));
    EXPECT_EQ(killCell->ProgressText.Value(), "1 of 2");
    // Position 1 exists only in the old mode, where it holds visit 62.
    if (list->Items.Count() > 1) {
      EXPECT_EQ(list->Items.At(1)->IconId.Value(),
                static_cast<int32_t>(AdventureChallengeIconType::Visit));
    }
    list->Disable();
  }
}

}  // namespace
}  // namespace game
