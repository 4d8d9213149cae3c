// User and alliance commands end to end: the network command factory, the fallback strategy
// factory over the system HTTP client, the user command queue and the loopback game server,
// which checks "sign-code" and signs its replies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "game/models/commands/alliance_logic_cmds.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/network/game_network_cmds.h"
#include "game/models/network/game_server_failover.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/network/strategy_factories.h"
#include "platform/http/web_exception.h"
#include "support/game_cmd_fixture.h"
#include "support/game_server_services.h"
#include "support/loopback_server.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using test::FakeGameplayModel;
using test_support::Drop;
using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The named requests and responses are those the commands send and read.
static_assert(std::is_base_of_v<core::HttpCmd<UserRequest<>, UserResponse<>>, UserCmd<>>);
// A change to the request or response type of alliance commands stops the build here.
static_assert(
    std::is_base_of_v<core::HttpCmd<AllianceRequest<int32_t>, AllianceInputResponse<int32_t>>,
                      AllianceInputCmd<int32_t>>);

// The callbacks of a command, recorded as "<name>:<step>" on the thread that reports them.
template <class TCmd>
void RecordSteps(TCmd& cmd, core::test::StepLog& steps, const std::string& name) {
  cmd.SwitchNotifierToSyncMode();
  // The callbacks run after this function has returned, so they copy the name. They hold the step
  // log by reference, and it must outlive them.
  cmd.IfOk([&steps, name] { steps.Add(name + ":ok"); })
      .IfError([&steps, name] { steps.Add(name + ":error"); })
      .IfFinished([&steps, name] { steps.Add(name + ":finished"); });
}

// Throws std::bad_cast for a model other than the fake one. The result is a reference, so callers
// can change the gold through it.
int32_t& Gold(IGameplayModel& model) { return dynamic_cast<FakeGameplayModel&>(model).gold; }

// Pays `cost` gold at once, keeping the undo state; a partial reply adds 100 gold. The reply's
// value is the name of what was bought.
class BuyCmd final : public UserLogicCmd<int32_t, std::string> {
 public:
  BuyCmd(test::CallLog& log, std::string name, int32_t cost)
      : _log(log), _name(std::move(name)), _cost(cost) {
    SetServerMethod("Shop.Buy");
  }
  using UserLogicCmd::SetFailover;
  using UserLogicCmd::SetHttpMethod;

 protected:
  // Logs the gold before the cost is taken, which lets a test see the state the command was built
  // on. The returned cost is sent as "o" and handed to the hooks below.
  InputTuple Start(IGameplayModel& model) override {
    _log.push_back(_name + ".Start(gold=" + std::to_string(Gold(model)) + ")");
    return _cost;
  }
  // Runs before PreEdit, so a throw here leaves the gold as it was. A cost equal to the gold
  // passes: with 10 gold, 10 is accepted and 11 throws.
  void Validate(const IGameplayModelReadonly& model, const int32_t& cost) override {
    if (dynamic_cast<const FakeGameplayModel&>(model).gold < cost) {
      throw core::LogicException(12, "Not enough gold");
    }
  }
  void PreEdit(IGameplayModel& model, const int32_t& cost) override {
    // Takes the cost and keeps the way back in one step: with 10 gold and a cost of 4 the model
    // shows 6, and _undo can restore 10. The lambda finds the gold through the model each time it
    // is called, and refers to that model by reference.
    UndoState::SaveTo(Undo::Change([&model]() -> int32_t& { return Gold(model); }, -cost), _undo);
  }
  // Adds to the gold left after PreEdit, so the cost stays paid: 6 becomes 106.
  void Edit(IGameplayModel& model, const int32_t& /*cost*/, const std::string& item) override {
    _log.push_back(_name + ".Edit(" + item + ")");
    Gold(model) += 100;
  }
  // Needs the state saved by PreEdit, as _undo is empty until then.
  void Undo(IGameplayModel& model, const int32_t& /*cost*/) override {
    _log.push_back(_name + ".Undo");
    _undo->Undo(model);
  }

 private:
  test::CallLog& _log;
  std::string _name;
  int32_t _cost;
  // Filled by PreEdit and used by Undo when the command fails after being applied.
  UndoStatePtr<IGameplayModel> _undo;
};

// A command without input or output value.
class PingCmd final : public UserLogicCmd<> {
 public:
  explicit PingCmd(test::CallLog& log) : _log(log) { SetServerMethod("User.Ping"); }

