/*
 * Drives billing network commands over real HTTP to a loopback server, then compares what the
 * server received with what the command's callbacks logged. One probe posts a record and builds
 * its network command itself; the other sends no body and goes through the billing base class and
 * the registered factory. Execution is asynchronous, so the tests that execute a command wait for
 * the "Finished" step before they look at the reply, the log or the received requests. The fixture
 * keeps the needed services registered for the length of one test.
 */
#include "game/models/payments/network/billing_network_cmds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "core/models/commands/logic_cmd.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/payments/billing_dtos.h"
#include "game/models/payments/billing_logic_cmds.h"
#include "support/game_server_services.h"
#include "support/loopback_server.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"
#include "support/transport_fixture.h"

// The probe's call without a request body.
GAME_NETWORK_CMD_FORM(BillingCmdFamily, void, ::game::StartPaymentResponseDto);

namespace game {
namespace {

using ::testing::ElementsAre;
using BillingProbeInput = BillingCmdFamily::CmdInput<StartPaymentRequestDto>;
using BillingProbeOutput = BillingCmdFamily::CmdOutput<StartPaymentResponseDto>;

// A billing logic command of the start call's records, over the billing network command.
class BillingProbeCmd final
    : public core::LogicCmd<BillingProbeInput, BillingProbeOutput, BillingProbeCmd> {
 public:
  // The log is held by reference and must outlive the command. The exception's message goes into
  // the log entry, so a test can match the cause of a failure from the steps alone.
  BillingProbeCmd(std::string url, core::test::StepLog& log) : _url(std::move(url)), _log(log) {
    SwitchNotifierToSyncMode();
    IfOk([this] { _log.Add("Ok"); })
        .IfError([this](BillingProbeCmd& c) {
          _log.Add("Error:" + base::ExceptionMessage(c.Exception()));
        })
        .IfFinished([this] { _log.Add("Finished"); });
  }

  std::optional<StartPaymentResponseDto> reply;
  // Set by OnOk itself, so a test can tell that OnOk never ran without relying on the content of
  // the reply.
  bool replied = false;

 protected:
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    // shared_from_this needs the command to be owned by a shared_ptr already, so the probe has to
    // be made with make_shared before Execute, as Run does.
    return std::make_shared<BillingNetworkCmd<StartPaymentRequestDto, StartPaymentResponseDto>>(
        shared_from_this());
  }
  std::string GetTag() const override { return _url; }
  std::shared_ptr<BillingProbeInput> OnStarting() override {
    StartPaymentRequestDto dto;
    dto.PaymentData.PriceId = 4;
    dto.AppKey = "app";
    return std::make_shared<BillingProbeInput>(dto, _url, "POST", false);
  }
  OkStatus OnOk(const std::shared_ptr<BillingProbeOutput>& output) override {
    replied = true;
    reply = output->Output;
    return OkStatus::Default;
  }

 private:
  std::string _url;
  core::test::StepLog& _log;
};

// Member order matters here: the settings service is created before the slot that registers it.
// Since members are destroyed in reverse, the slots go first, and the log and server outlast them.
class BillingNetworkCmdsTest : public core::test::TransportFixture {
 protected:
  // The records read are cached for every instance of the settings service.
  ~BillingNetworkCmdsTest() override { _clientSettings->Clear(); }

  std::shared_ptr<BillingProbeCmd> Run(const std::string& path = "/billing/google/start") {
    auto cmd = std::make_shared<BillingProbeCmd>(server.BaseUrl() + path, steps);
    cmd->Execute();
    // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
    // After a timeout the caller still gets the command, and its own checks fail next.
    EXPECT_TRUE(RunUntilStep(steps, "Finished"));
    return cmd;
  }

  test_support::LoopbackServer server{{}};
  core::test::StepLog steps;

