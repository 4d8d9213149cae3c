#pragma once

// Recording stand-ins for the services the authentication hands the account to: the
// advertisement manager and the ads service. Any thread.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/ads/ads_service.h"
#include "plugins/advertisement/advertisement_service.h"

namespace test_support {

class RecordingUserIds {
 public:
  std::vector<std::string> UserIds() const {
    std::lock_guard lock(_mutex);
    return _userIds;
  }

 protected:
  void Record(std::string_view id) {
    std::lock_guard lock(_mutex);
    _userIds.emplace_back(id);
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _userIds;
};

class RecordingAdvertisementService final : public plugins::IAdvertisementService,
                                            public RecordingUserIds {
 public:
  void SetUserId(std::string_view userId) override { Record(userId); }
};

class RecordingAdsService final : public plugins::IAdsService, public RecordingUserIds {
 public:
  void SetUserId(std::string_view id) override { Record(id); }
};

}  // namespace test_support
