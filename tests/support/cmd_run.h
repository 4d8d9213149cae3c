#pragma once

// Runs a logic command the way the commands' tests compare its ending.

#include <memory>
#include <string>

namespace game::test {

// Runs `cmd` and answers how it ended so far: "pending" while it waits (on the server), "ok", or,
// when it failed, what `lastFailure()` says of the failure. `outcome` is "pending", "ok" or
// "error", and goes on following the command after the return.
template <class TCmd, class TLastFailure>
std::string RunCmd(const std::shared_ptr<TCmd>& cmd, std::string& outcome,
                   const TLastFailure& lastFailure) {
  outcome = "pending";
  cmd->IfOk([&outcome] { outcome = "ok"; }).IfError([&outcome] { outcome = "error"; });
  cmd->Execute();
  return outcome == "error" ? lastFailure() : outcome;
}

}  // namespace game::test
