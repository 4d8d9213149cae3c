// The authentication network commands end to end through the system strategy and the loopback
// server, made by the network command factory's authentication forwards.
#include "game/models/login/auth_network_cmds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/commands/velmora_logic_cmd.h"
#include "core/models/network/logic_exception.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/network/network_cmd_factory.h"
#include "support/login_test_forms.h"
#include "support/loopback_server.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

using test::HashInput;

using ExtInput = AuthExtCmdInput<AuthRequestDto<HashInput>>;
using ExtOutput = AuthExtCmdOutput<AuthResponseDto<AuthenticateExtResultHintDto>>;

// A device-state exchange as the logic-command bases make it: the envelope with the input out,
// the reply envelope in.
class HintCmd final : public core::VelmoraLogicCmd<ExtInput, ExtOutput, HintCmd> {
 public:
  // Sets up everything before Execute. A successful run logs "Ok" and "Finished", a failed one
  // "Error:" with the message and then "Finished", so "Finished" is the step to wait for. The log
  // is held by reference and must outlive the command.
  HintCmd(std::string url, core::test::StepLog& log) : _log(log) {
    SetUrl(std::move(url));
    SetServerMethod("Hint.Ask");
    SwitchNotifierToSyncMode();
    IfOk([this] {
      _log.Add("Ok");
    }).IfError([this](HintCmd& c) {
        _log.Add("Error:" + base::ExceptionMessage(c.Exception()));
      }).IfFinished([this] { _log.Add("Finished"); });
  }
  using VelmoraLogicCmd::SetHttpMethod;
  // Stays empty unless OnOk runs.
  std::optional<AuthResponseDto<AuthenticateExtResultHintDto>> reply;
  // Kept so that a test can check the concrete type the factory returned.
  std::shared_ptr<core::INetworkCmd> made;
  // Not owned and null until MakeCmd sets it. CreateNetworkCmd uses it without a check, so it must
  // be set before Execute and the factory must still exist then.
  const INetworkCmdFactory* factory = nullptr;

 protected:
  using VelmoraLogicCmd::OnStarting;
  // The two template arguments choose the input and output carried inside the envelopes. Because
  // of shared_from_this the command must be owned by a shared_ptr and cannot live on the stack.
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    made =
        factory->CreateForAuthExtCmd<HashInput, AuthenticateExtResultHintDto>(shared_from_this());
    return made;
  }
  // Builds the input in place of the base: the envelope is filled first, then copied into the
  // typed request with its own input, and the address, method and cache values are passed on as
  // received. AppId is left alone, which is why the body shows "a":0.
  std::shared_ptr<ExtInput> OnStarting(const std::string& url, const std::string& serverMethod,
                                       const std::string& httpMethod, bool outputCached) override {
    AuthRequestDto<> envelope;
    envelope.ClientVersion = "104";
    envelope.DeviceAuthState = DeviceAuthState{};
    return std::make_shared<ExtInput>(AuthRequestDto<HashInput>(envelope, HashInput{"mh"}), url,
                                      serverMethod, httpMethod, outputCached);
  }
  // Copies the reply envelope out of the output so that the test can read it after the command has
  // ended.
  OkStatus OnOk(const std::shared_ptr<ExtOutput>& output) override {
    reply = output->Value;
    return OkStatus::Default;
  }

 private:
  core::test::StepLog& _log;
};

class AuthNetworkCmdsTest : public core::test::TransportFixture {
 protected:
  // Registers the usual successful reply; a test that wants another one registers "Hint.Ask"
  // again.
  AuthNetworkCmdsTest() {
    coordinator->Initialize().Wait();
    server.On("Hint.Ask", [](const ReceivedRequest&) {
      return Reply::Json(R"({"a":[{"t":3,"e":{"t":"x"}}],"o":{"e":"a@b.c"}})");
    });
  }
  ~AuthNetworkCmdsTest() override { clientSettings->Clear(); }

  // Needs no server addresses in the settings, because HintCmd is given its full address directly.
  static std::shared_ptr<core::ClientSettingsService> MakeSettings() {
    core::BuildSettings build;
    build.ClientVersion = 104;
    return core::ClientSettingsService::Create(std::make_shared<const core::BuildSettings>(build));
  }

  // Stores only the factory's address, so the caller's factory must outlive the run. The tests
  // declare the factory before the command for this reason.
  std::shared_ptr<HintCmd> MakeCmd(const INetworkCmdFactory& factory) {
    auto cmd = std::make_shared<HintCmd>(server.BaseUrl() + "/auth", steps);
    cmd->factory = &factory;
    return cmd;
  }

