#pragma once

// The application's Facebook service: owns the Facebook plugin (created with the service) and
// the last loaded profile, starts the plugin at initialisation, and refreshes the player's
// social data and business ids on the main thread.
//
// Threads: the profile is read and written on the main thread only (checked);
// UpdateFacebookSocialData and TryLoadBusinessId hand their work to the main thread.

#include <memory>
#include <optional>

#include "base/task.h"
#include "core/app/service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/login/facebook/commands/facebook_cmds.h"
#include "game/models/login/facebook/facebook_service.h"

namespace game {

class FacebookService final : public core::Service, public IFacebookService {
 public:
  // Over the platform's plugin (FacebookManager::Create).
  FacebookService();
  explicit FacebookService(std::shared_ptr<plugins::IFacebook> facebook);

  std::shared_ptr<plugins::IFacebook> Facebook() const override { return _facebook; }
  std::optional<FacebookAccountInfo> AccountInfo() const override;
  std::optional<FacebookCredentials> CreateCredentials() const override;
  void Clear() override;
  void UpdateAccount(FacebookAccountInfo info) override;
  void UpdateFacebookSocialData(std::shared_ptr<UserSocialData> data) override;
  void TryLoadBusinessId() override;

  // Puts the permissions into the profile (an empty one when there is none); nothing for none.
  // Main thread.
  void SetPermissions(const std::optional<FacebookPermissions>& permissions);
  // Sends the command's business-ids text to the game server, without callbacks.
  void SendBusinessIds(const RequestFacebookBusinessIdsCmd& cmd);

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;

 private:
  void CheckMainThread() const;
  // Before initialisation InvalidOperationException.
  core::IMainThreadEvents& Events() const;

  const std::shared_ptr<plugins::IFacebook> _facebook;
  std::optional<FacebookAccountInfo> _accountInfo;
  core::Dep<core::IMainThread> _mainThread;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
};

}  // namespace game
