// The authentication command's action chain end to end: verdicts, faults, bounds, results sent
// again and guards that time out; the real composite model and stores, the transport and the
// loopback authentication server over the local server's handlers.
#include "game/models/login/commands/authenticate_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/login/auth_actions_chain.h"
#include "game/models/login/authenticate_cmd_fixture.h"
#include "support/answering_auth_processor.h"
#include "support/timing_out_guard_service.h"

namespace game {
namespace {

using test::AuthenticateCmdTest;
using test::kMethod;
using test::ScopedService;
using test::Stored;

// A chain that ends early: the first block is replaced, then the sent action gets a verdict.
std::string ReplyWithVerdict(const std::string& verdict) {
  // The verdict is pasted into the JSON as it is, so it must need no escaping. With "rollback" the
  // actions are a type 3 that writes "changed" and a type 100 whose "d" is "rollback". The output
  // carries credentials for um7 although the chain breaks, which lets tests see that they are not
  // taken.
  return R"({"a":[{"t":3,"e":{"t":"changed"}},{"t":100,"s":{"d":")" + verdict +
         R"("}}],"o":{"s":{"sd":{"i":"um7"},"a":"k","s":"s"}}})";
}

TEST_F(AuthenticateCmdTest, RolledBackChainLeavesTheStoresAsTheyWereAndFailsTheCommand) {
  ASSERT_TRUE(RunAuthenticate().ok);
  // The first run leaves a real state in both stores. It is kept as text, so that the later
  // comparisons cover the whole record and not single fields.
  const std::string localState = Stored<DeviceAuthState>(*localStore);
  const std::string cloudState = Stored<DeviceAuthState>(*cloudStore);
  for (const std::string verdict : {"rollback", "fail"}) {
    SCOPED_TRACE(verdict);
    StartModel();
    auth.ScriptReply(kMethod, ReplyWithVerdict(verdict));
    Outcome outcome = RunAuthenticate();
    EXPECT_FALSE(outcome.ok);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
    // The code is 0 because the chain broke on the client's side; codes from the server come with
    // a fault or a failure record.
    EXPECT_EQ(CodeOf(outcome.exception), 0);
    EXPECT_EQ(Stored<DeviceAuthState>(*localStore), localState);
    EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), cloudState);
    EXPECT_EQ(json::ToJsonStr(*Auth().State()), localState);  // restored in memory too
    // The reply held credentials, but a broken chain keeps them from being used.
    EXPECT_FALSE(Auth().IsAuthenticated());
  }
  // The failed send is reported as its own, then the owner's failure.
  auto reports = errors->Reports();
  // Reports add up over both rounds. "rollback" gives one, for the command. "fail" gives two, for
  // the send of the action and then for the command: 1 + 2 = 3, in that order.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].source, core::ErrorSource::Auth(kMethod));
  EXPECT_EQ(reports[1].source, core::ErrorSource::Auth("ProcessAction"));
  EXPECT_EQ(reports[2].source, core::ErrorSource::Auth(kMethod));
}

// Stop fails the command just as a rollback does but keeps what was done before it. Of the three
// actions the first writes "kept", the second brings the verdict, and the third never runs;
// otherwise the stores would hold "skipped".
TEST_F(AuthenticateCmdTest, StopSavesTheChangesAndSkipsTheRest) {
  auth.ScriptReply(kMethod, R"({"a":[{"t":3,"e":{"t":"kept"}},{"t":100,"s":{"d":"stop"}},)"
                            R"({"t":3,"e":{"t":"skipped"}}],"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{},"t":"kept"})");
  EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), R"({"u":{},"t":"kept"})");
}

