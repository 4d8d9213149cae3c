#pragma once

// The network commands of the bundle-service logic commands: a plain JSON call to the input's URL
// with its HTTP method, without the server envelope. Not coordinated, so a quit or restart
// neither refuses nor silences them; no retries unless the logic command enables failover.
//
//   BundleServiceInputCmd<TInput>    the input's Value as the JSON body; an empty output
//   BundleServiceOutputCmd<TOutput>  no body; the reply read as TOutput
//
// The output holds the reply's value as OutputValue gives it (json_response.h).

#include <memory>
#include <utility>

#include "core/models/commands/cmd_input_output.h"
#include "core/models/network/json_request.h"
#include "core/models/network/json_response.h"
#include "core/models/network/object_cmd.h"

namespace core {

template <class TInput>
class BundleServiceInputCmd final
    : public ObjectCmd<CmdInput<TInput>, CmdOutput<>, JsonRequest<TInput>,
                       JsonResponse<JsonRequest<TInput>>> {
 public:
  explicit BundleServiceInputCmd(std::shared_ptr<ILogicCmd<CmdInput<TInput>, CmdOutput<>>> cmd)
      : BundleServiceInputCmd::ObjectCmd(false, std::move(cmd)) {}

 protected:
  void CreateRequest(const std::shared_ptr<CmdInput<TInput>>& input) override {
    this->SetRequest(
        std::make_shared<JsonRequest<TInput>>(input->Value, input->Url, input->HttpMethod));
  }
  std::shared_ptr<CmdOutput<>> CreateOutput() override { return std::make_shared<CmdOutput<>>(); }
};

template <class TOutput>
class BundleServiceOutputCmd final : public ObjectCmd<CmdInput<>, CmdOutput<TOutput>, JsonRequest<>,
                                                      JsonResponse<JsonRequest<>, TOutput>> {
 public:
  explicit BundleServiceOutputCmd(std::shared_ptr<ILogicCmd<CmdInput<>, CmdOutput<TOutput>>> cmd)
      : BundleServiceOutputCmd::ObjectCmd(false, std::move(cmd)) {}

 protected:
  void CreateRequest(const std::shared_ptr<CmdInput<>>& input) override {
    this->SetRequest(std::make_shared<JsonRequest<>>(input->Url, input->HttpMethod));
  }
  std::shared_ptr<CmdOutput<TOutput>> CreateOutput() override {
    return std::make_shared<CmdOutput<TOutput>>(OutputValue<TOutput>(this->Response()->Dto()));
  }
};

}  // namespace core