 protected:
  // Reached by a reply without user state. The two hooks log different words, so a test can tell
  // which update kind was merged.
  void Edit(IGameplayModel& /*model*/) override { _log.push_back("Edit"); }
  void EditOnFullUserRefresh(IGameplayModel& /*model*/) override {
    _log.push_back("EditOnFullUserRefresh");
  }

 private:
  test::CallLog& _log;
};

class KickCmd final : public AllianceLogicCmd<int32_t, std::string> {
 public:
  explicit KickCmd(test::CallLog& log) : _log(log) { SetServerMethod("Alliance.Kick"); }

 protected:
  // The model is read-only here, unlike in a user command's Start. The 42 is sent as "o" and comes
  // back to the hooks as the member.
  int32_t Start(const IGameplayModelReadonly& /*model*/) override { return 42; }
  // Logs the input beside the reply's value, which proves that both reach the same call.
  void OnOkPartial(IGameplayModel& /*model*/, const int32_t& member,
                   const std::string& result) override {
    _log.push_back("OnOkPartial(" + std::to_string(member) + ", " + result + ")");
  }
  // Logged so that a partial reply merged as a full one breaks the expected log.
  void OnOkFull(IGameplayModel& /*model*/, const int32_t& /*member*/,
                const std::string& /*result*/) override {
    _log.push_back("OnOkFull");
  }

 private:
  test::CallLog& _log;
};

// Joins the client's services to a loopback server and gives every test the same player: 10 gold,
// revision 4, and a shop that answers. A test creates a command, executes it, waits on the step
// log for its finished entry and then checks the model, the hook log, the received requests and
// Idle.
class UserExchangeTest : public core::test::TransportFixture, protected test::GameCmdServices {
 protected:
  UserExchangeTest() {
    // The player's segment 0 is the loopback server.
    model->login.auth.clusters[1].SegmentAddresses = {server.SegmentAddress()};
    _services.Authenticate(
        {.UseSecureConnection = false, .UserSocialId = "u-9", .AuthKey = "k-3", .AuthSeed = "a-5"});
    model->gold = 10;
    // Sent as "r" in each user request. The shop's reply below carries "v":5, which becomes the
    // new revision once merged.
    model->user.revision = 4;
    _strategies->Initialize();
    // The usual answer has a value and no user state, so it is merged as a partial update. A test
    // can call On again for the same method to replace it.
    server.On("Shop.Buy", [](const ReceivedRequest&) {
      return Reply::Json(R"({"v":5,"t":1700000000000,"o":"sword"})");
    });
  }
  // Pairs with Initialize in the constructor. The body runs before any member is destroyed, so the
  // server and the slots still exist here.
  ~UserExchangeTest() override { _strategies->Uninitialize(); }

  // Only prepares the command; the test calls Execute. Its steps go to the fixture's shared log,
  // where the name keeps two commands apart.
  std::shared_ptr<BuyCmd> Buy(const std::string& name, int32_t cost) {
    auto cmd = std::make_shared<BuyCmd>(log, name, cost);
    RecordSteps(*cmd, steps, name);
    return cmd;
  }

  // True when no command runs, none waits and auto refresh is allowed again. The last part matters
  // because a command in flight blocks auto refresh, and a command that ended badly could leave it
  // blocked.
  bool Idle() {
    auto guard = models->Gameplay().Edit();
    return !queue->IsCommandRunning(guard) && queue->GetPendingCount(guard) == 0 &&
           autoRefresh->Allowed();
  }

  test::GameServerServices _services;
  // The pre-seeds come from the same class that sets up the client's services, so both ends agree
  // on the signatures.
  LoopbackServer server{{.requestPreSeed = test::GameServerServices::kRequestPreSeed,
                         .responsePreSeed = test::GameServerServices::kResponsePreSeed}};
  core::test::StepLog steps;

 private:
  // Must stay above _strategySlot, which is initialised from it: members are built in the order
  // they are declared.
  std::shared_ptr<HttpCmdWebRequestStrategyFactoryWithEngineFallback> _strategies =
      std::make_shared<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(client);
  Slot<core::IHttpCmdStrategyFactory> _strategySlot{_strategies};
  Slot<core::NetworkCmdCoordinator> _coordinatorSlot{
      std::make_shared<core::NetworkCmdCoordinator>()};
};

