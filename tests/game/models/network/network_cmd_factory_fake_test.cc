// A factory of the test's own takes the registered one's place in the one creation path of
// network commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/commands/user_logic_cmds.h"
#include "network_cmd_factory_fixture.h"
#include "support/fake_network_cmd.h"

namespace game {
namespace {

using test::MakeUserBoth;
using test::NetworkCmdFactoryTest;
using ::testing::Contains;

// The test's factory answers with a network command it drives: the user command's request, reply
// and merge run through it as through the transport.
TEST_F(NetworkCmdFactoryTest, AFakeFactoryCarriesAUserCommandThroughItsRun) {
  using Input = FamilyCmdInput<UserCmdFamily, int32_t>;
  using Output = FamilyCmdOutput<UserCmdFamily, std::string>;
  std::shared_ptr<core::test::FakeNetworkCmd<Input, Output>> network;
  factory->answerWith = [&network](const NetworkCmdOrder& order) {
    network =
        std::make_shared<core::test::FakeNetworkCmd<Input, Output>>(order.CmdAs<Input, Output>());
    network->startOnExecute = true;
    return network;
  };

  auto cmd = MakeUserBoth(&log);
  cmd->Execute();
  ASSERT_NE(network, nullptr);
  ASSERT_NE(network->input, nullptr);
  EXPECT_EQ(network->input->Value.Value, 7);
  EXPECT_EQ(network->input->ServerMethod, "User.Both");
  EXPECT_TRUE(IsCommandRunning());

  auto reply = std::make_shared<Output>(UserResponseDto<std::string>());
  reply->Value.Value = "done";
  network->Ok(reply);
  network->Finished();
  EXPECT_THAT(log, Contains("Edit(7, done)"));
  EXPECT_FALSE(IsCommandRunning());
  EXPECT_EQ(factory->Orders().size(), 1u);
}

}  // namespace
}  // namespace game
