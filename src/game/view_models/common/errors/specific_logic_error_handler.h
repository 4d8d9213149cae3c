#pragma once

#include <functional>
#include <memory>

#include "core/app/services.h"
#include "game/models/login/social_platforms_service.h"
#include "game/view_models/common/errors/error_handler.h"
#include "game/view_models/common/url_service.h"

namespace game {

// Takes the rule violations that need a decision of the player: an outdated client (code 99),
// offered the store page, and a platform player bound to another account (code -270), offered
// the switch to that account or the platform's sign-out.
class SpecificLogicErrorHandler final : public ErrorHandler {
 public:
  // Logs the account off and runs `ifOk` once that has succeeded.
  using LogoffRunner = std::function<void(std::function<void()> ifOk)>;

  // Without a runner, a LogoffCmd is executed.
  explicit SpecificLogicErrorHandler(LogoffRunner logoff = {});

  bool Open(const core::ErrorSource& source, const core::ErrorHandlePolicy& handlePolicy,
            const std::exception_ptr& e) override;

 protected:
  void GetServices(core::Services& services) override;

 private:
  std::weak_ptr<SpecificLogicErrorHandler> WeakSelf();
  void OpenInvalidClientVersion();
  void OpenBoundToAnotherUser();
  void OpenUpdateUrl();
  void SwitchToBoundAccount();
  void LogoutPlatform();

  LogoffRunner _logoff;
  core::Dep<IUrlService> _urls;
  core::Dep<ISocialPlatformsService> _socialPlatforms;
};

}  // namespace game
