#pragma once

// Sign-in to the game server: tells the server who the player is and what the device is, sends
// the unconfirmed optimistic actions back, and takes in one reply the session, the server time,
// the player's data, the static data (or only its hash when the cache holds it) and the server
// settings. Its success builds the signed-in player's model and starts the user thread.
//
// The reply is checked before anything changes: without "l", or without the player's data when
// it is no redirection, the command fails with LogicException code 0. A redirection (at most
// kMaxRedirects in one run) sends the request anew to the named segment and sets nothing else.
// A reply that names a cached static data set the cache cannot give (a miss, or a file that
// fails to load) is not applied either: the request goes again without known hashes, so the
// server sends the tables.
// A failure is reported with the source Auth and the tag "SignIn".
//
// OnOk runs on the thread that delivers the reply; the model is changed only under one edit
// guard of the composite model. Services of other subsystems that are not registered skip their
// step with a debug line naming the service.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/settings/client_settings_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/support/support_service.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/gameplay/preliminary/preliminary_actions_settings.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_thread.h"
#include "game/models/login/commands/sign_in_dto.h"
#include "game/models/login/facebook/facebook_service.h"
#include "plugins/advertisement/advertisement_service.h"
#include "plugins/device/device_service.h"
#include "plugins/localization/localization_storage.h"

namespace game {

class SignInCmd : public GameLogicCmd<SignInDto, SignInResultDto> {
 public:
  static constexpr const char* kServerMethod = "SignIn";
  static constexpr int32_t kMaxRedirects = 5;

  explicit SignInCmd(UserSocialData socialData);
  ~SignInCmd() override;

 protected:
  using GameLogicCmd::OnOk;

  SignInDto OnStart() override;
  OkStatus OnOk(const SignInResultDto& reply) override;
  void OnError(const std::exception_ptr& e) override;

 private:
  // The accounts of this device: each cluster in map order, its social ids in list order.
  std::vector<UserInfo> ReadUserInfos();
  // The reply's tables, else the cached set it names; none when that set cannot be loaded and
  // the request goes again asking for the tables (once: a second miss is a LogicException).
  std::shared_ptr<StaticData> ResolveStaticData(const SignInResultDto& reply,
                                                const SignInResult& result);
  void ApplyStaticData(const SignInResultDto& reply, const SignInResult& result,
                       const std::shared_ptr<StaticData>& data);
  void TrackAdvertising(const SignInResult& result);
  void BuildModel(const SignInResult& result);
  // Only while the player has push notifications on.
  void ScheduleLocalNotifications(const CompositeModel& model, const SpUserWrapper& user,
                                  const SignInResult& result);

  const UserSocialData _socialData;
  std::shared_ptr<const PreliminaryActionsSettings> _preliminaryActions;
  int32_t _redirects = 0;
  bool _refetchStaticData = false;  // a named cached set failed to load: no hash is announced

  core::Dep<core::IGuardService<CompositeModel>> _models =
      core::PullRequired<core::IGuardService<CompositeModel>>();
  core::Dep<core::IGuardService<ILoginModelReadonly>> _login =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  core::Dep<core::ClientSettingsService> _clientSettings =
      core::PullRequired<core::ClientSettingsService>();
  core::Dep<ICorrectableTimeService> _time = core::PullRequired<ICorrectableTimeService>();
  core::Dep<IUserThread> _userThread = core::PullRequired<IUserThread>();
  core::Dep<plugins::IDeviceService> _deviceService = core::PullRequired<plugins::IDeviceService>();
  core::Dep<IStaticDataCache> _staticDataCache = core::PullRequired<IStaticDataCache>();
  core::Dep<plugins::ILocalizationStorage> _texts =
      core::PullRequired<plugins::ILocalizationStorage>();
  core::Dep<IPaymentService> _payment = core::PullRequired<IPaymentService>();
  core::Dep<ILocalNotificationService> _localNotifications =
      core::PullRequired<ILocalNotificationService>();
  core::Dep<plugins::IAdvertisementService> _advertisement =
      core::Pull<plugins::IAdvertisementService>();
  core::Dep<IFacebookService> _facebook = core::PullRequired<IFacebookService>();
  core::Dep<ISupportService> _support = core::Pull<ISupportService>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();
  core::Dep<IDynamicLocalSettingsService> _localSettings =
      core::PullRequired<IDynamicLocalSettingsService>();
};

}  // namespace game
