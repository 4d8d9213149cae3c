#pragma once

// An IFacebookService for tests that need one registered but no Facebook work: the plugin is a
// logged-out ScriptedFacebookSdk (the test may log it in), the credentials follow the plugin,
// and the social-data and business-id requests are only recorded. Any thread.

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "game/models/login/facebook/facebook_service.h"
#include "plugins/facebook/facebook.h"
#include "support/scripted_facebook_sdk.h"

namespace game::test {

class RecordingFacebookService final : public IFacebookService {
 public:
  std::shared_ptr<plugins::IFacebook> Facebook() const override { return _facebook; }
  std::optional<FacebookAccountInfo> AccountInfo() const override {
    std::lock_guard lock(_mutex);
    return _accountInfo;
  }
  std::optional<FacebookCredentials> CreateCredentials() const override {
    if (!_facebook->IsLoggedIn()) return std::nullopt;
    return FacebookCredentials{_facebook->UserId(), _facebook->Token()};
  }
  void Clear() override {
    std::lock_guard lock(_mutex);
    _accountInfo.reset();
  }
  void UpdateAccount(FacebookAccountInfo info) override {
    std::lock_guard lock(_mutex);
    _accountInfo = std::move(info);
  }
  void UpdateFacebookSocialData(std::shared_ptr<UserSocialData> data) override {
    std::lock_guard lock(_mutex);
    _socialData.push_back(std::move(data));
  }
  void TryLoadBusinessId() override {
    std::lock_guard lock(_mutex);
    ++_businessIdLoads;
  }

  // The records handed to UpdateFacebookSocialData, in order.
  std::vector<std::shared_ptr<UserSocialData>> SocialDataUpdates() const {
    std::lock_guard lock(_mutex);
    return _socialData;
  }
  int BusinessIdLoads() const {
    std::lock_guard lock(_mutex);
    return _businessIdLoads;
  }

  const std::shared_ptr<platform::test::ScriptedFacebookSdk> sdk =
      std::make_shared<platform::test::ScriptedFacebookSdk>();

 private:
  const std::shared_ptr<plugins::IFacebook> _facebook = std::make_shared<plugins::Facebook>(sdk);
  mutable std::mutex _mutex;
  std::optional<FacebookAccountInfo> _accountInfo;
  std::vector<std::shared_ptr<UserSocialData>> _socialData;
  int _businessIdLoads = 0;
};

}  // namespace game::test
