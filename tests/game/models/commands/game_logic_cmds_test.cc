/*
 * Commands built on the fixture's fake services are asked for their address, then run through a
 * fake network command that the test plays by hand. The address is worked out while a command is
 * being constructed, from the current cluster, the stored sign-in credentials and the connection
 * settings, so each test prepares that state before it makes the command. Later setters replace
 * the address or throw and leave it alone. In the run tests, Execute creates the network command,
 * Starting yields the input, and Ok or Error followed by Finished plays the server's side.
 */
#include "game/models/commands/game_logic_cmds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/commands/game_logic_cmd_extensions.h"
#include "game/models/commands/user_hang_cmd.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/network/game_server_url.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/game_test_forms.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using NetworkCmd =
    core::test::FakeNetworkCmd<core::VelmoraCmdInput<int32_t>, core::VelmoraCmdOutput<int32_t>>;

// Sends 5 and stores the reply's number. It has to be owned by a shared_ptr, because
// CreateNetworkCmd calls shared_from_this().
class TestGameCmd final : public GameLogicCmd<int32_t, int32_t> {
 public:
  TestGameCmd() { SetServerMethod("Test.Game"); }

  // Makes the address readable from outside the class for the checks.
  std::string CurrentUrl() const { return Url(); }

  // Null until the command asks for its network command; each request for one replaces it, so a
  // test reads it again after every Execute.
  std::shared_ptr<NetworkCmd> network;
  int32_t received = 0;

 protected:
  int32_t OnStart() override { return 5; }
  OkStatus OnOk(const int32_t& output) override {
    received = output;
    return OkStatus::Default;
  }
  // In place of the factory's.
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory&) override {
    network = std::make_shared<NetworkCmd>(shared_from_this());
    return network;
  }
};

class GameLogicCmdsTest : public test::GameCmdFixture {
 protected:
  // Gives the text of the exception that f throws. When nothing is thrown the result is "no
  // failure", so a missing exception shows up as a plain text mismatch.
  template <class F>
  static std::string MessageOf(F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no failure";
  }
};

TEST_F(GameLogicCmdsTest, ACommandGoesToThePlayersSegmentOfTheCurrentCluster) {
  // With no sign-in credentials stored, the first segment is taken.
  EXPECT_EQ(std::make_shared<TestGameCmd>()->CurrentUrl(), "https://seg0.test/segment.ashx");

  auto signIn = std::make_shared<SignInCredentials>();
  signIn->SegmentId = 1;
  settings->Put(signIn);
  // A new command is made because the credentials are read during construction; segment 1 is the
  // second address and brings its own port.
  EXPECT_EQ(std::make_shared<TestGameCmd>()->CurrentUrl(), "https://seg1.test:8443/segment.ashx");
}

TEST_F(GameLogicCmdsTest, WithoutACurrentClusterNoCommandIsMade) {
  model->login.auth.currentClusterId.reset();
  // The exception comes out of make_shared itself, so no half-built command is left to run.
  EXPECT_EQ(MessageOf([] { std::make_shared<TestGameCmd>(); }), "Current cluster id not set");
}

TEST_F(GameLogicCmdsTest, WithoutTheClientSettingsNoCommandIsMade) {
  Slot<core::ClientSettingsService> none{nullptr};
  EXPECT_EQ(MessageOf([] { std::make_shared<TestGameCmd>(); }),
            "Couldn't find ClientSettingsService service.");
}

