/*
 * Runs commands that change the player's model at once on the client and tell the server later.
 * Execute puts the action in the user command queue; on its turn the model is normalized, the
 * action is validated and applied, and it joins the player's list of preliminary actions under the
 * next id. The next request carries that list, and the reply confirms the actions, or a full
 * update replays or drops them. The tests follow this through a shared log of announcements, the
 * fake model's gold and the held player record.
 */
#include "game/models/commands/preliminary_wrapper_logic_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/events/event_queue_interfaces.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/preliminary_action.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/error_text.h"
#include "support/fake_error_classifier.h"
#include "support/fake_time_service.h"
#include "support/game_cmd_fixture.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"

namespace game {
namespace {

using test::CallLog;

// The player's record starts at this time as well, so normalizing without moving the clock leaves
// the record's time as it is.
const base::DateTime kCmdStart(2026, 3, 1, 12, 0, 0);

// Normalizes the player's record to the test's `now`, never backwards, and answers the time.
class ClockNormalizer final : public INormalizer {
 public:
  // Keeps a reference, so the log has to outlive the normalizer.
  explicit ClockNormalizer(CallLog& log) : _log(log) {}

  NormalizationMode Mode() const override { return NormalizationMode::Full; }
  void SetMode(IGameplayModel& /*model*/, NormalizationMode /*value*/, bool /*restore*/) override {}
  int32_t PeriodMilliseconds() const override { return 100; }
  base::DateTime NormalizeTime(base::DateTime time) const override { return time; }
  base::DateTime NormalizeNow() const override { return now; }
  // The form without a time uses `now` and goes through the other overload, so both are logged
  // once.
  base::DateTime Normalize(IGameplayModel& model, bool lite) override {
    return Normalize(model, now, lite);
  }
  base::DateTime Normalize(IGameplayModel& model, base::DateTime time, bool /*lite*/) override {
    // Logged in the same list as the command's announcements, which lets a test see that
    // normalizing comes after "starting" and before the result.
    _log.push_back("Normalize");
    UserGameData& data = *model.User().Data();
    // An earlier time leaves the record alone, and the caller gets the record's later time back,
    // not the one it passed in.
    if (time > data.NormalizationTime) data.NormalizationTime = time;
    return data.NormalizationTime;
  }

  base::DateTime now = kCmdStart;

 private:
  CallLog& _log;
};

// A test kind: adds `amount` to the model's gold, refused when the gold would go below zero.
// It expects the server's answer and notes it.
class AddGoldAction final : public PreliminaryAction {
 public:
  explicit AddGoldAction(int32_t amount) : _amount(amount) {}

  // Only looks at the model and reports a refusal by throwing. With 2 gold, an amount of -3 gives
  // -1 and is refused, while -2 gives 0 and passes.
  void Validate(const IGameplayModelReadonly& model) const override {
    if (Gold(model) + _amount < 0) throw core::LogicException("Not enough gold");
  }
  void Apply(IGameplayModel& model) override {
    // Throws before the gold is touched, so the tests of a failed apply can tell the action's
    // failure from its effect.
    if (failApply) throw std::runtime_error("apply failed");
    static_cast<test::FakeGameplayModel&>(model).gold += _amount;
  }
  // Fills the id, the time and one marker field by which the test recognises this kind. DebugDto
  // is left unset here, yet the sent entry has it, so it is added outside the action.
  PreliminaryActionDto ToDto() const override {
    PreliminaryActionDto dto;
    dto.Id = Id();
    dto.Time = Time();
    dto.UltraOfferShown.emplace();
    return dto;
  }
  // Overridden because the base version throws for an answer; the ids are kept so a test can see
  // which action was answered.
  void ApplyResponse(IGameplayModel& /*model*/,
                     const PreliminaryActionResponseDto& response) override {
    answers.push_back(response.Id);
  }

  bool failApply = false;
  std::vector<int32_t> answers;

 private:
  static int32_t Gold(const IGameplayModelReadonly& model) {
    // Casting to a reference throws std::bad_cast if the model is not the fake one, so a wrong
    // model cannot be read as if it had gold.
    return dynamic_cast<const test::FakeGameplayModel&>(model).gold;
  }

