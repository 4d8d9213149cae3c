// Loading what the world map shows in a rectangle: the blocks asked of the server once and then
// answered from the notes held, the map size asked for again when it is stale, the alliances of
// the players found, the failures, and the rectangle made current however the command ends.

#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/executor.h"
#include "core/models/events/event_queue_interfaces.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/commands/get_map_size_cmd.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_factory.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/fake_time_service.h"
#include "support/modules_user.h"
#include "support/player_module_services.h"
#include "support/queued_executor.h"
#include "support/recording_event_queue.h"
#include "support/user_cmd_fixture.h"

namespace game {
namespace {

// 2026-06-01 12:00:00 UTC.
const base::DateTime kBlocksNow =
    base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(1'780'315'200'000);

template <class TIn, class TOut>
using BlocksNetworkCmd = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, TIn>,
                                                    FamilyCmdOutput<GameCmdFamily, TOut>>;
using BlocksRequest = BlocksNetworkCmd<MapRefreshInput, MapRefreshOutput>;
using SizeRequest = BlocksNetworkCmd<void, GetMapSizeOut>;
using AlliancesRequest = BlocksNetworkCmd<GetAllianceNotesIn, GetAllianceNotesOut>;

// The message of a command's failure, or "" without one.
std::string BlocksFailure(const std::exception_ptr& failure) {
  // A command that did not fail holds a null exception pointer, and rethrowing a null pointer is
  // not allowed, so it is handled first.
  if (!failure) return "";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Block 0 changed. In the rectangle (0, 0)-(19, 19): the players 50 and 53 (alliance 8) and the
// travelling 51 (alliance 9, on the corner), the location 60 and the journey of 70; outside it the
// player 52 (alliance 10).
constexpr const char* kBlocksAnswer = R"({
  "b":[{"i":0,"m":11,"u":12}],
  "n":[{"i":50,"m":{"x":3,"y":4},"p":0,"c":8},{"i":51,"m":{"x":19,"y":19},"p":1,"c":9},
       {"i":53,"m":{"x":5,"y":5},"p":0,"c":8},{"i":52,"m":{"x":30,"y":30},"p":0,"c":10}],
  "l":[{"i":60,"m":{"x":0,"y":0}}],
  "m":[{"u":70,"f":{"x":-5,"y":5},"t":{"x":5,"y":5},"o":0,"p":0,"d":0,"a":0}]})";

// Drives the command by hand through three stages: the pool item, the network answers and the main
// thread's events. Nothing moves on until a test runs or answers it, so the state between two
// steps can be checked.
class GetMapBlocksCmdTest : public test::UserCmdFixture {
 protected:
  GetMapBlocksCmdTest() {
    time->Set(kBlocksNow);
    auto limits = std::make_shared<TrackedMapSettings>();
    // Blocks are 20 by 20 cells in these tests, so four blocks cover, for example, 40 by 40 cells.
    // One case below goes over this limit on purpose.
    limits->TrackedBlocksLimitPerUser = 4;
    settings->Put(limits);
    // The model's notes and tracked map anew, with this test's services.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    model->locationNotes = std::make_shared<LocationNoteWrapper>(*model);
    model->movingUserNotes = std::make_shared<MovingUserNoteWrapper>(*model);
    model->trackedMap = std::make_shared<TrackedMapWrapper>(*model);
    model->player = user;
    // Each network order is matched by its types against the three expected kinds and kept in the
    // list of its kind. Any other order fails the test and gets a null answer.
    factory->answerWith = [this](const NetworkCmdOrder& order) {
      std::shared_ptr<core::INetworkCmd> answer;
      // The first match ends the chain, and Made has by then filled `answer`.
      if (Made(order, blocks, answer) || Made(order, sizes, answer) ||
          Made(order, alliances, answer)) {
        return answer;
      }
      ADD_FAILURE() << "an unexpected request " << order.Cmd()->Tag();
      return answer;
    };
  }
  ~GetMapBlocksCmdTest() override {
    // The user is disposed and the waiting events are delivered while the services and the user
    // still exist. The model belongs to the base fixture and outlives the user, so its pointer to
    // the player is cleared last.
    user->Dispose();
    mainThreadEvents.Drain();
    model->player = nullptr;
  }

