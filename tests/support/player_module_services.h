#pragma once

// The services the player's module wrappers pull beyond the player's own: the preliminary-action
// queue's local settings store, the client settings and the main thread. Registered for the
// object's lifetime; a test that builds the player's model with its modules holds one.

#include <cstdint>
#include <memory>

#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "support/fake_main_thread.h"
#include "support/recording_settings_storage.h"
#include "support/scoped_service.h"

namespace game::test {

struct PlayerModuleServices {
  // `clientVersion` is the build's, which the preliminary-action queue saves with its actions.
  explicit PlayerModuleServices(int32_t clientVersion = 0);
  // The settings cache is shared by every instance of a settings service: the build read here
  // must not reach the next test.
  ~PlayerModuleServices();
  PlayerModuleServices(const PlayerModuleServices&) = delete;
  PlayerModuleServices& operator=(const PlayerModuleServices&) = delete;

  std::shared_ptr<core::test::RecordingSettingsStorage> storage;
  std::shared_ptr<DynamicLocalSettingsService> localSettings;
  std::shared_ptr<core::test::FakeMainThreadEvents> mainThread;
  core::test::ScopedService<IDynamicLocalSettingsService> localSettingsService;
  std::shared_ptr<core::ClientSettingsService> clientSettingsService;
  core::test::ScopedService<core::ClientSettingsService> clientSettings;
  core::test::ScopedService<core::IMainThreadEvents> mainThreadService;
};

}  // namespace game::test