  // The server and the log come first among the members, so they are destroyed after the settings,
  // the coordinator and the registrations.
  LoopbackServer server{{}};
  core::test::StepLog steps;
  std::shared_ptr<core::ClientSettingsService> clientSettings = MakeSettings();
  std::shared_ptr<core::NetworkCmdCoordinator> coordinator =
      std::make_shared<core::NetworkCmdCoordinator>();
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();

 private:
  core::test::ScopedService<core::ClientSettingsService> _settingsService{clientSettings};
  core::test::ScopedService<core::NetworkCmdCoordinator> _coordinatorService{coordinator};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorService{errors};
};

TEST_F(AuthNetworkCmdsTest, DeviceStateExchangePostsTheEnvelopeAndReadsTheReplyEnvelope) {
  NetworkCmdFactory factory;
  auto cmd = MakeCmd(factory);
  cmd->Execute();
  // Never held by the coordinator, not even while the request is out.
  EXPECT_TRUE(coordinator->GetRunningCommands().empty());
  // Execute has only started the exchange; the steps and the reply are complete once "Finished" is
  // logged.
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
  using Made = AuthExtCmd<HashInput, AuthenticateExtResultHintDto>;
  // The cast succeeds only for the authentication command with exactly these input and output
  // types, so it proves which factory path was taken.
  EXPECT_NE(std::dynamic_pointer_cast<Made>(cmd->made), nullptr);
  ASSERT_TRUE(cmd->reply.has_value());
  ASSERT_EQ(cmd->reply->Actions.size(), 1u);
  EXPECT_EQ(cmd->reply->Actions[0].Type, DeviceAuthActionType::ReplaceStateTransparendData);
  EXPECT_EQ(cmd->reply->Value.Email, "a@b.c");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // The input "o" leads, and the locale, server group and action results, never set, are missing
  // from the text.
  EXPECT_EQ(requests[0].body, R"({"o":{"kh":"mh"},"a":0,"c":"104","s":{"u":{}}})");
  EXPECT_EQ(requests[0].Header("server-method"), "Hint.Ask");
  EXPECT_EQ(requests[0].Header("client-ver"), "104");
}

TEST_F(AuthNetworkCmdsTest, DeviceStateRequestRefusesTheQueryForm) {
  NetworkCmdFactory factory;
  auto cmd = MakeCmd(factory);
  // Replaces the method before Execute, so OnStarting receives "GET" and passes it on with the
  // input.
  cmd->SetHttpMethod("GET");
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  // The refusal arrives as the command's stored exception and does not come out of Execute. With
  // no request at the server, it happened before anything was sent.
  EXPECT_NE(base::ExceptionAs<base::NotSupportedException>(cmd->Exception()), nullptr);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AuthNetworkCmdsTest, FaultReplyFailsTheExchangeWithItsCode) {
  // Takes the place of the reply registered by the fixture's constructor.
  server.On("Hint.Ask", [](const ReceivedRequest&) { return Reply::Fault(-99, "gone"); });
  NetworkCmdFactory factory;
  auto cmd = MakeCmd(factory);
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  // The fault's message reaches the error callback, "Ok" is never logged, and "Finished" still
  // comes last.
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Error:gone", "Finished"}));
  // The server's number survives as the code of a LogicException, so callers can tell faults apart
  // without reading the message.
  const auto* logic = base::ExceptionAs<core::LogicException>(cmd->Exception());
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->Code(), -99);
}

TEST_F(AuthNetworkCmdsTest, FactoryOrdersNameTheAuthFamiliesUncoordinated) {
  // This factory notes what it was asked for, so the test checks the order itself and not an
  // exchange with the server.
  test::RecordingNetworkCmdFactory factory;
  auto cmd = MakeCmd(factory);
  cmd->Execute();
  // Read straight after Execute without waiting: the network command is requested within that
  // call.
  auto orders = factory.Orders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].family, "AuthExt");
  EXPECT_TRUE(orders[0].hasInput);
  EXPECT_TRUE(orders[0].hasOutput);
  // The order itself says that the coordinator is not involved, which fits the empty list of
  // running commands in the first test.
  EXPECT_FALSE(orders[0].coordinated);
  EXPECT_EQ(orders[0].tag, "Hint.Ask");
}

}  // namespace
}  // namespace game
