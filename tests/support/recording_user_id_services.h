#pragma once

// Recording stand-ins for the services the authentication hands the account to: the
// advertisement manager and the ads service. Any thread.

#include <string_view>

#include "plugins/ads/ads_service.h"
#include "plugins/advertisement/advertisement_service.h"
#include "support/recording_user_ids.h"

namespace test_support {

class RecordingAdvertisementService final : public plugins::IAdvertisementService,
                                            public RecordingUserIds {
 public:
  void SetUserId(std::string_view userId) override { RecordUserId(userId); }
};

class RecordingAdsService final : public plugins::IAdsService, public RecordingUserIds {
 public:
  void SetUserId(std::string_view id) override { RecordUserId(id); }
};

}  // namespace test_support
