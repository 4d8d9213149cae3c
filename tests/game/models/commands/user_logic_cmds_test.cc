/*
 * Drives user logic commands through their whole life on fake game services and checks the exact
 * order of steps, the gold and the error reports. A test makes a command with MakeCmd and executes
 * it, which builds the request and takes the payment unless another command is running, in which
 * case it waits in the queue. The test then plays the server by calling Reply or Fail on the
 * command's network object, which merges or undoes the payment and starts the next command.
 * Commands, model and services write to one shared log, so tests clear it between phases to
 * compare just the steps of interest.
 */
#include "game/models/commands/user_logic_cmds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/network/network_cmd_forms.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"

namespace game {
namespace {

using test::FakeGameplayModel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Request = UserRequestDto<int32_t>;
using Reply = UserResponseDto<std::string>;
using Input = UserCmdInput<Request>;
using Output = UserCmdOutput<Reply>;

// Emulates the transport: Execute asks for the input at once, on the executing thread, and a
// failure to build it becomes the command's error; the test delivers the reply.
class StartingNetworkCmd final : public core::test::FakeNetworkCmd<Input, Output> {
 public:
  using FakeNetworkCmd::FakeNetworkCmd;

  void Execute() override {
    // The base call comes first so that the execution is recorded even when building the request
    // fails below.
    FakeNetworkCmd::Execute();
    try {
      // Building the request runs the user command's Start, Validate and PreEdit. If one throws,
      // the assignment is skipped and input stays null, which tests read as nothing having been
      // sent.
      input = Starting();
    } catch (...) {
      // The exception is captured here because current_exception gives it only while the handler
      // is active. Passing it on rather than letting it escape keeps Execute from throwing to its
      // caller.
      Error(std::current_exception());
      Finished();
    }
  }

  // The parameter type is qualified because inside this class the plain name Reply finds this
  // method, not the alias.
  void Reply(::game::Reply reply) {
    Ok(std::make_shared<Output>(std::move(reply)));
    Finished();
  }
  void Fail(std::exception_ptr e) {
    // Error has to precede Finished, as the tests expect the error callback before the finished
    // one.
    Error(std::move(e));
    Finished();
  }

  std::shared_ptr<Input> input;  // none: building the request failed
};

// Pays `cost` gold optimistically; the reply's output is logged.
class PayCmd final : public UserLogicCmd<int32_t, std::string> {
 public:
  // The log is kept by reference and must outlive the command. The server method is built from
  // _name, since the name parameter has already been moved from; for "A" it becomes "Test.A",
  // which is also the source shown in error reports.
  PayCmd(test::CallLog& log, std::string name, int32_t cost)
      : _log(log), _name(std::move(name)), _cost(cost) {
    SetServerMethod("Test." + _name);
  }

  std::shared_ptr<StartingNetworkCmd> network;   // the last one made
  std::optional<std::vector<int32_t>> readNews;  // the command's own user changes
  // Read when the network command is made, so a test sets it before Execute.
  bool failToCreateNetworkCmd = false;
  bool failEditOnFull = false;

