/*
 * Keeps the agreement info behind a mutex and mirrors it to the local store: a change replaces the
 * memory copy first, then a record of it is queued for saving, and start-up fills the memory from
 * the store before the base initialization runs.
 */
#include "game/models/login/commands/user_agreement_service.h"

#include <utility>

namespace game {

std::optional<UserAgreementInfo> UserAgreementService::GetInfo() const {
  std::lock_guard lock(_mutex);
  return _info;
}

void UserAgreementService::SetInfo(std::optional<UserAgreementInfo> info) {
  {
    std::lock_guard lock(_mutex);
    // Copied, not moved: the record below still needs the value.
    _info = info;
  }
  std::shared_ptr<IDynamicLocalSettingsService> local = _localSettings.Get();
  std::shared_ptr<core::IMainThreadEvents> events = _mainThreadEvents.Get();
  if (!local || !events) return;  // not started: memory only
  std::shared_ptr<const UserAgreementInfo> record =
      info ? std::make_shared<const UserAgreementInfo>(std::move(*info)) : nullptr;
  // The event holds the store and the record itself, not this service.
  events->Enqueue("UserAgreement.SetInfo", [local, record] { local->Save(record); });
}

void UserAgreementService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_localSettings);
  services.PullRequired(_mainThreadEvents);
}

base::Task UserAgreementService::OnInitialize() {
  std::shared_ptr<const UserAgreementInfo> stored = _localSettings->Get<UserAgreementInfo>();
  {
    std::lock_guard lock(_mutex);
    _info = stored ? std::optional<UserAgreementInfo>(*stored) : std::nullopt;
  }
  return Service::OnInitialize();
}

}  // namespace game
