#pragma once

// The services the map wrapper, its timed events and their neighbours pull, in place before a
// test builds the player: a recording event queue and normalizer, a fake auto-refresh, the server
// settings, the static data read from the given JSON, and a fake clock at the given time. A test
// fixture's base beside ::testing::Test.

#include <memory>
#include <stdexcept>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game::test {

struct MapServicesBed {
  MapServicesBed(const char* staticDataJson, base::DateTime now) {
    time->Set(now);
    auto read = json::FromJsonStr<StaticData>(staticDataJson);
    if (!read) throw std::runtime_error("the static data did not read");
    staticData->Set(std::make_shared<StaticData>(std::move(*read)));
  }
  ~MapServicesBed() { settings->Uninitialize().Wait(); }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  CallLog log;
  core::test::ScopedService<INormalizer> normalizer{std::make_shared<RecordingNormalizer>(log)};
  core::test::ScopedService<IAutoRefresh> autoRefresh{std::make_shared<FakeAutoRefresh>()};
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticDataSlot{staticData};
  std::shared_ptr<FakeTimeService> time = std::make_shared<FakeTimeService>();
  core::test::ScopedService<ITimeService> timeSlot{time};
  core::test::ScopedService<ICorrectableTimeService> correctableSlot{time};
  PlayerModuleServices moduleServices;
};

}  // namespace game::test
