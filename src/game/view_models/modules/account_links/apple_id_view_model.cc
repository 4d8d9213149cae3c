/*
 * Drives the Apple row through one link attempt: Connect asks the Apple service for a token,
 * OnToken sends it in a command, and the answer ends in an alert or in the account choice.
 * ConnectInProcess spans the whole attempt and keeps a second one from starting. Refresh derives
 * the other flags from the device, the Apple service and the login model.
 */
#include "game/view_models/modules/account_links/apple_id_view_model.h"

#include <charconv>
#include <memory>
#include <string>

#include "game/models/login/apple/connect_to_apple_cmd.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/account_links/account_choice.h"
#include "game/view_models/modules/account_links/apple_link.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AppleRowLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AppleIdViewModel");
  return log;
}

// The major version: the text before the first "." as an integer; 0 when it is none.
int32_t MajorVersion(const std::string& version) {
  // Without a dot, find gives npos and substr keeps the whole text: "13.4.1" and "13" both leave
  // "13".
  const std::string major = version.substr(0, version.find('.'));
  int32_t value = 0;
  const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), value);
  // The end check rejects trailing text that from_chars would accept: "13b" parses 13 but stops
  // before the b, so the result is 0.
  return error == std::errc() && end == major.data() + major.size() ? value : 0;
}

}  // namespace

bool AppleIdViewModel::Availability() const {
  const auto device = _device.Get();
  // An unreadable version counts as 0 and so hides the row, as a missing device service does.
  return device && device->DeviceType() == plugins::DeviceType::IOS &&
         !device->OperatingSystem().empty() && MajorVersion(device->OSVersion()) > 12 &&
         _apple.Get() != nullptr;
}

void AppleIdViewModel::Refresh(core::GuardRef<ILoginModelReadonly> guard) {
  const auto apple = _apple.Get();
  IsAvailable.Set(Availability());
  IsLoggedIn.Set(apple && apple->UserInfo().has_value());
  Connected.Set(IsAppleLinked(apple.get(), guard.Model()->Login().Auth().GetCurrent()));
}

void AppleIdViewModel::Connect() {
  const auto apple = _apple.Get();
  if (Connected.Value() || ConnectInProcess.Value() || !apple) return;
  // Set before Login, so a click during the attempt returns above. Each outcome handled below must
  // clear it, or the button stays dead.
  ConnectInProcess.Set(true);
  apple->Login([weak = WeakFrom(this)](const std::optional<std::string>& idToken) {
    if (const auto self = weak.lock()) self->OnToken(idToken);
  });
}

void AppleIdViewModel::OnToken(const std::optional<std::string>& idToken) {
  if (!idToken) {
    // A failed or cancelled login: nothing to link.
    ConnectInProcess.Set(false);
    return;
  }
  auto cmd = std::make_shared<ConnectToAppleCmd>(idToken, std::nullopt);
  const auto weak = WeakFrom(this);
  cmd->IfOk([weak](auto& done) {
    const auto self = weak.lock();
    if (!self) return;
    // Cleared before the Enabled check, so a row disabled meanwhile does not keep a finished
    // attempt marked as running.
    self->ConnectInProcess.Set(false);
    if (!self->Enabled()) return;
    const auto& output = done.Output();
    const std::optional<ConnectAppleAccountError> error =
        output ? output->Value.Value.Error : std::nullopt;
    if (!error) {
      self->IsLoggedIn.Set(true);
      self->ShowAlert(SuccessKey);
      return;
    }
    const auto apple = self->_apple.Get();
    StartAccountChoice(
        error->UserId,
        [apple] {
          ExplicitLoginData data;
          if (apple) data.AppleCredentials = apple->CreateCredentials();
          return data;
        },
        AppleRowLog(), "Error: ",
        [weak] {
          const auto row = weak.lock();
          return row && row->Enabled();
        });
  });
  cmd->IfError([weak](auto&) {
    const auto self = weak.lock();
    if (!self) return;
    self->ConnectInProcess.Set(false);
    if (self->Enabled()) self->ShowAlert(BoundToOtherKey);
  });
  cmd->Execute();
}

void AppleIdViewModel::ShowAlert(std::string_view messageKey) {
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title = _localization->Localize(AlertTitleKey);
  alert->Description = _localization->Localize(messageKey);
  alert->Buttons = DialogButton::Ok;
  alert->Open();
}

}  // namespace game
