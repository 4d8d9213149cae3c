#pragma once

// The plain server commands: the network commands of the editor and bundle-server logic
// commands, sending the plain server request and reading the plain server reply. Coordinated;
// no retries unless the logic command enables failover.
//
//   VelmoraCmd<>                  no value either way
//   VelmoraInputCmd<TInput>       the input's Value as the JSON body
//   VelmoraOutputCmd<TOutput>     the reply read as TOutput
//   VelmoraCmd<TInput, TOutput>   both
//
// The output holds the reply's value as OutputValue gives it (json_response.h).

#include <memory>
#include <utility>

#include "core/models/commands/cmd_input_output.h"
#include "core/models/network/failover.h"
#include "core/models/network/object_cmd.h"
#include "core/models/network/server_envelope.h"

namespace core {

template <class TCmdInput, class TCmdOutput, class TRequest, class TResponse>
class BaseVelmoraCmd : public ObjectCmd<TCmdInput, TCmdOutput, TRequest, TResponse> {
 protected:
  explicit BaseVelmoraCmd(std::shared_ptr<ILogicCmd<TCmdInput, TCmdOutput>> cmd)
      : ObjectCmd<TCmdInput, TCmdOutput, TRequest, TResponse>(true, std::move(cmd)) {
    this->SetFailover(std::shared_ptr<IHttpFailover>(HttpFailoverDisabled::Instance()));
  }
};

template <class TInput = void, class TOutput = void>
class VelmoraCmd;

template <>
class VelmoraCmd<void, void> final
    : public BaseVelmoraCmd<VelmoraCmdInput<>, VelmoraCmdOutput<>, VelmoraRequest<>,
                            VelmoraResponse<VelmoraRequest<>>> {
 public:
  explicit VelmoraCmd(std::shared_ptr<ILogicCmd<VelmoraCmdInput<>, VelmoraCmdOutput<>>> cmd)
      : BaseVelmoraCmd(std::move(cmd)) {}

 protected:
  void CreateRequest(const std::shared_ptr<VelmoraCmdInput<>>& input) override {
    SetRequest(
        std::make_shared<VelmoraRequest<>>(input->Url, input->ServerMethod, input->HttpMethod));
  }
  std::shared_ptr<VelmoraCmdOutput<>> CreateOutput() override {
    return std::make_shared<VelmoraCmdOutput<>>();
  }
};

template <class TInput>
class VelmoraInputCmd final
    : public BaseVelmoraCmd<VelmoraCmdInput<TInput>, VelmoraCmdOutput<>, VelmoraRequest<TInput>,
                            VelmoraResponse<VelmoraRequest<TInput>>> {
 public:
  explicit VelmoraInputCmd(
      std::shared_ptr<ILogicCmd<VelmoraCmdInput<TInput>, VelmoraCmdOutput<>>> cmd)
      : VelmoraInputCmd::BaseVelmoraCmd(std::move(cmd)) {}

 protected:
  void CreateRequest(const std::shared_ptr<VelmoraCmdInput<TInput>>& input) override {
    this->SetRequest(std::make_shared<VelmoraRequest<TInput>>(
        input->Value, input->Url, input->ServerMethod, input->HttpMethod));
  }
  std::shared_ptr<VelmoraCmdOutput<>> CreateOutput() override {
    return std::make_shared<VelmoraCmdOutput<>>();
  }
};

template <class TOutput>
class VelmoraOutputCmd final
    : public BaseVelmoraCmd<VelmoraCmdInput<>, VelmoraCmdOutput<TOutput>, VelmoraRequest<>,
                            VelmoraResponse<VelmoraRequest<>, TOutput>> {
 public:
  explicit VelmoraOutputCmd(
      std::shared_ptr<ILogicCmd<VelmoraCmdInput<>, VelmoraCmdOutput<TOutput>>> cmd)
      : VelmoraOutputCmd::BaseVelmoraCmd(std::move(cmd)) {}

 protected:
  void CreateRequest(const std::shared_ptr<VelmoraCmdInput<>>& input) override {
    this->SetRequest(
        std::make_shared<VelmoraRequest<>>(input->Url, input->ServerMethod, input->HttpMethod));
  }
  std::shared_ptr<VelmoraCmdOutput<TOutput>> CreateOutput() override {
    return std::make_shared<VelmoraCmdOutput<TOutput>>(
        OutputValue<TOutput>(this->Response()->Dto()));
  }
};

template <class TInput, class TOutput>
class VelmoraCmd final : public BaseVelmoraCmd<VelmoraCmdInput<TInput>, VelmoraCmdOutput<TOutput>,
                                               VelmoraRequest<TInput>,
                                               VelmoraResponse<VelmoraRequest<TInput>, TOutput>> {
 public:
  explicit VelmoraCmd(
      std::shared_ptr<ILogicCmd<VelmoraCmdInput<TInput>, VelmoraCmdOutput<TOutput>>> cmd)
      : VelmoraCmd::BaseVelmoraCmd(std::move(cmd)) {}

 protected:
  void CreateRequest(const std::shared_ptr<VelmoraCmdInput<TInput>>& input) override {
    this->SetRequest(std::make_shared<VelmoraRequest<TInput>>(
        input->Value, input->Url, input->ServerMethod, input->HttpMethod));
  }
  std::shared_ptr<VelmoraCmdOutput<TOutput>> CreateOutput() override {
    return std::make_shared<VelmoraCmdOutput<TOutput>>(
        OutputValue<TOutput>(this->Response()->Dto()));
  }
};

namespace detail {
template <class TInput, class TOutput>
struct VelmoraCmdOf {
  using type = VelmoraCmd<TInput, TOutput>;
};
template <class TInput>
struct VelmoraCmdOf<TInput, void> {
  using type = VelmoraInputCmd<TInput>;
};
template <class TOutput>
struct VelmoraCmdOf<void, TOutput> {
  using type = VelmoraOutputCmd<TOutput>;
};
template <>
struct VelmoraCmdOf<void, void> {
  using type = VelmoraCmd<>;
};
}  // namespace detail

// The plain server command of the form with input TInput and output TOutput (void: none).
template <class TInput, class TOutput>
using VelmoraCmdFor = typename detail::VelmoraCmdOf<TInput, TOutput>::type;

}  // namespace core