TEST_F(AuthenticateCmdTest, ProceedWithMoreActionsRunsThemNext) {
  // Replies are scripted per method, so this one waits for the send of the type 100 action
  // although it is scripted before the reply that causes that send.
  auth.ScriptReply("ProcessAction", R"({"a":[{"t":3,"e":{"t":"inserted"}}],"o":{"s":0}})");
  auth.ScriptReply(kMethod, R"({"a":[{"t":100,"s":{"d":"x"}},{"t":10,"c":{"c":4}}],)"
                            R"("o":{"s":{"sd":{"i":"um7"}}}})");
  ASSERT_TRUE(RunAuthenticate().ok);
  // The value "inserted" comes from the action in the ProcessAction reply and 4 from the type 10
  // action that was still waiting. Both are there, so the inserted action was added to the rest of
  // the chain and did not replace it.
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{},"c":4,"t":"inserted"})");
}

TEST_F(AuthenticateCmdTest, ResetWritesTheEmptyStateFailsAndRequestsOneRestart) {
  // Without this run the stores would have nothing to lose, and an empty state afterwards would
  // prove little.
  ASSERT_TRUE(RunAuthenticate().ok);
  StartModel();
  auth.ScriptReply(kMethod, R"({"a":[{"t":201}],"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
  // The command fails here, yet the stores change: unlike a rollback, a reset writes its empty
  // state to both of them.
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{}})");
  EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), R"({"u":{}})");
  EXPECT_EQ(restarts->Requests().size(), 1u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "DeviceAuthState data resetting..."));
}

// A server can refuse in two forms, as a fault in place of a normal reply or as a failure record
// inside one. Both must end as an exception with the server's own code and message, and as one
// report under the command's method.
TEST_F(AuthenticateCmdTest, FaultAndFailureRecordBecomeLogicExceptionsReportedAsAuth) {
  struct Case {
    const char* name;
    std::string reply;
    int32_t code;
    std::string message;
  };
  const Case cases[] = {
      {"fault", local_server::FaultReply(-200, "Bad key"), -200, "Bad key"},
      {"failure", R"({"f":{"c":-216,"m":"No bindings"}})", -216, "No bindings"},
      // The actions run and are saved before the failure record counts.
      {"actions and failure", R"({"a":[{"t":3,"e":{"t":"saved"}}],"f":{"c":-5,"m":"Late"}})", -5,
       "Late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModel();
    auth.ScriptReply(kMethod, c.reply);
    // The reports of earlier rounds stay in the recorder, so each round counts from here and
    // expects just one more.
    const size_t before = errors->Reports().size();
    Outcome outcome = RunAuthenticate();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(CodeOf(outcome.exception), c.code);
    EXPECT_EQ(base::ExceptionMessage(outcome.exception), c.message);
    auto reports = errors->Reports();
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back().source, core::ErrorSource::Auth(kMethod));
    EXPECT_FALSE(Auth().IsAuthenticated());
  }
  // Read after the loop, the store shows the third case alone: its action was saved although the
  // command failed with -5.
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{},"t":"saved"})");
}

// A reply with "h" in place of "s" is a success without an account. Nothing at all is saved, so
// the record of recent logins is not touched either.
TEST_F(AuthenticateCmdTest, HintStoresNothingAndStillSucceeds) {
  auth.ScriptReply(kMethod, R"({"o":{"h":{"e":"a@b.c"}}})");
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.ok);
  EXPECT_FALSE(Auth().IsAuthenticated());
  EXPECT_TRUE(localStore->Saves().empty());
  EXPECT_TRUE(cloudStore->Saves().empty());
}

TEST_F(AuthenticateCmdTest, UnknownActionsAreLoggedAndSkipped) {
  // Three actions that cannot be run come before one that can. Type 20 has a name but no handler
  // here, 42 has not even a name and is logged by its number, and 10000 needs a game server
  // address that is not known yet. None of them breaks the chain, as "after" in the store shows.
  auth.ScriptReply(kMethod, R"({"a":[{"t":20},{"t":42},{"t":10000,"l":{"m":"X","d":"y"}},)"
                            R"({"t":3,"e":{"t":"after"}}],"o":{"s":{"sd":{"i":"um7"}}}})");
  ASSERT_TRUE(RunAuthenticate().ok);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "Unknown action: AskQuestion. Processing skipped."));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Error, "Unknown action: 42. Processing skipped."));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "CallGameServer skipped. Game server address not set yet."));
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{},"t":"after"})");
}