  // Runs the command's pool item; the steps announced on the main thread are in `steps`.
  std::shared_ptr<GetMapBlocksCmd> Load(const MapRect& rect) {
    auto cmd = std::make_shared<GetMapBlocksCmd>(rect);
    cmd->IfOk([this] { steps.push_back("ok"); })
        .IfError([this] { steps.push_back("error"); })
        .IfFinished([this] { steps.push_back("finished"); });
    cmd->Execute();
    // Execute leaves the work on the pool, and running the pool takes the command as far as its
    // first unanswered request. The callbacks wait for the main thread and show up only through
    // Steps.
    pool->RunUntilIdle();
    return cmd;
  }
  // The steps announced since the last call, delivered to the main thread first.
  std::vector<std::string> Steps() {
    mainThreadEvents.Drain();
    // The list is emptied as it is returned, so a later call shows only what was announced after
    // this one.
    return std::exchange(steps, {});
  }
  void AnswerBlocks(const char* json) {
    // A failed ASSERT leaves only this helper and the calling test goes on, so the first failure
    // reported is the one to look at.
    ASSERT_FALSE(blocks.empty());
    blocks.back()->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily, MapRefreshOutput>>(
        *json::FromJsonStr<MapRefreshOutput>(json)));
    // Ok delivers the result and Finished ends the request, in this order, as the helpers below do
    // too.
    blocks.back()->Finished();
  }
  void AnswerSize() {
    ASSERT_FALSE(sizes.empty());
    // The first rectangle becomes the map size that the tests expect, (0, 0)-(399, 399).
    sizes.back()->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily, GetMapSizeOut>>(
        *json::FromJsonStr<GetMapSizeOut>(
            R"({"m":{"x":0,"y":0,"v":399,"u":399},"s":{"x":0,"y":0,"v":0,"u":0}})")));
    sizes.back()->Finished();
  }
  void AnswerAlliances() {
    ASSERT_FALSE(alliances.empty());
    alliances.back()->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily, GetAllianceNotesOut>>(
        *json::FromJsonStr<GetAllianceNotesOut>(R"({"a":[{"i":8,"g":1},{"i":9,"g":2}]})")));
    alliances.back()->Finished();
  }
  template <class TNetwork>
  static void RejectRequest(std::vector<std::shared_ptr<TNetwork>>& requests) {
    ASSERT_FALSE(requests.empty());
    // The request fails with "Rejected", the text that the failure cases look for in the command's
    // own exception.
    requests.back()->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    requests.back()->Finished();
  }
  // Loads (0, 0)-(19, 19) with every answer given: the blocks, the size and the alliances.
  void LoadedOnce() {
    Load(MapRect(0, 0, 19, 19));
    AnswerBlocks(kBlocksAnswer);
    AnswerSize();
    AnswerAlliances();
    // Taking the steps here also clears them, so the tests that start with this load see only
    // their own. One request of each kind has been made by now, and the size dates from
    // kBlocksNow.
    ASSERT_EQ(Steps(), (std::vector<std::string>{"ok", "finished"}));
  }
  std::vector<int64_t> UserIds(const GetMapBlocksCmd& cmd) const {
    std::vector<int64_t> ids;
    for (const auto& note : cmd.Output().UserNotes) ids.push_back(note->Id);
    return ids;
  }
  // Counts over the whole test, so an expected number includes the changes made by earlier loads.
  size_t RectChanges() const {
    size_t count = 0;
    for (const std::string& name : modelEvents->Recorded()) {
      if (name == "MapWrapper.OnCurrentMapRectChanged(IGameplayModelReadonly)") ++count;
    }
    return count;
  }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> modelEvents =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<core::test::QueuedExecutor> pool = std::make_shared<core::test::QueuedExecutor>();
  // The requests are kept in the order they were made. The sizes of these lists show whether a
  // load asked the server or used what it held.
  std::vector<std::shared_ptr<BlocksRequest>> blocks;
  std::vector<std::shared_ptr<SizeRequest>> sizes;
  std::vector<std::shared_ptr<AlliancesRequest>> alliances;
  std::vector<std::string> steps;

 private:
  template <class TIn, class TOut>
  static bool Made(const NetworkCmdOrder& order,
                   std::vector<std::shared_ptr<BlocksNetworkCmd<TIn, TOut>>>& made,
                   std::shared_ptr<core::INetworkCmd>& answer) {
    auto cmd =
        order.CmdAs<FamilyCmdInput<GameCmdFamily, TIn>, FamilyCmdOutput<GameCmdFamily, TOut>>();
    // The typed view is null when the order has other input or output types, and the caller then
    // tries the next kind.
    if (!cmd) return false;
    auto network = std::make_shared<BlocksNetworkCmd<TIn, TOut>>(cmd);
    // The request starts when it is executed but stays open until a test answers it.
    network->startOnExecute = true;
    made.push_back(network);
    answer = network;
    return true;
  }

  // Before the model's parts, the player and the commands, who pull them.
  Slot<core::IEventQueue<IGameplayModelReadonly>> _modelQueueSlot{modelEvents};
  Slot<IAutoRefresh> _autoRefreshSlot{autoRefresh};
  Slot<ITimeService> _timeSlot{time};
  Slot<base::IExecutor> _poolSlot{pool};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
  test::PlayerModuleServices _moduleServices;

 protected:
  // Refers into the module services, so it has to be declared after them.
  core::test::FakeMainThreadEvents& mainThreadEvents = *_moduleServices.mainThread;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
  // Declared last, so the user is built when the services, the model's slots and the data are
  // ready, and is destroyed before them.
  std::shared_ptr<test::ModulesUser> user = std::make_shared<test::ModulesUser>(*model, data);
};