 protected:
  // The returned cost is what Validate, PreEdit and the later steps receive as their input.
  // Logging the gold here shows which state the command was built from, for example 109 when it
  // starts after a predecessor's reward.
  InputTuple Start(IGameplayModel& model) override {
    _log.push_back(_name + ".Start(gold=" + std::to_string(Gold(model)) + ")");
    InputTuple tuple = _cost;
    if (readNews) tuple.UserChanges.Put(*readNews);
    return tuple;
  }
  void Validate(const IGameplayModelReadonly& model, const int32_t& cost) override {
    _log.push_back(_name + ".Validate");
    // A cost equal to the gold passes: with 10 gold a cost of 10 is accepted, while 200 against
    // 109 throws. The throw comes before PreEdit, so there is no payment to undo.
    if (dynamic_cast<const FakeGameplayModel&>(model).gold < cost) {
      throw core::LogicException(12, "Not enough gold");
    }
  }
  void PreEdit(IGameplayModel& model, const int32_t& cost) override {
    _log.push_back(_name + ".PreEdit");
    // Applies the change at once and keeps its reversal for Undo: a cost of 3 takes 10 to 7.
    // Before the :: the name Undo means the type, because lookup there ignores functions such as
    // this class's own Undo method.
    UndoState::SaveTo(Undo::Change(GoldRef(model), -cost), _undo);
  }
  void Edit(IGameplayModel& model, const int32_t& /*cost*/, const std::string& output) override {
    _log.push_back(_name + ".Edit(" + output + ")");
    // The reward is added directly and not recorded in _undo, so Undo gives back the payment
    // alone.
    GoldRef(model)() += 100;  // a reward the reply brought
  }
  void EditOnFullUserRefresh(IGameplayModel& /*model*/, const int32_t& /*cost*/,
                             const std::string& output) override {
    _log.push_back(_name + ".EditOnFullUserRefresh(" + output + ")");
    // The entry is logged before the throw, so a failing run still shows that this step was
    // reached.
    if (failEditOnFull) throw std::runtime_error("edit failed");
  }
  // Requires that PreEdit has filled _undo. The gold is logged before the reversal, so the entry
  // shows the state the undo was applied to.
  void Undo(IGameplayModel& model, const int32_t& /*cost*/) override {
    _log.push_back(_name + ".Undo(gold=" + std::to_string(Gold(model)) + ")");
    _undo->Undo(model);
  }

  // In place of the factory's.
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory&) override {
    // Throwing before the assignment leaves network as it was, null for a command that never had
    // one.
    if (failToCreateNetworkCmd) throw base::InvalidOperationException("no network command");
    // shared_from_this needs the command to be owned by a shared_ptr already, so tests create it
    // with make_shared. The result is kept so that the test can answer it later.
    network = std::make_shared<StartingNetworkCmd>(shared_from_this());
    return network;
  }

 private:
  static int32_t Gold(const IGameplayModel& model) {
    return dynamic_cast<const FakeGameplayModel&>(model).gold;
  }
  // Resolved through the model each time, as a model wrapper's reference function would be.
  static Undo::IntRef GoldRef(IGameplayModel& model) {
    // The explicit int32_t& return type matters: without it the lambda would return a copy and
    // changes would not reach the model. The model is captured by reference, so it must outlive
    // any undo state holding this function.
    return [&model]() -> int32_t& { return dynamic_cast<FakeGameplayModel&>(model).gold; };
  }

  test::CallLog& _log;
  std::string _name;
  int32_t _cost;
  // Filled by PreEdit and used by Undo; null until the payment has been made.
  UndoStatePtr<IGameplayModel> _undo;
};

class UserLogicCmdsTest : public test::GameCmdFixture {
 protected:
  // The expected gold values in the tests start from this 10.
  UserLogicCmdsTest() { model->gold = 10; }

  // A command whose callbacks are logged as "<name>:<step>".
  std::shared_ptr<PayCmd> MakeCmd(const std::string& name, int32_t cost) {
    auto cmd = std::make_shared<PayCmd>(log, name, cost);
    // The name is captured by value because the callbacks run after this function has returned. No
    // cancel handler is attached here, since it can be set just once and tests add their own.
    cmd->IfOk([this, name] { log.push_back(name + ":ok"); })
        .IfError([this, name] { log.push_back(name + ":error"); })
        .IfFinished([this, name] { log.push_back(name + ":finished"); });
    return cmd;
  }

  static Reply PartialReply(std::string value) {
    Reply reply;
    // UserGameData stays unset, which makes the reply partial; FullReply adds it to the same
    // contents.
    reply.UserRevision = 5;
    reply.Value = std::move(value);
    return reply;
  }
  static Reply FullReply(std::string value) {
    Reply reply = PartialReply(std::move(value));
    reply.UserGameData = std::make_shared<UserGameData>();
    return reply;
  }

