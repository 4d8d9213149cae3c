// The player's model entered from every thread at once: the real user thread ticking on a test
// schedule from a thread of its own, moves and reads from the main thread, a user command's
// refusal and the tracked map's requests answered on a transport thread, and the tracked map's
// work item on a pool thread. Every round ends where it began, so the model's hash at the end is
// the one before, with the tracked map's block stored. Built for the thread sanitizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "base/date_time.h"
#include "base/executor.h"
#include "core/models/network/logic_exception.h"
#include "core/models/timers/custom_timer_factory.h"
#include "game/models/gameplay/auto_refresh/user_thread.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/remove_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/commands/get_map_size_cmd.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/protocol/user_envelope.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/manual_timer_schedule.h"
#include "support/queued_executor.h"
#include "support/recording_pollers.h"

namespace game {
namespace {

using std::chrono::milliseconds;

constexpr int32_t kThreadRounds = 8;
constexpr int32_t kThreadTicksPerRound = 8;
constexpr milliseconds kThreadBound{20'000};

// A thread that runs posted jobs in order: the transport's thread, where replies land.
class ReplyThread {
 public:
  ReplyThread() : _thread([this] { Run(); }) {}
  ~ReplyThread() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
  }
  ReplyThread(const ReplyThread&) = delete;
  ReplyThread& operator=(const ReplyThread&) = delete;

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(_mutex);
      _jobs.push_back(std::move(job));
    }
    _changed.notify_all();
  }
  // Waits until the jobs posted so far, and those they post before it, have run.
  bool Flush() {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> flushed = done->get_future();
    Post([done] { done->set_value(); });
    return flushed.wait_for(kThreadBound) == std::future_status::ready;
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) return;
        job = std::move(_jobs.front());
        _jobs.pop_front();
      }
      job();
    }
  }

  std::mutex _mutex;  // guards _jobs and _stopping
  std::condition_variable _changed;
  std::deque<std::function<void()>> _jobs;
  bool _stopping = false;
  std::thread _thread;  // last: runs over the fields above
};

// A network command that builds its request on the executing thread, as the transport does, and
// has its reply delivered on the reply thread.
template <class TFamily, class TIn, class TOut>
class RepliedNetworkCmd final
    : public core::test::FakeNetworkCmd<FamilyCmdInput<TFamily, TIn>,
                                        FamilyCmdOutput<TFamily, TOut>>,
      public std::enable_shared_from_this<RepliedNetworkCmd<TFamily, TIn, TOut>> {
 public:
  using Base =
      core::test::FakeNetworkCmd<FamilyCmdInput<TFamily, TIn>, FamilyCmdOutput<TFamily, TOut>>;
  using Reply = std::function<void(RepliedNetworkCmd&)>;

  RepliedNetworkCmd(std::shared_ptr<typename Base::LogicCmd> cmd, ReplyThread& replies, Reply reply)
      : Base(std::move(cmd)), _replies(replies), _reply(std::move(reply)) {
    this->startOnExecute = true;
  }

  void Execute() override {
    Base::Execute();
    if (!this->input) return;  // refused while it was built
    auto self = this->shared_from_this();
    _replies.Post([self] { self->_reply(*self); });
  }

 private:
  ReplyThread& _replies;
  Reply _reply;
};

// The user thread's normalization: it reads the whole player under the tick's guard.
class HashingNormalizer final : public INormalizer {
 public:
  explicit HashingNormalizer(const std::shared_ptr<test::ModulesUser>& player) : _player(player) {}

  NormalizationMode Mode() const override { return NormalizationMode::Full; }
  void SetMode(IGameplayModel& /*model*/, NormalizationMode /*mode*/, bool /*restore*/) override {}
  int32_t PeriodMilliseconds() const override { return 100; }
  base::DateTime NormalizeTime(base::DateTime time) const override { return time; }
  base::DateTime NormalizeNow() const override { return test::kSceneBedNow; }
  base::DateTime Normalize(IGameplayModel& /*model*/, bool /*lite*/) override {
    if (auto player = _player.lock()) static_cast<void>(player->CalcHash());
    return test::kSceneBedNow;
  }
  base::DateTime Normalize(IGameplayModel& model, base::DateTime /*time*/, bool lite) override {
    return Normalize(model, lite);
  }

