/*
 * Takes a purchase through the billing server in two calls, with the store in between. The start
 * call sends price, player and custom data, then uses the returned transaction id to open the
 * store, or on the development host to go straight to the process call. The process call keeps one
 * list of purchases through its steps: Prepare drops those already covered by the player's
 * transactions, BuildInput sends the rest, and the success step closes again and then matches
 * results by order id. The wrappers at the end pick the store command once, in their constructors.
 */
#include "game/models/payments/payment_cmds.h"

#include <cstdint>
#include <exception>
#include <string_view>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/transactions/billing_exception.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/payments/payment_service.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(BillingCmdFamily, ::game::StartPaymentRequestDto,
                      ::game::StartPaymentResponseDto);
GAME_NETWORK_CMD_FORM(BillingCmdFamily, ::game::GoogleRequestDto,
                      ::game::ProcessPaymentResponseDto);
GAME_NETWORK_CMD_FORM(BillingCmdFamily, ::game::AppleRequestDto, ::game::ProcessPaymentResponseDto);
GAME_NETWORK_CMD_FORM(BillingCmdFamily, ::game::RequestDtoEditor,
                      ::game::ProcessPaymentResponseDto);

namespace game {

namespace {

logging::ILog& ProcessPaymentCmdLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ProcessPaymentCmdBase");
  return log;
}

// The billing server's rejections: those whose purchase the store may drop, and those that
// leave it owned.
bool ConsumedOnRejection(PurchaseResult result) {
  // A code named neither here nor in KeptOnRejection gets false from both, and ActOnResults then
  // neither reports nor consumes the purchase. A new rejection code therefore has to join one of
  // the two lists to have an effect.
  switch (result) {
    case PurchaseResult::InvalidSignature:
    case PurchaseResult::Duplicate:
    case PurchaseResult::InvalidProduct:
    case PurchaseResult::PurchaseExpired:
    case PurchaseResult::InvalidTransactionId:
    case PurchaseResult::InvalidReceipt:
      return true;
    default:
      return false;
  }
}

// These are reported like the others, but the purchase is not consumed, so it remains with the
// store.
bool KeptOnRejection(PurchaseResult result) {
  switch (result) {
    case PurchaseResult::Unknown:
    case PurchaseResult::InvalidApp:
    case PurchaseResult::PurchaseNotFound:
    case PurchaseResult::InvalidPaymentData:
      return true;
    default:
      return false;
  }
}

// The names go into the wrappers' exception texts. There is no default case, so a value outside
// the enumerators falls through to its number: 42 gives "42".
std::string DeviceTypeName(plugins::DeviceType type) {
  switch (type) {
    case plugins::DeviceType::None:
      return "None";
    case plugins::DeviceType::IOS:
      return "IOs";
    case plugins::DeviceType::Android:
      return "Android";
    case plugins::DeviceType::Windows:
      return "Windows";
    case plugins::DeviceType::Mac:
      return "Mac";
    case plugins::DeviceType::Linux:
      return "Linux";
    case plugins::DeviceType::Other:
      return "Other";
  }
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace

// The member pointer selects the section, so one function serves each store:
// &BillingSettings::Google reads the Google section. The result is a copy and stays valid after
// the settings object is released.
std::optional<ClientPaymentSettings> BillingStoreSettings(ServerSettingsService& settings,
                                                          BillingStoreSection store) {
  auto billing = settings.Get<BillingSettings>();
  if (!billing) return std::nullopt;
  return (*billing).*store;
}

// The start call.

StartPaymentCmdBase::StartPaymentCmdBase(ClientPrice price, ClientCustomData data,
                                         BillingStoreSection store)
    : _price(std::move(price)),
      _data(std::move(data)),
      _credentials(Settings->Get<AuthServerCredentials>()) {
  // The address is fixed here, so settings that arrive later don't change a command already made.
  // Settings is declared before _credentials in the class, which is why the initializer list can
  // already read from it.
  auto section = BillingStoreSettings(*Settings, store);
  AssignBillingUrl(section ? section->StartUrl : std::nullopt);
}

// Uses the credentials captured at construction, so the request and the store payload carry the
// same id even if the player's credentials change between them. Without credentials it is empty.
std::string StartPaymentCmdBase::UserSocialId() const {
  return _credentials ? _credentials->UserSocialId : std::string();
}

void StartPaymentCmdBase::Validate() {
  if (!Payments->CanMakePurchases()) {
    throw core::LogicException("StartPaymentCmdBase - PaymentService.CanMakePurchases = false.");
  }
}

StartPaymentRequestDto StartPaymentCmdBase::BuildInput() {
  StartPaymentRequestDto request;
  request.PaymentData.PriceId = _price.Id;
  request.PaymentData.Amount = _price.Amount;
  // The store's currency code, as the store load filled it in.
  request.PaymentData.Currency = _price.PriceCurrencyCode;
  request.GameData.UserSocialId = UserSocialId();
  // Without the common settings the key keeps the record's default and the request is still built;
  // a missing sign-in likewise gives segment 0.
  if (auto common = Settings->Get<GameCommonSettings>()) request.AppKey = common->AppKey;
  auto signIn = Settings->Get<SignInCredentials>();
  request.SegmentId = signIn ? signIn->SegmentId : 0;
  // The record becomes text first and is then a string field of the request, so it is JSON inside
  // JSON: the receiver has to parse it a second time.
  request.CustomData = json::ToJsonStr(_data);
  return request;
}

// The id is checked before the store is involved, so a reply without one ends in an error and no
// purchase is begun.
void StartPaymentCmdBase::OnOk(const StartPaymentResponseDto& reply) {
  if (!reply.BillingTransactionId) {
    throw base::ArgumentException("StartPaymentCmdBase - OnOk - BillingTransactionId is <null>");
  }
  PayNative(reply.BillingTransactionId->ToString());
}

// The payload and the account hash are both made from one reading of the social id, so they
// describe the same player.
void StartPaymentCmdBase::PayNative(const std::string& billingTransactionId) {
  const std::string socialId = UserSocialId();
  plugins::DeveloperPayload payload{billingTransactionId, socialId};
  std::string payloadText = json::ToJsonStr(payload);
  std::string hash = plugins::AccountHash(socialId);
  // The event holds the service weakly and owns copies of its strings. It can thus run after this
  // command is gone and doesn't prolong the service's life; if the service is gone too, the
  // purchase is not begun.
  std::weak_ptr<PaymentService> weakPayments = Payments.Get();
  MainThreadEvents->DispatchOrEnqueue(
      "StartPaymentCmdBase.PayNative",
      [weakPayments, sku = _price.IapProductSku.value_or(std::string()),
       payloadText = std::move(payloadText), hash = std::move(hash)] {
        if (auto payments = weakPayments.lock()) payments->PerformPurchase(sku, payloadText, hash);
      });
}

// The billing id takes the place of a store order id. No callbacks link the two commands, so a
// failure of the process call is not reported as a failure of this one.
void StartEditorPaymentCmd::PayNative(const std::string& billingTransactionId) {
  auto process = std::make_shared<ProcessEditorPaymentCmd>(
      Price().IapProductSku.value_or(std::string()), billingTransactionId);
  process->Execute();
}

// The process call.

namespace detail {

// The caller must hold a guard on the model while this runs. No user and no transactions both give
// an empty list.
std::vector<std::shared_ptr<Transaction>> ProcessPaymentSteps::AllTransactions(
    IGameplayModel& model) const {
  if (!model.HasUser()) return {};
  const auto* transactions = model.User().Transactions();
  return transactions ? transactions->List() : std::vector<std::shared_ptr<Transaction>>();
}

bool ProcessPaymentSteps::CloseCoveredPurchases() {
  {
    // The list is overwritten with what is still open, and BuildInput reads that same list, so
    // this has to run before the request is built. The inner block releases the guard before the
    // logging.
    core::Guard<IGameplayModel> guard = _models->ReadOrUseCurrent();
    _purchases = _payments->TryClosePurchases(_purchases, AllTransactions(*guard.Model()));
  }
  if (!_purchases.empty()) return false;
  ProcessPaymentCmdLog().Warn("[ProcessPaymentCmdBase]. No purchases to process on Prepare.");
  return true;
}

// Example with three open purchases A, B and C: A comes back as SuccessSendToGs and is put on the
// waiting list, B as Duplicate and is reported and consumed, C has no entry. A and B are fully
// dealt with before the exception naming C is thrown.
void ProcessPaymentSteps::ActOnResults(const ProcessPaymentResponseDto& reply) {
  std::vector<std::string> missing;
  {
    // Held until the accepted purchases wait: a transactions merge needs the edit guard.
    core::Guard<IGameplayModel> guard = _models->ReadOrUseCurrent();
    // Transactions may have arrived while the call was under way. Purchases they cover drop out
    // here, and their entries in the reply are ignored.
    const auto unprocessed =
        _payments->TryClosePurchases(_purchases, AllTransactions(*guard.Model()));
    std::vector<plugins::Purchase> collected;
    for (const auto& purchase : unprocessed) {
      // Points into the reply, which outlives the loop. The first entry with a matching order id
      // wins; without a result list each open purchase counts as missing.
      const PurchaseInfo* result = nullptr;
      if (reply.Results) {
        for (const auto& entry : *reply.Results) {
          if (PurchaseExtensions::OrderEquals(purchase, entry.OrderId)) {
            result = &entry;
            break;
          }
        }
      }
      if (!result) {
        missing.push_back(purchase.OrderId.value_or(std::string()));
        continue;
      }
      if (result->PurchaseResult == PurchaseResult::SuccessSendToGs) {
        collected.push_back(purchase);
      } else if (ConsumedOnRejection(result->PurchaseResult)) {
        OnFailPurchase(*result, purchase);
      } else if (KeptOnRejection(result->PurchaseResult)) {
        // Passing no purchase means report only.
        OnFailPurchase(*result, std::nullopt);
      }
    }
    if (!collected.empty()) _payments->AddWaitingPurchases(collected);
  }
  // Thrown last and outside the guard, so one missing result doesn't hold back the purchases that
  // have theirs.
  if (missing.empty()) return;
  std::string ids;
  for (const auto& id : missing) ids += (ids.empty() ? "" : ", ") + id;
  ProcessPaymentCmdLog().WarnFormat("No billing result for order IDs [{0}]; left in the store.",
                                    ids);
  throw base::InvalidOperationException(
      base::Format("The billing reply has no result for order IDs [{0}].", ids));
}

void ProcessPaymentSteps::OnFailPurchase(const PurchaseInfo& result,
                                         const std::optional<plugins::Purchase>& purchaseToClose) {
  ProcessPaymentCmdLog().WarnFormat("Failed purchase with order ID = [{0}]. Code = [{1}]",
                                    result.OrderId.value_or(std::string()),
                                    ToString(result.PurchaseResult));
  // The error is built without being thrown and goes to the error service, so a rejected purchase
  // doesn't fail the command or stop the loop over the others. Its message is the result's number
  // as text, for example "3" for a result of value 3.
  auto error = std::make_exception_ptr(
      BillingException(static_cast<int32_t>(plugins::EPaymentErrorCode::InAppValidationFailed),
                       json::ToJsonStr(static_cast<int32_t>(result.PurchaseResult))));
  _errorService->Handle(core::ErrorSource::Billing("ProcessPayment"), error,
                        core::ErrorHandlePolicy::Default);
  if (purchaseToClose) _payments->Consume(*purchaseToClose);
}

// Credentials are read when the request is built, unlike in the start call, which keeps those from
// its construction.
ProcessPaymentRequestDto ProcessPaymentSteps::CommonRequest() const {
  ProcessPaymentRequestDto request;
  request.AppBundleName = _deviceService->BundleIdentifier();
  if (auto credentials = _settings->Get<AuthServerCredentials>()) {
    request.UserSocialId = credentials->UserSocialId;
  }
  if (auto common = _settings->Get<GameCommonSettings>()) request.AppKey = common->AppKey;
  return request;
}

}  // namespace detail

GoogleRequestDto ProcessGooglePaymentCmd::BuildInput() {
  auto common = CommonRequest();
  GoogleRequestDto request;
  request.AppBundleName = std::move(common.AppBundleName);
  request.UserSocialId = std::move(common.UserSocialId);
  request.AppKey = std::move(common.AppKey);
  std::vector<GooglePurchaseDto> purchases;
  for (const auto& purchase : Purchases()) {
    // The store's original JSON goes out unchanged beside its signature: the signature covers that
    // exact text, so parsing and rewriting it would make the check fail.
    purchases.push_back({.PurchaseData = purchase.OriginalJson,
                         .PurchaseDataSignature = purchase.Signature,
                         .PriceAmount = purchase.PriceAmount,
                         .PriceCurrencyCode = purchase.PriceCurrencyCode,
                         .OrderId = purchase.OrderId});
  }
  request.Purchases = std::move(purchases);
  return request;
}

AppleRequestDto ProcessApplePaymentCmd::BuildInput() {
  auto common = CommonRequest();
  AppleRequestDto request;
  request.AppBundleName = std::move(common.AppBundleName);
  request.UserSocialId = std::move(common.UserSocialId);
  request.AppKey = std::move(common.AppKey);
  // One receipt accompanies the whole list, while each purchase is identified by its own
  // transaction id, filled from the order id that ActOnResults later matches on.
  request.ReceiptData = _receipt;
  std::vector<ApplePurchaseDto> purchases;
  for (const auto& purchase : Purchases()) {
    purchases.push_back({.ProductId = purchase.ProductId,
                         .TransactionId = purchase.OrderId,
                         .DeveloperPayload = purchase.DeveloperPayload,
                         .PurchaseDate = purchase.PurchaseTime,
                         .PriceAmount = purchase.PriceAmount,
                         .PriceCurrencyCode = purchase.PriceCurrencyCode});
  }
  request.Purchases = std::move(purchases);
  return request;
}

RequestDtoEditor ProcessEditorPaymentCmd::BuildInput() {
  RequestDtoEditor request;
  request.ProductId = _productId;
  request.TransactionId = _transactionId;
  return request;
}

// Replaces the matching by order id, since this command has no purchases to match. The reply's
// contents are not looked at.
void ProcessEditorPaymentCmd::OnOk(const ProcessPaymentResponseDto& /*reply*/) {
  PaymentsOf().NotifyPurchaseSuccessful();
}

// The wrappers.

StartPaymentCmd::StartPaymentCmd(ClientPrice price, ClientCustomData data)
    : PaymentWrapperCmd("StartPaymentCmd") {
  // The choice is made in the constructor, so an unsupported device throws to whoever creates the
  // command and none of its callbacks run.
  const auto type = DeviceService->DeviceType();
  switch (type) {
    case plugins::DeviceType::None:
      _inner = std::make_shared<StartEditorPaymentCmd>(std::move(price), std::move(data));
      break;
    case plugins::DeviceType::Android:
      _inner = std::make_shared<StartGooglePaymentCmd>(std::move(price), std::move(data));
      break;
    case plugins::DeviceType::IOS:
      _inner = std::make_shared<StartApplePaymentCmd>(std::move(price), std::move(data));
      break;
    default:
      throw base::InvalidOperationException(
          base::Format("Invalid device type: {0}.", DeviceTypeName(type)));
  }
}

// The receipt is used for IOS only. None is refused here because the development host reaches its
// process command through StartEditorPaymentCmd.
ProcessPaymentCmd::ProcessPaymentCmd(std::vector<plugins::Purchase> purchases,
                                     std::optional<std::string> receipt)
    : PaymentWrapperCmd("ProcessPaymentCmd") {
  const auto type = DeviceService->DeviceType();
  switch (type) {
    case plugins::DeviceType::Android:
      _google = std::make_shared<ProcessGooglePaymentCmd>(std::move(purchases));
      break;
    case plugins::DeviceType::IOS:
      _apple = std::make_shared<ProcessApplePaymentCmd>(std::move(purchases), std::move(receipt));
      break;
    default:
      throw base::InvalidOperationException(
          base::Format("Invalid device type: '{0}'.", DeviceTypeName(type)));
  }
}

void ProcessPaymentCmd::Start() {
  // Exactly one of the two pointers is set, as the constructor throws otherwise, so the else
  // branch can rely on _apple.
  if (_google) {
    RunInner(_google);
  } else {
    RunInner(_apple);
  }
}

}  // namespace game
