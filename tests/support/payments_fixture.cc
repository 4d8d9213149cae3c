/*
 * Runs a real payment service against fakes and keeps track of the billing requests it makes. The
 * constructor stores the settings and hooks AnswerBilling into the command factory, so a billing
 * order becomes a fake command held in two lists. `_made` owns the fakes and is what Billing()
 * searches; `_open` holds a way to drop each one that has not ended. Reply and Drop mark a request
 * as ended, and TearDown drops the rest before the service is uninitialized.
 */
#include "support/payments_fixture.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/transactions/billing_exception.h"
#include "game/models/gameplay/modules/transactions/purchase_notifications.h"
#include "game/models/login/sign_in_credentials.h"

namespace game::test {

// By the time the body runs, `service` already exists: its member initializer used
// `_pluginFactory`, which is declared before it. Settings and the billing answers go in ahead of
// Initialize(), so whatever starts there finds them.
PaymentsFixture::PaymentsFixture(PaymentService::PluginFactory pluginFactory)
    : _pluginFactory(std::move(pluginFactory)) {
  device->facts.deviceType = plugins::DeviceType::Android;
  device->facts.bundleIdentifier = "com.velmora.survival";
  auto credentials = std::make_shared<AuthServerCredentials>();
  credentials->UserSocialId = kSocialId;
  settings->Put(credentials);
  auto signIn = std::make_shared<SignInCredentials>();
  signIn->SegmentId = 3;
  settings->Put(signIn);
  auto game = std::make_shared<GameSettings>();
  game->Common = GameCommonSettings{.IsDevServer = false, .AppKey = "app-key"};
  BillingSettings billing;
  billing.Google = ClientPaymentSettings{"https://billing.test/google/start",
                                         "https://billing.test/google/process"};
  billing.Apple = ClientPaymentSettings{"https://billing.test/apple/start",
                                        "https://billing.test/apple/process"};
  billing.Editor = ClientPaymentSettings{"https://billing.test/editor/start",
                                         "https://billing.test/editor/process"};
  game->Billing = billing;
  PutGameSettings(*settings, game);
  factory->answerWith = [this](const NetworkCmdOrder& order) { return AnswerBilling(order); };
  service->Initialize().Wait();
}

void PaymentsFixture::TearDown() {
  for (auto& [made, drop] : _open) {
    // The drop is emptied before it is called, so a request is dropped once even if a callback
    // comes back here or TearDown runs again from the destructor.
    if (auto dropNow = std::exchange(drop, nullptr)) dropNow();
  }
}

PaymentsFixture::~PaymentsFixture() {
  // Repeated for a fixture whose TearDown was not run; after a normal run it finds nothing left to
  // drop. The lists are cleared last, once the drain has run the work that may still use the
  // commands.
  TearDown();
  service->Uninitialize().Wait();
  events->Drain();
  _open.clear();
  _made.clear();
}

void PaymentsFixture::PutBillingPlayer(const std::string& socialId, const std::string& appKey) {
  auto credentials = std::make_shared<AuthServerCredentials>();
  credentials->UserSocialId = socialId;
  settings->Put(credentials);
  // Works on a copy of the current settings, so the billing addresses from the constructor stay
  // and an object already handed out does not change.
  auto game = std::make_shared<GameSettings>(*settings->Get<GameSettings>());
  game->Common = GameCommonSettings{.IsDevServer = false, .AppKey = appKey};
  PutGameSettings(*settings, game);
}

std::vector<std::string> PaymentsFixture::DepositEvents() const {
  std::vector<std::string> deposits;
  for (const auto& event : advertisement->Events()) {
    // rfind from position 0 can match at the start alone, which makes this a prefix test.
    if (event.rfind("TrackEvent(", 0) == 0) deposits.push_back(event);
  }
  return deposits;
}

// Ids count from 1 in the order given: {"a", "b"} gives 1 with "a" and 2 with "b". An empty list
// leaves a part with an empty transaction list, not a missing one.
void PaymentsFixture::SetTransactions(const std::vector<std::string>& orderIds) {
  auto part = std::make_shared<UserTransactionsData>();
  part->Transactions.emplace();
  int32_t id = 1;
  for (const auto& orderId : orderIds) {
    auto transaction = std::make_shared<Transaction>();
    transaction->Id = id++;
    transaction->ClientTransactionId = orderId;
    part->Transactions->push_back(transaction);
  }
  data->TransactionsData = part;
}

std::vector<std::shared_ptr<Transaction>> PaymentsFixture::Transactions() const {
  if (!data->TransactionsData || !data->TransactionsData->Transactions) return {};
  return *data->TransactionsData->Transactions;
}

plugins::Purchase PaymentsFixture::StorePurchase(const std::string& orderId,
                                                 const std::string& productId) {
  plugins::Purchase purchase;
  purchase.OrderId = orderId;
  purchase.ProductId = productId;
  // Order "o1" gives {"t":"tx-o1","i":"social-7"}, where the second value equals kSocialId. The
  // order id is pasted in unescaped, so a quote or backslash in it would break the JSON.
  purchase.DeveloperPayload = R"({"t":"tx-)" + orderId + R"(","i":"social-7"})";
  purchase.OriginalJson = R"({"orderId":")" + orderId + R"("})";
  purchase.Signature = "sig-" + orderId;
  purchase.PriceAmount = "1990000";
  purchase.PriceCurrencyCode = "USD";
  return purchase;
}

void PaymentsFixture::LoadOneStorePrice() {
  auto billingData = std::make_shared<ClientBillingData>();
  auto price = std::make_shared<ClientPrice>();
  price->Id = 1;
  price->IapProductSku = "crystals_1";
  price->Amount = 1.99;
  price->Currency = "USD";
  billingData->Prices = std::vector<std::shared_ptr<ClientPrice>>{price};
  service->SetBillingData(billingData);
  // Drained here so that the price list is handed over before the store reports its product. The
  // two match on "crystals_1", and their differing currencies show which price a result came from.
  events->Drain();
  plugins::Product product;
  product.Sku = "crystals_1";
  product.Price = "1,99 €";
  product.PriceCurrencyCode = "EUR";
  static_cast<plugins::IPaymentEventsProcessor&>(*service).OnStoreProductsLoadSuccess(
      std::vector<plugins::Product>{product});
  events->Drain();
}

std::vector<std::string> PaymentsFixture::NewReports() {
  std::vector<std::string> found;
  const auto reports = errorService->Reports();
  // Starts where the last call stopped: with 2 reports seen and 5 present, it reads indexes 2 to 4
  // and then remembers 5.
  for (size_t i = _seenReports; i < reports.size(); ++i) {
    const auto& report = reports[i];
    std::string text =
        core::ErrorSourceTypeName(report.source.Type()) + ":" + report.source.Source();
    try {
      // Rethrowing is how the stored exception's type is recovered. The billing handler stands
      // first so that its code gets into the text; other standard exceptions add just their
      // message.
      std::rethrow_exception(report.exception);
    } catch (const BillingException& e) {
      text += " " + std::to_string(e.Code()) + " " + e.what();
    } catch (const std::exception& e) {
      text += std::string(" ") + e.what();
    }
    found.push_back(std::move(text));
  }
  _seenReports = reports.size();
  return found;
}

// Unlike NewReports, this keeps no position, so a repeated call lists earlier notices again. Kinds
// other than these three are left out.
std::vector<std::string> PaymentsFixture::Notices() const {
  std::vector<std::string> found;
  for (const auto& notice : notifications->Queued()) {
    if (dynamic_cast<const PurchaseStartedNotification*>(notice.get())) {
      found.emplace_back("started");
    } else if (dynamic_cast<const PurchaseSuccessfulNotification*>(notice.get())) {
      found.emplace_back("successful");
    } else if (dynamic_cast<const PaymentServiceIsBusyNotification*>(notice.get())) {
      found.emplace_back("busy");
    }
  }
  return found;
}

template <class TIn, class TOut>
bool PaymentsFixture::Make(const NetworkCmdOrder& order, std::shared_ptr<core::INetworkCmd>& made) {
  auto cmd =
      order.CmdAs<FamilyCmdInput<BillingCmdFamily, TIn>, FamilyCmdOutput<BillingCmdFamily, TOut>>();
  // An order of another form leaves `made` untouched, so the caller can try the next form.
  if (!cmd) return false;
  auto network = std::make_shared<BillingFakeCmd<TIn, TOut>>(cmd);
  network->startOnExecute = true;
  made = network;
  // The drop holds a weak pointer, so `_open` does not keep the command alive; the raw pointer
  // beside it serves just for comparison in Ended.
  std::weak_ptr<BillingFakeCmd<TIn, TOut>> weak = network;
  _open.emplace_back(network.get(), [weak] {
    // A request whose input failed has ended already.
    if (auto open = weak.lock(); open && open->input) DropNow(*open);
  });
  return true;
}

std::shared_ptr<core::INetworkCmd> PaymentsFixture::AnswerBilling(const NetworkCmdOrder& order) {
  std::shared_ptr<core::INetworkCmd> made;
  // The first form that fits ends the chain. If none does, null is stored and returned, and
  // Billing() passes over it because its cast yields null.
  if (!Make<StartPaymentRequestDto, StartPaymentResponseDto>(order, made) &&
      !Make<GoogleRequestDto, ProcessPaymentResponseDto>(order, made) &&
      !Make<AppleRequestDto, ProcessPaymentResponseDto>(order, made)) {
    Make<RequestDtoEditor, ProcessPaymentResponseDto>(order, made);
  }
  _made.push_back(made);
  return made;
}

void PaymentsFixture::Ended(const core::INetworkCmd& network) {
  for (auto& [made, drop] : _open) {
    // The entry stays in the list, so a loop over `_open` in TearDown is not upset when a callback
    // ends a request.
    if (made == &network) drop = nullptr;
  }
}

}  // namespace game::test