 private:
  std::weak_ptr<test::ModulesUser> _player;
};

class UserThreadModelTest : public test::InventorySceneCmdFixture {
 protected:
  UserThreadModelTest() {
    logging::LogManager::TryInitializeDefault();
    auto limits = std::make_shared<TrackedMapSettings>();
    limits->TrackedBlocksLimitPerUser = 4;
    settings->Put(limits);
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    model->locationNotes = std::make_shared<LocationNoteWrapper>(*model);
    model->movingUserNotes = std::make_shared<MovingUserNoteWrapper>(*model);
    model->trackedMap = std::make_shared<TrackedMapWrapper>(*model);
    factory->answerWith = [this](const NetworkCmdOrder& order) { return Answer(order); };
  }
  ~UserThreadModelTest() override { thread->Uninitialize(); }

  // The remove is refused; the map's requests are answered: block 0 changed, no notes.
  std::shared_ptr<core::INetworkCmd> Answer(const NetworkCmdOrder& order) {
    if (auto cmd = order.CmdAs<FamilyCmdInput<UserCmdFamily, RemoveItemIn>,
                               FamilyCmdOutput<UserCmdFamily, void>>()) {
      return std::make_shared<RepliedNetworkCmd<UserCmdFamily, RemoveItemIn, void>>(
          cmd, replies, [](auto& network) {
            network.Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
            network.Finished();
          });
    }
    if (auto cmd = order.CmdAs<FamilyCmdInput<GameCmdFamily, MapRefreshInput>,
                               FamilyCmdOutput<GameCmdFamily, MapRefreshOutput>>()) {
      return std::make_shared<RepliedNetworkCmd<GameCmdFamily, MapRefreshInput, MapRefreshOutput>>(
          cmd, replies, [](auto& network) {
            network.Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily, MapRefreshOutput>>(
                *json::FromJsonStr<MapRefreshOutput>(R"({"b":[{"i":0,"m":11,"u":12}]})")));
            network.Finished();
          });
    }
    if (auto cmd = order.CmdAs<FamilyCmdInput<GameCmdFamily, void>,
                               FamilyCmdOutput<GameCmdFamily, GetMapSizeOut>>()) {
      return std::make_shared<RepliedNetworkCmd<GameCmdFamily, void, GetMapSizeOut>>(
          cmd, replies, [](auto& network) {
            network.Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily, GetMapSizeOut>>(
                *json::FromJsonStr<GetMapSizeOut>(
                    R"({"m":{"x":0,"y":0,"v":399,"u":399},"s":{"x":0,"y":0,"v":0,"u":0}})")));
            network.Finished();
          });
    }
    ADD_FAILURE() << "an unexpected request " << order.Cmd()->Tag();
    return nullptr;
  }

  // The pockets' two full stacks of stones change places.
  static std::shared_ptr<MoveItemCmd> SwapStones() {
    auto cmd = std::make_shared<MoveItemCmd>();
    cmd->From(1, 1, 1).To(1, 1, 2);
    return cmd;
  }
  int32_t PocketCount(int32_t index) const {
    const auto item = player->Inventory()->Pockets()->Items().OneAt(index);
    return item ? item->Count() : 0;
  }

  // Runs frames (main-thread hand-offs) until `done` holds, within the bound of real time.
  bool DrainUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + kThreadBound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (moduleEvents.Drain() + events->Drain() == 0) std::this_thread::yield();
    }
    return true;
  }

  test::CallLog tickLog;  // written by the ticks only
  core::test::ManualTimerSchedule schedule;
  std::shared_ptr<core::test::QueuedExecutor> pool = std::make_shared<core::test::QueuedExecutor>();
  std::shared_ptr<HashingNormalizer> ticks = std::make_shared<HashingNormalizer>(player);
  ReplyThread replies;

 private:
  Slot<core::ITimerFactory> _timersSlot{
      std::make_shared<core::CustomTimerFactory>(schedule.Schedule())};
  Slot<INormalizer> _normalizerSlot{ticks};
  Slot<base::IExecutor> _poolSlot{pool};
  Slot<IActivityConfirmer> _confirmerSlot{
      std::make_shared<test::RecordingActivityConfirmer>(tickLog)};
  Slot<DailyUpdates> _dailyUpdatesSlot{std::make_shared<test::RecordingDailyUpdates>(tickLog)};
  Slot<IAllianceLoader> _allianceLoaderSlot{
      std::make_shared<test::RecordingAllianceLoader>(tickLog)};
  Slot<platform::engine::IProfiler> _profilerSlot{
      std::make_shared<test::RecordingProfiler>(tickLog)};

 protected:
  std::shared_ptr<UserThread> thread = std::make_shared<UserThread>();  // after its services
};

