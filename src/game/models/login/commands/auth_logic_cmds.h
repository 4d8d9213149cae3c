#pragma once

// The logic-command bases of the authentication server (and the bundle server).
//
//   AuthLogicCmd<TInput, TOutput>      plain calls to the build's AuthUrl: OnStart() gives the
//                                      input (input forms), OnOk([output]) answers the OkStatus
//   BundleLogicCmd<TInput, TOutput>    the same to the build's BundlesUrl
//   AuthExtLogicCmd<TInput, TOutput>   calls with the device state: the envelope carries the
//                                      login model's state; the reply's actions run as a chain
//                                      before the result counts; OnStart(model) gives the input,
//                                      OnOk(model[, input][, output]) takes the result,
//                                      OnError(model, e) the failure
//
// TInput or TOutput void means the form has no such value; AuthLogicInputCmd<TInput> and the
// other named forms are aliases. A concrete command sets its server method in its constructor.
//
// Device-state flow: the request is built under the login model's edit guard; a reply with
// actions starts an AuthActionsChain on a thread-pool item; when the chain ends the command
// sends again when the chain has results, broken or not (at most kMaxResends times), or else
// finishes: a broken chain fails with "Chain was broken", then a held exception, then the reply's
// failure record, else the success hook. A chain step that finds no guard of the login model
// fails the command too, without its OnError(model, e) hook. Every failure is reported with the
// source Auth and the command's tag. The callbacks are delivered once for the whole exchange.

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/executor.h"
#include "core/app/services.h"
#include "core/models/commands/velmora_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/commands/velmora_form.h"
#include "game/models/login/auth_actions_chain.h"
#include "game/models/login/auth_envelope.h"
#include "game/models/login/facebook/facebook_service.h"
#include "game/models/login/login_model.h"
#include "game/models/network/network_cmd_order.h"
#include "game/models/protocol/cmd_family.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"
#include "plugins/device/device_service.h"

namespace game {

class INetworkCmdFactory;

// The authentication address: https, or http to a loopback host only. ArgumentNullException
// "url" for none, ArgumentException "url" for any other address.
std::string CheckedAuthUrl(const std::string& url);

// The envelope of a device-state request: the build's identity, the device locale, the model's
// state (created empty when there is none) and the logged-in Facebook user's credentials (none
// without the service), with the last chain's results.
AuthRequestDto<> MakeAuthEnvelope(
    ILoginModel& model, const core::BuildSettings* build, const IFacebookService* facebook,
    const std::optional<std::vector<DeviceAuthActionResult>>& results);

// The processor of a device-state command's chains: the model's AuthWrapper.
std::shared_ptr<IAuthActionsProcessor> AuthProcessorOf(ILoginModel& model);

logging::ILog& AuthLogicCmdLog();

// The registered network command factory (InvalidOperationException "Couldn't find
// INetworkCmdFactory service." without one), and the service a pulled field holds; compiled in
// auth_logic_cmds.cc, so the commands see the factory's declaration only.
core::Dep<INetworkCmdFactory> PullNetworkCmdFactory();
const INetworkCmdFactory& NetworkCmdFactoryOf(const core::Dep<INetworkCmdFactory>& factory);

template <class TCmdInput, class TCmdOutput, class TCmd>
class BaseServerLogicCmd : public core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd> {
 protected:
  using core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd>::CreateNetworkCmd;

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    return CreateNetworkCmd(NetworkCmdFactoryOf(_factory));
  }
  virtual std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(
      const INetworkCmdFactory& factory) = 0;

  std::shared_ptr<const core::BuildSettings> Build() const {
    return ClientSettings->template Get<core::BuildSettings>();
  }

  core::Dep<core::ClientSettingsService> ClientSettings =
      core::PullRequired<core::ClientSettingsService>();

 private:
  core::Dep<INetworkCmdFactory> _factory = PullNetworkCmdFactory();
};

