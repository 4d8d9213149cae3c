#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The applications of the maker that this client can be built as.
enum class AppId : int32_t { Unknown = 0, Velmora = 1 };

enum class ClientType : int32_t { Unknown = 0, Web = 1, Mobile = 2, WebGL = 3 };

// Which client this is and where it connects first; filled by the backend at every start.
struct BuildSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "BuildSettings";

  core::AppId AppId = core::AppId::Unknown;
  core::ClientType ClientType = core::ClientType::Unknown;
  int32_t ClientVersion = 0;  // ClientVersion::ToInt of the build's version text
  std::string ServerGroup;    // empty when no login server entry is selected
  std::string AuthUrl;
  std::string BundlesUrl;
  std::string UpdateUrl;  // the store page opened when the client must be updated
};

}  // namespace core
