#pragma once

// The two billing calls of a store purchase, each with a form per store, and the wrapper
// commands that choose the store by the device:
//
//   StartPaymentCmd(price, customData)      a shop screen begins a purchase: the billing server
//                                           gives a billing transaction id, and the product goes
//                                           to the store on the main thread with the payload
//                                           {"t": id, "i": social id} and the account hash (the
//                                           development host processes it at once, without a
//                                           store)
//   ProcessPaymentCmd(purchases, receipt)   the payment service sends what the store reported;
//                                           the billing server's result per order id decides
//                                           between waiting for the game server's transaction,
//                                           rejecting and consuming
//
//   device     start                    process
//   None       StartEditorPaymentCmd    (no store: "Invalid device type: 'None'.")
//   Android    StartGooglePaymentCmd    ProcessGooglePaymentCmd
//   IOS        StartApplePaymentCmd     ProcessApplePaymentCmd
//
// A wrapper reports exactly what its store command reports: starting (also when validation
// failed), then ok or error, then finished. The store commands run on the transport's threads;
// they never call the store plugin themselves. Purchases with their signatures, tokens and
// receipts are never logged.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/transactions/billing_settings.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/payments/billing_dtos.h"
#include "game/models/payments/billing_logic_cmds.h"
#include "game/models/payments/client_custom_data.h"
#include "plugins/device/device_service.h"
#include "plugins/payments/payments_plugin.h"

namespace game {

class PaymentService;

// The addresses of a store's calls in the server's billing settings; none when the settings or
// the store's section are missing.
using BillingStoreSection = std::optional<ClientPaymentSettings> BillingSettings::*;
std::optional<ClientPaymentSettings> BillingStoreSettings(ServerSettingsService& settings,
                                                          BillingStoreSection store);

class StartPaymentCmdBase
    : public BillingLogicCmd<StartPaymentRequestDto, StartPaymentResponseDto> {
 public:
  // Hands the purchase to the store.
  virtual void PayNative(const std::string& billingTransactionId);

 protected:
  using BillingLogicCmd::OnOk;

  StartPaymentCmdBase(ClientPrice price, ClientCustomData data, BillingStoreSection store);

  // Refused while the payment service cannot make purchases.
  void Validate() override;
  StartPaymentRequestDto BuildInput() override;
  void OnOk(const StartPaymentResponseDto& reply) override;

  const ClientPrice& Price() const noexcept { return _price; }
  std::string UserSocialId() const;

  core::Dep<PaymentService> Payments = core::PullRequired<PaymentService>();
  core::Dep<ServerSettingsService> Settings = core::PullRequired<ServerSettingsService>();
  core::Dep<core::IMainThreadEvents> MainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();

 private:
  const ClientPrice _price;
  const ClientCustomData _data;
  // Read when the command is made.
  const std::shared_ptr<const AuthServerCredentials> _credentials;
};

class StartGooglePaymentCmd final : public StartPaymentCmdBase {
 public:
  StartGooglePaymentCmd(ClientPrice price, ClientCustomData data)
      : StartPaymentCmdBase(std::move(price), std::move(data), &BillingSettings::Google) {}
};

class StartApplePaymentCmd final : public StartPaymentCmdBase {
 public:
  StartApplePaymentCmd(ClientPrice price, ClientCustomData data)
      : StartPaymentCmdBase(std::move(price), std::move(data), &BillingSettings::Apple) {}
};

// The development host: the purchase is processed at once, without a store.
class StartEditorPaymentCmd final : public StartPaymentCmdBase {
 public:
  StartEditorPaymentCmd(ClientPrice price, ClientCustomData data)
      : StartPaymentCmdBase(std::move(price), std::move(data), &BillingSettings::Editor) {}

  void PayNative(const std::string& billingTransactionId) override;
};

namespace detail {

// The work of a process call whatever the store's request: closing what the player's
// transactions cover and acting on the results. Compiled once, in payment_cmds.cc.
class ProcessPaymentSteps {
 public:
  // Reports one rejected purchase and, when one is given, consumes it.
  void OnFailPurchase(const PurchaseInfo& result,
                      const std::optional<plugins::Purchase>& purchaseToClose);

 protected:
  explicit ProcessPaymentSteps(std::vector<plugins::Purchase> purchases)
      : _purchases(std::move(purchases)) {}
  ~ProcessPaymentSteps() = default;

  // Closes the purchases the transactions cover; true when none is left to send.
  bool CloseCoveredPurchases();
  // The success step: closes again, then acts per result under one read guard, so a
  // transactions merge comes wholly before or after the waiting list is filled. A purchase
  // without a result is left as it is; the step then fails naming those order ids.
  void ActOnResults(const ProcessPaymentResponseDto& reply);
  // The fields of every process request.
  ProcessPaymentRequestDto CommonRequest() const;

  const std::vector<plugins::Purchase>& Purchases() const noexcept { return _purchases; }
  PaymentService& PaymentsOf() const { return *_payments; }
  ServerSettingsService& SettingsOf() const { return *_settings; }