  bool Running() {
    // The queue asks for an edit guard, which is held until the answer has been read.
    auto guard = models->Gameplay().Edit();
    return queue->IsCommandRunning(guard);
  }
  int32_t Pending() {
    auto guard = models->Gameplay().Edit();
    // Counts the waiting commands without the running one: with X running and A and B queued it is
    // 2.
    return queue->GetPendingCount(guard);
  }

  static std::exception_ptr Fault() {
    return std::make_exception_ptr(core::LogicException(40, "Rejected"));
  }
};

TEST_F(UserLogicCmdsTest, ACommandIsAppliedAtOnceSentAndMergedFromAPartialReply) {
  model->user.revision = 4;
  auto cmd = MakeCmd("A", 3);
  cmd->Execute();

  EXPECT_THAT(log, ElementsAre("Normalize", "A.Start(gold=10)", "A.Validate", "A.PreEdit",
                               "SetRequest", "SetMode(Light, restore)", "Normalize"));
  EXPECT_EQ(model->gold, 7);
  ASSERT_TRUE(cmd->network && cmd->network->input);
  const Input& input = *cmd->network->input;
  EXPECT_EQ(input.Value.Value, 3);
  EXPECT_EQ(input.Value.KnownUserRevision, 4);
  EXPECT_FALSE(input.Value.UserChanges);
  EXPECT_EQ(input.ServerMethod, "Test.A");
  EXPECT_EQ(input.Url, "https://seg0.test/segment.ashx");
  EXPECT_THAT(cmd->network->calls,
              ElementsAre("SetTimeout", "SetFailover", "SetResponseCharSet", "Execute"));
  EXPECT_EQ(cmd->network->failover, true);
  EXPECT_TRUE(Running());
  // Automatic refresh is blocked from the start of the command until its reply has been handled,
  // so it cannot replace the state under an unconfirmed payment.
  EXPECT_FALSE(autoRefresh->Allowed());

  log.clear();
  cmd->network->Reply(PartialReply("done"));
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full, restore)", "A.Edit(done)",
                               "UpdateLastActivityTime", "Normalize", "A:ok", "A:finished"));
  EXPECT_EQ(model->gold, 107);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(autoRefresh->Allowed());
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(UserLogicCmdsTest, AFullReplyKeepsTheNewStateAndUpdatesNoActivityTime) {
  auto cmd = MakeCmd("A", 3);
  cmd->Execute();
  log.clear();
  cmd->network->Reply(FullReply("all"));
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full)", "A.EditOnFullUserRefresh(all)",
                               "Normalize", "A:ok", "A:finished"));
}

TEST_F(UserLogicCmdsTest, ARejectedCommandIsUndoneAndItsErrorRouted) {
  auto cmd = MakeCmd("A", 3);
  cmd->Execute();
  log.clear();
  cmd->network->Fail(Fault());

  EXPECT_THAT(log, ElementsAre("SetMode(Full, restore)", "A.Undo(gold=7)", "ProcessError",
                               "A:error", "A:finished"));
  EXPECT_EQ(model->gold, 10);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(autoRefresh->Allowed());
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source.Source(), "Test.A");
  EXPECT_EQ(reports[0].source.Type(), core::ErrorSourceType::Game);
  EXPECT_EQ(reports[0].exception, cmd->Exception());
}

