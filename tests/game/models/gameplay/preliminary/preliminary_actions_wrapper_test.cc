/*
 * Drives a queue of locally applied player actions through its life: numbering on entry, listing
 * in a request, removal once sent, replay after a full data update, and saving on pause or
 * release. The wrapper and the tests share one UserGameData, whose NormalizationTime and
 * LastAppliedId decide which actions are accepted and which id comes next. A scripted action
 * writes its calls to a shared log, where the normalizer also records, so the tests can check the
 * order of steps. Its flags make a chosen step throw, which shows how each kind of error is
 * handled.
 */
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/preliminary/preliminary_action.h"
#include "game/models/gameplay/preliminary/preliminary_actions_settings.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/player_module_services.h"
#include "support/recording_settings_storage.h"
#include "support/scoped_service.h"

namespace game {
namespace {

const base::DateTime kT0(2026, 3, 1, 12, 0, 0);

// Builds times as offsets from kT0: AfterStart(1'250) is 12:00:01 250.
base::DateTime AfterStart(int64_t ms) { return kT0 + base::TimeSpan::FromMilliseconds(ms); }

// A test-only action kind: its record carries the kind member of an action without members.
class TestAction final : public IPreliminaryAction {
 public:
  // Without a log the action works the same but records nothing, which suits actions that are
  // expected to be refused.
  explicit TestAction(base::DateTime time, test::CallLog* log = nullptr) : _time(time), _log(log) {}

  int32_t Id() const override { return _id; }
  void SetId(int32_t id) override { _id = id; }
  base::DateTime Time() const override { return _time; }
  const DebugInfoDto& DebugInfo() const override { return debugInfo; }
  // Records before throwing, so a failed attempt still shows in the log. The exception type
  // matters: a LogicException during replay is handled by the wrapper, while the runtime_error
  // from Apply reaches the caller.
  void Validate(const IGameplayModelReadonly& /*model*/) const override {
    Record("Validate");
    if (failValidate) throw core::LogicException("rule broken");
  }
  void Apply(IGameplayModel& /*model*/) override {
    Record("Apply");
    if (failApply) throw std::runtime_error("apply failed");
  }
  // Leaves the debug record out. The "dd" member in the expected request therefore comes from the
  // wrapper reading DebugInfo(), not from here.
  PreliminaryActionDto ToDto() const override {
    PreliminaryActionDto dto;
    dto.Id = _id;
    dto.Time = _time;
    dto.UltraOfferShown.emplace();
    return dto;
  }
  // Logs the id of the answer and then the action's own id, so an answer handed to the wrong
  // action would show as two different numbers.
  void ApplyResponse(IGameplayModel& /*model*/,
                     const PreliminaryActionResponseDto& response) override {
    Record("ApplyResponse(" + std::to_string(response.Id) + ")");
    if (failResponse) throw base::NotSupportedException();
  }

  // Public and changeable after queueing: the wrapper holds the same shared object that Queue
  // returns, so a flag set later still takes effect.
  DebugInfoDto debugInfo;
  bool failValidate = false;
  bool failApply = false;
  bool failResponse = false;

 private:
  void Record(const std::string& call) const {
    if (_log) _log->push_back(call + " " + std::to_string(_id));
  }

  // Stays 0 until Put assigns the number through SetId.
  int32_t _id = 0;
  base::DateTime _time;
  // Not owned. The fixture declares its log before the wrapper, so the log outlives the actions
  // queued there.
  test::CallLog* _log;
};

class PreliminaryActionsWrapperTest : public ::testing::Test {
 protected:
  PreliminaryActionsWrapperTest() {
    // LastAppliedId 4 makes 5 the first id handed out, which the expected ids in the tests build
    // on.
    data->NormalizationTime = kT0;
    data->PreliminaryData = std::make_shared<UserPreliminaryData>();
    data->PreliminaryData->LastAppliedId = 4;
  }
  // Runs while the services are still alive, as releasing the wrapper saves the queue. A test that
  // has already disposed the wrapper gets here a second time, so Dispose has to accept being
  // repeated.
  ~PreliminaryActionsWrapperTest() override { wrapper->Dispose(); }