TEST_F(UserExchangeTest, ACommandIsAppliedAtOnceSentSignedAndMergedFromItsReply) {
  auto cmd = Buy("A", 4);
  cmd->SetHttpMethod("GET");  // game requests are POST whatever the command names
  // Holds the reply back, so the model can be checked while the command is still in flight.
  server.Script({.stall = true});
  cmd->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  // Applied before the reply; the server has checked the signature and answered.
  EXPECT_EQ(model->gold, 6);
  EXPECT_FALSE(autoRefresh->Allowed());
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].serverMethod, "Shop.Buy");
  // "o" is the cost and "r" the revision before the reply.
  EXPECT_EQ(requests[0].body, R"({"o":4,"r":4,"t":-62135596800000,"j":0})");

  server.Release();
  ASSERT_TRUE(RunUntilStep(steps, "A:finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"A:ok", "A:finished"}));
  // The entries up to the second Normalize belong to building and applying the command, the rest
  // to its reply. The mode is set to Full before A.Edit runs.
  EXPECT_THAT(log,
              ElementsAre("Normalize", "A.Start(gold=10)", "SetRequest", "SetMode(Light, restore)",
                          "Normalize", "ProcessResponse", "SetMode(Full, restore)", "A.Edit(sword)",
                          "UpdateLastActivityTime", "Normalize"));
  EXPECT_EQ(model->gold, 106);
  EXPECT_EQ(model->user.revision, 5);
  EXPECT_TRUE(Idle());
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(UserExchangeTest, ACommandWithoutValuesGetsTheWholeEnvelopeOfEitherUpdateKind) {
  struct Case {
    const char* reply;
    std::vector<std::string> merge;
  };
  // The replies differ only in "g" and "f", and these alone decide which hook runs and whether the
  // mode is set with restore.
  const Case cases[] = {
      {R"({"v":9,"t":1700000000000})",
       {"ProcessResponse", "SetMode(Full, restore)", "Edit", "UpdateLastActivityTime",
        "Normalize"}},
      {R"({"v":9,"t":1700000000000,"g":{},"f":1})",
       {"ProcessResponse", "SetMode(Full)", "EditOnFullUserRefresh", "Normalize"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // The round before leaves revision 9, while the expected body needs 4.
    model->user.revision = 4;
    server.On("User.Ping", [&c](const ReceivedRequest&) { return Reply::Json(c.reply); });
    // A new log per round: in a shared one, the first round's finished entry would end the second
    // wait too early.
    core::test::StepLog runSteps;
    auto cmd = std::make_shared<PingCmd>(log);
    RecordSteps(*cmd, runSteps, "ping");
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(runSteps, "ping:finished"));
    EXPECT_EQ(runSteps.Steps(), (std::vector<std::string>{"ping:ok", "ping:finished"}));
    EXPECT_EQ(server.Requests().back().body, R"({"r":4,"t":-62135596800000,"j":0})");
    // What the merge saw: the reply's revision, and its state for the full update.
    EXPECT_EQ(model->user.revision, 9);
    // Keeps the subtraction below from going before the start of the log. Only the tail is
    // compared, since the entries for sending come first.
    ASSERT_GE(log.size(), c.merge.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(c.merge.size()),
                                       log.end()),
              c.merge);
    log.clear();
  }
}

TEST_F(UserExchangeTest, ASecondCommandIsBuiltAndSentOnlyAfterTheFirstReply) {
  auto a = Buy("A", 4);
  auto b = Buy("B", 3);
  server.Script({.stall = true});
  a->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  // A is still waiting for its reply, so B only joins the queue. No "B." entry means that even its
  // Start has not run.
  b->Execute();
  EXPECT_THAT(log, Not(Contains(HasSubstr("B."))));
  EXPECT_EQ(server.Requests().size(), 1u);

  server.Release();
  // B is sent from A's merge, so its reply may end B before A's own callbacks have run.
  ASSERT_TRUE(RunUntilStep(steps, "A:finished"));
  ASSERT_TRUE(RunUntilStep(steps, "B:finished"));
  // B started from A's reply handling and saw the model as A's merge left it.
  EXPECT_THAT(log, Contains("B.Start(gold=106)"));
  EXPECT_EQ(server.Requests().size(), 2u);
  // Both purchases count in turn: 10 - 4 + 100 = 106, then 106 - 3 + 100 = 203.
  EXPECT_EQ(model->gold, 203);
  EXPECT_TRUE(Idle());
}

TEST_F(UserExchangeTest, AFaultUndoesTheCommandAndRoutesItsLogicException) {
  // Replaces the fixture's shop reply for this test.
  server.On("Shop.Buy", [](const ReceivedRequest&) { return Reply::Fault(40, "Sold out"); });
  auto cmd = Buy("A", 4);
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "A:finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"A:error", "A:finished"}));
  EXPECT_EQ(model->gold, 10);
  // There is no ProcessResponse and no A.Edit: a fault goes from the restored Full mode straight
  // to A.Undo, and the error is processed after it.
  EXPECT_THAT(log,
              ElementsAre("Normalize", "A.Start(gold=10)", "SetRequest", "SetMode(Light, restore)",
                          "Normalize", "SetMode(Full, restore)", "A.Undo", "ProcessError"));
  EXPECT_EQ(server.Requests().size(), 1u);  // a fault is not retried
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  // The report names the server method, so the failed command can be told from others.
  EXPECT_EQ(reports[0].source, core::ErrorSource::Game("Shop.Buy"));
  const auto* fault = base::ExceptionAs<core::LogicException>(reports[0].exception);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->Code(), 40);
  EXPECT_EQ(fault->Message(), "Sold out");
  EXPECT_TRUE(Idle());
}

TEST_F(UserExchangeTest, AFailingValidateSendsNothing) {
  // Costs 11 with 10 gold at hand, so Validate throws and PreEdit never takes the gold.
  auto cmd = Buy("A", 11);
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "A:finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"A:error", "A:finished"}));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(model->gold, 10);
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  const auto* rule = base::ExceptionAs<core::LogicException>(reports[0].exception);
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->Code(), 12);
  EXPECT_TRUE(Idle());
}

