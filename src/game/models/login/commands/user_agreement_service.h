#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/login/user_agreement_service.h"

namespace game {

// The info lives in memory from OnInitialize (the stored record, or none) and is saved to the
// local settings store on the main thread (tag "UserAgreement.SetInfo"); the store keeps it
// owner-only. Any thread.
class UserAgreementService final : public core::Service, public IUserAgreementService {
 public:
  UserAgreementService() = default;

  std::optional<UserAgreementInfo> GetInfo() const override;
  void SetInfo(std::optional<UserAgreementInfo> info) override;

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;

 private:
  core::Dep<IDynamicLocalSettingsService> _localSettings;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;

  mutable std::mutex _mutex;  // guards _info
  std::optional<UserAgreementInfo> _info;
};

}  // namespace game
