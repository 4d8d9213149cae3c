#pragma once

// The base of the game's server commands: a logic command that names its server method, which is
// also its tag, and may answer from data the model already holds instead of sending the request.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/models/commands/cmd_input_output.h"
#include "core/models/commands/logic_cmd.h"

namespace core {

template <class TCmdInput, class TCmdOutput, class TCmd>
requires std::derived_from<TCmdInput, VelmoraCmdInput<>> &&
    std::derived_from<TCmdOutput, VelmoraCmdOutput<>>
class VelmoraLogicCmd : public LogicCmd<TCmdInput, TCmdOutput, TCmd> {
 public:
  enum class PrepareStatus : int32_t {
    Nothing = 0,
    OutputCached = 1,  // the model holds data fresh enough: the request need not be sent
  };

 protected:
  VelmoraLogicCmd() = default;

  std::string GetTag() const override { return _serverMethod; }

  // Builds the input, marked output-cached when Prepare answers OutputCached.
  std::shared_ptr<TCmdInput> OnStarting() override {
    bool outputCached = Prepare() == PrepareStatus::OutputCached;
    return OnStarting(this->Url(), _serverMethod, this->HttpMethod(), outputCached);
  }

  virtual PrepareStatus Prepare() { return PrepareStatus::Nothing; }
  // What a subclass provides (with `using VelmoraLogicCmd::OnStarting;`, so that the form above
  // stays visible beside its override).
  virtual std::shared_ptr<TCmdInput> OnStarting(const std::string& url,
                                                const std::string& serverMethod,
                                                const std::string& httpMethod,
                                                bool outputCached) = 0;

  // The method name, such as "Scene.UseBed"; an empty one is an ArgumentNullException
  // "serverMethod".
  TCmd& SetServerMethod(std::string serverMethod) {
    if (serverMethod.empty()) throw base::ArgumentNullException("serverMethod");
    _serverMethod = std::move(serverMethod);
    return this->Self();
  }

 private:
  std::string _serverMethod;
};

}  // namespace core