TEST_F(UserExchangeTest, FailoverOffMeansOneAttemptAndTheFailureUndoes) {
  _services.StartFailover(autoRefresh, {10000, 10000, 10000}, {0, 0});  // retries at once
  struct Case {
    bool failover;
    size_t attempts;
    const char* end;
    int32_t gold;
  };
  // The same drop ends in two ways: one attempt and an undo back to 10, or a second attempt that
  // earns 10 - 4 + 100 = 106.
  for (const Case& c : {Case{false, 1, "A:error", 10}, Case{true, 2, "A:ok", 106}}) {
    SCOPED_TRACE(c.failover);
    model->gold = 10;
    // Requests add up over the rounds, so each round counts from its own start.
    const size_t before = server.Requests().size();
    core::test::StepLog runSteps;
    auto cmd = std::make_shared<BuyCmd>(log, "A", 4);
    RecordSteps(*cmd, runSteps, "A");
    cmd->SetFailover(c.failover);
    server.Script({.drop = Drop::Close});
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(runSteps, "A:finished"));
    EXPECT_EQ(runSteps.Steps(), (std::vector<std::string>{c.end, "A:finished"}));
    auto requests = server.Requests();
    EXPECT_EQ(requests.size() - before, c.attempts);
    // The header is there only with failover on.
    EXPECT_EQ(requests.back().Header("request-id").has_value(), c.failover);
    EXPECT_EQ(model->gold, c.gold);
    EXPECT_TRUE(Idle());
  }
  auto reports = errorService->Reports();
  // The single report is from the round without failover; the retried round ends well and adds
  // none.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(base::ExceptionAs<platform::http::WebException>(reports[0].exception));
}

TEST_F(UserExchangeTest, AnAllianceCommandGoesToItsSegmentAndMergesAPartialReply) {
  model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(log, 77);
  model->alliance->revision = 8;
  // The alliance lives on segment 1; nothing listens on the player's segment 0.
  model->login.auth.clusters[1].SegmentAddresses = {"127.0.0.1:1", server.SegmentAddress()};
  // Leads alliance 77 to the second address. A request sent to the player's own segment would
  // never reach the server.
  model->notes.notes[77].SegmentId = 1;
  server.On("Alliance.Kick",
            [](const ReceivedRequest&) { return Reply::Json(R"({"v":0,"o":"kicked"})"); });
  auto cmd = std::make_shared<KickCmd>(log);
  RecordSteps(*cmd, steps, "kick");
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "kick:finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"kick:ok", "kick:finished"}));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].body, R"({"o":42,"i":77,"r":8})");
  // The log has no SetRequest or Normalize from the user model, so the command went through the
  // alliance alone.
  EXPECT_THAT(log, ElementsAre("Alliance.SetRequest", "Alliance.ProcessResponse",
                               "OnOkPartial(42, kicked)"));
  EXPECT_TRUE(Idle());  // alliance commands do not queue
}

}  // namespace
}  // namespace game
