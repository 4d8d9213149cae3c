/*
 * Exposes the configured login servers and, at initialisation, installs a forced account as the
 * device user of its cluster. The server calls fetch the configuration asset anew each time and
 * fall back to empty values without it. The account comes from a record fixed at construction and
 * is written through the login model's edit guard.
 */
#include "game/views/common/force_login_setter.h"

#include <memory>
#include <utility>

#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "game/views/common/configs.h"

namespace game {

ForceLoginSetter::ForceLoginSetter(ForceLogin forceLogin) : _forceLogin(std::move(forceLogin)) {}

std::vector<std::string> ForceLoginSetter::Servers() const {
  auto configs = Configs::Instance();
  // Returns a copy, so the caller's list does not follow later edits of the asset.
  return configs ? configs->LoginServers.ServerNames : std::vector<std::string>();
}

int32_t ForceLoginSetter::SelectedServerIndex() const {
  auto configs = Configs::Instance();
  return configs ? configs->LoginServers.CurrentIndex : 0;
}

std::string ForceLoginSetter::AuthUrl() const {
  auto configs = Configs::Instance();
  return configs ? configs->LoginServers.AuthUrl() : std::string();
}

void ForceLoginSetter::SetServer(std::string_view serverName) {
  if (auto configs = Configs::Instance()) configs->LoginServers.SetCurrent(serverName);
}

void ForceLoginSetter::GetServices(core::Services& services) {
  Service::GetServices(services);
  // Required, because OnInitialize uses the guard service without checking for it.
  services.PullRequired(_guardService);
}

// A failure (the guard's timeout, the stores) goes to the start-up chain; the guard is released
// on the way out.
base::Task ForceLoginSetter::OnInitialize() {
  // Zero means no forced account: the guard is then never requested and the device user stays as
  // it was.
  if (_forceLogin.UserId != 0) {
    DeviceUser user;
    user.Credentials = PrimaryCredentials{_forceLogin.UserId, _forceLogin.AuthKey};
    // The guard lives only in this block, so it is released before the base initialisation runs.
    auto guard = _guardService->Edit();
    guard.Model()->Login().Auth().SetDeviceUser(_forceLogin.ClusterId, user);
  }
  return Service::OnInitialize();
}

}  // namespace game
