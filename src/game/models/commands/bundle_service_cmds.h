#pragma once

// Developer-tool commands to a bundle service: a plain JSON call to the command's URL, which is
// also its tag in logs and error sources. The forms are bases for developer tools; each creates
// its bundle-service network command itself, outside the network command coordinator.

#include <cstdint>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/app/app_contracts.h"
#include "core/models/commands/cmd_input_output.h"
#include "core/models/commands/logic_cmd.h"
#include "core/models/commands/network_cmd.h"
#include "core/models/network/bundle_service_cmd.h"

namespace game {

template <class TCmdInput, class TCmdOutput, class TCmd>
class EditorBundleServiceCmd : public core::LogicCmd<TCmdInput, TCmdOutput, TCmd> {
 public:
  enum class PrepareStatus : int32_t {
    Nothing = 0,
    OutputCached = 1,  // the output is at hand: the request need not be sent
  };

 protected:
  // The backend is only required, not kept: ArgumentNullException "backend" ("backend
  // required") without it.
  explicit EditorBundleServiceCmd(const core::IAppBackend* backend) {
    if (!backend) throw base::ArgumentNullException("backend", "backend required");
  }

  std::string GetTag() const override { return this->Url(); }

  std::shared_ptr<TCmdInput> OnStarting() override {
    bool outputCached = Prepare() == PrepareStatus::OutputCached;
    return OnStarting(this->Url(), this->HttpMethod(), outputCached);
  }

  virtual PrepareStatus Prepare() { return PrepareStatus::Nothing; }
  virtual std::shared_ptr<TCmdInput> OnStarting(const std::string& url,
                                                const std::string& httpMethod,
                                                bool outputCached) = 0;
};

template <class TInput>
class EditorBundleServiceInputCmd
    : public EditorBundleServiceCmd<core::CmdInput<TInput>, core::CmdOutput<>,
                                    EditorBundleServiceInputCmd<TInput>> {
  using Base = EditorBundleServiceCmd<core::CmdInput<TInput>, core::CmdOutput<>,
                                      EditorBundleServiceInputCmd<TInput>>;

 protected:
  using Base::Base;
  using Base::OnStarting;
  using typename Base::OkStatus;

  // The body to send, on the thread that executes the command.
  virtual TInput OnStart() = 0;

  std::shared_ptr<core::CmdInput<TInput>> OnStarting(const std::string& url,
                                                     const std::string& httpMethod,
                                                     bool outputCached) override {
    return std::make_shared<core::CmdInput<TInput>>(OnStart(), url, httpMethod, outputCached);
  }
  OkStatus OnOk(const std::shared_ptr<core::CmdOutput<>>& /*output*/) override {
    return OkStatus::Default;
  }
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    return std::make_shared<core::BundleServiceInputCmd<TInput>>(this->shared_from_this());
  }
};

// The reply's body is the command's Output().
template <class TOutput>
class EditorBundleServiceOutputCmd
    : public EditorBundleServiceCmd<core::CmdInput<>, core::CmdOutput<TOutput>,
                                    EditorBundleServiceOutputCmd<TOutput>> {
  using Base = EditorBundleServiceCmd<core::CmdInput<>, core::CmdOutput<TOutput>,
                                      EditorBundleServiceOutputCmd<TOutput>>;

 protected:
  using Base::Base;
  using Base::OnStarting;
  using typename Base::OkStatus;

  std::shared_ptr<core::CmdInput<>> OnStarting(const std::string& url,
                                               const std::string& httpMethod,
                                               bool outputCached) override {
    return std::make_shared<core::CmdInput<>>(url, httpMethod, outputCached);
  }
  OkStatus OnOk(const std::shared_ptr<core::CmdOutput<TOutput>>& /*output*/) override {
    return OkStatus::Default;
  }
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    return std::make_shared<core::BundleServiceOutputCmd<TOutput>>(this->shared_from_this());
  }
};

}  // namespace game
