// Game logic commands of each shape end to end: the request their input makes, the output read
// from the reply, and a cached output that sends nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_network_cmds_fixture.h"
#include "support/game_test_forms.h"

namespace game {
namespace {

using test::GameNetworkCmdsTest;
using test::ProbeUseBedCmd;
using test::RestCmd;
using test::TextCmd;
using test_support::ReceivedRequest;
using test_support::Reply;

TEST_F(GameNetworkCmdsTest, CommandWithInputAndOutputRunsSignedEndToEnd) {
  auto cmd = Make<ProbeUseBedCmd>();
  cmd->SetHttpMethod("GET");  // game requests are POST whatever the input names
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
  EXPECT_EQ(cmd->hours, 8);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, R"({"s":3})");
  EXPECT_EQ(requests[0].Header("server-method"), "Scene.UseBed");
  EXPECT_TRUE(requests[0].Header("sign-code"));
  // The command unregisters right after its logic command heard Finished.
  EXPECT_TRUE(coordinator->GetRunningCommands().empty());
}

TEST_F(GameNetworkCmdsTest, CommandWithoutInputSendsNoBodyAndReadsItsOutput) {
  auto cmd = Make<RestCmd>();
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(cmd->hours, 1);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(server.Requests()[0].body.empty());
}

TEST_F(GameNetworkCmdsTest, CachedOutputIsEmptyAndSendsNothing) {
  auto cmd = Make<RestCmd>(true);
  cmd->Execute();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
  EXPECT_FALSE(cmd->hours);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(GameNetworkCmdsTest, ATextReplyIsAnOutputValueAndACachedRunGivesItEmpty) {
  server.On("Scene.UseBed", [](const ReceivedRequest&) { return Reply::Json(R"("rested")"); });
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached);
    core::test::StepLog runSteps;
    auto cmd = std::make_shared<TextCmd>(server.GameUrl(), runSteps, cached);
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(runSteps, "Finished"));
    EXPECT_EQ(runSteps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
    EXPECT_EQ(cmd->text, cached ? "" : "rested");
  }
}

}  // namespace
}  // namespace game
