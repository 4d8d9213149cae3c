#pragma once

#include <memory>

#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/normalization/user_normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_time_service.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game::test {

// The services a player's normalization runs over, registered while this object lives: the
// model's event queue, auto refresh, server settings, static data, the correctable clock and a
// real `Normalizer` over a `UserNormalizationTarget` of at most three iterations a step.
// Fixtures derive from it, so these are set up before their own members.
struct NormalizerServices {
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  std::shared_ptr<FakeAutoRefresh> autoRefresh = std::make_shared<FakeAutoRefresh>();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();
  std::shared_ptr<FakeTimeService> time = std::make_shared<FakeTimeService>();
  std::shared_ptr<UserNormalizationTarget> target =
      std::make_shared<UserNormalizationTarget>(settings, staticData, /*maxIterations=*/3);
  std::shared_ptr<Normalizer> normalizer = std::make_shared<Normalizer>(time, target);
  core::test::ScopedService<IAutoRefresh> autoRefreshSlot{autoRefresh};
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  core::test::ScopedService<IStaticDataService> staticDataSlot{staticData};
  core::test::ScopedService<ICorrectableTimeService> timeSlot{time};
  core::test::ScopedService<INormalizer> normalizerSlot{normalizer};
  PlayerModuleServices moduleServices;
};

}  // namespace game::test
