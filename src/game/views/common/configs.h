#pragma once

// The build-time configuration asset: which application this is, its store pages and the login
// servers to choose from. Read through Configs::Instance() (the asset "Config/Configs").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/project_configuration_object.h"
#include "core/models/settings/build_settings.h"
#include "game/models/login/force_login.h"

namespace game {

struct BuildConfig {
  core::AppId AppId = core::AppId::Unknown;
  core::ClientType ClientType = core::ClientType::Unknown;
  std::string UpdateUrlAndroid;
  std::string UpdateUrlIos;
  std::string AppStoreId;

  const std::string& UpdateUrl() const { return UpdateUrlAndroid; }
};

// Parallel arrays, one entry per server.
struct LoginServers {
  std::vector<std::string> ServerNames{"Production"};
  std::vector<std::string> AuthUrls{""};
  std::vector<std::string> ServerGroups{""};
  std::vector<std::string> BundleServiceUrls{""};
  int32_t CurrentIndex = 0;

  // The entry at CurrentIndex; empty text when the index is outside the list.
  std::string AuthUrl() const { return At(AuthUrls); }
  std::string BundleServiceUrl() const { return At(BundleServiceUrls); }
  // None when the current entry's group is empty.
  std::optional<std::string> ServerGroup() const;
  std::size_t Count() const { return ServerNames.size(); }
  bool IsSandbox() const { return CurrentIndex != 0; }

  void Add(std::string name, std::string authUrl, std::string serverGroup, std::string bundleUrl);
  // Later entries move up; a current index past the end becomes the last index.
  void Remove(std::size_t index);
  // The first entry of that name (ordinal); an unknown name changes nothing.
  void SetCurrent(std::string_view serverName);

 private:
  std::string At(const std::vector<std::string>& values) const;
};

struct BundlesConfig {
  std::string BundlesOutputFolder;
  std::string ManifestsOutputFolder;
};

struct NetworkConfig {
  bool ManualEnable = false;
  int64_t Bandwidth = 0;
  int64_t LatencyPeriodMs = 0;
  int64_t LatencyMinLagPeriodMs = 0;
  int64_t LatencyMaxLagPeriodMs = 0;
};

class Configs final : public core::ProjectConfigurationObject<Configs>,
                      public core::IProjectRuntimeConfig {
 public:
  game::BuildConfig BuildConfig;
  game::LoginServers LoginServers;
  game::ForceLogin ForceLogin;
  game::BundlesConfig BundlesConfig;
  game::NetworkConfig NetworkConfig;
};

}  // namespace game
