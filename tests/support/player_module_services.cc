/*
 * Creates the settings storage, local settings, client settings and fake main thread, and
 * registers them as services for the modules.
 */
#include "support/player_module_services.h"

#include <cstdint>
#include <memory>

#include "core/models/settings/build_settings.h"

namespace game::test {

namespace {

std::shared_ptr<const core::BuildSettings> ModuleServicesBuild(int32_t clientVersion) {
  auto build = std::make_shared<core::BuildSettings>();
  build->ClientVersion = clientVersion;
  return build;
}

}  // namespace

// Members are initialized in the header's order, which puts each service ahead of the slot that
// registers it; moving a slot above its service would hand it a pointer not yet constructed.
PlayerModuleServices::PlayerModuleServices(int32_t clientVersion)
    : storage(std::make_shared<core::test::RecordingSettingsStorage>()),
      localSettings(std::make_shared<DynamicLocalSettingsService>(storage)),
      mainThread(std::make_shared<core::test::FakeMainThreadEvents>(
          std::make_shared<core::test::FakeMainThread>())),
      localSettingsService(localSettings),
      clientSettingsService(
          core::ClientSettingsService::Create(ModuleServicesBuild(clientVersion))),
      clientSettings(clientSettingsService),
      mainThreadService(mainThread) {}

PlayerModuleServices::~PlayerModuleServices() { clientSettingsService->Clear(); }

}  // namespace game::test
