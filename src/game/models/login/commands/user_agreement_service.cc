#include "game/models/login/commands/user_agreement_service.h"

#include <utility>

#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& Log() {
  static logging::ILog& log = logging::LogManager::GetLogger<UserAgreementService>();
  return log;
}

}  // namespace

std::optional<UserAgreementInfo> UserAgreementService::GetInfo() const {
  std::lock_guard lock(_mutex);
  return _info;
}

void UserAgreementService::SetInfo(std::optional<UserAgreementInfo> info) {
  {
    std::lock_guard lock(_mutex);
    _info = info;
  }
  std::shared_ptr<IDynamicLocalSettingsService> local = _localSettings.Get();
  std::shared_ptr<core::IMainThreadEvents> events = _mainThreadEvents.Get();
  if (!local || !events) return;
  std::shared_ptr<const UserAgreementInfo> record =
      info ? std::make_shared<const UserAgreementInfo>(std::move(*info)) : nullptr;
  events->Enqueue("UserAgreement.SetInfo", [local, record] { local->Save(record); });
}

void UserAgreementService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.Pull(_localSettings);
  services.PullRequired(_mainThreadEvents);
}

base::Task UserAgreementService::OnInitialize() {
  std::shared_ptr<const UserAgreementInfo> stored;
  if (auto local = _localSettings.Get()) {
    stored = local->Get<UserAgreementInfo>();
  } else {
    Log().Debug("IDynamicLocalSettingsService not registered: the agreement is kept in memory");
  }
  {
    std::lock_guard lock(_mutex);
    _info = stored ? std::optional<UserAgreementInfo>(*stored) : std::nullopt;
  }
  return Service::OnInitialize();
}

}  // namespace game
