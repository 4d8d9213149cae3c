#pragma once

// The first server command of every run: tells the authentication server who the device is and
// which login the user asked for, and takes the game servers' sign-in credentials, the account's
// social data and the bundle manifest. The server's chain (if any) runs before the result counts.
// A hint, or a reply with neither part, ends in the success callback with nothing stored: the
// creator looks at Success itself.

#include <memory>
#include <optional>
#include <string>

#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/diagnostics/crash_report_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/common/notifications/push_notification_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/commands/auth_logic_cmds.h"
#include "game/models/login/explicit_login_data.h"
#include "plugins/ads/ads_service.h"
#include "plugins/advertisement/advertisement_service.h"
#include "plugins/device/device_service.h"

namespace game {

class AuthenticateCmd : public AuthExtLogicCmd<AuthenticateCmdIn, AuthenticateCmdOut> {
 public:
  static constexpr const char* kServerMethod = "AuthenticateIncludeBundlesManifest";

  // Logs "Already authenticated!" when this run is already authenticated.
  explicit AuthenticateCmd(std::optional<std::string> knownManifestHash = std::nullopt,
                           std::shared_ptr<const ExplicitLoginData> explicitLogin = nullptr);
  ~AuthenticateCmd() override;

 protected:
  using AuthExtLogicCmd::OnOk;

  AuthenticateCmdIn OnStart(ILoginModel& model) override;
  void OnOk(ILoginModel& model, const AuthenticateCmdIn& input,
            const AuthenticateCmdOut& output) override;

 private:
  DeviceData MakeDeviceData() const;
  // The account to the advertisement manager, crash reports, analytics and ads, in this order;
  // a service not registered is skipped.
  void SetUserIds(const std::string& socialId) const;

  const std::optional<std::string> _knownManifestHash;
  const std::shared_ptr<const ExplicitLoginData> _explicitLogin;

  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();
  core::Dep<plugins::IDeviceService> _deviceService = core::PullRequired<plugins::IDeviceService>();
  core::Dep<plugins::IAdvertisementService> _advertisement =
      core::Pull<plugins::IAdvertisementService>();
  core::Dep<core::ICrashReportService> _crashReport = core::Pull<core::ICrashReportService>();
  core::Dep<core::IFirebaseService> _analytics = core::PullRequired<core::IFirebaseService>();
  core::Dep<plugins::IAdsService> _ads = core::Pull<plugins::IAdsService>();
  core::Dep<IPushNotificationService> _push = core::PullRequired<IPushNotificationService>();
};

}  // namespace game