TEST_F(GameLogicCmdsTest, AFailingSetterKeepsThePreviousAddress) {
  // Gives cluster 2 a single address that differs from the others, so a change of cluster is
  // visible in the URL. This has to come before the command looks clusters up.
  model->login.auth.clusters[2].SegmentAddresses = {"other.test"};
  auto cmd = std::make_shared<TestGameCmd>();
  struct Case {
    std::function<void()> set;
    const char* message;
  } cases[] = {
      {[&] { cmd->SetSegment(2); }, "Invalid segmentId"},  // the count itself
      {[&] { cmd->SetSegment(-1); }, "Invalid segmentId"},
      {[&] { cmd->SetCluster(9); }, "ClusterId not found"},
      {[&] { cmd->SetUrl(9, 0); }, "ClusterId not found"},
      {[&] { GameLogicCmdExtensions::SetSegment(*cmd, models->GameplayReadonly(), 77); },
       "Alliance note not found"},
      {[&] { GameLogicCmdExtensions::SetCurrentAllianceSegment(*cmd, models->GameplayReadonly()); },
       "Alliance not found"},
  };
  // All cases run on the same command, so a setter that changed the address before it threw would
  // be caught by the second check. The cluster has two segments: indexes 0 and 1 are valid, 2 and
  // -1 are not.
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOf(c.set), c.message);
    EXPECT_EQ(cmd->CurrentUrl(), "https://seg0.test/segment.ashx");
  }

  cmd->SetSegment(1);  // the last valid index
  EXPECT_EQ(cmd->CurrentUrl(), "https://seg1.test:8443/segment.ashx");
  // Segment 1 was chosen just before, but cluster 2 has only index 0, so the earlier segment is
  // not carried over to the new cluster.
  cmd->SetCluster(2);
  EXPECT_EQ(cmd->CurrentUrl(), "https://other.test/segment.ashx");
  cmd->SetUrl(1, 1);
  EXPECT_EQ(cmd->CurrentUrl(), "https://seg1.test:8443/segment.ashx");
}

TEST_F(GameLogicCmdsTest, AnAllianceSegmentComesFromItsNote) {
  // Note 77 names segment 1, while a new command starts at segment 0, so the address has to move
  // to the second server.
  model->notes.notes[77].SegmentId = 1;
  auto cmd = std::make_shared<TestGameCmd>();
  GameLogicCmdExtensions::SetSegment(*cmd, models->GameplayReadonly(), 77);
  EXPECT_EQ(cmd->CurrentUrl(), "https://seg1.test:8443/segment.ashx");

  // The alliance's own note, 78, points back to segment 0. The address therefore changes again,
  // which shows that the id came from the alliance and not from the earlier call with 77.
  model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(*model, log, 78);
  model->notes.notes[78].SegmentId = 0;
  GameLogicCmdExtensions::SetCurrentAllianceSegment(*cmd, models->Gameplay());
  EXPECT_EQ(cmd->CurrentUrl(), "https://seg0.test/segment.ashx");
}

// The command takes the game calls' address rule: plain http only when the client allows it and
// the authentication reply says so, or, before a reply, to a loopback segment.
TEST_F(GameLogicCmdsTest, TheSchemeIsHttpsUnlessInsecureServersAreAllowed) {
  // Builds the credentials as a server's reply would leave them; the flag tells them apart from a
  // default record.
  auto replied = [](bool secure) {
    auto credentials = std::make_shared<AuthServerCredentials>();
    credentials->FromAuthenticationReply = true;
    credentials->UseSecureConnection = secure;
    return credentials;
  };
  auto allow = std::make_shared<GameServerConnectionSettings>();
  allow->AllowInsecureGameServers = true;
  struct Case {
    std::shared_ptr<AuthServerCredentials> auth;
    bool allowInsecure;
    const char* segment;
    const char* url;
  } cases[] = {
      {replied(false), false, "seg0.test", "https://seg0.test/segment.ashx"},
      {replied(false), true, "seg0.test", "http://seg0.test/segment.ashx"},
      {replied(true), true, "seg0.test", "https://seg0.test/segment.ashx"},
      {nullptr, true, "seg0.test", "https://seg0.test/segment.ashx"},
      {nullptr, true, "127.0.0.1:8080", "http://127.0.0.1:8080/segment.ashx"},
      {nullptr, false, "127.0.0.1:8080", "https://127.0.0.1:8080/segment.ashx"},
      // A record that no reply made, as a fixture's default one, is no server's word.
      {std::make_shared<AuthServerCredentials>(), true, "127.0.0.1:8080",
       "http://127.0.0.1:8080/segment.ashx"},
  };
  for (const Case& c : cases) {
    // The current cluster is cut down to the one address of the case, which segment 0 then
    // selects.
    model->login.auth.clusters[1].SegmentAddresses = {c.segment};
    auto serverSettings = ServerSettingsService::Create();
    // A null auth stores nothing and stands for the time before any reply.
    if (c.auth) serverSettings->Put(c.auth);
    Slot<ServerSettingsService> settingsSlot{serverSettings};
    auto clientSettings =
        c.allowInsecure
            ? core::ClientSettingsService::Create(std::make_shared<core::BuildSettings>(), allow)
            : core::ClientSettingsService::Create(std::make_shared<core::BuildSettings>());
    Slot<core::ClientSettingsService> clientSlot{clientSettings};
    // The command is made while both slots are in place, since it reads the services as it is
    // constructed.
    EXPECT_EQ(std::make_shared<TestGameCmd>()->CurrentUrl(), c.url);
    serverSettings->Clear();
    clientSettings->Clear();
  }
}

