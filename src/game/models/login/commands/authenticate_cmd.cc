#include "game/models/login/commands/authenticate_cmd.h"

#include <utility>

#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_version.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& AuthLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<AuthenticateCmd>();
  return log;
}

}  // namespace

AuthenticateCmd::AuthenticateCmd(std::optional<std::string> knownManifestHash,
                                 std::shared_ptr<const ExplicitLoginData> explicitLogin)
    : _knownManifestHash(std::move(knownManifestHash)), _explicitLogin(std::move(explicitLogin)) {
  SetServerMethod(kServerMethod);
  SetFailover(true);
  auto guard = core::PullRequired<core::IGuardService<ILoginModelReadonly>>()->ReadOrUseCurrent();
  if (guard.Model()->Login().Auth().IsAuthenticated()) AuthLog().Error("Already authenticated!");
}

AuthenticateCmdIn AuthenticateCmd::OnStart(ILoginModel& model) {
  AuthenticateCmdIn in;
  if (_explicitLogin) in.ExplicitLoginData = *_explicitLogin;
  in.ClientData = model.Login().Auth().GetClientData();
  in.DeviceData = MakeDeviceData();
  in.KnownManifestHash = _knownManifestHash;
  return in;
}

void AuthenticateCmd::OnOk(ILoginModel& model, const AuthenticateCmdIn& /*input*/,
                           const AuthenticateCmdOut& output) {
  AuthWrapper& auth = model.Login().Auth();
  if (!output.Hint && output.Success) {
    auth.SetIsAuthenticated(true);
    _serverSettings->Put(std::make_shared<const AuthenticateCmdOut>(output));
    auto loginService = core::PullRequired<core::IGuardService<ILoginModel>>();
    _mainThreadEvents->Enqueue("AddSuccessfulLogin", [loginService] {
      auto guard = loginService->EditOrUseCurrent();
      guard.Model()->Login().Auth().AddSuccessfulLogin();
    });
    // The advertisement, crash-report, analytics and ads user ids, the push service and the
    // local locale come with their services.
    AuthLog().Debug("User id services not registered: skipped");
  }
  const DeviceUser* current = auth.GetCurrent();
  if (current && current->Credentials) {
    AuthLog().DebugFormat("Authenticate ok: [userId={0}]", current->Credentials->Id);
  }
}

DeviceData AuthenticateCmd::MakeDeviceData() const {
  DeviceData data;
  // Linux and every other desktop platform goes as None: the server numbers only phones,
  // Windows and Mac.
  data.DeviceType = DeviceOsId::None;
  if (auto build = Build())
    data.AppClientVersion = core::ClientVersion::ToString(build->ClientVersion);
  if (auto device = _deviceService.Get()) {
    data.ApiLevel = device->ApiLevel();
    data.VersionCode = device->VersionCode();
  }
  return data;
}

}  // namespace game
