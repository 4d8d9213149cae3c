#pragma once

// The logic-command bases of the billing server's calls: a POST of a JSON record to the full
// address of the store's call, which is also the command's tag; failures take the ordinary road
// (source Game under the tag, default policy) to the command error service.
//
//   BaseBillingLogicCmd<TCmdInput, TCmdOutput, TCmd>   the address, the network command from the
//                                                      factory, Prepare before the input
//   BillingLogicCmd<TInput, TOutput>                  Validate, BuildInput and OnOk(reply); a
//                                                      reply without its record fails the success
//                                                      step
//   BillingOutputCmd<TOutput>                         the same for a call without a request body:
//                                                      OnOk(reply)
//
// An address is used only with https, or with http to a loopback host while the client's
// GameServerConnectionSettings allow insecure game servers; any other, and a missing one, is an
// argument error naming "url" when the command is made. Billing bodies are never logged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/commands/logic_cmd.h"
#include "game/models/network/network_cmd_order.h"
#include "game/models/payments/network/billing_cmd_family.h"

namespace game {

class INetworkCmdFactory;

// The address of a billing call as above; throws the argument errors naming "url".
std::string CheckedBillingUrl(const std::optional<std::string>& url);

// The registered network command factory (required), and the service a pulled field holds;
// compiled in billing_logic_cmds.cc, so the commands see the factory's declaration only.
core::Dep<INetworkCmdFactory> PullBillingNetworkCmdFactory();
const INetworkCmdFactory& BillingNetworkCmdFactoryOf(const core::Dep<INetworkCmdFactory>& factory);

template <class TCmdInput, class TCmdOutput, class TCmd>
class BaseBillingLogicCmd : public core::LogicCmd<TCmdInput, TCmdOutput, TCmd> {
 public:
  enum class PrepareStatus : int32_t {
    Nothing = 0,
    // Nothing to send: the command succeeds at once without a request.
    OutputCached = 1,
  };

  // An address as CheckedBillingUrl allows.
  TCmd& SetUrl(const std::optional<std::string>& url) {
    AssignBillingUrl(url);
    return this->Self();
  }

 protected:
  BaseBillingLogicCmd() { this->AssignFailover(false); }

  // The bases' constructors run before TCmd exists: the setter's work without its result.
  void AssignBillingUrl(const std::optional<std::string>& url) {
    this->AssignUrl(CheckedBillingUrl(url));
  }

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    return CreateNetworkCmd(BillingNetworkCmdFactoryOf(_factory));
  }
  virtual std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(
      const INetworkCmdFactory& factory) = 0;

  std::string GetTag() const override { return this->Url(); }

  std::shared_ptr<TCmdInput> OnStarting() override {
    const bool outputCached = Prepare() == PrepareStatus::OutputCached;
    return OnStarting(this->Url(), this->HttpMethod(), outputCached);
  }
  virtual PrepareStatus Prepare() { return PrepareStatus::Nothing; }
  virtual std::shared_ptr<TCmdInput> OnStarting(const std::string& url,
                                                const std::string& httpMethod,
                                                bool outputCached) = 0;

  // A good reply's record; null when the preparation left nothing to send, which succeeds
  // without a reply. A reply without its record fails the success step.
  auto ReplyRecord(const std::shared_ptr<TCmdOutput>& output) const -> decltype(&*output->Output) {
    const auto& input = this->Input();
    if (input && input->IsOutputCached) return nullptr;
    if (!output || !output->Output) {
      throw base::InvalidOperationException("The billing reply has no reply record.");
    }
    return &*output->Output;
  }

 private:
  core::Dep<INetworkCmdFactory> _factory = PullBillingNetworkCmdFactory();
};

template <class TInput, class TOutput>
class BillingLogicCmd : public BaseBillingLogicCmd<FamilyCmdInput<BillingCmdFamily, TInput>,
                                                   FamilyCmdOutput<BillingCmdFamily, TOutput>,
                                                   BillingLogicCmd<TInput, TOutput>> {
  using CmdInputType = FamilyCmdInput<BillingCmdFamily, TInput>;
  using CmdOutputType = FamilyCmdOutput<BillingCmdFamily, TOutput>;
  using Base = BaseBillingLogicCmd<CmdInputType, CmdOutputType, BillingLogicCmd<TInput, TOutput>>;

 protected:
  using Base::CreateNetworkCmd;
  using Base::OnStarting;
  using typename Base::OkStatus;

  virtual void Validate() {}
  virtual TInput BuildInput() = 0;
  // The reply record of a good reply.
  virtual void OnOk(const TOutput& responseDto) = 0;

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory& factory) override {
    return CreateNetworkCmdFor(
        factory, NetworkCmdOrder::For<BillingCmdFamily, TInput, TOutput>(this->shared_from_this()));
  }

  std::shared_ptr<CmdInputType> OnStarting(const std::string& url, const std::string& httpMethod,
                                           bool outputCached) override {
    Validate();
    return std::make_shared<CmdInputType>(BuildInput(), url, httpMethod, outputCached);
  }

  OkStatus OnOk(const std::shared_ptr<CmdOutputType>& output) override {
    if (const auto* reply = this->ReplyRecord(output)) OnOk(*reply);
    return OkStatus::Default;
  }
};

template <class TOutput>
class BillingOutputCmd : public BaseBillingLogicCmd<FamilyCmdInput<BillingCmdFamily, void>,
                                                    FamilyCmdOutput<BillingCmdFamily, TOutput>,
                                                    BillingOutputCmd<TOutput>> {
  using CmdInputType = FamilyCmdInput<BillingCmdFamily, void>;
  using CmdOutputType = FamilyCmdOutput<BillingCmdFamily, TOutput>;
  using Base = BaseBillingLogicCmd<CmdInputType, CmdOutputType, BillingOutputCmd<TOutput>>;

 protected:
  using Base::CreateNetworkCmd;
  using Base::OnStarting;
  using typename Base::OkStatus;

  // The reply record of a good reply.
  virtual void OnOk(const TOutput& responseDto) = 0;

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory& factory) override {
    return CreateNetworkCmdFor(
        factory, NetworkCmdOrder::For<BillingCmdFamily, void, TOutput>(this->shared_from_this()));
  }

  std::shared_ptr<CmdInputType> OnStarting(const std::string& url, const std::string& httpMethod,
                                           bool outputCached) override {
    return std::make_shared<CmdInputType>(url, httpMethod, outputCached);
  }

  OkStatus OnOk(const std::shared_ptr<CmdOutputType>& output) override {
    if (const auto* reply = this->ReplyRecord(output)) OnOk(*reply);
    return OkStatus::Default;
  }
};

}  // namespace game
