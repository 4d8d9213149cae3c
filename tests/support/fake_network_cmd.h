#pragma once

// A network command that records how its logic command configured it and drives the logic
// command's steps when the test says so, on the test's chosen thread.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/commands/cmd_interfaces.h"
#include "core/models/commands/network_cmd.h"

namespace core::test {

template <class TCmdInput, class TCmdOutput>
class FakeNetworkCmd : public INetworkCmd {
 public:
  using LogicCmd = ILogicCmd<TCmdInput, TCmdOutput>;

  // Holds the logic command until Finished, and takes its tag, as a network command does.
  explicit FakeNetworkCmd(std::shared_ptr<LogicCmd> cmd)
      : _cmd(std::move(cmd)), _tag(_cmd->Tag()) {}

  std::string Tag() const override { return _tag; }
  void SetTimeout(int32_t ms) override {
    calls.push_back("SetTimeout");
    timeout = ms;
  }
  void SetFailover(bool enabled) override {
    calls.push_back("SetFailover");
    failover = enabled;
  }
  void SetResponseCharSet(const std::optional<std::string>& value) override {
    calls.push_back("SetResponseCharSet");
    responseCharSet = value;
  }
  // With startOnExecute, asks for the input at once, on the executing thread, as the transport
  // does; a failure to build it becomes the command's Error and Finished.
  void Execute() override {
    calls.push_back("Execute");
    if (!startOnExecute) return;
    try {
      input = Starting();
    } catch (...) {
      Error(std::current_exception());
      Finished();
    }
  }
  void Abort() override { calls.push_back("Abort"); }

  std::shared_ptr<TCmdInput> Starting() { return _cmd->Starting(*this); }
  void Ok(std::shared_ptr<TCmdOutput> output) { _cmd->Ok(*this, std::move(output)); }
  void Error(std::exception_ptr e) { _cmd->Error(*this, std::move(e)); }
  // Lets the logic command go afterwards.
  void Finished() {
    auto cmd = std::move(_cmd);
    cmd->Finished(*this);
  }

  // What the logic command did to this command, in order, and the values it set.
  std::vector<std::string> calls;
  std::optional<int32_t> timeout;
  std::optional<bool> failover;
  std::optional<std::string> responseCharSet;
  bool startOnExecute = false;
  std::shared_ptr<TCmdInput> input;  // the input Execute got; none when building it failed

 private:
  std::shared_ptr<LogicCmd> _cmd;
  std::string _tag;
};

}  // namespace core::test