  const int32_t _amount;
};

// The smallest command on top of the wrapper: it only supplies the action, and everything else
// under test comes from the base class.
class AddGoldCmd final : public PreliminaryWrapperLogicCmd<AddGoldAction> {
 public:
  AddGoldCmd(int32_t amount, bool failApply = false)
      : PreliminaryWrapperLogicCmd("AddGoldCmd"), _amount(amount), _failApply(failApply) {}

  // Kept so that a test can look at the action after the run; null until CreateAction is called.
  std::shared_ptr<AddGoldAction> action;

 protected:
  std::shared_ptr<AddGoldAction> CreateAction() override {
    action = std::make_shared<AddGoldAction>(_amount);
    // Set before the action is handed over, as it may run as soon as the caller has it.
    action->failApply = _failApply;
    return action;
  }

 private:
  const int32_t _amount;
  const bool _failApply;
};

// A user command that holds the queue until the test ends it.
struct RunningItem final : IUserLogicCmdQueueable {
  // Does nothing and never hands the turn on, so the queue stays busy until the test calls
  // ExecutePendingCommand or UndoCommands.
  void ExecuteImpl(GameplayGuard /*guard*/) override {}
  void UndoImpl(GameplayGuard /*guard*/) override {}
  bool CancelImpl() override { return false; }
};

// The command fixture's services with a signed-in player's model built with its modules, whose
// queue the actions join.
class PreliminaryWrapperLogicCmdTest : public test::GameCmdFixture {
 protected:
  // The body runs after all members are built, so the services are already in their slots when the
  // player's wrapper is created from the record.
  PreliminaryWrapperLogicCmdTest() {
    // Marks LogicException as a rule error. The tests expect a warning in the log for it, and an
    // error entry for the runtime_error of a failed apply.
    classifier->isLogicError = core::test::FakeErrorClassifier::Is<core::LogicException>();
    held->Revision = 10;
    held->NormalizationTime = kCmdStart;
    held->Random = std::make_shared<StatefulRandom>(77);
    held->PreliminaryData = std::make_shared<UserPreliminaryData>();
    // The next action therefore gets id 5, the number the tests look for.
    held->PreliminaryData->LastAppliedId = 4;
    SignInResult result;
    result.User.UserId = 42;
    result.User.GameData = held;
    user = SpUserWrapper::Create(*model, result);
    model->player = user;
  }
  ~PreliminaryWrapperLogicCmdTest() override {
    // The model lets go of the player before the player is disposed, so it never points to a
    // disposed one. The slots are members and still stand while this body runs.
    model->player = nullptr;
    user->Dispose();
  }

  // Runs a command and notes its announcements.
  std::shared_ptr<AddGoldCmd> Run(int32_t amount, bool failApply = false) {
    auto cmd = std::make_shared<AddGoldCmd>(amount, failApply);
    // The error handler captures a raw pointer on purpose. A shared_ptr to the command stored in
    // the command's own handler would keep it alive for good.
    cmd->IfStarting([this] { log.push_back("starting"); })
        .IfOk([this] { log.push_back("ok"); })
        // The error handlers find the failure on the command.
        .IfError([this, raw = cmd.get()] {
          log.push_back(raw->Exception() ? "error" : "error without its exception");
        })
        .IfFinished([this] { log.push_back("finished"); });
    cmd->Execute();
    return cmd;
  }
  // The announcements and normalizations since the last call.
  CallLog Steps() { return std::exchange(log, {}); }
  PreliminaryActionsWrapper& Queue() const { return *user->PreliminaryActions(); }
  std::vector<int32_t> QueuedIds() const {
    std::vector<int32_t> ids;
    for (const auto& action : Queue().Actions()) ids.push_back(action->Id());
    return ids;
  }
  // The guard is held only for this call and is given back on return.
  bool QueueRunning() {
    auto guard = models->Gameplay().Edit();
    return queue->IsCommandRunning(guard);
  }

