#pragma once

// The games service of the desktop's local social-login layer: installed; a login (silent or
// not) answers success with the data folder's local player id and a fresh auth code, a logout a
// not-authenticated result. Each result reaches the handler once, on the executor given (a pool
// thread, as the phone's service answers on its own). The auth code is a secret: never logged.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "base/executor.h"
#include "platform/social_logins/games_service.h"
#include "platform/social_logins/local_social_identities.h"

namespace platform::social_logins {

class LocalGamesService final : public IGamesService {
 public:
  LocalGamesService(LocalSocialIdentities identities, std::shared_ptr<base::IExecutor> executor);

  bool IsInstalled() const override { return true; }
  void Init(const std::string& webClientId, LoginHandler onLoginResult) override;
  void Login(bool silent) override;
  void Logout() override;

 private:
  void Deliver(std::string loginResultJson);

  const LocalSocialIdentities _identities;
  const std::shared_ptr<base::IExecutor> _executor;
  std::atomic<uint64_t> _logins{0};
  mutable std::mutex _lock;  // guards _onLoginResult
  LoginHandler _onLoginResult;
};

}  // namespace platform::social_logins