TEST_F(AuthenticateCmdTest, ChainPastTheActionBoundIsRolledBack) {
  std::string actions;
  // The loop runs to kMaxActions inclusive and so makes one action more than the bound allows;
  // with a bound of 2 it would make 3. The comma goes before each action but the first.
  for (size_t i = 0; i <= AuthActionsChain::kMaxActions; ++i) {
    actions += std::string(i ? "," : "") + R"({"t":3,"e":{"t":"x"}})";
  }
  auth.ScriptReply(kMethod, R"({"a":[)" + actions + R"(],"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
  // The device had no state before, so after the rollback there is still no record, not an empty
  // one.
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), "none");
}

TEST_F(AuthenticateCmdTest, BadSegmentAddressFromTheServerBreaksTheChain) {
  // Each field is the body of one action with a segment that may not appear in an address: a slash
  // in the first, a space in the second.
  for (const char* field :
       {R"("r":{"c":2,"u":{"c":{"i":2,"s":["a/b"]}}})", R"("n":{"d":{"i":2,"s":["x y"]}})"}) {
    SCOPED_TRACE(field);
    StartModel();
    // The character at index 0 is the quote, so index 1 is the letter of the key: "r" makes an
    // action of type 1, "n" one of type 2.
    auth.ScriptReply(kMethod, std::string(R"({"a":[{"t":)") + (field[1] == 'r' ? "1," : "2,") +
                                  field + R"(}],"o":{"s":{"sd":{"i":"um7"}}}})");
    Outcome outcome = RunAuthenticate();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
    EXPECT_EQ(Stored<DeviceAuthState>(*localStore), "none");
  }
}

// An authentication command that can answer questions. It wraps the processor made by the base
// class, and everything else, the resending included, is the real command's behaviour.
class AnsweringAuthenticateCmd final : public AuthenticateCmd {
 protected:
  std::shared_ptr<IAuthActionsProcessor> CreateProcessor(ILoginModel& model) override {
    return std::make_shared<test::AnsweringProcessor>(AuthenticateCmd::CreateProcessor(model));
  }
};

// The question's id, 9, comes back in the result that the command sends, which ties the answer to
// its question.
constexpr const char* kQuestionReply =
    R"({"a":[{"t":20,"q":{"i":9}}],"o":{"s":{"sd":{"i":"um7"}}}})";

// The first reply asks a question, and its answer makes the command send a second request with the
// results under "r". The second reply has no actions, so the command ends there. To the caller
// this is still one run: one starting and one finished callback.
TEST_F(AuthenticateCmdTest, ChainResultsAreSentAgainAndTheCallbacksComeOnce) {
  auth.ScriptReply(kMethod, kQuestionReply);
  auth.ScriptReply(kMethod, R"({"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = Run(std::make_shared<AnsweringAuthenticateCmd>());
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.starting, 1);
  EXPECT_EQ(outcome.finished, 1);
  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body.find(R"("r":)"), std::string::npos);
  EXPECT_NE(requests[1].body.find(R"("r":[{"q":{"i":9,"s":2,"p":"chosen"}}])"), std::string::npos)
      << requests[1].body;
}

TEST_F(AuthenticateCmdTest, EndlessChainResultsStopAfterTheResendBound) {
  // One reply for the first send and one for each allowed resend: a bound of 3 would need 4. Each
  // of them asks again, so only the bound can end the run.
  for (size_t i = 0; i <= AuthenticateCmd::kMaxResends; ++i)
    auth.ScriptReply(kMethod, kQuestionReply);
  Outcome outcome = Run(std::make_shared<AnsweringAuthenticateCmd>());
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(CodeOf(outcome.exception), 0);
  EXPECT_EQ(auth.Requests(kMethod).size(), AuthenticateCmd::kMaxResends + 1);
  EXPECT_EQ(outcome.finished, 1);
}