 private:
  std::vector<std::shared_ptr<Transaction>> AllTransactions(IGameplayModel& model) const;

  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();
  core::Dep<PaymentService> _payments = core::PullRequired<PaymentService>();
  core::Dep<plugins::IDeviceService> _deviceService = core::PullRequired<plugins::IDeviceService>();
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<core::ILogicCmdErrorService> _errorService =
      core::PullRequired<core::ILogicCmdErrorService>();

  std::vector<plugins::Purchase> _purchases;
};

}  // namespace detail

template <class TRequest>
class ProcessPaymentCmdBase : public BillingLogicCmd<TRequest, ProcessPaymentResponseDto>,
                              public detail::ProcessPaymentSteps {
  using Base = BillingLogicCmd<TRequest, ProcessPaymentResponseDto>;

 protected:
  using Base::OnOk;
  using typename Base::PrepareStatus;

  ProcessPaymentCmdBase(std::vector<plugins::Purchase> purchases, BillingStoreSection store)
      : ProcessPaymentSteps(std::move(purchases)) {
    auto section = BillingStoreSettings(SettingsOf(), store);
    this->AssignBillingUrl(section ? section->ProcessUrl : std::nullopt);
  }

  // Without a purchase left to send, nothing is sent and the command succeeds.
  PrepareStatus Prepare() override {
    return CloseCoveredPurchases() ? PrepareStatus::OutputCached : PrepareStatus::Nothing;
  }
  void OnOk(const ProcessPaymentResponseDto& reply) override { ActOnResults(reply); }
};

class ProcessGooglePaymentCmd final : public ProcessPaymentCmdBase<GoogleRequestDto> {
 public:
  explicit ProcessGooglePaymentCmd(std::vector<plugins::Purchase> purchases)
      : ProcessPaymentCmdBase(std::move(purchases), &BillingSettings::Google) {}

 protected:
  GoogleRequestDto BuildInput() override;
};

class ProcessApplePaymentCmd final : public ProcessPaymentCmdBase<AppleRequestDto> {
 public:
  ProcessApplePaymentCmd(std::vector<plugins::Purchase> purchases,
                         std::optional<std::string> receipt)
      : ProcessPaymentCmdBase(std::move(purchases), &BillingSettings::Apple),
        _receipt(std::move(receipt)) {}

 protected:
  AppleRequestDto BuildInput() override;

 private:
  const std::optional<std::string> _receipt;
};

// The development host's process call: no purchases, nothing closed; its success queues the
// purchase-successful notice.
class ProcessEditorPaymentCmd final : public ProcessPaymentCmdBase<RequestDtoEditor> {
 public:
  ProcessEditorPaymentCmd(std::string productId, std::string transactionId)
      : ProcessPaymentCmdBase({}, &BillingSettings::Editor),
        _productId(std::move(productId)),
        _transactionId(std::move(transactionId)) {}

 protected:
  using ProcessPaymentCmdBase::OnOk;

  PrepareStatus Prepare() override { return PrepareStatus::Nothing; }
  RequestDtoEditor BuildInput() override;
  void OnOk(const ProcessPaymentResponseDto& reply) override;

 private:
  const std::string _productId;
  const std::string _transactionId;
};

namespace detail {

// A wrapper that reports what its inner command reports.
class PaymentWrapperCmd : public core::WrapperLogicCmd<> {
 protected:
  using core::WrapperLogicCmd<>::WrapperLogicCmd;

  // Chains the inner command's callbacks to this command's and executes it; the chain keeps
  // this command alive until the inner one has finished.
  template <class TInner>
  void RunInner(const std::shared_ptr<TInner>& inner) {
    auto self = std::static_pointer_cast<PaymentWrapperCmd>(shared_from_this());
    inner->SwitchNotifierToSyncMode();
    inner->IfStarting([self] { self->Notifier().OnStarting(); })
        .IfOk([self] { self->Notifier().OnOk(); })
        .IfError([self](auto& cmd) {
          self->SetException(cmd.Exception());
          self->Notifier().OnError();
        })
        .IfFinished([self] { self->Notifier().OnFinished(); });
    inner->Execute();
  }

  core::Dep<plugins::IDeviceService> DeviceService = core::PullRequired<plugins::IDeviceService>();
};

}  // namespace detail

class StartPaymentCmd final : public detail::PaymentWrapperCmd {
 public:
  // InvalidOperationException "Invalid device type: {0}." on a device without a start call.
  StartPaymentCmd(ClientPrice price, ClientCustomData data);

  const std::shared_ptr<StartPaymentCmdBase>& Inner() const noexcept { return _inner; }

 protected:
  void Start() override { RunInner(_inner); }

 private:
  std::shared_ptr<StartPaymentCmdBase> _inner;
};

class ProcessPaymentCmd final : public detail::PaymentWrapperCmd {
 public:
  // InvalidOperationException "Invalid device type: '{0}'." on a device without a store.
  ProcessPaymentCmd(std::vector<plugins::Purchase> purchases, std::optional<std::string> receipt);

 protected:
  void Start() override;

 private:
  std::shared_ptr<ProcessPaymentCmdBase<GoogleRequestDto>> _google;
  std::shared_ptr<ProcessPaymentCmdBase<AppleRequestDto>> _apple;
};

}  // namespace game
