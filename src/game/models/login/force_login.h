#pragma once

// The forced login of the developers' tools: an account the device signs in as, preset before
// the first authentication, and the choice of the build's login server.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// AuthKey is a secret: it is never logged and never taken from a command line.
struct ForceLogin {
  int32_t ClusterId = 0;
  int64_t UserId = 0;
  std::string AuthKey;
};

// The build's login servers as the developers' tools choose among them. Main thread.
class IForceLoginSetter {
 public:
  virtual ~IForceLoginSetter() = default;

  // The configured server names, in configured order.
  virtual std::vector<std::string> Servers() const = 0;
  virtual int32_t SelectedServerIndex() const = 0;
  // The authentication address of the selected server; empty when none is selected.
  virtual std::string AuthUrl() const = 0;
  // Selects the first server of that name (ordinal); an unknown name changes nothing.
  virtual void SetServer(std::string_view serverName) = 0;
};

}  // namespace game
