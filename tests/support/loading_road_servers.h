#pragma once

// The servers a real start's loading road meets, on loopback in this process, as the local server
// serves the headless client: authentication, one game segment (its long poll and the activity
// confirmation routed to the handlers) and a CDN serving the stand-in's bundle set, whose manifest
// every login carries, so the road downloads the player's scene bundle and opens the scene. No
// consent box stands on the road. The frames of such a start are run by the test, waiting only on
// the loopback I/O between them.
//
//   test_support::LoadingRoadServers servers;
//   game::test::AppAssembly assembly(nullptr, servers.ClientConfigs(), std::move(refs));
//   ASSERT_TRUE(test_support::RunRoadFramesUntil(assembly, [&] { return opened(); }));

#include <chrono>
#include <functional>
#include <memory>

#include "apps/local_server/cdn.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace game {
class Configs;
namespace test {
class AppAssembly;
}  // namespace test
}  // namespace game

namespace test_support {

class LoadingRoadServers {
 public:
  LoadingRoadServers();

  // The client's configuration with these servers' authentication address.
  std::shared_ptr<game::Configs> ClientConfigs();

  TempFolder cdnData;
  LoopbackAuthServer auth;
  LoopbackGameServer game{auth.World()};
  LoopbackServer cdn{{}};
  local_server::Cdn bundleSet{cdnData.Path()};
};

// Frames of `assembly` until `done` holds; false when `stop` held first (when given) or `bound`
// of wall time passed.
bool RunRoadFramesUntil(game::test::AppAssembly& assembly, const std::function<bool()>& done,
                        const std::function<bool()>& stop = nullptr,
                        std::chrono::milliseconds bound = std::chrono::seconds(60));

}  // namespace test_support
