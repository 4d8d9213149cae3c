#pragma once

// The platform's device utilities (a link in the browser, the store's rating page, keeping the
// display awake). On Linux they are the engine's recorded URL opening and the engine screen's
// keep-on flag (recorded; the headless client prints it).

#include <string>

namespace plugins {

// Over the maker's utilities class where a Java side exists; else over the engine (the URL
// recorded, the screen's keep-on flag). No main-thread guard: callers call on the main thread.
class Utils {
 public:
  static constexpr const char* kUtilsProviderClassName = "com.velmora.utils.UtilsProvider";

  // An empty link is refused on the engine console without a call.
  static void OpenUrl(const std::string& link);
  // The store page of the running application's identifier; `storeId` is not used.
  static void RateUs(const std::string& storeId);
  // True keeps the screen on; false returns to the system's screen timeout.
  static void SetKeepScreenOnStatus(bool status);
};

}  // namespace plugins