  std::shared_ptr<core::test::FakeErrorClassifier> classifier =
      std::make_shared<core::test::FakeErrorClassifier>();
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<ClockNormalizer> clock = std::make_shared<ClockNormalizer>(log);
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> modelEvents =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  // Members are built in the order of declaration, so each service has to stand above the slot
  // that takes it.
  Slot<core::IErrorClassifier> classifierSlot{classifier};
  Slot<ICorrectableTimeService> timeSlot{time};
  Slot<INormalizer> clockSlot{clock};
  Slot<IAutoRefresh> autoRefreshSlot{autoRefresh};
  Slot<core::IEventQueue<IGameplayModelReadonly>> modelEventsSlot{modelEvents};
  test::PlayerModuleServices moduleServices;
  std::shared_ptr<UserGameData> held = std::make_shared<UserGameData>();
  std::shared_ptr<SpUserWrapper> user;
};

TEST_F(PreliminaryWrapperLogicCmdTest, AnActionIsAppliedQueuedSentAndConfirmedWithItsAnswer) {
  // Taken before the run, so that the action's debug info is compared with the state it started
  // from.
  const int32_t randomHash = held->Random->CalcHash();
  // The clock is 300 ms ahead of the record. Normalizing moves the record forward, and the action
  // has to carry this new time, not the old one.
  clock->now = kCmdStart + base::TimeSpan::FromMilliseconds(300);
  auto cmd = Run(5);

  EXPECT_EQ(Steps(), (CallLog{"starting", "Normalize", "ok", "finished"}));
  EXPECT_EQ(model->gold, 5);
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{5}));
  EXPECT_EQ(held->PreliminaryData->LastAppliedId, 5);
  EXPECT_EQ(cmd->action->Time(), clock->now);
  EXPECT_EQ(cmd->action->DebugInfo().UserRandomHash, randomHash);
  // The turn is handed on without waiting for a server reply, and auto refresh is allowed again.
  EXPECT_FALSE(QueueRunning());
  EXPECT_TRUE(autoRefresh->Allowed());
  EXPECT_TRUE(errorService->Reports().empty());

  // The next request carries it, with the state check taken when it ran.
  UserRequestDto<> request;
  // Building the request copies the waiting action into UserChanges; the action itself stays
  // queued until the reply is processed.
  user->SetRequest(request, UserChanges());
  ASSERT_TRUE(request.UserChanges && request.UserChanges->PreliminaryActions);
  const auto& sent = *request.UserChanges->PreliminaryActions;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Id, 5);
  EXPECT_EQ(sent[0].Time, clock->now);
  EXPECT_TRUE(sent[0].UltraOfferShown.has_value());
  ASSERT_TRUE(sent[0].DebugDto.has_value());
  EXPECT_EQ(sent[0].DebugDto->UserRandomHash, randomHash);

  // An action queued after the request was built stays; the confirmed one gets its answer.
  auto later = Run(1);
  UserChangesResponseDto reply;
  reply.PreliminaryActionResponses.emplace();
  reply.PreliminaryActionResponses->push_back(PreliminaryActionResponseDto{5});
  // The request carried only id 5, so 5 leaves the queue with its answer, while 6, queued in
  // between, is neither removed nor answered.
  user->ChangesSent(*request.UserChanges, reply);
  EXPECT_EQ(cmd->action->answers, (std::vector<int32_t>{5}));
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{6}));
  EXPECT_TRUE(later->action->answers.empty());
}

TEST_F(PreliminaryWrapperLogicCmdTest, ActionsOfOneStepShareTheTimeAndTakeTheNextIds) {
  // The clock does not move between the two runs, so both actions get the same time and only their
  // ids, 5 and 6, give the order.
  auto first = Run(1);
  auto second = Run(2);
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(first->action->Time(), second->action->Time());
  EXPECT_EQ(model->gold, 3);
}