TEST_F(GetMapBlocksCmdTest, AFirstRequestLoadsTheBlocksThenTheMapSizeThenTheAlliances) {
  const auto cmd = Load(MapRect(0, 0, 19, 19));
  // The three requests go one after another, so neither the size nor the alliances may be asked
  // for before the blocks are answered.
  EXPECT_TRUE(sizes.empty() && alliances.empty());
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_TRUE(blocks[0]->input);
  EXPECT_EQ(blocks[0]->input->ServerMethod, "GetMapBlocks");
  // The rectangle is exactly block 0, and the zeros beside its id show that nothing about it is
  // held yet.
  EXPECT_EQ(json::ToJsonStr(blocks[0]->input->Value), R"({"b":[{"i":0,"m":0,"u":0}]})");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                            "[GetMapBlocks] start loading from server with Rect : "
                            "[{X1: 0, Y1: 0}, {X2: 19, Y2: 19}]"));

  AnswerBlocks(kBlocksAnswer);
  // The numbers 11 and 12 from the answer are now kept with the tracked block in place of the
  // zeros.
  EXPECT_EQ(model->TrackedMap().Blocks()[0], MapTrackingBlock(0, 11, 12));
  ASSERT_EQ(sizes.size(), 1u);  // never received: stale
  ASSERT_TRUE(sizes[0]->input);
  EXPECT_EQ(sizes[0]->input->ServerMethod, "GetMapSize");
  AnswerSize();
  ASSERT_EQ(alliances.size(), 1u);
  ASSERT_TRUE(alliances[0]->input);
  EXPECT_EQ(alliances[0]->input->ServerMethod, "GetAllianceNotes");
  // The distinct alliances of the players inside the rectangle, in their order.
  EXPECT_EQ(json::ToJsonStr(alliances[0]->input->Value), R"({"i":[8,9]})");
  // The blocks and the size have arrived, but the command is not done while the alliances are
  // open.
  EXPECT_TRUE(Steps().empty());
  AnswerAlliances();

  EXPECT_EQ(Steps(), (std::vector<std::string>{"ok", "finished"}));
  // Player 51 stands on (19, 19), so the rectangle includes its far edges. Player 52 at (30, 30)
  // came in the same answer and is left out.
  EXPECT_EQ(UserIds(*cmd), (std::vector<int64_t>{50, 51, 53}));
  ASSERT_EQ(cmd->Output().LocationNotes.size(), 1u);
  EXPECT_EQ(cmd->Output().LocationNotes[0]->Id, 60);
  ASSERT_EQ(cmd->Output().MovingUserNotes.size(), 1u);
  // The journey runs from (-5, 5) to (5, 5). It counts although it starts outside the rectangle.
  EXPECT_EQ(cmd->Output().MovingUserNotes[0]->UserId, 70);
  ASSERT_TRUE(cmd->Output().MapSize && cmd->Output().MissingRect);
  EXPECT_EQ(*cmd->Output().MapSize, MapRect(0, 0, 399, 399));
  EXPECT_NE(model->AllianceNotes().Get(9), nullptr);
  // MapRectStruct takes the low and high ends of one axis and then of the other, while MapRect
  // takes two corners: (0, 0, 19, 19) there is (0, 19, 0, 19) here.
  EXPECT_EQ(user->Map()->CurrentMapRect(), MapRectStruct(0, 19, 0, 19));
  EXPECT_EQ(RectChanges(), 1u);
}

