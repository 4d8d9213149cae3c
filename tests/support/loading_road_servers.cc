/*
 * Wires the three loopback servers together and runs the client's frames against them.
 * Authentication hands out the game server's segment address and a manifest whose bundles come
 * from the CDN server, so a client that knows only the authentication URL from ClientConfigs finds
 * the other two through its login. RunRoadFramesUntil then alternates application frames with
 * short waits for the servers' answers.
 */
#include "support/loading_road_servers.h"

#include <optional>
#include <string>
#include <utility>

#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "game/models/login/authenticate_dto.h"
#include "game/views/common/configs.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/main_thread_queue.h"
#include "support/app_assembly.h"

namespace test_support {

LoadingRoadServers::LoadingRoadServers() {
  auth.SetSegmentAddress(game.SegmentAddress());
  game.Route("AutoRefresh");
  game.Route("ConfirmActivity");
  cdn.ServeFiles("/cdn", bundleSet.Folder() / "cdn");
  // The URL, text and hash are copied into the offer once, so the bundle set is not asked again at
  // each login. The known hash is ignored: a client that already holds this manifest is sent it
  // all the same.
  auth.SetManifestOffer([cdnUrl = cdn.BaseUrl() + "/cdn", text = bundleSet.ManifestText(),
                         hash = bundleSet.ManifestHash()](const std::optional<std::string>&) {
    game::EngineManifestDtoV2 manifest;
    manifest.CdnUrl = cdnUrl;
    manifest.ManifestHash = hash;
    manifest.ManifestSerialized = text;
    return std::optional(std::move(manifest));
  });
  auth.World().Change([](local_server::World& world) { world.AgreementRequired = false; });
}

std::shared_ptr<game::Configs> LoadingRoadServers::ClientConfigs() {
  auto configs = platform::engine::CreateInstance<game::Configs>();
  configs->BuildConfig.AppId = core::AppId::Velmora;
  configs->BuildConfig.ClientType = core::ClientType::Mobile;
  configs->LoginServers.AuthUrls[0] = auth.Url();
  configs->LoginServers.CurrentIndex = 0;
  return configs;
}

bool RunRoadFramesUntil(game::test::AppAssembly& assembly, const std::function<bool()>& done,
                        const std::function<bool()>& stop, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    // Looked at only while `done` is false, so a condition that already holds gives true even with
    // a bound of zero. The bound is tested between frames and does not cut a long frame short.
    if (std::chrono::steady_clock::now() >= deadline || (stop && stop())) return false;
    assembly.RunFrame();
    // Skips both waits when the frame itself met the condition.
    if (done()) break;
    // The two waits are limited to a millisecond each, so the loop soon returns to the deadline,
    // to `stop` and to the next frame without spinning.
    assembly.executor->RunUntil(done, std::chrono::milliseconds(1));
    platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace test_support