TEST_F(PreliminaryWrapperLogicCmdTest, ARefusedActionFailsItsCommandAndChangesNothing) {
  model->gold = 2;
  // 2 - 3 is below zero, so Validate throws after the model was normalized and before anything was
  // applied.
  auto cmd = Run(-3);

  EXPECT_EQ(Steps(), (CallLog{"starting", "Normalize", "error", "finished"}));
  EXPECT_EQ(model->gold, 2);
  EXPECT_TRUE(Queue().Actions().empty());
  // A refusal uses up no id: the next accepted action would still be number 5.
  EXPECT_EQ(held->PreliminaryData->LastAppliedId, 4);
  EXPECT_FALSE(autoRefresh->ForceRefreshRequired());
  EXPECT_FALSE(QueueRunning());
  EXPECT_TRUE(autoRefresh->Allowed());
  // The rule error takes the command's error road: a warning, then the error service.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "AddGoldCmd: error on Execute"));
  const auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { std::rethrow_exception(reports[0].exception); }),
            "Not enough gold");
  // Exception pointers are equal only when they refer to the same exception object, so the command
  // and the report share one failure.
  EXPECT_EQ(cmd->Exception(), reports[0].exception);
}

TEST_F(PreliminaryWrapperLogicCmdTest, AFailedApplyForcesAFullRefresh) {
  // Validate passes, as 0 + 4 is not negative, and the failure comes from Apply.
  auto cmd = Run(4, /*failApply=*/true);

  EXPECT_EQ(Steps(), (CallLog{"starting", "Normalize", "error", "finished"}));
  // A failure in Apply may leave the model partly changed, so the client has to fetch the server's
  // state; a refusal before Apply needs no such refresh.
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_TRUE(Queue().Actions().empty());
  EXPECT_FALSE(QueueRunning());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "AddGoldCmd: error on Execute"));
  ASSERT_EQ(errorService->Reports().size(), 1u);
}

TEST_F(PreliminaryWrapperLogicCmdTest, AnActionWaitsForTheRunningCommandAndRunsWhenItEnds) {
  {
    // The block ends the guard before the command runs.
    auto guard = models->Gameplay().Edit();
    queue->ExecuteCommand(guard, std::make_shared<RunningItem>());
  }
  auto cmd = Run(7);
  // The model is not normalized while the action waits, so its time is that of its turn and not of
  // the call.
  EXPECT_EQ(Steps(), (CallLog{"starting"}));
  EXPECT_EQ(model->gold, 0);
  {
    auto guard = models->Gameplay().Edit();
    EXPECT_EQ(queue->GetPendingCount(guard), 1);
    queue->ExecutePendingCommand(guard);  // the running command's reply hands the turn on
  }
  // "starting" is not announced again, as the command had already started when it was queued.
  EXPECT_EQ(Steps(), (CallLog{"Normalize", "ok", "finished"}));
  EXPECT_EQ(model->gold, 7);
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{5}));
  EXPECT_FALSE(QueueRunning());
}

TEST_F(PreliminaryWrapperLogicCmdTest, AWaitingActionCancelledByAFailureEndsItsCommand) {
  {
    auto guard = models->Gameplay().Edit();
    queue->ExecuteCommand(guard, std::make_shared<RunningItem>());
  }
  auto cmd = Run(7);
  {
    auto guard = models->Gameplay().Edit();
    // Undo also cancels what is waiting. The action is told of the failure without ever running,
    // so there is no "Normalize" in the steps.
    queue->UndoCommands(guard);  // the running command failed
  }
  EXPECT_EQ(Steps(), (CallLog{"starting", "error", "finished"}));
  EXPECT_EQ(model->gold, 0);
  EXPECT_TRUE(Queue().Actions().empty());
  EXPECT_FALSE(QueueRunning());
  // The cancellation is no error of its own: the failure that caused it is reported elsewhere.
  EXPECT_TRUE(errorService->Reports().empty());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "AddGoldCmd: cancelled before it ran"));
}

TEST_F(PreliminaryWrapperLogicCmdTest, AnItemStartedByTheErrorCallbackKeepsRunning) {
  auto action = std::make_shared<AddGoldAction>(-1);  // refused: no gold
  auto item = std::make_shared<RunningItem>();
  // The item is started from inside the failing action's callback. If the action gave up the turn
  // after that, it would end this new item instead of itself, and the queue would look idle.
  action->IfError([&](const std::exception_ptr&) {
    // Takes the guard already held, if there is one, since the callback can run in the middle of
    // an edit.
    auto guard = models->Gameplay().EditOrUseCurrent();
    queue->ExecuteCommand(guard, item);
  });
  action->Execute();
  EXPECT_TRUE(QueueRunning());
  EXPECT_FALSE(autoRefresh->Allowed());
}