TEST_F(GetMapBlocksCmdTest, ASecondRequestForTheRectangleIsAnsweredFromTheNotesHeld) {
  LoadedOnce();
  // The smaller rectangle lies inside block 0, which is already tracked, so the command can go
  // straight to the notes held.
  const auto cmd = Load(MapRect(2, 2, 15, 15));
  EXPECT_EQ(blocks.size(), 1u);  // no second blocks request
  EXPECT_EQ(sizes.size(), 1u);   // the size is fresh
  ASSERT_EQ(alliances.size(), 2u);
  // Player 51 at (19, 19) is now outside, so alliance 9 drops out. Alliance 8 is asked for again
  // although its note is already held.
  EXPECT_EQ(json::ToJsonStr(alliances[1]->input->Value), R"({"i":[8]})");
  AnswerAlliances();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"ok", "finished"}));
  EXPECT_EQ(UserIds(*cmd), (std::vector<int64_t>{50, 53}));
  // Location 60 stands at (0, 0), outside a rectangle that starts at (2, 2).
  EXPECT_TRUE(cmd->Output().LocationNotes.empty());
  EXPECT_EQ(cmd->Output().MovingUserNotes.size(), 1u);
  EXPECT_EQ(*cmd->Output().MapSize, MapRect(0, 0, 399, 399));
  EXPECT_EQ(user->Map()->CurrentMapRect(), MapRectStruct(2, 15, 2, 15));
  EXPECT_EQ(RectChanges(), 2u);

  // The same rectangle again: nothing to load and no change of the current one.
  Load(MapRect(2, 2, 15, 15));
  AnswerAlliances();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"ok", "finished"}));
  EXPECT_EQ(blocks.size(), 1u);
  // Setting an equal rectangle raises no event, so the count stays at the two earlier changes.
  EXPECT_EQ(RectChanges(), 2u);
}

TEST_F(GetMapBlocksCmdTest, TheMapSizeIsAskedForAgainOnlyAfterMoreThanFiveMinutes) {
  LoadedOnce();
  const MapRect nobody(6, 6, 7, 7);  // no player there: no alliance step
  // An age of exactly five minutes still counts as fresh.
  time->Set(kBlocksNow + base::TimeSpan::FromMinutes(5));
  Load(nobody);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"ok", "finished"}));
  EXPECT_EQ(sizes.size(), 1u);

  // One tick more is enough to make the size stale, and this time the command waits for a new one
  // although the blocks come from the notes held.
  time->Set(kBlocksNow + base::TimeSpan::FromMinutes(5) + base::TimeSpan::FromTicks(1));
  const auto cmd = Load(nobody);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_TRUE(Steps().empty());
  AnswerSize();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"ok", "finished"}));
  // The refresh moves the time forward, so the next five minutes count from this answer.
  EXPECT_EQ(model->TrackedMap().LastMapSizeSetTime(), time->UtcNow());
  // The one alliance request is from the first load, as a rectangle without players has no
  // alliances to ask for.
  EXPECT_EQ(alliances.size(), 1u);
}

TEST_F(GetMapBlocksCmdTest, AnAnswerFromTheServerGoesToTheAlliancesOnlyAfterASizeRefresh) {
  LoadedOnce();
  // Fresh size, new blocks: the server's answer finishes the command at once.
  const auto cmd = Load(MapRect(20, 0, 39, 19));
  ASSERT_EQ(blocks.size(), 2u);
  // The block beside block 0 has the id 65536, and only this new block is asked for.
  EXPECT_EQ(json::ToJsonStr(blocks[1]->input->Value), R"({"b":[{"i":65536,"m":0,"u":0}]})");
  AnswerBlocks(R"({"b":[{"i":65536,"m":1,"u":2}],"n":[{"i":54,"m":{"x":25,"y":5},"c":11}]})");
  // The size is still fresh, so the answer to the blocks ends the command without a further
  // request.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"ok", "finished"}));
  // Player 52 is held at (30, 30), but the rectangle ends at 19 on the second axis, so only the
  // new player 54 is found.
  EXPECT_EQ(UserIds(*cmd), std::vector<int64_t>{54});
  // Player 54 belongs to alliance 11, yet no request for it follows. On this path its note is not
  // loaded by the command.
  EXPECT_EQ(alliances.size(), 1u);
}

