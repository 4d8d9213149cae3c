#pragma once

// The services the settings form's tabs pull at construction beside the gameplay view-model
// fixture's, as recording fakes in their registry slots: sound, notices, the name filter, the
// graphics quality, local and push notifications, the restart, the UI block, the social
// platforms, addresses, Facebook, the device and the help desk. A fixture member declared before
// the view models it makes.

#include <memory>

#include "core/models/ui/block_ui_service.h"
#include "game/models/common/sound/sound_service.h"
#include "plugins/device/device_service.h"
#include "support/darn_censor.h"
#include "support/fake_device_service.h"
#include "support/recording_block_ui_service.h"
#include "support/recording_facebook_service.h"
#include "support/recording_game_notifications.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_quality_service.h"
#include "support/recording_restart_service.h"
#include "support/recording_social_platforms_service.h"
#include "support/recording_sound_service.h"
#include "support/recording_support_service.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"

namespace game::test {

class SettingsFormServices {
 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;

  Slot<ISoundService> _soundSlot{std::make_shared<RecordingSoundService>()};
  Slot<IGameNotificationService> _noticesSlot{std::make_shared<RecordingGameNotifications>()};
  Slot<IProfanityFilterService> _profanitySlot{std::make_shared<DarnCensor>()};
  Slot<IQualityService> _qualitySlot{std::make_shared<RecordingQualityService>()};
  Slot<ILocalNotificationService> _localSlot{std::make_shared<RecordingLocalNotificationService>()};
  Slot<IPushNotificationService> _pushSlot{std::make_shared<RecordingPushNotificationService>()};
  Slot<IRestartService> _restartSlot{std::make_shared<RecordingRestartService>()};
  Slot<core::IBlockUiService> _blockSlot{std::make_shared<core::test::RecordingBlockUiService>()};
  Slot<ISocialPlatformsService> _platformsSlot{std::make_shared<RecordingSocialPlatformsService>()};
  Slot<IUrlService> _urlSlot{std::make_shared<RecordingUrlService>()};
  Slot<IFacebookService> _facebookSlot{std::make_shared<RecordingFacebookService>()};
  Slot<plugins::IDeviceService> _deviceSlot{std::make_shared<test_support::FakeDeviceService>()};
  Slot<ISupportService> _supportSlot{std::make_shared<RecordingSupportService>()};
};

}  // namespace game::test
