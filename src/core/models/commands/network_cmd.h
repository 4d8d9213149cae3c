#pragma once

// What a logic command holds of the network command that runs one request for it. The transport
// implements it; the logic command configures it, executes it and is then driven by it.

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// What a network command's starting step answers.
enum class CmdStartingStatus : int32_t {
  Default = 0,  // send the request
  Cached = 1,   // the output is already known: send nothing, report success at once
};

class INetworkCmd {
 public:
  virtual ~INetworkCmd() = default;

  // The command's name in logs and analytics: the logic command's tag.
  virtual std::string Tag() const = 0;
  // Timeout of one attempt, in milliseconds.
  virtual void SetTimeout(int32_t ms) = 0;
  // True chooses the retry policy, false none.
  virtual void SetFailover(bool enabled) = 0;
  // Character set that overrides the reply's own; none keeps the reply's.
  virtual void SetResponseCharSet(const std::optional<std::string>& value) = 0;
  // Starts the request.
  virtual void Execute() = 0;
  // Stops the request.
  virtual void Abort() = 0;
};

}  // namespace core