// A refused remove cancels the moves waiting behind it; a move that came after its reply runs.
// Either way the stacks keep their units, and the model ends as the accepted swaps leave it when
// they run one after another on one thread over the same world.
TEST_F(UserThreadModelTest, TicksMovesRepliesAndTheTrackedMapsPoolItemLeaveTheModelConsistent) {
  thread->Initialize();
  thread->Start();
  const int32_t wood = PocketCount(0);
  const int32_t stones = PocketCount(1);
  ASSERT_GT(wood, 0);
  ASSERT_EQ(PocketCount(2), stones);
  std::atomic<int32_t> swapped{0};
  std::atomic<int32_t> cancelled{0};

  for (int32_t round = 0; round < kThreadRounds; ++round) {
    SCOPED_TRACE(round);
    std::atomic<int32_t> removeEnded{0};
    std::atomic<int32_t> blocksEnded{0};
    auto remove = std::make_shared<RemoveItemCmd>(1, 1, 0);
    remove->IfFinished([&] { ++removeEnded; });
    auto blocks = std::make_shared<GetMapBlocksCmd>(MapRect(0, 0, 19, 19));
    blocks->IfFinished([&] { ++blocksEnded; });

    std::thread user([&] {
      for (int32_t tick = 0; tick < kThreadTicksPerRound; ++tick) {
        schedule.Advance(milliseconds(UserThread::TickMs));
      }
    });
    remove->Execute();  // its refusal lands on the reply thread
    blocks->Execute();  // its work item waits in the pool
    std::thread poolThread([&] { pool->RunUntilIdle(); });
    // Two swaps, while the remove is in flight or after its reply.
    for (int32_t swap = 0; swap < 2; ++swap) {
      auto move = SwapStones();
      move->IfOk([&] { ++swapped; }).IfError([&] { ++cancelled; });
      move->Execute();
    }
    if (auto read = models->GameplayReadonly().TryRead(); read.Acquired()) {
      const int32_t held = PocketCount(0);
      EXPECT_TRUE(held == wood || held == 0) << held;
    }
    user.join();
    poolThread.join();
    ASSERT_TRUE(DrainUntil([&] { return removeEnded > 0 && blocksEnded > 0; }));
    ASSERT_TRUE(replies.Flush());
    ASSERT_TRUE(DrainUntil([&] { return swapped + cancelled == 2 * (round + 1); }));
  }
  thread->Pause();

  EXPECT_EQ(std::count(tickLog.begin(), tickLog.end(), "AllianceLoader.TryLoad"),
            kThreadRounds * kThreadTicksPerRound);
  EXPECT_EQ(PocketCount(0), wood) << "every refused remove is undone";
  EXPECT_EQ(PocketCount(1), stones);
  EXPECT_EQ(PocketCount(2), stones);
  EXPECT_EQ(QueuedMoves().size(), static_cast<size_t>(swapped.load()));
  EXPECT_EQ(model->TrackedMap().Blocks()[0], MapTrackingBlock(0, 11, 12));

  const int32_t threaded = player->CalcHash();

  data = std::make_shared<UserGameData>();
  FillBed();
  Rebuild();
  for (int32_t swap = 0; swap < swapped; ++swap) {
    auto move = SwapStones();
    int32_t ok = 0;
    move->IfOk([&] { ++ok; });
    move->Execute();
    ASSERT_EQ(ok, 1);
  }
  EXPECT_EQ(player->CalcHash(), threaded);
}

}  // namespace
}  // namespace game
