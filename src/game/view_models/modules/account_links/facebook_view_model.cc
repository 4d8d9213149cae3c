/*
 * Fills the row from the login model and the Facebook service, and runs the link and log-out
 * commands, whose results come back through callbacks. A successful link goes on to OnLinked,
 * which sends an account update and then reads the link state again; a failed one goes to
 * OnLinkRefused, which picks an alert or starts the account choice. The callbacks hold the row
 * weakly, so a command may outlive it.
 */
#include "game/view_models/modules/account_links/facebook_view_model.h"

#include <memory>

#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/account_links/account_choice.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& FacebookRowLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FacebookViewModel");
  return log;
}

}  // namespace

// A stored non-empty id is enough by itself: with "42" stored and Facebook logged out the answer
// is still true. No device user, or one without Facebook credentials, gives false.
bool FacebookViewModel::IsConnected() const {
  const auto guard = _login->ReadOrUseCurrent();
  const DeviceUser* user = guard.Model()->Login().Auth().GetCurrent();
  if (!user || !user->FacebookCredentials) return false;
  const auto& userId = user->FacebookCredentials->UserId;
  const auto facebook = _facebook->Facebook();
  if (facebook && facebook->IsLoggedIn() && facebook->UserId() == userId) return true;
  return userId && !userId->empty();
}

void FacebookViewModel::Refresh(core::GuardRef<ILoginModelReadonly> guard) {
  (void)guard;
  const auto facebook = _facebook->Facebook();
  IsFacebookAvailable.Set(facebook && facebook->IsInitialized());
  IsLoggedIn.Set(facebook && facebook->IsLoggedIn());
  Connected.Set(IsConnected());
  if (IsLoggedIn.Value()) ShowUserInfo();
}

void FacebookViewModel::ShowUserInfo() {
  const auto info = _facebook->AccountInfo();
  // Without a name the text shown before stays.
  if (info && info->Name && !info->Name->empty()) {
    UserFacebookInfo.Set(_localization->LocalizeFormat(ConnectedKey, *info->Name));
  }
}

void FacebookViewModel::LoginAndConnect() {
  if (_linking) return;
  // Set before Execute, so that a command which ends at once still clears the flag after it was
  // set.
  _linking = true;
  auto cmd = std::make_shared<LoginAndConnectFacebookCmd>();
  const auto weak = WeakFrom(this);
  cmd->IfOk([weak](auto& done) {
    if (const auto self = weak.lock(); self && self->Enabled()) {
      self->OnLinked(done.Output().ResultType);
    }
  });
  cmd->IfError([weak](auto& done) {
    if (const auto self = weak.lock(); self && self->Enabled()) self->OnLinkRefused(done.Output());
  });
  // Unlike the two result handlers, this one does not ask for Enabled: a row disabled during the
  // link must still drop the flag, or later presses would do nothing.
  const auto ended = [weak] {
    if (const auto self = weak.lock()) self->_linking = false;
  };
  cmd->IfFinished([ended](auto&) { ended(); });
  cmd->Execute();
}

void FacebookViewModel::OnLinked(LoginAndConnectFacebookResultType result) {
  // A user already bound to this id gets no success alert, but the account update below still
  // runs.
  if (result != LoginAndConnectFacebookResultType::AlreadyBoundToThisId) ShowAlert(SuccessKey);
  auto data = std::make_shared<UserSocialData>();
  {
    // The read guard ends with this block, before the update command starts. Without credentials
    // SocialId keeps its default and the update is sent all the same.
    const auto guard = _login->Read();
    const DeviceUser* user = guard.Model()->Login().Auth().GetCurrent();
    if (user && user->Credentials)
      data->SocialId = AuthWrapper::CreateSocialId(user->Credentials->Id);
  }
  auto update = std::make_shared<UpdateFacebookAccountCmd>(data);
  const auto refresh = [weak = WeakFrom(this)] {
    const auto self = weak.lock();
    if (!self) return;
    self->Connected.Set(self->IsConnected());
    self->ShowUserInfo();
    self->_facebook->TryLoadBusinessId();
  };
  // Hooked to the end and not to success: the link itself is already made, so the row shows it
  // even when the update fails.
  update->IfFinished([refresh](auto&) { refresh(); });
  update->Execute();
}

void FacebookViewModel::OnLinkRefused(const LoginAndConnectFacebookCmdOut& out) {
  switch (out.ResultType) {
    case LoginAndConnectFacebookResultType::AlreadyBoundToAnotherId:
      ShowAlert(BoundToOtherKey);
      break;
    case LoginAndConnectFacebookResultType::ConnectionError:
      ShowAlert(ConnectionFailKey);
      break;
    case LoginAndConnectFacebookResultType::CanceledRequest:
      ShowAlert(CanceledKey);
      break;
    case LoginAndConnectFacebookResultType::NeedsToRelogin:
      // Without the error details there is no user id to hand to the account choice, and nothing
      // is shown.
      if (out.ConnectionError) {
        // The credentials lambda holds the service and not the row, and creates the credentials
        // when it is called.
        const auto facebook = _facebook.Get();
        StartAccountChoice(
            out.ConnectionError->UserId,
            [facebook] {
              ExplicitLoginData data;
              data.FacebookCredentials = facebook->CreateCredentials();
              return data;
            },
            FacebookRowLog(), "FacebookHelper.Relogin() Error: ",
            [weak = WeakFrom(this)] {
              const auto self = weak.lock();
              return self && self->Enabled();
            });
      }
      break;
    default:
      break;
  }
}

void FacebookViewModel::ShowAlert(std::string_view messageKey) {
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title = _localization->Localize(AlertTitleKey);
  alert->Description = _localization->Localize(messageKey);
  alert->Buttons = DialogButton::Ok;
  alert->Open();
}

void FacebookViewModel::LogOut() {
  auto cmd = std::make_shared<FacebookLogoutCmd>();
  const auto dirty = [weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->MarkAsDirty();
  };
  cmd->IfFinished([dirty](auto&) { dirty(); });
  cmd->Execute();
}

}  // namespace game