  std::shared_ptr<TestAction> Queue(int64_t ms) {
    auto action = std::make_shared<TestAction>(AfterStart(ms), &log);
    wrapper->Put(action);
    return action;
  }
  std::vector<int32_t> QueuedIds() const {
    std::vector<int32_t> ids;
    for (const auto& action : wrapper->Actions()) ids.push_back(action->Id());
    return ids;
  }
  // A full update: the new data replaces the held parts, as the merge does for this part.
  void FullUpdate(base::DateTime normalizationTime, int32_t lastAppliedId) {
    // Changes the parts inside the same UserGameData, because the wrapper was built with that
    // object. The new LastAppliedId also undoes what Put had counted up.
    data->NormalizationTime = normalizationTime;
    data->PreliminaryData = std::make_shared<UserPreliminaryData>();
    data->PreliminaryData->LastAppliedId = lastAppliedId;
  }
  UserChangesDto Sent(const std::vector<int32_t>& ids) const {
    UserChangesDto dto;
    // Makes the list present even for no ids, which differs from a default UserChangesDto that has
    // no list at all.
    dto.PreliminaryActions.emplace();
    for (int32_t id : ids) {
      PreliminaryActionDto action;
      action.Id = id;
      dto.PreliminaryActions->push_back(action);
    }
    return dto;
  }

  // Declared first because the normalizer keeps using it; the wrapper comes last so that it is
  // built after the services and destroyed before them.
  test::CallLog log;
  std::shared_ptr<test::RecordingNormalizer> normalizer =
      std::make_shared<test::RecordingNormalizer>(log);
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  core::test::ScopedService<INormalizer> normalizerService{normalizer};
  core::test::ScopedService<IAutoRefresh> autoRefreshService{autoRefresh};
  test::PlayerModuleServices services{321};
  // These references are shorthands into services and have to stay below it.
  std::shared_ptr<core::test::RecordingSettingsStorage>& storage = services.storage;
  std::shared_ptr<DynamicLocalSettingsService>& localSettings = services.localSettings;
  std::shared_ptr<core::test::FakeMainThreadEvents>& mainThread = services.mainThread;
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
  std::shared_ptr<PreliminaryActionsWrapper> wrapper =
      std::make_shared<PreliminaryActionsWrapper>(model, 7, data);
};

// The next id is LastAppliedId plus one, and Put writes it back: from 4, three actions get 5, 6
// and 7. A time equal to the last action's is allowed.
TEST_F(PreliminaryActionsWrapperTest, PutNumbersActionsOnAndAcceptsEqualTimes) {
  Queue(0);
  Queue(0);  // the same normalization step
  Queue(100);
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(data->PreliminaryData->LastAppliedId, 7);

  // A record without the part has applied nothing yet.
  data->PreliminaryData = nullptr;
  // The queue still holds 5 to 7 here, yet the new action gets 1: numbering follows the user data,
  // not the queue.
  Queue(200);
  EXPECT_EQ(wrapper->Actions().back()->Id(), 1);
}

// Two limits apply: with actions queued, the time of the last one, and with an empty queue, the
// normalization time.
TEST_F(PreliminaryActionsWrapperTest, PutRefusesActionsInThePastAndChangesNothing) {
  Queue(500);
  try {
    wrapper->Put(std::make_shared<TestAction>(AfterStart(400)));
    FAIL() << "an action before the last one was queued";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(),
                 "Trying to put action in the past! Last action time: 12:00:00 500, action time: "
                 "12:00:00 400");
  }
  // Empties the queue, so the next Put is measured against the normalization time.
  wrapper->ChangesSent(Sent({5}), std::nullopt);
  data->NormalizationTime = AfterStart(1'250);
  try {
    wrapper->Put(std::make_shared<TestAction>(AfterStart(1'200)));
    FAIL() << "an action before the normalization time was queued";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(),
                 "Trying to put action in the past! Normalization time: 12:00:01 250, action "
                 "time: 12:00:01 200");
  }
  EXPECT_TRUE(wrapper->Actions().empty());
  // Still 5 after two refusals: the time is checked before an id is taken.
  EXPECT_EQ(data->PreliminaryData->LastAppliedId, 5);
}

TEST_F(PreliminaryActionsWrapperTest, PutChangesListsEveryActionWithItsDebugRecord) {
  UserChanges none;
  // An empty queue creates no change record, so there is nothing to send.
  wrapper->PutChanges(none);
  EXPECT_FALSE(none.Get());

  // Set after queueing and still present in the output, so the debug record is read when the
  // request is built. The second action keeps the default one, written as an empty object.
  Queue(0)->debugInfo.UserRandomHash = -17;
  Queue(100);
  UserChanges changes;
  wrapper->PutChanges(changes);
  ASSERT_TRUE(changes.Get());
  EXPECT_EQ(json::ToJsonStr(*changes.Get()),
            R"({"a":[{"i":5,"t":)" + json::ToJsonStr(AfterStart(0)) +
                R"(,"us":{},"dd":{"rd":-17}},)" + R"({"i":6,"t":)" +
                json::ToJsonStr(AfterStart(100)) + R"(,"us":{},"dd":{}}]})");
}

TEST_F(PreliminaryActionsWrapperTest, ChangesSentDropsOnlyTheSentActionsAndAppliesTheirAnswers) {
  Queue(0);
  Queue(100);
  auto failing = Queue(200);
  failing->failResponse = true;
  Queue(300);  // queued after the request was built
  // Leaves just the calls made by ChangesSent in the log.
  log.clear();

  UserChangesResponseDto answers;
  // Answers come as 7, 6, 8 but are applied as 6, 7, in queue order. Action 5 was sent without an
  // answer and is dropped silently; 8 was not sent, so its answer is ignored and it stays queued.
  answers.PreliminaryActionResponses = {{.Id = 7}, {.Id = 6}, {.Id = 8}};
  test_support::LogCapture logs;
  wrapper->ChangesSent(Sent({5, 6, 7}), answers);

  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{8}));
  // Answers only for sent actions; a failing one does not stop the others.
  EXPECT_EQ(log, (test::CallLog{"ApplyResponse(6) 6", "ApplyResponse(7) 7"}));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn,
                    "Error on applying the response of preliminary action TestAction (id 7)"));