TEST_F(GameLogicCmdsTest, ARunSendsTheInputWithFailoverAndHandsTheOutputOn) {
  auto cmd = std::make_shared<TestGameCmd>();
  cmd->Execute();
  ASSERT_TRUE(cmd->network);
  EXPECT_THAT(cmd->network->calls,
              ElementsAre("SetTimeout", "SetFailover", "SetResponseCharSet", "Execute"));
  // Failover is checked by its value as well, as the call list shows only that it was set.
  EXPECT_EQ(cmd->network->failover, true);
  // The input the network command gets at its start: the value 5 is what OnStart returned, and the
  // method name is the one set in the constructor.
  auto input = cmd->network->Starting();
  EXPECT_EQ(input->Value, 5);
  EXPECT_EQ(input->Url, "https://seg0.test/segment.ashx");
  EXPECT_EQ(input->ServerMethod, "Test.Game");
  EXPECT_EQ(input->HttpMethod, "POST");
  // The reply's 9 is unwrapped from the output and reaches OnOk, which stores it in received.
  cmd->network->Ok(std::make_shared<core::VelmoraCmdOutput<int32_t>>(9));
  cmd->network->Finished();
  EXPECT_EQ(cmd->received, 9);

  // The same command object runs a second time, now with a failure. The report names the server
  // method as its source, so errors can be told apart by call.
  cmd->Execute();
  cmd->network->Starting();
  cmd->network->Error(std::make_exception_ptr(base::InvalidOperationException("down")));
  cmd->network->Finished();
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source.Source(), "Test.Game");
  EXPECT_EQ(reports[0].source.Type(), core::ErrorSourceType::Game);
}

// The hang test command with a test network command in place of the factory's.
class TestHangCmd final : public UserHangCmd {
 public:
  // Input and output carry no value here, so the fake is typed with the empty forms.
  std::shared_ptr<core::test::FakeNetworkCmd<core::VelmoraCmdInput<>, core::VelmoraCmdOutput<>>>
      network;

 protected:
  // In place of the factory's.
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory&) override {
    network = std::make_shared<
        core::test::FakeNetworkCmd<core::VelmoraCmdInput<>, core::VelmoraCmdOutput<>>>(
        shared_from_this());
    return network;
  }
};

TEST_F(GameLogicCmdsTest, TheHangCommandSendsUserHangAndSucceedsOnAnyReply) {
  auto cmd = std::make_shared<TestHangCmd>();
  bool ok = false;
  cmd->IfOk([&] { ok = true; });
  cmd->Execute();
  auto input = cmd->network->Starting();
  EXPECT_EQ(input->ServerMethod, "User.Hang");
  // The output has nothing in it to inspect; its arrival alone makes the command succeed.
  cmd->network->Ok(std::make_shared<core::VelmoraCmdOutput<>>());
  cmd->network->Finished();
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace game
