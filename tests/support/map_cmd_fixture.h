#pragma once

// A signed-in player of the map commands' tests: a UserCmdFixture whose model's player is a
// ModulesUser over the record `Load` reads, with the services the map, scene and transport
// modules pull in their slots (the clock at `time`, the static data, the planned pushes).

#include <memory>
#include <string>

#include "base/date_time.h"
#include "core/models/events/event_queue_interfaces.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/fake_time_service.h"
#include "support/modules_user.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/recording_local_notification_service.h"
#include "support/user_cmd_fixture.h"

namespace game::test {

class MapCmdFixture : public UserCmdFixture {
 protected:
  MapCmdFixture(base::DateTime now, const char* staticJson);
  ~MapCmdFixture() override;

  // Signs the player of `playerJson` in, after the one signed in before is disposed.
  void Load(const std::string& playerJson);
  void Load(std::shared_ptr<UserGameData> record);
  static std::shared_ptr<UserGameData> ReadPlayer(const std::string& playerJson);

  SpMapWrapper& Map() { return *user->Map(); }
  int32_t Hash() const { return user->CalcHash(); }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> modelEvents =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();
  std::shared_ptr<FakeTimeService> time = std::make_shared<FakeTimeService>();
  std::shared_ptr<RecordingLocalNotificationService> pushes =
      std::make_shared<RecordingLocalNotificationService>();

 private:
  // Before the player and the commands, who pull them.
  Slot<core::IEventQueue<IGameplayModelReadonly>> _modelQueueSlot{modelEvents};
  Slot<IAutoRefresh> _autoRefreshSlot{autoRefresh};
  Slot<IStaticDataService> _staticSlot{staticData};
  Slot<ITimeService> _timeSlot{time};
  Slot<ILocalNotificationService> _pushesSlot{pushes};
  PlayerModuleServices _moduleServices;

 protected:
  core::test::FakeMainThreadEvents& mainThreadEvents = *_moduleServices.mainThread;
  std::shared_ptr<UserGameData> data;
  std::shared_ptr<ModulesUser> user;
};

}  // namespace game::test