// X pays 1 and earns 100, 10 - 1 + 100 = 109, so A's cost of 200 is refused even on the newest
// state. No undo of A appears in the log because its PreEdit never ran.
TEST_F(UserLogicCmdsTest, AValidateFailureSendsNothingChangesNothingAndCancelsThePending) {
  auto x = MakeCmd("X", 1);
  x->Execute();
  auto a = MakeCmd("A", 200);
  auto b = MakeCmd("B", 1);
  b->IfCancelled([this] { log.push_back("B:cancelled"); });
  a->Execute();
  b->Execute();
  EXPECT_EQ(Pending(), 2);
  log.clear();

  // A is built only now, from the state X's reply left, and before X's success callbacks.
  x->network->Reply(PartialReply("done"));
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full, restore)", "X.Edit(done)",
                               "UpdateLastActivityTime", "Normalize",           //
                               "Normalize", "A.Start(gold=109)", "A.Validate",  //
                               "B:cancelled", "A:error", "A:finished",          //
                               "X:ok", "X:finished"));
  EXPECT_EQ(model->gold, 109);
  // The network command was created, as the dereference needs, but its request was never built.
  EXPECT_FALSE(a->network->input);
  EXPECT_FALSE(Running());
  EXPECT_EQ(Pending(), 0);
  EXPECT_TRUE(autoRefresh->Allowed());
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source.Source(), "Test.A");
  EXPECT_NE(base::DescribeException(reports[0].exception).find("Not enough gold"),
            std::string::npos);
}

TEST_F(UserLogicCmdsTest, AFailureCancelsThePendingButThoseMarkedNotCancel) {
  auto a = MakeCmd("A", 3);
  a->Execute();
  auto b = MakeCmd("B", 1);
  b->NotCancel().IfCancelled([this] { log.push_back("B:cancelled"); });
  auto c = MakeCmd("C", 1);
  c->IfCancelled([this] { log.push_back("C:cancelled"); });
  b->Execute();
  c->Execute();
  log.clear();

  a->network->Fail(Fault());
  // A's payment is returned before B is built, so B starts from 10 and pays 1, giving 9. C is
  // cancelled although it stands behind the surviving B, and B is under way before A's own error
  // callbacks run.
  EXPECT_THAT(log, ElementsAre("SetMode(Full, restore)", "A.Undo(gold=7)", "C:cancelled",
                               "Normalize", "B.Start(gold=10)", "B.Validate", "B.PreEdit",
                               "SetRequest", "SetMode(Light, restore)", "Normalize", "ProcessError",
                               "A:error", "A:finished"));
  EXPECT_TRUE(Running());
  EXPECT_FALSE(autoRefresh->Allowed());
  EXPECT_EQ(model->gold, 9);
  b->network->Reply(PartialReply("b"));  // lets B's network command go
}

TEST_F(UserLogicCmdsTest, UserChangesTravelWithTheRequestAndAreHandedBackOrReturned) {
  model->user.pendingChanges.emplace().ReadNewsIds = std::vector<int32_t>{1};
  auto a = MakeCmd("A", 3);
  a->readNews = std::vector<int32_t>{2};
  a->Execute();
  ASSERT_TRUE(a->network->input->Value.UserChanges);
  EXPECT_EQ(a->network->input->Value.UserChanges->ReadNewsIds, (std::vector<int32_t>{1, 2}));
  log.clear();
  a->network->Reply(PartialReply("done"));
  EXPECT_EQ(log.front(), "ChangesSent");

  // Without changes, ProcessError still runs.
  model->user.pendingChanges.reset();
  // With the model's pending changes reset and readNews left empty, this request has no changes to
  // carry.
  auto b = MakeCmd("B", 3);
  b->Execute();
  EXPECT_FALSE(b->network->input->Value.UserChanges);
  log.clear();
  b->network->Fail(Fault());
  EXPECT_THAT(log, ::testing::Contains("ProcessError"));
}

TEST_F(UserLogicCmdsTest, AFailureAfterAFullMergeUndoesOnTheNewState) {
  auto a = MakeCmd("A", 3);
  a->failEditOnFull = true;
  a->Execute();
  log.clear();
  // Set after Execute has already taken the 3, so the later undo gives 50 + 3 = 53.
  model->gold = 50;  // the state the full update brought
  a->network->Reply(FullReply("all"));
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full)", "A.EditOnFullUserRefresh(all)",
                               "SetMode(Full, restore)", "A.Undo(gold=50)", "ProcessError",
                               "A:error", "A:finished"));
  EXPECT_EQ(model->gold, 53);
  EXPECT_EQ(errorService->Reports().size(), 1u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Test.A: Ok() error"));
}