TEST_F(PreliminaryWrapperLogicCmdTest, AFailingErrorCallbackIsLoggedAndTheQueueGoesOn) {
  model->gold = 0;
  auto action = std::make_shared<AddGoldAction>(-1);
  action->IfError([](const std::exception_ptr&) { throw std::runtime_error("handler broke"); });
  action->Execute();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Error on OnError()"));

  // The queue has to be free again for this one to run. Its own callback throws only after the
  // action was applied, so it stays queued, with id 5 because the refused action took none.
  auto next = std::make_shared<AddGoldAction>(1);
  next->IfOk([] { throw std::runtime_error("handler broke"); });
  next->Execute();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Error on OnOk()"));
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{5}));
  EXPECT_FALSE(QueueRunning());
}

TEST_F(PreliminaryWrapperLogicCmdTest, CallbacksAreSetOnceAndNeverEmpty) {
  // Never executed: the checks concern only the registration of the callbacks.
  auto action = std::make_shared<AddGoldAction>(1);
  action->IfOk([] {}).IfError([](const std::exception_ptr&) {});
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { action->IfOk([] {}); }),
            "onOk already set");
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { action->IfError([](const std::exception_ptr&) {}); }),
            "onError already set");
  auto fresh = std::make_shared<AddGoldAction>(1);
  // Written out as try and catch because the parameter name is checked too, not just the type.
  try {
    fresh->IfOk(nullptr);
    FAIL() << "no failure";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "callback");
  }
  EXPECT_THROW(fresh->IfError(nullptr), base::ArgumentNullException);
  // A kind that expects no answer refuses one.
  EXPECT_THROW(static_cast<PreliminaryAction&>(*fresh).PreliminaryAction::ApplyResponse(
                   *model, PreliminaryActionResponseDto{1}),
               base::NotSupportedException);
}

TEST_F(PreliminaryWrapperLogicCmdTest, AFullUpdateReplaysTheQueueOrDropsItAsInvalid) {
  // Leaves the queue with +5 as number 5 and +2 as number 6.
  Run(5);
  Run(2);
  ASSERT_EQ(QueuedIds(), (std::vector<int32_t>{5, 6}));

  // The server's whole data, which knows none of the actions: they are replayed on it.
  auto Full = [&](int64_t revision, FullRefreshReason reason) {
    UserResponseDto<> reply;
    reply.UserRevision = revision;
    reply.FullRefreshReason = reason;
    auto data = std::make_shared<UserGameData>();
    data->Revision = revision;
    data->NormalizationTime = kCmdStart;
    data->Random = std::make_shared<StatefulRandom>(77);
    data->PreliminaryData = std::make_shared<UserPreliminaryData>();
    // 4 means that the server has seen neither action, so both 5 and 6 are still to be replayed.
    data->PreliminaryData->LastAppliedId = 4;
    reply.UserGameData = data;
    // The gold belongs to the fake model and not to the user data, so the reply cannot reset it
    // and the test does so by hand.
    model->gold = 0;  // the server's state
    return user->ProcessResponse(reply);
  };
  EXPECT_EQ(Full(11, FullRefreshReason::Update), ResponseKind::Full);
  // From the server's 0 the replay adds 5 and 2. A result of 0 would mean no replay, and 14 that
  // the old gold was kept.
  EXPECT_EQ(model->gold, 7);
  EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(held->PreliminaryData->LastAppliedId, 6);

  // The server refused them: the client's state falls back to the server's.
  EXPECT_EQ(Full(12, FullRefreshReason::InvalidPreliminaryActions), ResponseKind::Full);
  // Nothing is replayed this time, so the gold stays at the 0 set for the reply.
  EXPECT_EQ(model->gold, 0);
  EXPECT_TRUE(Queue().Actions().empty());
}

}  // namespace
}  // namespace game
