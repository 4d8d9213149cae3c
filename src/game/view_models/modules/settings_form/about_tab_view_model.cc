#include "game/view_models/modules/settings_form/about_tab_view_model.h"

#include <cstdint>
#include <optional>

#include "base/format.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/sign_in_credentials.h"

namespace game {
namespace {

std::string AboutPiece(const std::optional<int64_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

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
  return base::Format("[UserId = {0}] [SocialId = {1}] [c{2} : s{3}]", AboutPiece(userId), socialId,
                      AboutPiece(clusterId), AboutPiece(segmentId));
}

void AboutTabViewModel::OpenPage(std::string_view key) {
  _url->OpenUrl(_localization->Localize(key));
}

}  // namespace game
