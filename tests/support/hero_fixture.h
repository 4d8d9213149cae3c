#pragma once

// The player's model with its module wrappers over `data` for the hero's rules and commands: the
// game command services, a static-data service the test fills (`SetStatic`), the hero's server
// settings (`SetHeroSettings`), a recording advertisement service, model events in
// `modelEvents` and network commands to `factory`. The player is disposed with the fixture.

#include <memory>
#include <string>

#include "core/models/events/event_queue_interfaces.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/hero_settings.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_factory.h"
#include "support/game_cmd_fixture.h"
#include "support/modules_user.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/recording_network_cmd_factory.h"
#include "support/recording_user_id_services.h"
#include "support/user_cmd_fixture.h"

namespace game::test {

// Three levels: 100, 300 and 600 total experience; health 100, 120, 140; hunger and thirst caps
// 100, curse cap 50; 2 health a minute while dying; 3 thirst an attack without a weapon.
inline constexpr const char* kHeroLevels =
    R"({"li":[{"e":100,"p":{"h":100},"u":100,"t":100,"r":50,"d":2},)"
    R"({"e":300,"p":{"h":120},"u":100,"t":100,"r":50,"d":2},)"
    R"({"e":600,"p":{"h":140},"u":100,"t":100,"r":50,"d":2}],"p":3})";

class HeroFixture : public UserCmdFixture {
 protected:
  HeroFixture();
  ~HeroFixture() override;

  void SetStatic(const std::string& json);
  void SetHeroSettings(bool hungerRestoreFix);
  SpUserHeroWrapper& Hero() { return *user->Hero(); }
  UserHeroData& Record() { return *data->HeroData; }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> modelEvents =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();
  std::shared_ptr<test_support::RecordingAdvertisementService> advertisement =
      std::make_shared<test_support::RecordingAdvertisementService>();

 private:
  // Before the player, who pulls them.
  Slot<core::IEventQueue<IGameplayModelReadonly>> _modelQueueSlot{modelEvents};
  Slot<IAutoRefresh> _autoRefreshSlot{autoRefresh};
  Slot<IStaticDataService> _heroStaticSlot{staticData};
  Slot<plugins::IAdvertisementService> _advertisementSlot{advertisement};
  PlayerModuleServices _moduleServices;

 protected:
  // The main-thread hand-off the player's modules pulled.
  core::test::FakeMainThreadEvents& mainThreadEvents = *_moduleServices.mainThread;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
  std::shared_ptr<ModulesUser> user = std::make_shared<ModulesUser>(*model, data);
};

}  // namespace game::test
