/*
 * Tests the editor command form and the two bundle service forms in isolation, replacing each
 * command's network command with a fake. The test plays the transport: Execute makes the fake,
 * Starting returns the request the command built, and Ok or Error followed by Finished ends the
 * run. The checks then look at the request's fields, the output that reached the command and the
 * source named in an error report.
 */
#include "game/models/commands/editor_logic_cmds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "game/models/commands/bundle_service_cmds.h"
#include "game/models/gameplay/static_data.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/recording_app_backend.h"

namespace game {
namespace {

using EditorInput = core::VelmoraCmdInput<int32_t>;
// Outputs are holders: an output-cached run reads no reply.
using EditorOutput = core::VelmoraCmdOutput<std::optional<std::string>>;

class StaticDataDevCmd final : public EditorLogicCmd<int32_t, std::optional<std::string>> {
 public:
  StaticDataDevCmd(const core::IAppBackend* backend, std::string url) : EditorLogicCmd(backend) {
    SetUrl(std::move(url));
    SetServerMethod("GetStaticDataDev");
  }

  std::shared_ptr<core::test::FakeNetworkCmd<EditorInput, EditorOutput>> network;
  std::optional<std::string> received;

 protected:
  int32_t OnStart() override { return 3; }
  OkStatus OnOk(const std::optional<std::string>& output) override {
    received = output;
    return OkStatus::Default;
  }
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    // The command must already be owned by a shared_ptr for shared_from_this to work, so the tests
    // create it with make_shared. The fake is null until Execute has run.
    network =
        std::make_shared<core::test::FakeNetworkCmd<EditorInput, EditorOutput>>(shared_from_this());
    return network;
  }
};

class UploadCmd final : public EditorBundleServiceInputCmd<std::string> {
 public:
  UploadCmd(const core::IAppBackend* backend) : EditorBundleServiceInputCmd(backend) {
    SetUrl("https://bundles.test/upload");
    SetHttpMethod("PUT");
  }
  std::shared_ptr<core::test::FakeNetworkCmd<core::CmdInput<std::string>, core::CmdOutput<>>>
      network;

 protected:
  std::string OnStart() override { return "bundle"; }
  // This status reaches the request as IsOutputCached. ListCmd leaves Prepare alone, and its
  // request carries false.
  PrepareStatus Prepare() override { return PrepareStatus::OutputCached; }
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    network = std::make_shared<
        core::test::FakeNetworkCmd<core::CmdInput<std::string>, core::CmdOutput<>>>(
        shared_from_this());
    return network;
  }
};

class ListCmd final : public EditorBundleServiceOutputCmd<std::optional<std::string>> {
 public:
  ListCmd(const core::IAppBackend* backend) : EditorBundleServiceOutputCmd(backend) {
    SetUrl("https://bundles.test/list");
  }
  std::shared_ptr<
      core::test::FakeNetworkCmd<core::CmdInput<>, core::CmdOutput<std::optional<std::string>>>>
      network;

 protected:
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    network = std::make_shared<
        core::test::FakeNetworkCmd<core::CmdInput<>, core::CmdOutput<std::optional<std::string>>>>(
        shared_from_this());
    return network;
  }
};

class EditorLogicCmdsTest : public test::GameCmdFixture {
 protected:
  core::test::RecordingAppBackend backend;
};

TEST_F(EditorLogicCmdsTest, ABackendIsRequiredBeforeAnyRequestExists) {
  // The command is built inside make so that a throwing constructor runs within the try. Only
  // ArgumentNullException is caught; another exception escapes and fails the test. The result
  // joins parameter name and message, here "backend" and "backend required".
  auto messageOf = [](auto make) {
    try {
      make();
    } catch (const base::ArgumentNullException& e) {
      return e.ParamName() + ": " + e.what();
    }
    return std::string("no failure");
  };
  EXPECT_EQ(messageOf([] { std::make_shared<StaticDataDevCmd>(nullptr, "https://dev.test/x"); }),
            "backend: backend required");
  EXPECT_EQ(messageOf([] { std::make_shared<UploadCmd>(nullptr); }), "backend: backend required");
  EXPECT_EQ(messageOf([] { std::make_shared<ListCmd>(nullptr); }), "backend: backend required");
}

TEST_F(EditorLogicCmdsTest, AnEditorCommandGoesToItsOwnAddressWithoutFailover) {
  auto cmd = std::make_shared<StaticDataDevCmd>(&backend, "https://dev.test/tools");
  cmd->Execute();
  EXPECT_EQ(cmd->network->failover, false);
  auto input = cmd->network->Starting();
  // The value 3 comes from OnStart, while the address and server method were set in the
  // constructor; the request brings them together.
  EXPECT_EQ(input->Value, 3);
  EXPECT_EQ(input->Url, "https://dev.test/tools");
  EXPECT_EQ(input->ServerMethod, "GetStaticDataDev");
  cmd->network->Ok(std::make_shared<EditorOutput>("data"));
  cmd->network->Finished();
  EXPECT_EQ(cmd->received, "data");
}

TEST_F(EditorLogicCmdsTest, ABundleServiceCommandIsTaggedWithItsUrl) {
  auto upload = std::make_shared<UploadCmd>(&backend);
  // No server method is set on this command, so its address serves as the tag, and the same string
  // is the source of the error report below. It is ready before Execute because the constructor
  // sets it.
  EXPECT_EQ(upload->Tag(), "https://bundles.test/upload");
  upload->Execute();
  auto input = upload->network->Starting();
  EXPECT_EQ(input->Value, "bundle");
  EXPECT_EQ(input->HttpMethod, "PUT");
  EXPECT_TRUE(input->IsOutputCached);
  upload->network->Error(std::make_exception_ptr(base::InvalidOperationException("down")));
  upload->network->Finished();
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source.Source(), "https://bundles.test/upload");

  auto list = std::make_shared<ListCmd>(&backend);
  list->Execute();
  EXPECT_FALSE(list->network->Starting()->IsOutputCached);
  list->network->Ok(std::make_shared<core::CmdOutput<std::optional<std::string>>>("a,b"));
  list->network->Finished();
  // ListCmd has no success hook of its own, so the reply is read back through Output, which is
  // checked before it is dereferenced.
  ASSERT_TRUE(list->Output());
  EXPECT_EQ(list->Output()->Output, "a,b");
}

}  // namespace
}  // namespace game