TEST_F(GetMapBlocksCmdTest, AFailureFinishesTheCommandAndStillMakesTheRectangleCurrent) {
  // Each case names the rectangle to load, what the server answers after the load has begun, and
  // the message the command must end with.
  struct Case {
    const char* name;
    MapRect rect;
    std::function<void()> answer;
    const char* failure;
  };
  // The first case covers 60 by 40 cells, which is 3 x 2 = 6 blocks against a limit of 4. It fails
  // without any request, so its answer does nothing. The other three fail one stage later each
  // time.
  const Case cases[] = {
      {"over the tracking limit", MapRect(0, 0, 59, 39), [] {}, "rect too big"},
      {"blocks refused", MapRect(0, 0, 19, 19), [this] { RejectRequest(blocks); }, "Rejected"},
      {"size refused", MapRect(0, 0, 19, 19),
       [this] {
         AnswerBlocks(kBlocksAnswer);
         RejectRequest(sizes);
       },
       "Rejected"},
      {"alliances refused", MapRect(0, 0, 19, 19),
       [this] {
         AnswerBlocks(kBlocksAnswer);
         AnswerSize();
         RejectRequest(alliances);
       },
       "Rejected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tracked map forgets the blocks and the size from the case before. Without it block 0
    // would count as tracked and the blocks request that the next case answers would not be made.
    model->trackedMap = std::make_shared<TrackedMapWrapper>(*model);
    // Clears the rectangle left by the previous case, since three of the cases use the same one
    // and the last check would otherwise pass without any change.
    user->Map()->SetCurrentMapRect(MapRectStruct());
    const auto cmd = Load(c.rect);
    c.answer();
    // A failure is announced once and is followed by the finish, with no "ok" before it.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"error", "finished"}));
    EXPECT_EQ(BlocksFailure(cmd->Exception()), c.failure);
    EXPECT_EQ(user->Map()->CurrentMapRect(), MapRectStruct(c.rect));
  }
}

TEST_F(GetMapBlocksCmdTest, RefusedBlocksStayTrackedSoTheNextRequestIsAnsweredFromTheNotesHeld) {
  Load(MapRect(0, 0, 19, 19));
  // Block 0 was tracked when the request was made, and the refusal does not take that back.
  RejectRequest(blocks);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"error", "finished"}));

  time->Set(kBlocksNow);
  // A fresh size is set by hand, because the failed load never reached that stage and the second
  // load would otherwise stop to ask for it.
  model->trackedMap->SetMapSize(std::make_shared<MapRect>(0, 0, 399, 399), nullptr);
  Load(MapRect(0, 0, 19, 19));
  // No notes ever arrived, so the command succeeds with nothing found and needs no alliances.
  // Success here does not mean that the server has answered for this block.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"ok", "finished"}));
  EXPECT_EQ(blocks.size(), 1u);
}

TEST_F(GetMapBlocksCmdTest, AllianceIdsAddedInTwoCallsTravelInOneListAndTheNotesAreStored) {
  auto cmd = std::make_shared<GetAllianceNotesCmd>();
  // The second call adds to the first, and the repeated 8 is sent as given. Removing duplicates is
  // left to the caller, as the blocks command does when it sends [8,9] for three players.
  cmd->AddAllianceIds({8}).AddAllianceIds({9, 8});
  cmd->Execute();
  ASSERT_EQ(alliances.size(), 1u);
  ASSERT_TRUE(alliances[0]->input);
  EXPECT_EQ(json::ToJsonStr(alliances[0]->input->Value), R"({"i":[8,9,8]})");
  AnswerAlliances();
  ASSERT_NE(model->AllianceNotes().Get(8), nullptr);
  // Storing is done by this command itself, so the notes reach the model without a blocks load
  // around it.
  EXPECT_EQ(model->AllianceNotes().Get(9)->SegmentId, 2);
}

}  // namespace
}  // namespace game
