#include "support/game_cmd_fixture.h"

#include <memory>

namespace game::test {

GameCmdServices::GameCmdServices() {
  logging::LogManager::TryInitializeDefault();
  auto& auth = model->login.auth;
  auth.currentClusterId = 1;
  auth.clusters[1].SegmentAddresses = {"seg0.test", "seg1.test:8443"};
  settings->Put(std::make_shared<AuthServerCredentials>());
}

GameCmdServices::~GameCmdServices() { settings->Clear(); }

}  // namespace game::test
