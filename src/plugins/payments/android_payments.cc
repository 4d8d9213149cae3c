/*
 * Passes purchase calls to the store's billing helper and turns the engine messages that come back
 * into processor callbacks. Initialize must run first: it finds or makes the receiver object,
 * hands it the processor and the helper, then starts the store with that object's name. Later
 * answers arrive in ReceiveMessage, which picks the callback by method name. Error and purchase
 * answers bring their data as JSON text, while a successful load ignores its text and reads the
 * products and purchases back through the shared helper.
 */
#include "plugins/payments/android_payments.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "json/json_main.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace plugins {
namespace {

using platform::engine::Console;

constexpr double kAndroidAmountUnit = 1'000'000.0;

const char* TextOrNull(const std::optional<std::string>& text) {
  return text ? text->c_str() : "null";
}

bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// A record of the text, or none for an empty text or one that gives no record or is no JSON.
template <class T>
std::optional<T> ReadAndroidRecord(const std::optional<std::string>& text) {
  if (IsNullOrEmpty(text)) return std::nullopt;
  try {
    return json::FromJsonStr<T>(*text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Accepts a whole decimal number with nothing around it: "1990000" gives 1990000, while "1.99"
// stops at the point, leaves last short of end and gives none. A number too large for 64 bits
// gives none too.
std::optional<int64_t> ParseAndroidAmount(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  int64_t value = 0;
  const char* end = text->data() + text->size();
  const auto [last, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc() || last != end || text->empty()) return std::nullopt;
  return value;
}

bool EqualsIgnoringCase(const std::optional<std::string>& left,
                        const std::optional<std::string>& right) {
  // Absent texts and unequal lengths are settled here: two absent texts count as equal, and an
  // absent one never equals a present one.
  if (!left || !right || left->size() != right->size()) return left == right;
  for (size_t i = 0; i < left->size(); ++i) {
    // tolower is defined for unsigned char values and EOF, so a char that may be negative must be
    // converted first.
    const auto a = static_cast<unsigned char>((*left)[i]);
    const auto b = static_cast<unsigned char>((*right)[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

void CheckPriceData(const Purchase& purchase) {
  if (IsNullOrEmpty(purchase.PriceAmount) || IsNullOrEmpty(purchase.PriceCurrencyCode)) {
    Console::Error(
        base::Format("PaymentsAndroidReceiver: empty additional data [Amount = {0}; "
                     "Currency: {1}]",
                     TextOrNull(purchase.PriceAmount), TextOrNull(purchase.PriceCurrencyCode)));
  }
}

// Rethrowing is how the text behind an exception_ptr is reached. The pointer must not be null;
// callers pass std::current_exception() from inside a handler.
std::string ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

AndroidPaymentsPlugin::AndroidPaymentsPlugin(
    std::shared_ptr<platform::billing::IPurchaseHelper> helper)
    : _helper(std::move(helper)) {
  if (!_helper) throw base::ArgumentNullException("helper");
}

void AndroidPaymentsPlugin::Initialize(std::weak_ptr<IPaymentEventsProcessor> processor) {
  if (_isInitialized) return;
  if (processor.expired()) throw base::ArgumentNullException("processor");
  auto* host = platform::engine::Host::Current();
  if (host == nullptr) throw base::InvalidOperationException("No engine host is alive.");
  auto object = host->FindObject(PurchasePluginReceiverName);
  // An object or component that is already there is logged but not fatal: it is reused, and its
  // fields are overwritten below.
  if (object) {
    Console::Error(std::string(PurchasePluginReceiverName) + " has already been created");
  } else {
    object = host->CreateObject(PurchasePluginReceiverName);
  }
  auto receiver = object->GetComponent<AndroidPaymentsReceiver>();
  if (receiver) {
    Console::Error("AndroidPaymentsReceiver has already been added");
  } else {
    receiver = object->AddComponent<AndroidPaymentsReceiver>();
  }
  host->AddObject(object);  // kept across scene loads
  // The fields are filled before Init below, so that an answer sent to the receiver finds its
  // processor and helper in place.
  receiver->PurchaseHelperJavaClass = NativePluginName;
  receiver->Processor = std::move(processor);
  receiver->Helper = _helper;
  _helper->AttachCurrentThread();
  _helper->Init(PurchasePluginReceiverName);
  // Set last, so that a throw in an earlier step leaves the plugin free to be initialized again.
  _isInitialized = true;
}

bool AndroidPaymentsPlugin::CanMakePurchases() { return _helper->CanMakePurchases(); }

bool AndroidPaymentsPlugin::LastOperationInProgress() { return _helper->AsyncInProgress(); }

void AndroidPaymentsPlugin::LoadStore(const std::vector<std::string>& productIdentifiers) {
  std::string joined;
  for (size_t i = 0; i < productIdentifiers.size(); ++i) {
    if (i > 0) joined += ';';
    joined += productIdentifiers[i];
  }
  _helper->LoadStore(joined);
}

void AndroidPaymentsPlugin::PurchaseItem(const std::string& productId, const std::string& payload,
                                         const std::string& hash) {
  _helper->PurchaseItem(productId, payload, hash);
}

void AndroidPaymentsPlugin::ConsumeItem(const std::string& productId) {
  _helper->ConsumeItem(productId);
}

// Returns true for a known method name even when the processor is gone, and false for other names.
// Without a processor the handler does not run at all, so nothing is parsed or logged.
bool AndroidPaymentsReceiver::ReceiveMessage(std::string_view method, const std::string& text) {
  // Locking once keeps the processor alive until the whole message has been handled.
  const auto processor = Processor.lock();
  const auto forward = [&](auto&& call) {
    if (processor) call(*processor);
    return true;
  };
  using Code = EPaymentErrorCode;
  if (method == "OnInitCompleteSuccess") {
    return forward([](IPaymentEventsProcessor& p) { p.OnInitCompleteSuccess(); });
  }
  if (method == "OnInitFailed") {
    return forward([&](IPaymentEventsProcessor& p) {
      p.OnInitFailed(MakeFaultDto(text, Code::InAppInitFailed));
    });
  }
  if (method == "OnInventoryLoadSuccess") {
    return forward([&](IPaymentEventsProcessor& p) { OnInventoryLoadSuccess(p); });
  }
  if (method == "OnInventoryLoadFailed") {
    return forward([&](IPaymentEventsProcessor& p) {
      p.OnStoreLoadFailed(MakeFaultDto(text, Code::InAppInventoryLoadFailed));
    });
  }
  if (method == "OnPurchaseSuccess") {
    return forward([&](IPaymentEventsProcessor& p) {
      auto purchase = ReadPurchaseSuccess(text);
      if (!purchase) {
        // An unreadable purchase still arrives as a success, but without a list, so the processor
        // must handle nullopt.
        p.OnPurchasesSuccess(std::nullopt);
        return;
      }
      p.OnPurchasesSuccess(std::vector<Purchase>{std::move(*purchase)});
    });
  }
  if (method == "OnPurchaseFailed") {
    return forward([&](IPaymentEventsProcessor& p) {
      p.OnPurchaseFailed(MakeFaultDto(text, Code::InAppPurchaseError));
    });
  }
  if (method == "OnConsumeSuccess") {
    return forward([](IPaymentEventsProcessor& p) { p.OnConsumeSuccess(); });
  }
  if (method == "OnConsumeFailed") {
    return forward([&](IPaymentEventsProcessor& p) {
      p.OnConsumeFailed(MakeFaultDto(text, Code::InAppConsumeFailed));
    });
  }
  if (method == "OnErrorOccurred") {
    return forward([&](IPaymentEventsProcessor& p) {
      p.OnErrorOccurred(MakeFaultDto(text, Code::InAppPurchaseError));
    });
  }
  return false;
}

// A failure while reading ends the answer as a load failure for the callbacks not yet made, so
// the service never waits for an answer that will not come.
void AndroidPaymentsReceiver::OnInventoryLoadSuccess(IPaymentEventsProcessor& processor) {
  bool productsDelivered = false;
  try {
    if (!Helper) throw base::InvalidOperationException("The store's billing class is not set.");
    // None means the store gave no entries; a present but empty list means it gave some and none
    // could be used.
    std::optional<std::vector<Product>> products;
    if (auto details = Helper->ProductDetails(); details && !details->empty()) {
      products.emplace();
      for (const auto& element : *details) {
        if (!element) continue;
        if (auto product = MakeProduct(*element)) products->push_back(std::move(*product));
      }
    }
    // Built after the products, because MakePurchase takes its prices from that list.
    std::optional<std::vector<Purchase>> purchases;
    if (auto owned = Helper->Purchases(); owned && !owned->empty()) {
      purchases.emplace();
      for (const auto& element : *owned) {
        if (!element) continue;
        if (auto purchase = MakePurchase(*element, products)) {
          purchases->push_back(std::move(*purchase));
        }
      }
    }
    // Both lists are complete before the first callback, so a failure while reading gives one load
    // failure and no partial success. Once this is set, an exception out of a callback is logged
    // and no load failure follows.
    productsDelivered = true;
    processor.OnStoreProductsLoadSuccess(products);
    processor.OnStorePurchasesLoadSuccess(purchases);
  } catch (...) {
    const auto error = std::current_exception();
    Console::Error(base::Format(
        "Something going wrong in parsing Inventory or Purchase array from native plugin. \n{0}",
        ExceptionText(error)));
    if (!productsDelivered) {
      processor.OnStoreLoadFailed(
          PaymentError(EPaymentErrorCode::InAppInventoryLoadFailed, ExceptionText(error), error));
    }
  }
}

std::optional<Product> AndroidPaymentsReceiver::MakeProduct(
    const platform::billing::IStoreProductObject& source) {
  try {
    Product product;
    product.Type = source.GetType();
    product.Sku = source.GetSku();
    product.FormatedPrice = source.GetPrice();
    product.Title = source.GetTitle();
    product.Description = source.GetDescription();
    product.PriceAmount = source.GetPriceAmount();
    // An amount of "1990000" in USD becomes 1990000 / 1000000 = 1.99 and is shown as "1.99 USD";
    // for JPY the sign 円 stands in place of the code.
    if (const auto amount = ParseAndroidAmount(product.PriceAmount)) {
      product.PriceCurrencyCode = source.GetPriceCurrencyCode();
      const std::string currency =
          product.PriceCurrencyCode == "JPY" ? "円" : product.PriceCurrencyCode.value_or("");
      product.Price =
          base::Format("{0:N2} {1}", static_cast<double>(*amount) / kAndroidAmountUnit, currency);
    } else {
      // Without a usable amount the store's own price text is shown, and PriceCurrencyCode stays
      // unset.
      product.Price = product.FormatedPrice;
      Console::Error(base::Format("Product: can't parse amount [Amount = {0}; Currency: {1}]",
                                  TextOrNull(product.PriceAmount),
                                  TextOrNull(source.GetPriceCurrencyCode())));
    }
    return product;
  } catch (...) {
    // Catching here costs the load this one product instead of the whole answer.
    Console::Error(
        base::Format("Something going wrong in creating new Product. Check vending plugin. \n{0}",
                     ExceptionText(std::current_exception())));
    return std::nullopt;
  }
}

std::optional<Purchase> AndroidPaymentsReceiver::MakePurchase(
    const platform::billing::IStorePurchaseObject& source,
    const std::optional<std::vector<Product>>& products) {
  const auto originalJson = source.GetOriginalJson();
  auto purchase = ReadAndroidRecord<Purchase>(originalJson);
  if (!purchase) return std::nullopt;
  purchase->OriginalJson = originalJson;
  purchase->Signature = source.GetSignature();
  // The first product whose Sku matches sets both price fields; with no match they keep what the
  // record itself held.
  if (products) {
    for (const auto& product : *products) {
      if (EqualsIgnoringCase(product.Sku, purchase->ProductId)) {
        purchase->PriceAmount = product.PriceAmount;
        purchase->PriceCurrencyCode = product.PriceCurrencyCode;
        break;
      }
    }
  }
  // Signature must be set by now, as it may become the order id.
  InitOrderIdIfNeed(*purchase);
  return purchase;
}

// The text is JSON within JSON: the outer record holds the purchase as a string. For
// {"p":"{\"productId\":\"gold\"}","s":"sig","a":"990000","c":"USD"} the result has ProductId
// "gold", the outer signature and price and, having neither order id nor payload, the OrderId
// "sig".
std::optional<Purchase> AndroidPaymentsReceiver::ReadPurchaseSuccess(const std::string& text) {
  const auto response = ReadAndroidRecord<SuccessPurchaseResponse>(text);
  if (!response) return std::nullopt;
  auto purchase = ReadAndroidRecord<Purchase>(response->PurchaseJson);
  if (!purchase) return std::nullopt;
  purchase->OriginalJson = response->PurchaseJson;
  purchase->Signature = response->Signature;
  purchase->PriceAmount = response->PriceAmount;
  purchase->PriceCurrencyCode = response->PriceCurrencyCode;
  InitOrderIdIfNeed(*purchase);
  CheckPriceData(*purchase);
  return purchase;
}

void AndroidPaymentsReceiver::InitOrderIdIfNeed(Purchase& purchase) {
  if (!IsNullOrEmpty(purchase.OrderId)) return;
  Console::Log(base::Format("Purchase: [Product:{0}] [DeveloperPayload:{1}]",
                            TextOrNull(purchase.ProductId), TextOrNull(purchase.DeveloperPayload)));
  Console::Error("Transaction id of purchase is null or empty! Seems like Test purchase");
  const auto payload = ReadAndroidRecord<DeveloperPayload>(purchase.DeveloperPayload);
  if (payload) {
    purchase.OrderId = payload->BillingTxId;
    return;
  }
  Console::Error("DeveloperPayload. Cannot cast from source type to destination type");
  // Reached when the payload is absent, empty or not a readable record.
  purchase.OrderId = purchase.Signature;
}

// A text that is no record reads as code 0 without a message: the error keeps defaultCode and an
// empty Message, and its exception text is "Code = 0" and "Message = empty message" on two lines.
// An empty text differs in that its Exception is null.
PaymentError AndroidPaymentsReceiver::MakeFaultDto(const std::optional<std::string>& text,
                                                   EPaymentErrorCode defaultCode) {
  if (IsNullOrEmpty(text)) {
    Console::Error("PaymentsAndroidReceiver: empty responce");
    return PaymentError(defaultCode, "", nullptr);
  }
  const auto response =
      ReadAndroidRecord<AndroidErrorResponse>(text).value_or(AndroidErrorResponse{});
  const std::string description =
      base::Format("Code = {0}\nMessage = {1}", response.Code,
                   response.Message ? *response.Message : std::string("empty message"));
  EPaymentErrorCode code = defaultCode;
  switch (response.Code) {
    // These are the store side's numbers, not values of EPaymentErrorCode: an incoming -1005
    // becomes InAppUserCanceled, which is -1001, although -1005 in the enum is
    // InAppBillingUnavailable.
    case -1005:
      code = EPaymentErrorCode::InAppUserCanceled;
      break;
    case 3:
      code = EPaymentErrorCode::InAppBillingUnavailable;
      break;
    case 7:
      code = EPaymentErrorCode::InAppItemAlreadyOwned;
      break;
    default:
      break;
  }
  // A cancelled purchase and unavailable billing are not logged as errors; code 7 and the unmapped
  // codes are.
  if (response.Code != -1005 && response.Code != 3) Console::Error(description);
  return PaymentError(code, response.Message.value_or(""),
                      std::make_exception_ptr(base::Exception(description)));
}

}  // namespace plugins
