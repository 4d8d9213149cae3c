#pragma once

// The client setting naming the connectivity-check address of the request analytics: a small
// text file served over plain HTTP with status 200. No address is built in, so that the client
// reaches no host its user did not name: the client's own stand-in of the servers serves one, a
// client settings file names one for other servers, and without one the probe is skipped.

#include <string>
#include <string_view>

namespace game {

struct ConnectivityCheckSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "ConnectivityCheckSettings";

  std::string Url;  // empty: no probe
};

}  // namespace game
