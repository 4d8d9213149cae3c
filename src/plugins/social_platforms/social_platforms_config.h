#pragma once

// The social platforms' configuration asset ("Config/SocialPlatformsConfig").

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/data_asset.h"

namespace plugins {

class SocialPlatformsConfig final : public platform::engine::DataAsset {
 public:
  static constexpr std::string_view kResourcePath = "Config/SocialPlatformsConfig";

  std::string AppId;
  std::string WebClientId;  // handed to the games service when the platform is created

  // The asset, loaded from the resources on first use and kept; none while it is missing (a
  // later call looks again).
  static std::shared_ptr<SocialPlatformsConfig> Instance();
};

}  // namespace plugins
