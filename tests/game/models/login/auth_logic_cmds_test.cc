// The plain authentication and bundle command bases against the loopback server.
#include "game/models/login/commands/auth_logic_cmds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/network/network_cmd_factory.h"
#include "support/login_test_forms.h"
#include "support/loopback_server.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

using test::EchoIn;
using test::EchoOut;

// Keeps the output text only when OnOk runs, so an empty text after the run means the command did
// not succeed.
class EchoCmd final : public AuthLogicCmd<EchoIn, EchoOut> {
 public:
  // The method is a parameter so that the same command can also be sent to "Echo.Fault".
  explicit EchoCmd(std::string method) { SetServerMethod(std::move(method)); }
  std::optional<std::string> text;

 protected:
  // This input is what the server must receive, as the body {"x":7}.
  EchoIn OnStart() override { return EchoIn{7}; }
  OkStatus OnOk(const EchoOut& output) override {
    text = output.Text;
    return OkStatus::Default;
  }
};

// The form without input or output types: there is no OnStart to supply a value, and OnOk takes no
// argument.
class AuthPingCmd final : public AuthLogicCmd<> {
 public:
  AuthPingCmd() { SetServerMethod("Ping"); }

 protected:
  OkStatus OnOk() override { return OkStatus::Default; }
};

// Sends 3 where EchoCmd sends 7, so the two bodies and their replies cannot be mistaken for each
// other.
class BundleEchoCmd final : public BundleLogicCmd<EchoIn, EchoOut> {
 public:
  BundleEchoCmd() { SetServerMethod("Bundle.Echo"); }
  std::optional<std::string> text;

 protected:
  EchoIn OnStart() override { return EchoIn{3}; }
  OkStatus OnOk(const EchoOut& output) override {
    text = output.Text;
    return OkStatus::Default;
  }
};

class AuthLogicCmdsTest : public core::test::TransportFixture {
 protected:
  AuthLogicCmdsTest() {
    // Waits for the coordinator to be ready before a test can execute a command.
    coordinator->Initialize().Wait();
    server.On("Echo", [](const ReceivedRequest& r) {
      // A body other than the expected one still gets a valid reply, with "?" as its text, so
      // wrong serialization shows up in the text comparison and not as a transport error.
      return Reply::Json(r.body == R"({"x":7})" ? R"({"t":"seven"})" : R"({"t":"?"})");
    });
    server.On("Ping", [](const ReceivedRequest&) { return Reply::Json("{}"); });
    server.On("Bundle.Echo", [](const ReceivedRequest& r) {
      return Reply::Json(r.body == R"({"x":3})" ? R"({"t":"three"})" : R"({"t":"?"})");
    });
    server.On("Echo.Fault", [](const ReceivedRequest&) { return Reply::Fault(-5, "No"); });
  }
  ~AuthLogicCmdsTest() override { clientSettings->Clear(); }

  // Runs as the initializer of clientSettings and reads the server's address, so the server member
  // must be declared before it. The two addresses differ only in path, which is how a test tells
  // the command families apart.
  std::shared_ptr<core::ClientSettingsService> MakeSettings() {
    core::BuildSettings build;
    build.ClientVersion = 1023;
    build.AuthUrl = server.BaseUrl() + "/auth";
    build.BundlesUrl = server.BaseUrl() + "/bundles";
    return core::ClientSettingsService::Create(std::make_shared<const core::BuildSettings>(build));
  }

  // Returns whether the command finished in time, not whether it succeeded: a failed command
  // finishes too. The flag is shared with the callback so that it stays valid if the command
  // finishes after this function has given up. The notifier mode and the callback are set before
  // Execute, so an early finish is not missed.
  template <class TCmd>
  bool Run(const std::shared_ptr<TCmd>& cmd) {
    auto finished = std::make_shared<bool>(false);
    cmd->SwitchNotifierToSyncMode();
    cmd->IfFinished([finished] { *finished = true; });
    cmd->Execute();
    return RunUntil([&] { return *finished; });
  }

  LoopbackServer server{{}};
  std::shared_ptr<core::ClientSettingsService> clientSettings = MakeSettings();
  std::shared_ptr<core::NetworkCmdCoordinator> coordinator =
      std::make_shared<core::NetworkCmdCoordinator>();
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();

 private:
  // The registrations come after the objects they publish and are therefore removed first.
  core::test::ScopedService<core::ClientSettingsService> _settingsService{clientSettings};
  core::test::ScopedService<core::NetworkCmdCoordinator> _coordinatorService{coordinator};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorService{errors};
  core::test::ScopedService<INetworkCmdFactory> _factory{std::make_shared<NetworkCmdFactory>()};
};

TEST_F(AuthLogicCmdsTest, PlainFormsPostTheirValuesToTheirAddresses) {
  auto echo = std::make_shared<EchoCmd>("Echo");
  ASSERT_TRUE(Run(echo));
  EXPECT_EQ(echo->text, "seven");
  // Each Run waits for its command to finish before the next starts, so the requests below can be
  // checked by index.
  ASSERT_TRUE(Run(std::make_shared<AuthPingCmd>()));
  auto bundle = std::make_shared<BundleEchoCmd>();
  ASSERT_TRUE(Run(bundle));
  EXPECT_EQ(bundle->text, "three");

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, "/auth");
  EXPECT_EQ(requests[0].Header("server-method"), "Echo");
  // The header carries the build's number 1023 as plain decimal text.
  EXPECT_EQ(requests[0].Header("client-ver"), "1023");
  EXPECT_EQ(requests[1].path, "/auth");
  EXPECT_EQ(requests[2].path, "/bundles");
  EXPECT_TRUE(errors->Reports().empty());
}

TEST_F(AuthLogicCmdsTest, PlainFamilyReportsFailuresAsTheGames) {
  auto cmd = std::make_shared<EchoCmd>("Echo.Fault");
  // True although the server answers with a fault, since Run only waits for the end.
  ASSERT_TRUE(Run(cmd));
  EXPECT_FALSE(cmd->text);
  auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  // The error is filed under the game source with the server method as its name, in exactly one
  // report.
  EXPECT_EQ(reports[0].source, core::ErrorSource::Game("Echo.Fault"));
}

}  // namespace
}  // namespace game
