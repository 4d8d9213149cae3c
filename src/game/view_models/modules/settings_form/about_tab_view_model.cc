/*
 * Fills the tab's two text lines when it is enabled and sends a support press either to a popup or
 * into a single opening attempt. The identifiers line is pieced together from the gameplay model,
 * the login model and the server settings, read one after another. A flag on the view model keeps
 * out repeated presses, while an attempt object shared by the navigation's handlers pairs the UI
 * block with its release.
 */
#include "game/view_models/modules/settings_form/about_tab_view_model.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "base/format.h"
#include "game/models/gameplay/modules/support/commands/support_commands.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/view_models/modules/popups/support_popup_navigation.h"
#include "game/view_models/modules/support/navigation/support_form_navigation.h"

namespace game {
namespace {

std::string AboutPiece(const std::optional<int64_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

// One attempt to open the support form: its end runs once, at the first of the handlers that
// end it or when the navigation holding it is gone without opening.
class SupportAttempt {
 public:
  explicit SupportAttempt(std::function<void()> end) : _end(std::move(end)) {}
  // A copy would carry the same end, and the UI would then be unblocked twice for one block.
  SupportAttempt(const SupportAttempt&) = delete;
  SupportAttempt& operator=(const SupportAttempt&) = delete;
  ~SupportAttempt() { End(); }

  void End() {
    // The exchange empties _end before the call, so a later End, the destructor or a call made
    // from inside the end finds nothing to run.
    if (auto end = std::exchange(_end, nullptr)) end();
  }

 private:
  std::function<void()> _end;
};

}  // namespace

void AboutTabViewModel::OnEnabled() {
  RootSimpleViewModel::OnEnabled();
  UserDebugInfo.Set(GetUserInfo());
  ClientVersionInfo.Set("v" + _device->VersionCode());
}

std::string AboutTabViewModel::GetUserInfo() {
  std::optional<int64_t> userId;
  {
    const auto guard = _gameplay->ReadOrUseCurrent();
    if (guard.Model()->HasUser()) userId = guard.Model()->User().Id();
  }
  std::string socialId;
  std::optional<int64_t> clusterId;
  {
    const auto guard = _login->ReadOrUseCurrent();
    const AuthWrapperReadonly& auth = guard.Model()->Login().Auth();
    if (const DeviceUser* user = auth.GetCurrent(); user && user->Credentials) {
      socialId = AuthWrapper::CreateSocialId(user->Credentials->Id);
    }
    if (const auto cluster = auth.GetCurrentCluster()) clusterId = cluster->Id;
  }
  std::optional<int64_t> segmentId;
  if (const auto signIn = _serverSettings->Get<SignInCredentials>()) segmentId = signIn->SegmentId;
  // With user 7, no social id, cluster 2 and no segment the line reads "[UserId = 7] [SocialId = ]
  // [c2 : s]".
  return base::Format("[UserId = {0}] [SocialId = {1}] [c{2} : s{3}]", AboutPiece(userId), socialId,
                      AboutPiece(clusterId), AboutPiece(segmentId));
}

void AboutTabViewModel::OnSupportClick() {
  if (!_support->IsSupportAvailable()) {
    std::make_shared<SupportPopupNavigation>()->Open();
    return;
  }
  if (_supportOpening) return;
  _supportOpening = true;
  _blockUi->BlockUi();
  // The end captures the blocking service apart from the view model, which it holds weakly: the UI
  // is released even if the tab is destroyed first, and the flag is reset only on a living one.
  auto attempt =
      std::make_shared<SupportAttempt>([blockUi = _blockUi.Get(), weak = WeakFrom(this)] {
        blockUi->UnblockUi();
        if (const auto self = weak.lock()) self->_supportOpening = false;
      });
  auto navigation = std::make_shared<SupportFormNavigation>();
  navigation->IfOpen([attempt](SupportFormNavigation&) {
    std::make_shared<UpdateTicketsCmd>()->Execute();
    attempt->End();
  });
  navigation->IfCannotOpen([attempt](SupportFormNavigation&) { attempt->End(); });
  navigation->OpenWithSupportAuthorization();
}

void AboutTabViewModel::OpenPage(std::string_view key) {
  _url->OpenUrl(_localization->Localize(key));
}

}  // namespace game
