#pragma once

// The raid bench screens' fixture: a player signed in inside the sector of pvp_chest_bed.h (the
// thief's table 2 with its storage 20: a stone, a stored chest and, when opened, a chest on the
// open slot), with the pockets a test gives (else empty), 40 crystals and 100 soft currency, the
// process clock and the test clock at the bed's time (plus the minutes given), and the sound,
// analytics and notification services the item cells and the inventory panels pull.

#include <cstdint>
#include <memory>
#include <string>

#include "base/clock.h"
#include "base/date_time.h"
#include "core/models/analytics/firebase_service.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/pvp_chest_bed.h"
#include "support/recording_firebase_service.h"
#include "support/recording_game_notifications.h"
#include "support/recording_sound_service.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game::test {

inline constexpr int32_t kBedTable = 2;

class ThiefsTableFixture : public SocialScreensFixture {
 protected:
  // `raids`: the player's raid part as JSON.
  void SignInAtTable(bool opened, int64_t minutesSinceTaken = 0,
                     const std::string& staticRows = OrderStatics(),
                     const std::string& raids = R"({"n":5})") {
    const base::DateTime now = kOrderNow + base::TimeSpan::FromMinutes(minutesSinceTaken);
    clock->Set(now);
    // The commands' rules read the process clock; a later sign-in's override replaces the last
    // one (reset first: an override restores, at its end, the clock it found).
    wallClock.reset();
    wallClock = std::make_unique<base::ScopedClockOverride>(base::Ticks{0}, now.Ticks());
    // Item moves are queued at the model's time.
    std::dynamic_pointer_cast<RecordingNormalizer>(core::PullRequired<INormalizer>().Get())
        ->normalizedTo = now;
    statics->Set(ReadStaticData(staticRows));
    auto data = std::make_shared<UserGameData>();
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(OrderScene(opened));
    data->MapData = std::make_shared<UserMapData>();
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, kOrderNow);
    data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(
        R"({"p":{"i":7,"n":4,"g":{"1":)" + pockets + "}}}");
    data->AccountData =
        json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":40,"t":100}})");
    data->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(raids);
    data->GameSettingsData = json::FromJsonStr<std::shared_ptr<UserGameSettingsData>>(R"({"i":1})");
    data->NormalizationTime = now;
    data->Random = std::make_shared<StatefulRandom>(5);
    data->HeroData = std::make_shared<UserHeroData>();
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
  }

  // The pockets (storage 1 of the player's container 7) as JSON; empty unless a test sets them
  // before SignInAtTable.
  std::string pockets = R"({"i":1,"y":1,"t":[],"s":{}})";
  std::unique_ptr<base::ScopedClockOverride> wallClock;
  UserGameData* player = nullptr;  // held by the model
  std::shared_ptr<RecordingSoundService> sounds = std::make_shared<RecordingSoundService>();
  std::shared_ptr<RecordingGameNotifications> notifications =
      std::make_shared<RecordingGameNotifications>();

 private:
  core::test::ScopedService<ISoundService> _soundsSlot{sounds};
  core::test::ScopedService<IGameNotificationService> _notificationsSlot{notifications};
  core::test::ScopedService<core::IFirebaseService> _firebaseSlot{
      std::make_shared<test_support::RecordingFirebaseService>()};
};

}  // namespace game::test
