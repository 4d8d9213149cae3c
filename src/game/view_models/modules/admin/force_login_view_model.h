#pragma once

// The developers' force-login form: a typed account (social id, auth key, cluster id) becomes
// the device user of its cluster and the application restarts, so that its next sign-in is that
// account's; the login server may be picked from the build's list first. The auth key is a
// secret: it is never logged. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_settings_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/login/force_login.h"
#include "game/models/login/login_model.h"
#include "game/view_models/modules/admin/navigation/admin_force_login_form_navigation.h"

namespace game {

struct ServerParams {
  std::string Name;
  // The name of the server selected now.
  std::string SelectedName;
  std::function<void(const std::string& serverName)> OnSelect;
};

// One login server of the build.
class ServerSelectableViewModel final : public core::RootSimpleViewModel,
                                        public core::ISelectable,
                                        public core::ISettableViewModel<ServerParams> {
 public:
  core::BoolProperty IsSelected;
  core::StringProperty ServerName;

  VIEW_MODEL(ServerSelectableViewModel, core::RootSimpleViewModel, VM_FIELD(IsSelected),
             VM_FIELD(ServerName), VM_COMMAND(OnSelectClick))

  // Selected when its name is the selected one (ordinal); an absent select action keeps the one
  // kept before.
  void Set(const ServerParams& params) override;
  // The select action with the row's name; nothing without one.
  void OnSelectClick();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  // Never set.
  int32_t Id() const override { return 0; }

 private:
  std::function<void(const std::string&)> _onSelect;
};

class ForceLoginViewModel final
    : public core::WindowSimpleViewModel<AdminForceLoginFormNavigation> {
 public:
  core::Collection<ServerSelectableViewModel> Servers;
  // Decimal, 64-bit.
  core::StringProperty SocialId;
  core::StringProperty AuthKey;
  // Decimal, 32-bit.
  core::StringProperty ClusterId;

  VIEW_MODEL(ForceLoginViewModel, core::WindowSimpleViewModel<AdminForceLoginFormNavigation>,
             VM_FIELD(Servers), VM_FIELD(SocialId), VM_FIELD(AuthKey), VM_FIELD(ClusterId),
             VM_COMMAND(DoLogin))

  // Nothing while the social id or the key is empty; "Failed to force login: invalid clusterId"
  // at Debug when a number does not parse. Otherwise a non-zero account becomes the cluster's
  // device user (saved), the build's login address follows a server picked since the enable,
  // and a restart is requested (also for the account 0, which changes nothing else).
  void DoLogin();
  // Makes the server the build's current login server and moves the selection mark.
  void SelectNewServer(const std::string& serverName);

 protected:
  void OnEnabled() override;

 private:
  std::string SelectedServerName() const;
  void RebuildServers();

  std::string _selectedServer;
  core::Dep<IRestartService> _restartService = core::PullRequired<IRestartService>();
  core::Dep<core::IGuardService<ILoginModel>> _loginModel =
      core::PullRequired<core::IGuardService<ILoginModel>>();
  core::Dep<IForceLoginSetter> _forceLoginSetter = core::PullRequired<IForceLoginSetter>();
  core::Dep<core::ClientSettingsService> _clientSettings =
      core::PullRequired<core::ClientSettingsService>();
};

}  // namespace game