// Broken or not, a chain that produced results is answered by sending the request again.
TEST_F(AuthenticateCmdTest, ABrokenChainWithResultsIsSentAgain) {
  // The question is answered before the verdict breaks the chain, so there is a result to send
  // when the chain ends.
  auth.ScriptReply(kMethod, R"({"a":[{"t":20,"q":{"i":9}},{"t":100,"s":{"d":"stop"}}],)"
                            R"("o":{"s":{"sd":{"i":"um7"}}}})");
  auth.ScriptReply(kMethod, R"({"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = Run(std::make_shared<AnsweringAuthenticateCmd>());
  // The outcome counts callbacks. The broken first chain must not show up as an error, since the
  // second request decides how the command ends.
  EXPECT_EQ(outcome.ok, 1);
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(outcome.finished, 1);
  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].body.find(R"("r":[{"q":{"i":9,"s":2,"p":"chosen"}}])"), std::string::npos)
      << requests[1].body;
}

// Chain steps that find no guard of the login model: the command still ends once, failed, and
// the chain's changes are not kept.
class ChainGuardTimeoutTest : public AuthenticateCmdTest {
 protected:
  using Guards = core::test::TimingOutGuardService<ILoginModel>;
  using Call = Guards::Call;

  // Built around the fixture's models and registered in the slot below, so the commands ask this
  // service for their guards. It must be declared before the slot, which reads it.
  std::shared_ptr<Guards> guards = std::make_shared<Guards>(models);

 private:
  ScopedService<core::IGuardService<ILoginModel>> _guards{guards};
};

TEST_F(ChainGuardTimeoutTest, AChainThatCannotStartFailsTheCommand) {
  guards->TimeOut(Call::Edit);  // the first edit guard is the chain's start
  Outcome outcome = RunAuthenticate();
  // Shows that the planned timeout was really met, so the failure below is not due to something
  // else.
  EXPECT_EQ(guards->TimedOut(), 1);
  EXPECT_EQ(outcome.ok, 0);
  ASSERT_EQ(outcome.error, 1);
  EXPECT_EQ(outcome.finished, 1);
  // The exception is the guard's own. A chain that never started is not reported as broken, in
  // contrast to the next test.
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Model lock timeout");
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), "none");
  ASSERT_FALSE(errors->Reports().empty());
  EXPECT_EQ(errors->Reports().back().source, core::ErrorSource::Auth(kMethod));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Chain could not start"));
}

TEST_F(ChainGuardTimeoutTest, AChainThatCannotGoOnAfterAVerdictIsRolledBack) {
  // This reply lets the chain go on, so the guard that times out next is the only cause of the
  // failure.
  auth.ScriptReply("ProcessAction", R"({"o":{"s":0}})");
  auth.ScriptReply(kMethod, ReplyWithVerdict("proceed"));
  // The request and reply of the command and of the sent action pass; the verdict's step fails.
  guards->TimeOut(Call::EditOrUseCurrent, 4);
  // Two guards for each of the two exchanges make the 4 that are let through, and the fifth times
  // out. The number follows the guards taken on the way, so a change there moves the step that
  // fails.
  Outcome outcome = RunAuthenticate();
  EXPECT_EQ(guards->TimedOut(), 1);
  EXPECT_EQ(outcome.ok, 0);
  ASSERT_EQ(outcome.error, 1);
  EXPECT_EQ(outcome.finished, 1);
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), "none");
  // The type 3 action had already changed the state in memory when the chain failed. Either no
  // state at all or one without this field counts as restored.
  EXPECT_TRUE(!Auth().State() || !Auth().State()->TransparentData);  // rolled back in memory
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Chain could not go on"));
}

}  // namespace
}  // namespace game
