#pragma once

// The forced login of the developers' tools. At its initialisation a configured account (a
// non-zero UserId) becomes the device user of its cluster, under the login model's edit guard,
// before the loading screen authenticates; the server choice edits the configuration asset in
// memory. The record's key is a secret and never logged. Main thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/service.h"
#include "core/models/guards/guard_service.h"
#include "game/models/login/force_login.h"
#include "game/models/login/login_model.h"

namespace game {

class ForceLoginSetter final : public core::Service, public IForceLoginSetter {
 public:
  explicit ForceLoginSetter(ForceLogin forceLogin);

  // Over the login servers of Configs::Instance(); without the asset, no servers.
  std::vector<std::string> Servers() const override;
  int32_t SelectedServerIndex() const override;
  std::string AuthUrl() const override;
  void SetServer(std::string_view serverName) override;

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;

 private:
  const ForceLogin _forceLogin;
  core::Dep<core::IGuardService<ILoginModel>> _guardService;
};

}  // namespace game
