#include "game/models/login/commands/authenticate_cmd.h"

#include <utility>

#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_version.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/local_game_settings_wrapper.h"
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

AuthenticateCmd::~AuthenticateCmd() = default;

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
    // The account's locale is the device's own: replaced in the held output, which the creator
    // reads and sign-in sends on, before its copy goes to the server settings.
    AuthenticateCmdOut& held = Output()->Value.Value;
    if (held.Success && held.Success->SocialData) {
      held.Success->SocialData->Locale = model.LocalGameSettings().Locale();
    }
    _serverSettings->Put(std::make_shared<const AuthenticateCmdOut>(held));
    auto loginService = core::PullRequired<core::IGuardService<ILoginModel>>();
    _mainThreadEvents->Enqueue("AddSuccessfulLogin", [loginService] {
      auto guard = loginService->EditOrUseCurrent();
      guard.Model()->Login().Auth().AddSuccessfulLogin();
    });
    if (output.Success->SocialData && output.Success->SocialData->SocialId) {
      SetUserIds(*output.Success->SocialData->SocialId);
    }
    _push->OnSuccessfullyAuthenticated();
  }
  const DeviceUser* current = auth.GetCurrent();
  if (current && current->Credentials) {
    AuthLog().DebugFormat("Authenticate ok: [userId={0}]", current->Credentials->Id);
  }
}

void AuthenticateCmd::SetUserIds(const std::string& socialId) const {
  if (auto advertisement = _advertisement.Get()) {
    advertisement->SetUserId(socialId);
  } else {
    AuthLog().Debug("IAdvertisementService not registered: skipped");
  }
  if (auto crashReport = _crashReport.Get()) {
    crashReport->SetUserId(socialId);
  } else {
    AuthLog().Debug("ICrashReportService not registered: skipped");
  }
  _analytics->SetUserId(socialId);
  if (auto ads = _ads.Get()) {
    ads->SetUserId(socialId);
  } else {
    AuthLog().Debug("IAdsService not registered: skipped");
  }
}

DeviceData AuthenticateCmd::MakeDeviceData() const {
  return DescribeDevice(*_deviceService, Build().get());
}

}  // namespace game