// Addressed to the build's AuthUrl as it is at creation. The bases' constructors run before TCmd
// exists, so they use the setters' forms without a result.
template <class TCmdInput, class TCmdOutput, class TCmd>
class BaseAuthLogicCmd : public BaseServerLogicCmd<TCmdInput, TCmdOutput, TCmd> {
 protected:
  BaseAuthLogicCmd() {
    auto build = this->Build();
    this->AssignUrl(CheckedAuthUrl(build ? build->AuthUrl : std::string()));
  }
};

template <class TInput = void, class TOutput = void>
class AuthLogicCmd
    : public detail::VelmoraForm<
          BaseAuthLogicCmd<FamilyCmdInput<AuthCmdFamily, TInput>,
                           FamilyCmdOutput<AuthCmdFamily, TOutput>, AuthLogicCmd<TInput, TOutput>>,
          TInput, TOutput> {
 protected:
  using AuthLogicCmd::VelmoraForm::CreateNetworkCmd;

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory& factory) override {
    return CreateNetworkCmdFor(
        factory, NetworkCmdOrder::For<AuthCmdFamily, TInput, TOutput>(this->shared_from_this()));
  }
};

template <class TInput>
using AuthLogicInputCmd = AuthLogicCmd<TInput, void>;
template <class TOutput>
using AuthLogicOutputCmd = AuthLogicCmd<void, TOutput>;

// Addressed to the build's BundlesUrl as it is at creation.
template <class TCmdInput, class TCmdOutput, class TCmd>
class BaseBundleLogicCmd : public BaseServerLogicCmd<TCmdInput, TCmdOutput, TCmd> {
 protected:
  BaseBundleLogicCmd() {
    auto build = this->Build();
    this->AssignUrl(build ? build->BundlesUrl : std::string());
  }
};

template <class TInput, class TOutput>
class BundleLogicCmd
    : public detail::VelmoraForm<BaseBundleLogicCmd<FamilyCmdInput<BundleCmdFamily, TInput>,
                                                    FamilyCmdOutput<BundleCmdFamily, TOutput>,
                                                    BundleLogicCmd<TInput, TOutput>>,
                                 TInput, TOutput> {
 protected:
  using BundleLogicCmd::VelmoraForm::CreateNetworkCmd;

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory& factory) override {
    return CreateNetworkCmdFor(
        factory, NetworkCmdOrder::For<BundleCmdFamily, TInput, TOutput>(this->shared_from_this()));
  }
};

namespace detail {

// OnStart(model): the input value of the input forms; nothing for the others.
template <class TInput>
class AuthExtStartHook {
 protected:
  ~AuthExtStartHook() = default;
  virtual TInput OnStart(ILoginModel& model) = 0;
};

template <>
class AuthExtStartHook<void> {
 protected:
  ~AuthExtStartHook() = default;
  virtual void OnStart(ILoginModel& /*model*/) {}
};

// OnOk(model[, input][, output]): the success hook, empty by default.
template <class TInput, class TOutput, class InArgs = ArgsOf_t<TInput>,
          class OutArgs = ArgsOf_t<TOutput>>
class AuthExtOkHook;

template <class TInput, class TOutput, class... I, class... O>
class AuthExtOkHook<TInput, TOutput, TypeList<I...>, TypeList<O...>> {
 protected:
  ~AuthExtOkHook() = default;
  virtual void OnOk(ILoginModel& /*model*/, I... /*input*/, O... /*output*/) {}
};

}  // namespace detail

