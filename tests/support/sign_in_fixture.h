#pragma once

// What sign-in needs around AuthCmdFixture: a game server over the authentication server's
// world (its segment the cluster's, the probe method routed), the signature seeds and the
// static-data cache (started), the time and static-data services, the gameplay guards and event
// queues, a normalizer recording into `calls`, and a device whose data folder is the test's own.
// The records sign-in saves outlive a service in the shared slots: they are forgotten around each
// test.
//
//   class SignInTest : public game::test::SignInFixture {};

#include <memory>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/preliminary/preliminary_actions_settings.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/user_agreement_service.h"
#include "game/models/network/signature_seed_provider.h"
#include "support/auth_cmd_fixture.h"
#include "support/fake_device_service.h"
#include "support/fake_gameplay_model.h"
#include "support/loopback_game_server.h"
#include "support/recording_event_queue.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_payment_service.h"
#include "support/recording_settings_storage.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/temp_folder.h"
#include "support/view_models/fake_localization.h"

namespace game::test {

// A game method any signed-in session may call, answered by the stand-in with an empty reply: the
// tests' probe of what a game request carries.
inline constexpr const char* kProbeGameMethod = "LogOpenBank";

class SignInFixture : public AuthCmdFixture {
 protected:
  // Out of line (sign_in_fixture.cc), with the members' making and ending.
  SignInFixture();
  ~SignInFixture() override;

  test_support::TempFolder folder;
  test_support::LoopbackGameServer game{auth.World()};
  std::shared_ptr<ServerTimeService> time = std::make_shared<ServerTimeService>();
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();
  std::shared_ptr<SignatureSeedProvider> seeds = std::make_shared<SignatureSeedProvider>();
  std::shared_ptr<StaticDataCache> cache = std::make_shared<StaticDataCache>();
  CallLog calls;
  // The client text table's store: sign-in appends the static data's table.
  std::shared_ptr<core::test::FakeLocalization> texts =
      std::make_shared<core::test::FakeLocalization>();
  // Sign-in applies the player's sound switches through it.
  std::shared_ptr<RecordingSoundService> sound = std::make_shared<RecordingSoundService>();
  // Sign-in plans the reminders and the player's pushes through it.
  std::shared_ptr<RecordingLocalNotificationService> localNotifications =
      std::make_shared<RecordingLocalNotificationService>();
  // Sign-in hands it the reply's billing data.
  std::shared_ptr<RecordingPaymentService> payments = std::make_shared<RecordingPaymentService>();

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;

  static void ForgetSignInRecords();

  Slot<core::IEventQueue<IGameplayModelReadonly>> _gameplayReadonlyEvents{
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>()};
  Slot<core::IEventQueue<IGameplayModel>> _gameplayEvents{
      std::make_shared<core::test::RecordingEventQueue<IGameplayModel>>()};
  Slot<core::IGuardService<CompositeModel>> _composite{models};
  Slot<core::IGuardService<IGameplayModel>> _gameplay{models};
  Slot<core::IGuardService<IGameplayModelReadonly>> _gameplayReadonly{models};
  Slot<ITimeService> _timeSlot{time};
  Slot<ICorrectableTimeService> _correctableTimeSlot{time};
  Slot<IStaticDataService> _staticDataSlot{staticData};
  Slot<plugins::IDeviceService> _device{
      std::make_shared<test_support::FakeDeviceService>("", folder.Path().string())};
  Slot<INormalizer> _normalizer{std::make_shared<RecordingNormalizer>(calls)};
  Slot<ISignatureSeedProvider> _seeds{seeds};
  Slot<IStaticDataCache> _cache{cache};
  Slot<plugins::ILocalizationStorage> _texts{texts};
  Slot<ISoundService> _sound{sound};
  Slot<ILocalNotificationService> _localNotifications{localNotifications};
  Slot<IPaymentService> _payments{payments};
};

}  // namespace game::test
