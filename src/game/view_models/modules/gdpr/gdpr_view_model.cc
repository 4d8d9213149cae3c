/*
 * Runs the consent as a chain of dialogs that share one click handler. Init stores the callback
 * and texts and opens the first dialog; a press on the policy button leads to a further dialog
 * wired to the same handler, and a press on Accept executes the command. The stored callback runs
 * from that command's success handler, after the analytics event.
 */
#include "game/view_models/modules/gdpr/gdpr_view_model.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/login/commands/accept_user_agreement_cmd.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/native_popup_navigation.h"
#include "plugins/analytics/firebase_event_type.h"

namespace game {
namespace {

// The agreement the consent accepts.
constexpr int32_t kGdprAgreementId = 1;

// Compares plain ASCII ranges, so bytes of accented or other non-ASCII letters are refused.
bool IsPolicyLanguageLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string GDPRViewModel::PrivacyPolicyLanguage(const std::optional<std::string>& deviceLocale) {
  // The code names a text resource: anything but two letters falls back to the default.
  if (!deviceLocale || deviceLocale->size() < 2 || !IsPolicyLanguageLetter((*deviceLocale)[0]) ||
      !IsPolicyLanguageLetter((*deviceLocale)[1])) {
    return std::string(DefaultLocaleFileName);
  }
  std::string code = deviceLocale->substr(0, 2);
  // Setting bit 0x20 lower-cases an ASCII letter and leaves a lower-case one alone: 'D' (0x44)
  // becomes 'd' (0x64), so "DE-at" gives "de". It is right only for letters, which the check above
  // ensures.
  for (char& c : code) c = static_cast<char>(c | 0x20);
  return code;
}

void GDPRViewModel::Init(std::function<void()> callback) {
  _callback = std::move(callback);
  // The texts are stored before the dialog opens because it reads them, and the later dialogs
  // reuse them.
  _title = _localization->Localize(UserAgreementIsNotAcceptedTitleKey);
  _description = _localization->Localize(UserAgreementIsNotAcceptedDescriptionKey);
  OnGlobalDataProtectionRegulationPopupOpen();
}

void GDPRViewModel::OnGlobalDataProtectionRegulationPopupOpen() {
  OpenNativeDialog(_description, DialogButton::Accept | DialogButton::PrivacyPolicy);
}

void GDPRViewModel::OpenNativeDialog(const std::string& message, DialogButton buttons) {
  auto dialog = std::make_shared<NativePopupNavigation>(_title, message, buttons, false);
  dialog->IfClick([weak = WeakFrom(this)](NativePopupNavigation&, DialogButton button) {
    if (auto self = weak.lock()) self->OnGlobalDataProtectionRegulationPopupClick(button);
  });
  dialog->Open();
}

// Buttons other than these two are ignored.
void GDPRViewModel::OnGlobalDataProtectionRegulationPopupClick(DialogButton button) {
  if (button == DialogButton::PrivacyPolicy) {
    LoadPrivacyPolicy();
  } else if (button == DialogButton::Accept) {
    Accept();
  }
}

void GDPRViewModel::Accept() {
  auto cmd = std::make_shared<AcceptUserAgreementCmd>(std::vector<int32_t>{kGdprAgreementId});
  // A failure reaches the command error service from the command itself.
  cmd->IfOk([weak = WeakFrom(this)] {
    // The locked pointer keeps the view model alive while the callback runs, even if the callback
    // drops the last other owner.
    auto self = weak.lock();
    if (!self) return;
    plugins::FirebaseExtensions::LogEvent(*self->_firebase,
                                          plugins::FirebaseEventType::GdprAccepted);
    const auto callback = self->_callback;  // the callback may start a new consent
    if (callback) callback();
  });
  cmd->Execute();
}

void GDPRViewModel::LoadPrivacyPolicy() {
  const std::string language = PrivacyPolicyLanguage(_deviceService->DeviceLocale());
  if (const auto text = _privacyPolice->TryLoad(language)) {
    // The policy text is already on display here, so this dialog offers Accept alone.
    OpenNativeDialog(*text, DialogButton::Accept);
    return;
  }
  _urlService->OpenUrl(_localization->Localize(PrivacyPolicyLinkKey));
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title = _title;
  alert->Description = _description;
  alert->IsCancellable = false;
  // The policy is now outside the dialog, so both choices are offered again; another press on
  // PrivacyPolicy comes back to this method and repeats the attempt.
  alert->Buttons = DialogButton::Accept | DialogButton::PrivacyPolicy;
  alert->IfClick([weak = WeakFrom(this)](AlertPopupNavigation&, DialogButton button) {
    if (auto self = weak.lock()) self->OnGlobalDataProtectionRegulationPopupClick(button);
  });
  alert->Open();
}

}  // namespace game