template <class TInput = void, class TOutput = void>
class AuthExtLogicCmd : public BaseAuthLogicCmd<FamilyCmdInput<AuthExtCmdFamily, TInput>,
                                                FamilyCmdOutput<AuthExtCmdFamily, TOutput>,
                                                AuthExtLogicCmd<TInput, TOutput>>,
                        public detail::AuthExtStartHook<TInput>,
                        public detail::AuthExtOkHook<TInput, TOutput> {
  using Base = BaseAuthLogicCmd<FamilyCmdInput<AuthExtCmdFamily, TInput>,
                                FamilyCmdOutput<AuthExtCmdFamily, TOutput>,
                                AuthExtLogicCmd<TInput, TOutput>>;
  using CmdInputType = FamilyCmdInput<AuthExtCmdFamily, TInput>;
  using CmdOutputType = FamilyCmdOutput<AuthExtCmdFamily, TOutput>;

 public:
  // Sends of one command with chain results, beyond the first.
  static constexpr size_t kMaxResends = 8;

 protected:
  using Base::CreateNetworkCmd;
  using Base::OnError;
  using Base::OnStarting;
  using typename Base::OkStatus;
  using detail::AuthExtOkHook<TInput, TOutput>::OnOk;
  using detail::AuthExtStartHook<TInput>::OnStart;

  // The failure, reported with the source Auth under the command's tag.
  virtual void OnError(ILoginModel& /*model*/, const std::exception_ptr& e) {
    this->HandleError(core::ErrorSource::Auth(this->GetTag()), e);
  }

  // Starts the reply's chain on a thread-pool item and answers true; false without actions.
  virtual bool StartChain(ILoginModel& /*model*/, const AuthResponseDto<TOutput>& reply) {
    if (reply.Actions.empty()) return false;
    auto self = this->shared_from_this();
    _executor->Post(
        [self, actions = reply.Actions]() mutable { self->RunChain(std::move(actions)); });
    return true;
  }

  // The processor of the chains; the model's AuthWrapper.
  virtual std::shared_ptr<IAuthActionsProcessor> CreateProcessor(ILoginModel& model) {
    return AuthProcessorOf(model);
  }

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory& factory) override {
    return CreateNetworkCmdFor(
        factory, NetworkCmdOrder::For<AuthExtCmdFamily, TInput, TOutput>(this->shared_from_this()));
  }

  std::shared_ptr<CmdInputType> OnStarting(const std::string& url, const std::string& serverMethod,
                                           const std::string& httpMethod,
                                           bool outputCached) override {
    core::Guard<ILoginModel> guard = _loginService->EditOrUseCurrent();
    ILoginModel& model = *guard.Model();
    auto build = this->Build();
    if constexpr (std::is_void_v<TInput>) {
      OnStart(model);
      return std::make_shared<CmdInputType>(
          MakeAuthEnvelope(model, build.get(), _facebook.Get().get(), _results), url, serverMethod,
          httpMethod, outputCached);
    } else {
      TInput value = OnStart(model);
      return std::make_shared<CmdInputType>(
          AuthRequestDto<TInput>(
              MakeAuthEnvelope(model, build.get(), _facebook.Get().get(), _results),
              std::move(value)),
          url, serverMethod, httpMethod, outputCached);
    }
  }

  OkStatus OnOk(const std::shared_ptr<CmdOutputType>& output) override {
    core::Guard<ILoginModel> guard = _loginService->EditOrUseCurrent();
    ILoginModel& model = *guard.Model();
    _reply = output;
    if (!StartChain(model, output->Value)) FinishWith(model, nullptr);
    return OkStatus::ManuallyManage;
  }

  void OnError(const std::exception_ptr& e) override {
    core::Guard<ILoginModel> guard = _loginService->EditOrUseCurrent();
    OnError(*guard.Model(), e);
  }

 private:
  void RunChain(std::vector<DeviceAuthAction> actions) {
    std::optional<core::Guard<ILoginModel>> guard;
    try {
      guard.emplace(_loginService->Edit());
    } catch (...) {
      // No action has run: there is nothing to roll back.
      AuthLogicCmdLog().Error("Chain could not start", std::current_exception());
      FailWithoutModel(std::current_exception());
      return;
    }
    ILoginModel& model = *guard->Model();
    try {
      auto chain = std::make_shared<AuthActionsChain>(CreateProcessor(model), std::move(actions));
      auto self = this->shared_from_this();
      auto finish = [self](ILoginModel& m, AuthActionsChain& c) { self->FinishChain(m, c); };
      chain->SetOnOk(finish).SetOnBreak(finish).SetOnAbort([self](AuthActionsChain& /*c*/) {
        self->FailWithoutModel(
            std::make_exception_ptr(core::LogicException(0, "Chain was broken")));
      });
      chain->Next(model);
    } catch (...) {
      Fail(model, std::current_exception());
    }
  }

  // A chain with results is sent again, broken or not; one without ends the command.
  void FinishChain(ILoginModel& model, AuthActionsChain& chain) {
    if (chain.Results().empty()) {
      _results.reset();
      FinishWith(model, &chain);
      return;
    }
    if (++_resends > kMaxResends) {
      AuthLogicCmdLog().ErrorFormat("{0}: more than {1} sends with chain results", this->GetTag(),
                                    kMaxResends);
      Fail(model, std::make_exception_ptr(core::LogicException(0, "Too many chain results")));
      return;
    }
    _results = chain.Results();
    try {
      this->Execute();
    } catch (...) {
      Fail(model, std::current_exception());
    }
  }

  void FinishWith(ILoginModel& model, const AuthActionsChain* chain) {
    std::exception_ptr failure;
    if (chain && chain->IsBreak()) {
      failure = std::make_exception_ptr(core::LogicException(0, "Chain was broken"));
    } else if (this->Exception()) {
      failure = this->Exception();
    } else if (_reply && _reply->Value.Fail) {
      const FailAuthExtResultDto& fail = *_reply->Value.Fail;
      failure = std::make_exception_ptr(
          core::LogicException(fail.Code, fail.Message.value_or(std::string())));
    }
    if (failure) {
      Fail(model, failure);
      return;
    }
    try {
      CallOk(model);
    } catch (...) {
      Fail(model, std::current_exception());
      return;
    }
    this->Ok();
    this->Finish();
  }

  void CallOk(ILoginModel& model) {
    const auto& input = this->Input()->Value;
    const auto& reply = _reply->Value;
    if constexpr (std::is_void_v<TInput> && std::is_void_v<TOutput>) {
      OnOk(model);
    } else if constexpr (std::is_void_v<TOutput>) {
      OnOk(model, input.Value);
    } else if constexpr (std::is_void_v<TInput>) {
      OnOk(model, reply.Value);
    } else {
      OnOk(model, input.Value, reply.Value);
    }
  }

  void Fail(ILoginModel& model, const std::exception_ptr& failure) {
    this->SetException(failure);
    logging::CatchAndLog(
        AuthLogicCmdLog(), [&] { OnError(model, failure); }, "Error report failed");
    this->Error();
    this->Finish();
  }

  // Where no guard of the login model could be taken: the model's hook is skipped and the
  // failure is reported as the default OnError(model, e) reports it.
  void FailWithoutModel(const std::exception_ptr& failure) {
    this->SetException(failure);
    logging::CatchAndLog(
        AuthLogicCmdLog(),
        [&] { this->HandleError(core::ErrorSource::Auth(this->GetTag()), failure); },
        "Error report failed");
    this->Error();
    this->Finish();
  }

  core::Dep<core::IGuardService<ILoginModel>> _loginService =
      core::PullRequired<core::IGuardService<ILoginModel>>();
  core::Dep<base::IExecutor> _executor = core::PullRequired<base::IExecutor>();
  core::Dep<IFacebookService> _facebook = core::PullRequired<IFacebookService>();

  std::shared_ptr<CmdOutputType> _reply;
  std::optional<std::vector<DeviceAuthActionResult>> _results;
  size_t _resends = 0;
};

template <class TInput>
using AuthExtLogicInputCmd = AuthExtLogicCmd<TInput, void>;
template <class TOutput>
using AuthExtLogicOutputCmd = AuthExtLogicCmd<void, TOutput>;

}  // namespace game