 private:
  // Without the leave for insecure servers.
  std::shared_ptr<core::ClientSettingsService> _clientSettings =
      core::ClientSettingsService::Create(std::make_shared<core::BuildSettings>());
  core::test::ScopedService<core::ClientSettingsService> _clientSettingsSlot{_clientSettings};
  core::test::ScopedService<core::NetworkCmdCoordinator> _coordinator{
      std::make_shared<core::NetworkCmdCoordinator>()};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorService{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  core::test::ScopedService<INetworkCmdFactory> _factory{std::make_shared<NetworkCmdFactory>()};
};

TEST_F(BillingNetworkCmdsTest, ARecordIsPostedAsJsonToTheAddressAndTheReplyRecordComesBack) {
  server.On("", [](const test_support::ReceivedRequest&) {
    return test_support::Reply::Json(R"({"txId":"0f8fad5b-d9cb-469f-a165-70867728950e"})");
  });
  const auto cmd = Run();

  EXPECT_THAT(steps.Steps(), ElementsAre("Ok", "Finished"));
  ASSERT_TRUE(cmd->reply && cmd->reply->BillingTransactionId);
  EXPECT_EQ(cmd->reply->BillingTransactionId->ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/billing/google/start");
  // Shows which unset fields are still written: the amount appears as 0 and "gd" as an empty
  // object, while the currency, the social id, "si" and "cd" are left out.
  EXPECT_EQ(requests[0].body, R"({"pd":{"p":4,"a":0,"m":13},"gd":{},"ak":"app"})");
  EXPECT_THAT(requests[0].Header("Content-Type").value_or(""),
              ::testing::StartsWith("application/json"));
}

TEST_F(BillingNetworkCmdsTest, AFailedReplyIsOneAttemptAndFailsTheCommand) {
  server.On("", [](const test_support::ReceivedRequest&) {
    return test_support::Reply::Fault(3, "Unknown price");
  });
  // The scripted status turns the fault body into a 500 answer. Two steps and one received request
  // together prove that the command gave up after the first attempt.
  server.Script({.status = 500});
  const auto cmd = Run();

  EXPECT_FALSE(cmd->replied);
  ASSERT_EQ(steps.Steps().size(), 2U);
  EXPECT_THAT(steps.Steps()[0], ::testing::StartsWith("Error:"));
  EXPECT_EQ(server.Requests().size(), 1U);  // no retries of its own
}

TEST_F(BillingNetworkCmdsTest, AnUnreadableReplyFailsTheCommandWithTheParseError) {
  server.On("", [](const test_support::ReceivedRequest&) {
    // The text arrives as an ordinary reply but is not JSON, so the failure comes from parsing and
    // not from the HTTP status, and OnOk is not reached.
    return test_support::Reply::Json("[not a record]");
  });
  const auto cmd = Run();

  EXPECT_FALSE(cmd->replied);
  ASSERT_EQ(steps.Steps().size(), 2U);
  EXPECT_THAT(steps.Steps()[0], ::testing::HasSubstr("Failed to parse Response JSON to"));
}

// A reply of another status than 200 fails the command as a command failure, with or without a
// fault record ("e"): nothing reads the fault further, and no record reaches OnOk.
TEST_F(BillingNetworkCmdsTest, ARefusedReplyFailsTheCommandWithOrWithoutAFault) {
  struct Case {
    const char* name;
    test_support::Reply reply;
    // Part of the expected error text: the HTTP status in brackets, which shows that the status
    // decided the failure and not the body.
    const char* error;
  };
  const std::vector<Case> cases = {
      {"a fault", test_support::Reply::Fault(3, "Unknown price"), "(400)"},
      {"a text without a fault", test_support::Reply{.text = "busy", .status = 503}, "(503)"},
      {"an empty body", test_support::Reply{.text = "", .status = 400}, "(400)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row is captured by reference, which holds because the loop waits for "Finished" before
    // it moves to the next row.
    server.On("", [&c](const test_support::ReceivedRequest&) { return c.reply; });
    // The fault row gives no status of its own, so 400 is scripted for it; the other rows repeat
    // the status in their reply, such as 503 for "busy".
    server.Script({.status = c.reply.isFault ? 400 : c.reply.status});
    // A fresh log for each row: exactly two steps are expected, and an earlier row's "Finished"
    // must not end this row's wait.
    core::test::StepLog log;
    auto cmd = std::make_shared<BillingProbeCmd>(server.BaseUrl() + "/billing/google/start", log);
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(log, "Finished"));
    EXPECT_FALSE(cmd->replied);
    ASSERT_EQ(log.Steps().size(), 2U);
    EXPECT_THAT(log.Steps()[0], ::testing::HasSubstr(c.error));
  }
}

// A call without a request body through the billing logic command's own road: the address
// check, the factory's network command, and the reply record handed to OnOk.
class BillingOutputProbeCmd final : public BillingOutputCmd<StartPaymentResponseDto> {
 public:
  BillingOutputProbeCmd(const std::string& url, bool nothingToSend, core::test::StepLog& log)
      : _nothingToSend(nothingToSend), _log(log) {
    // Throws for a refused address, so the constructor fails and no command exists to be executed.
    // The address test below depends on that.
    AssignBillingUrl(url);
    SwitchNotifierToSyncMode();
    IfOk([this] {
      _log.Add("Ok");
    }).IfError([this] {
        _log.Add("Error:" + base::ExceptionMessage(Exception()));
      }).IfFinished([this] { _log.Add("Finished"); });
  }

  std::optional<StartPaymentResponseDto> reply;

 protected:
  // OutputCached lets the command succeed without a request. OnOk is then not called with a
  // record, so reply stays empty although "Ok" is logged.
  PrepareStatus Prepare() override {
    return _nothingToSend ? PrepareStatus::OutputCached : PrepareStatus::Nothing;
  }
  void OnOk(const StartPaymentResponseDto& responseDto) override { reply = responseDto; }

 private:
  const bool _nothingToSend;
  core::test::StepLog& _log;
};

TEST_F(BillingNetworkCmdsTest, ACallWithoutABodyPostsNothingAndHandsOnTheReplyRecord) {
  test::GameServerServices services;  // loopback http allowed
  struct Case {
    const char* name;
    const char* replyJson;
    bool nothingToSend;
    std::vector<std::string> steps;
    size_t requests;
    bool replied;
  };
  // A JSON null is readable but holds no record, so that row fails after its one request. In the
  // last row the reply text plays no part, since nothing is sent.
  const std::vector<Case> cases = {
      {"a record",
       R"({"txId":"0f8fad5b-d9cb-469f-a165-70867728950e"})",
       false,
       {"Ok", "Finished"},
       1,
       true},
      {"no record",
       "null",
       false,
       {"Error:The billing reply has no reply record.", "Finished"},
       1,
       false},
      {"nothing to send", "null", true, {"Ok", "Finished"}, 0, false},
  };
  // The server's list of requests grows over the whole loop, so each row is measured by the
  // difference. The totals run 1, 2, 2, which gives 1, 1 and 0 for the three rows.
  size_t requestsBefore = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.On("", [&c](const test_support::ReceivedRequest&) {
      return test_support::Reply::Json(c.replyJson);
    });
    core::test::StepLog log;
    auto cmd = std::make_shared<BillingOutputProbeCmd>(server.BaseUrl() + "/billing/probe",
                                                       c.nothingToSend, log);
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(log, "Finished"));
    EXPECT_EQ(log.Steps(), c.steps);
    EXPECT_EQ(cmd->reply.has_value(), c.replied);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size() - requestsBefore, c.requests);
    // Without a new request, back() would be the previous row's request, so its fields are
    // compared only when this row sent one.
    if (c.requests > 0) {
      EXPECT_EQ(requests.back().method, "POST");
      EXPECT_EQ(requests.back().path, "/billing/probe");
      EXPECT_EQ(requests.back().body, "");
    }
    requestsBefore = requests.size();
  }
}

// Without the client's leave for insecure game servers, a loopback http address is refused too.
TEST_F(BillingNetworkCmdsTest, ACallWithoutABodyRefusesAnAddressThatIsNotHttpsWhenMade) {
  // Three ways to be turned away: plain http to another host, plain http to the loopback server
  // without the leave, and an empty address, which has an exception type of its own. The log is
  // needed just to construct the probe.
  core::test::StepLog log;
  EXPECT_THROW(BillingOutputProbeCmd("http://billing.example/probe", false, log),
               base::ArgumentException);
  EXPECT_THROW(BillingOutputProbeCmd(server.BaseUrl() + "/billing/probe", false, log),
               base::ArgumentException);
  EXPECT_THROW(BillingOutputProbeCmd("", false, log), base::ArgumentNullException);
}

}  // namespace
}  // namespace game