TEST_F(UserLogicCmdsTest, AReplyOfAnUnknownKindIsTheCommandsError) {
  model->user.kind = static_cast<ResponseKind>(7);
  auto a = MakeCmd("A", 3);
  a->Execute();
  a->network->Reply(PartialReply("done"));
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(base::DescribeException(reports[0].exception).find("Unknown response kind"),
            std::string::npos);
  EXPECT_EQ(model->gold, 10);
}

// A command whose network command cannot be made takes its own error path, which cancels the
// pending commands as any failure does; the command whose reply started it is not touched.
TEST_F(UserLogicCmdsTest, ACommandThatCannotStartFailsAloneWithoutTouchingThePrevious) {
  auto x = MakeCmd("X", 1);
  x->Execute();
  auto b = MakeCmd("B", 1);
  b->failToCreateNetworkCmd = true;
  auto c = MakeCmd("C", 1);
  c->IfCancelled([this] { log.push_back("C:cancelled"); });
  b->Execute();
  c->Execute();
  log.clear();

  x->network->Reply(PartialReply("done"));
  // B fails before its Start, so no step of B is logged ahead of its error, and X's result of 109
  // stands.
  EXPECT_THAT(log, ElementsAre("ProcessResponse", "SetMode(Full, restore)", "X.Edit(done)",
                               "UpdateLastActivityTime", "Normalize",  //
                               "C:cancelled", "B:error", "B:finished", "X:ok", "X:finished"));
  EXPECT_EQ(model->gold, 109);
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source.Source(), "Test.B");
  EXPECT_FALSE(Running());
  EXPECT_TRUE(autoRefresh->Allowed());

  // On an idle queue the failure stays inside Execute's own road as well.
  auto d = MakeCmd("D", 1);
  d->failToCreateNetworkCmd = true;
  log.clear();
  EXPECT_NO_THROW(d->Execute());
  EXPECT_THAT(log, ElementsAre("D:error", "D:finished"));
  EXPECT_FALSE(Running());
  EXPECT_TRUE(autoRefresh->Allowed());
}

TEST_F(UserLogicCmdsTest, TheCancelledHandlerIsSetOnce) {
  auto a = MakeCmd("A", 1);
  a->IfCancelled([] {});
  try {
    a->IfCancelled([](UserLogicCmd<int32_t, std::string>&) {});
    // Reached only if the second handler was accepted; the overload taking the command must be
    // refused just like the one without arguments.
    FAIL();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "OnCancelled action is already set.");
  }
  EXPECT_THROW(a->IfCancelledOrError([] {}), base::InvalidOperationException);

  // One handler for both: here the cancellation.
  auto x = MakeCmd("X", 1);
  x->Execute();
  // Made directly rather than with MakeCmd, so no error callback is attached before the combined
  // handler is set.
  auto b = std::make_shared<PayCmd>(log, "B", 1);
  b->IfCancelledOrError(
      [this](UserLogicCmd<int32_t, std::string>&) { log.push_back("B:cancelled or error"); });
  b->Execute();
  log.clear();
  x->network->Fail(Fault());
  EXPECT_THAT(log, ::testing::Contains("B:cancelled or error"));
}

TEST_F(UserLogicCmdsTest, TheReplyIsMergedOnTheCompletionThread) {
  auto a = MakeCmd("A", 3);
  a->SwitchNotifierToSyncMode();
  a->Execute();
  auto b = MakeCmd("B", 1);
  b->SwitchNotifierToSyncMode();
  b->Execute();
  // B was queued behind A, so this thread also starts B: 7 + 100 - 1 = 106, and the queue is still
  // running. B's reply then brings 206 and leaves it idle.
  std::thread([&] { a->network->Reply(PartialReply("done")); }).join();
  EXPECT_EQ(model->gold, 106);
  EXPECT_TRUE(Running());
  std::thread([&] { b->network->Reply(PartialReply("more")); }).join();
  EXPECT_EQ(model->gold, 206);
  EXPECT_FALSE(Running());
}

}  // namespace
}  // namespace game
