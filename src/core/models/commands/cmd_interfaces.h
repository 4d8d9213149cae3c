#pragma once

// The faces of a command: its tag, its run control, and the four steps through which its network
// command drives it.

#include <exception>
#include <memory>
#include <string>

#include "core/models/commands/network_cmd.h"

namespace core {

class ICmd {
 public:
  virtual ~ICmd() = default;
  // The command's name in logs and error reports.
  virtual std::string Tag() const = 0;
};

// ILogicCmd<> starts and stops a run; ILogicCmd<TCmdInput, TCmdOutput> adds the steps, and is all
// a network command holds of its logic command.
template <class TCmdInput = void, class TCmdOutput = void>
class ILogicCmd;

template <>
class ILogicCmd<void, void> : public ICmd {
 public:
  virtual void Execute() = 0;
  virtual void Abort() = 0;
};

template <class TCmdInput, class TCmdOutput>
class ILogicCmd : public ILogicCmd<> {
 public:
  // Once, when the request starts: the input to send. A failure goes back to the caller, which
  // reports it as the request's failure.
  virtual std::shared_ptr<TCmdInput> Starting(INetworkCmd& caller) = 0;
  // A good reply, with the output built from it.
  virtual void Ok(INetworkCmd& caller, std::shared_ptr<TCmdOutput> output) = 0;
  // The request failed.
  virtual void Error(INetworkCmd& caller, std::exception_ptr e) = 0;
  // After Ok or Error: the request is over.
  virtual void Finished(INetworkCmd& caller) = 0;
};

}  // namespace core
