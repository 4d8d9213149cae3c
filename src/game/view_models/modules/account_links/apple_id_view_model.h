#pragma once

// The Sign in with Apple row of the game settings tab: shown on iOS 13 and later where the
// platform has the service, whether the device user is linked to the signed-in Apple user, and
// the link button. An Apple ID bound to another account offers the relogin popup; a refused
// link shows an alert. Late answers find the row weakly. Main thread.

#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/login/apple/apple_id_service.h"
#include "game/models/login/login_model.h"
#include "plugins/device/device_service.h"

namespace game {

class AppleIdViewModel final : public core::RefreshableViewModel<ILoginModelReadonly> {
  using Base = core::RefreshableViewModel<ILoginModelReadonly>;

 public:
  static constexpr std::string_view AlertTitleKey = "l10n:relogin-popup/apple-login#title";
  static constexpr std::string_view SuccessKey =
      "l10n:alert-popup/apple-alert/success-connect#message";
  static constexpr std::string_view BoundToOtherKey =
      "l10n:alert-popup/apple-alert/accountBoundToOtherApple#message";

  core::BoolProperty IsAvailable;
  core::BoolProperty IsLoggedIn;
  core::BoolProperty Connected;
  core::BoolProperty ConnectInProcess;

  VIEW_MODEL(AppleIdViewModel, Base, VM_FIELD(IsAvailable), VM_FIELD(IsLoggedIn),
             VM_FIELD(Connected), VM_FIELD(ConnectInProcess), VM_COMMAND(Connect))

  // Nothing while Connected or a link runs; otherwise the Apple login, then the link.
  void Connect();

 protected:
  void Refresh(core::GuardRef<ILoginModelReadonly> guard) override;

 private:
  bool Availability() const;
  void OnToken(const std::optional<std::string>& idToken);
  void ShowAlert(std::string_view messageKey);

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<ILoginModelReadonly>> _login =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  // Absent where the platform has no Sign in with Apple.
  core::Dep<AppleIdService> _apple = core::Pull<AppleIdService>();
  core::Dep<plugins::IDeviceService> _device = core::Pull<plugins::IDeviceService>();
};

}  // namespace game
