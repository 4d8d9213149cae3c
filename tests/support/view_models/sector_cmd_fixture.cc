/*
 * Puts a one-segment cluster into the login state once the base fixture has signed the player in.
 */
#include "support/view_models/sector_cmd_fixture.h"

#include "game/models/gameplay/composite_model.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/login_wrapper.h"

namespace game::test {

void SectorCmdFixture::SetUp() {
  SectorViewModelFixture::SetUp();
  Edit([](CompositeModel& model) {
    DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
    state.CurrentClusterId = 1;
    GameCluster cluster;
    cluster.Id = 1;
    cluster.SegmentAddresses = {"seg0.test"};
    // Keyed by the same 1 as CurrentClusterId, so looking up the current id finds this block.
    state.ClusterIdToBlock.Set(1, ClusterBlock()).Cluster = cluster;
  });
  Frame();
}

}  // namespace game::test
