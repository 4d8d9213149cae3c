// The transport commands: dismounting ends the mount in a timed state and leaves sneaking alone;
// applied at once and undone on a rejection (mounting: transport_cmds_test.cc; charging:
// transport_charge_cmds_test.cc).

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "game/models/gameplay/modules/transports/transport_cmds_fixture.h"

namespace game {
namespace {

using test::TransportCmdsTest;

TEST_F(TransportCmdsTest, DismountingNeedsTheMountAndLeavesSneakingAlone) {
  Inside(11);
  auto& network = Capture<DismountTransportIn, TransportStateOut>();
  std::make_shared<DismountTransportCmd>(nullptr)->Execute();
  EXPECT_FALSE(network && network->input);
  EXPECT_EQ(Failure(), "0 Invalid transport state: must be mounted.");

  data->TransportData->MountedTransportId = 1;
  std::make_shared<DismountTransportCmd>(nullptr)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Transport.Dismount");
  EXPECT_TRUE(playerObject->StateInfo->CurrentState->DismountState);
  EXPECT_TRUE(user->Hero()->IsSneaking());
  Reject(*network);
  EXPECT_TRUE(playerObject->StateInfo->CurrentState->NothingState);
}

}  // namespace
}  // namespace game
