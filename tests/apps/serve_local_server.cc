// serve-local-server [CLIENT-SETTINGS-FILE]: the local server on its own, for runs of the client
// binary against a server it does not start itself. Serves on 127.0.0.1 with a world in memory
// and the default CDN (built in a temporary folder, removed at the stop), signing with the
// pre-seeds of the client settings file (the built-in ones without it, or without that record),
// prints its authentication address as one line on stdout and serves until SIGTERM or SIGINT. Exit
// 0 after such a stop, 1 when it cannot start.

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "apps/headless_client/client_settings_file.h"
#include "apps/local_server/cdn.h"
#include "apps/local_server/http_server.h"
#include "apps/local_server/world_store.h"
#include "base/type_name.h"
#include "game/models/network/signature_seed_provider.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: serve-local-server [CLIENT-SETTINGS-FILE]\n";
    return 1;
  }
  // Blocked before the server's threads start, so that they inherit the mask and the signals
  // wait for sigwait below.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::string cdnFolder =
      (std::filesystem::temp_directory_path() / "serve-local-server-XXXXXX").string();
  if (!mkdtemp(cdnFolder.data())) {
    std::cerr << "serve-local-server: no temporary folder\n";
    return 1;
  }
  int code = 0;
  try {
    local_server::HttpServer::Seeds seeds{
        std::string(game::SignatureSeedSettings::kDefaultRequestPreSeed),
        std::string(game::SignatureSeedSettings::kDefaultResponsePreSeed)};
    if (argc == 2) {
      const auto records = apps::ReadClientSettingsFile(argv[1]);
      if (records.signatureSeeds) {
        seeds = {records.signatureSeeds->RequestPreSeed, records.signatureSeeds->ResponsePreSeed};
      }
    }
    local_server::WorldStore world(local_server::NewWorld());
    local_server::HttpServer server(world, std::move(seeds));
    server.ServeCdn(std::make_shared<local_server::Cdn>(cdnFolder));
    server.Start();
    std::cout << server.AuthUrl() << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    server.Stop();
  } catch (...) {
    std::cerr << "serve-local-server: " << base::DescribeException(std::current_exception())
              << "\n";
    code = 1;
  }
  std::error_code error;
  std::filesystem::remove_all(cdnFolder, error);
  return code;
}
