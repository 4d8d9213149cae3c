#pragma once

// The user-agreement consent of the loading screen: when sign-in is refused because the player
// has not accepted the user agreement, Init asks with a system dialog offering Accept and
// Privacy policy. Privacy policy shows the policy text of the device's language (or opens the
// policy page and asks again in an alert); Accept sends the acceptance and, once the server has
// confirmed it, logs GdprAccepted and runs the callback. Every dialog is non-cancelable: the
// player leaves only by accepting. No window and no bindable members.
//
// Threads: main thread. The dialogs report their presses there, and the acceptance command,
// made there, delivers its success there; the callbacks hold the view model weakly.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/view_models/simple_view_model.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/privacy_police_resource_service.h"
#include "game/view_models/common/url_service.h"
#include "plugins/device/device_service.h"

namespace game {

class GDPRViewModel final : public core::SimpleViewModel {
 public:
  static constexpr std::string_view UserAgreementIsNotAcceptedTitleKey =
      "l10n:internal/gdpr-control/user-aggreement-not-accepted#title";
  static constexpr std::string_view UserAgreementIsNotAcceptedDescriptionKey =
      "l10n:internal/gdpr-control/user-aggreement-not-accepted#description";
  static constexpr std::string_view PrivacyPolicyLinkKey =
      "l10n:internal/gdpr-control/privacy-policy#url";
  static constexpr std::string_view DefaultLocaleFileName = "en";

  VIEW_MODEL(GDPRViewModel, core::SimpleViewModel)

  // Keeps the callback (replacing an earlier one), localises the dialog's title and text and
  // opens the consent dialog.
  void Init(std::function<void()> callback);

  // The policy text's name for a device locale: its first two letters lower-cased when they are
  // two ASCII letters, else DefaultLocaleFileName.
  static std::string PrivacyPolicyLanguage(const std::optional<std::string>& deviceLocale);

 private:
  void OnGlobalDataProtectionRegulationPopupOpen();
  // Shared by the three dialogs.
  void OnGlobalDataProtectionRegulationPopupClick(DialogButton button);
  void LoadPrivacyPolicy();
  void Accept();
  // A non-cancelable system dialog whose presses go to the consent click.
  void OpenNativeDialog(const std::string& message, DialogButton buttons);

  std::function<void()> _callback;
  std::string _title;
  std::string _description;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IUrlService> _urlService = core::PullRequired<IUrlService>();
  core::Dep<core::IFirebaseService> _firebase = core::PullRequired<core::IFirebaseService>();
  core::Dep<IPrivacyPoliceResourceService> _privacyPolice =
      core::PullRequired<IPrivacyPoliceResourceService>();
  core::Dep<plugins::IDeviceService> _deviceService = core::PullRequired<plugins::IDeviceService>();
};

}  // namespace game
