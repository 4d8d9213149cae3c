/*
 * Holds the help-desk wrapper between the application's initialisation and its stop, and supplies
 * the player's identity for it. Construction settles whether the configuration can be used,
 * GetServices pulls the device service and login model that the identity methods need, and
 * OnInitialize then creates the wrapper. A null wrapper is the single sign of missing support,
 * which the commands and SetToken check before sending anything.
 */
#include "game/models/gameplay/modules/support/service/support_service.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/support/commands/support_commands.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/gameplay/settings_adapter.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SupportServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<SupportService>();
  return log;
}

// The empty fallback is static because a reference is returned; a local one would be gone before
// the constructor reads it.
const plugins::ZendeskConfigData& ActiveConfiguration() {
  static const plugins::ZendeskConfigData none;
  auto config = plugins::ZendeskConfig::Instance();
  return config ? config->Configuration() : none;
}

// The current cluster's device user's account id and the cluster; none without one.
struct CurrentAccount {
  int64_t id;
  int32_t clusterId;
};

// A missing cluster, device user or credentials all count as no account. The result holds plain
// copies, so callers can use it after releasing the guard on the model.
std::optional<CurrentAccount> FindCurrentAccount(const ILoginModelReadonly& model) {
  const AuthWrapperReadonly& auth = model.Login().Auth();
  const std::optional<int32_t> clusterId = auth.GetCurrentClusterId();
  if (!clusterId) return std::nullopt;
  const DeviceUser* user = auth.GetDeviceUser(*clusterId);
  if (!user || !user->Credentials) return std::nullopt;
  return CurrentAccount{user->Credentials->Id, *clusterId};
}

}  // namespace

SupportService::SupportService(ZendeskProvider zendeskProvider)
    : SupportService(std::move(zendeskProvider), ActiveConfiguration()) {}

SupportService::SupportService(ZendeskProvider zendeskProvider,
                               const plugins::ZendeskConfigData& configuration)
    : _zendeskProvider(std::move(zendeskProvider)) {
  // A missing provider is a caller's mistake and throws, whereas bad form ids are only logged
  // below.
  if (!_zendeskProvider) throw base::ArgumentNullException("zendeskProvider");
  try {
    _formIds = plugins::ParseFormIds(configuration.FormIds());
    // Set only once parsing has succeeded; a FormatException leaves it false, and OnInitialize
    // then never calls the provider.
    _configurationUsable = true;
  } catch (const base::FormatException& e) {
    // The message names the asset and what is wrong, never its values.
    SupportServiceLog().Error(std::string("The help desk cannot be used: ") + e.what());
  }
}

void SupportService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_deviceService);
  services.PullRequired(_loginModel);
}

base::Task SupportService::OnInitialize() {
  if (_configurationUsable) {
    try {
      _zendesk = _zendeskProvider(std::make_shared<SettingsAdapter>());
    } catch (const std::exception&) {
      SupportServiceLog().Error("The help desk cannot be used: its start failed",
                                std::current_exception());
      _zendesk = nullptr;
    }
  }
  // Reached with or without a wrapper, so a help desk that fails to start does not hold up
  // initialisation.
  return Service::OnInitialize();
}

base::Task SupportService::OnUninitialize() {
  // From here on a queued command step that asks for the wrapper gets an
  // InvalidOperationException, which Guarded turns into the command's error.
  _zendesk = nullptr;
  return Service::OnUninitialize();
}

std::string SupportService::Name() {
  std::optional<CurrentAccount> account;
  {
    auto guard = _loginModel->Read();
    account = FindCurrentAccount(*guard.Model());
  }
  return account ? AuthWrapper::CreateSocialId(account->id)
                 : _deviceService->DeviceUniqueIdentifier();
}

std::string SupportService::Email() {
  return _deviceService->DeviceUniqueIdentifier() + "@" + kSupportMailDomain;
}

void SupportService::MigrateTicketsIfNeed() {
  std::optional<CurrentAccount> account;
  {
    auto guard = _loginModel->Read();
    account = FindCurrentAccount(*guard.Model());
  }
  // Without an account there is no key to move tickets to, so the edit guard is not taken at all.
  if (!account) return;
  auto guard = _loginModel->Edit();
  guard.Model()->Support().MigrateTicketsFromNotRegisteredUser(account->id, account->clusterId);
}

// The command must be owned by a shared_ptr, since it calls shared_from_this; its queued work and
// callbacks then keep it alive after this returns.
void SupportService::PrepareSupport() { std::make_shared<PrepareSupportCmd>()->Execute(); }

void SupportService::PrepareSupportAndThen(std::function<void()> onSuccess,
                                           std::function<void()> onError) {
  auto cmd = std::make_shared<PrepareSupportCmd>();
  // Either callback may be empty. The handlers are attached before Execute, because without
  // support the error is reported during Start.
  cmd->IfOk([onSuccess = std::move(onSuccess)] {
       if (onSuccess) onSuccess();
     })
      .IfError([onError = std::move(onError)] {
        if (onError) onError();
      });
  cmd->Execute();
}

void SupportService::SetToken(const std::string& token, const std::optional<std::string>& locale) {
  if (!_zendesk) {
    SupportServiceLog().Warn("The help desk is not available: the push token is not sent");
    return;
  }
  // No handlers are attached, so the outcome is not reported to the caller; a missing locale is
  // passed as an empty string.
  _zendesk->SetPushTokenCmd(token, locale.value_or(""))->Execute();
}

}  // namespace game