  wrapper->ChangesSent(UserChangesDto(), answers);  // no action list: nothing
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{8}));
}

// In the first case the reason alone empties the queue. In the second, last applied id 5 equals
// the oldest queued id. In the third, time 150 lies after the action at 100; the one at 200 would
// fit, but one obsolete action drops them all.
TEST_F(PreliminaryActionsWrapperTest, FullUpdateDropsInvalidOrObsoleteQueues) {
  struct Case {
    const char* name;
    FullRefreshReason reason;
    int64_t normalizationMs;
    int32_t lastAppliedId;
    const char* warning;
  };
  const Case cases[] = {
      {"invalid, though every action is newer", FullRefreshReason::InvalidPreliminaryActions, 0, 0,
       "Invalid preliminary actions, rolling back all changes."},
      {"the oldest id already applied", FullRefreshReason::Update, 0, 5,
       "Obsolete actions found, rolling back all changes."},
      {"an action before the new time", FullRefreshReason::Update, 150, 4,
       "Obsolete actions found, rolling back all changes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to id 4 and the start time, so every case queues ids 5 and 6 again.
    FullUpdate(kT0, 4);
    Queue(100);
    Queue(200);
    FullUpdate(AfterStart(c.normalizationMs), c.lastAppliedId);
    log.clear();
    test_support::LogCapture logs;
    wrapper->ApplyChanges(c.reason);
    EXPECT_TRUE(wrapper->Actions().empty());
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, c.warning));
    EXPECT_TRUE(log.empty());  // nothing replayed
    // Dropping the queue this way asks for no further refresh, unlike a replay that fails halfway.
    EXPECT_FALSE(autoRefresh->ForceRefreshRequired());
  }
}

