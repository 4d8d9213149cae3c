#pragma once

// What the engine tells of the running application, and the few requests it takes (target frame
// rate, quit, open an address). The host sets the facts when it starts; any thread may read them.

#include <string>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "base/immortal.h"

namespace platform::engine {

class Application {
 public:
  // The folder of the application's data (read-only); empty (the working directory) until the
  // host sets it.
  static std::string DataPath();
  static void SetDataPath(std::string path);

  // The build's version text as the engine reports it ("1.89").
  static std::string Version();
  static void SetVersion(std::string version);
  // The application's identifier (its store package name); empty until the host sets it.
  static std::string Identifier();
  static void SetIdentifier(std::string identifier);
  // Never inside an editor: this engine has none.
  static bool IsEditor() { return false; }
  static std::string Platform() { return "Linux"; }
  // The writable folder of the application's own files; distinct from DataPath.
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(std::string path);

  // Frames per second the host paces to; 0 or less runs unthrottled. Read by the host every frame.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int frameRate);
  // Recorded only: a headless host has no display to synchronise with.
  static int VSyncCount();
  static void SetVSyncCount(int count);
  static int QualityLevel();
  static void SetQualityLevel(int level, bool applyExpensiveChanges);

  // The device's internet reachability: 0 none, 1 through the carrier's data network, 2 through a
  // local network (the default: a desktop is on one). Set by tests and by the headless client.
  static int InternetReachability();
  static void SetInternetReachability(int reachability);

  // Asks the live host to quit at the end of the current frame; nothing without a host.
  static void Quit();
  // Recorded and written to the console, never launched.
  static void OpenUrl(std::string_view url);
  static std::vector<std::string> OpenedUrls();

  // The platform's low-memory notification, raised by RaiseLowMemory on the calling thread (the
  // headless client and tests raise it; a device would on its main thread).
  static void RaiseLowMemory() { LowMemory.Raise(); }

 private:
  static constinit inline base::NoDestructor<base::MulticastEvent<>> _lowMemory;  // used until exit

 public:
  static constinit inline base::MulticastEvent<>& LowMemory = _lowMemory.Get();

  // Back to the defaults of a fresh process (tests; the host on destruction keeps the facts).
  static void ResetForTesting();
};

}  // namespace platform::engine