TEST_F(PreliminaryActionsWrapperTest, FullUpdateReplaysTheQueueOnTheNewData) {
  Queue(100);
  Queue(200);
  // The edge that still passes: the new time equals the first action's, and last applied id 4 is
  // just below the oldest id 5.
  FullUpdate(AfterStart(100), 4);
  log.clear();
  wrapper->ApplyChanges(FullRefreshReason::Update);
  // Each action is preceded by its own normalization, so it is validated and applied on data
  // brought up to its time.
  EXPECT_EQ(log, (test::CallLog{"Normalize", "Validate 5", "Apply 5", "Normalize", "Validate 6",
                                "Apply 6"}));
  EXPECT_EQ(normalizer->lastTime, AfterStart(200));
  EXPECT_EQ(data->PreliminaryData->LastAppliedId, 6);
  // Replayed actions keep their ids and stay queued, since they have not been sent yet.
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{5, 6}));
  EXPECT_FALSE(autoRefresh->ForceRefreshRequired());
}

TEST_F(PreliminaryActionsWrapperTest, AFailedReplayForcesAFullRefresh) {
  Queue(100);
  // Action 6 breaks a rule during replay, after 5 has been applied and before 7 is reached.
  Queue(200)->failValidate = true;
  Queue(300);
  FullUpdate(AfterStart(100), 4);
  test_support::LogCapture logs;
  wrapper->ApplyChanges(FullRefreshReason::Update);
  // The whole queue goes, including 5, whose effect remains in the local data. The forced refresh
  // is what brings the data back in line.
  EXPECT_TRUE(wrapper->Actions().empty());
  EXPECT_EQ(data->PreliminaryData->LastAppliedId, 5);  // the first one stays applied
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Logic error on apply preliminary action after full refresh, all not "
                            "applied actions was removed."));

  // Any other error goes on to the caller, after forcing the refresh too.
  autoRefresh->SetForceRefreshRequired(false);
  // The flag was reset just before, so the last check can't pass on the earlier failure.
  FullUpdate(kT0, 4);
  Queue(100)->failApply = true;
  // Put has raised LastAppliedId to 5. Without this second update the action would count as
  // obsolete and be dropped before Apply could throw.
  FullUpdate(kT0, 4);
  EXPECT_THROW(wrapper->ApplyChanges(FullRefreshReason::Update), std::runtime_error);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
}

TEST_F(PreliminaryActionsWrapperTest, AFailedRequestKeepsTheQueue) {
  Queue(0);
  wrapper->UndoPurgeChanges(Sent({5}), std::make_exception_ptr(std::runtime_error("x")));
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{5}));
}

TEST_F(PreliminaryActionsWrapperTest, PauseAndReleaseSaveTheQueueOfThatMoment) {
  Queue(0);
  wrapper->Pause();
  auto saved = localSettings->Get<PreliminaryActionsSettings>();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->ClientVersion, 321);
  // Must stop the test on failure, because the next lines index the first element.
  ASSERT_EQ(saved->NotSentActions.size(), 1u);
  EXPECT_EQ(saved->NotSentActions[0].Id, 5);
  EXPECT_TRUE(saved->NotSentActions[0].UltraOfferShown);

  wrapper->ChangesSent(Sent({5}), std::nullopt);
  wrapper->Dispose();
  saved = localSettings->Get<PreliminaryActionsSettings>();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->NotSentActions.empty());
  // One save from Pause and one from Dispose; ChangesSent empties the queue without saving.
  EXPECT_EQ(storage->Saves().size(), 2u);
  EXPECT_EQ(json::ToJsonStr(*saved), R"({"v":321,"a":[]})");
}

TEST_F(PreliminaryActionsWrapperTest, ASaveOffTheMainThreadWaitsForIt) {
  Queue(0);
  // Joined at once, so Pause has returned before the check that nothing was stored.
  std::thread([&] { wrapper->Pause(); }).join();
  EXPECT_TRUE(storage->Saves().empty());
  // Draining runs the one posted call, and the save happens there.
  EXPECT_EQ(mainThread->Drain(), 1u);
  ASSERT_EQ(storage->Saves().size(), 1u);
}

}  // namespace
}  // namespace game
