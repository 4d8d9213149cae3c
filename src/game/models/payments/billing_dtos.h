#pragma once

// The billing server's bodies: the start call names the price and what it is for and gets a
// billing transaction id; the process call sends the store's purchase data and gets a result per
// store order id. Enumerations travel as their numbers. The process bodies carry purchase
// records, signatures, tokens and receipts: never logged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/guid.h"
#include "json/contracts/enum_names.h"
#include "json/record.h"

namespace game {

// The only payment method: a mobile store.
enum class PaymentMethod : int32_t { EngineMobile = 13 };

struct PaymentData {
  std::optional<int32_t> PriceId;
  double Amount = 0;
  // The store's currency code of the price.
  std::optional<std::string> Currency;
  int32_t PaymentMethodId = static_cast<int32_t>(PaymentMethod::EngineMobile);

  JSON_RECORD(PaymentData, JF(PriceId, "p"), JF(Amount, "a"), JF(Currency, "c"),
              JF(PaymentMethodId, "m"));
};

struct GameDataDto {
  std::optional<std::string> UserSocialId;

  JSON_RECORD(GameDataDto, JF(UserSocialId, "i"));
};

struct StartPaymentRequestDto {
  game::PaymentData PaymentData;
  GameDataDto GameData;
  std::optional<std::string> Ip;
  std::optional<std::string> AppKey;
  std::optional<int32_t> SegmentId;
  // The JSON text of the purchase's ClientCustomData.
  std::optional<std::string> CustomData;

  JSON_RECORD(StartPaymentRequestDto, JF(PaymentData, "pd"), JF(GameData, "gd"), JF(Ip, "ip"),
              JF(AppKey, "ak"), JF(SegmentId, "si"), JF(CustomData, "cd"));
};

struct StartPaymentResponseDto {
  std::optional<base::Guid> BillingTransactionId;

  JSON_RECORD(StartPaymentResponseDto, JF(BillingTransactionId, "txId"));
};

struct GooglePurchaseDto {
  // The store's purchase record as received, and its signature.
  std::optional<std::string> PurchaseData;
  std::optional<std::string> PurchaseDataSignature;
  std::optional<std::string> PriceAmount;
  std::optional<std::string> PriceCurrencyCode;
  std::optional<std::string> OrderId;

  JSON_RECORD(GooglePurchaseDto, JF(PurchaseData, "d"), JF(PurchaseDataSignature, "s"),
              JF(PriceAmount, "a"), JF(PriceCurrencyCode, "c"), JF(OrderId, "orderId"));
};

struct ApplePurchaseDto {
  std::optional<std::string> ProductId;
  std::optional<std::string> TransactionId;
  std::optional<std::string> DeveloperPayload;
  int64_t PurchaseDate = 0;
  std::optional<std::string> PriceAmount;
  std::optional<std::string> PriceCurrencyCode;

  JSON_RECORD(ApplePurchaseDto, JF(ProductId, "p"), JF(TransactionId, "t"),
              JF(DeveloperPayload, "dp"), JF(PurchaseDate, "pd"), JF(PriceAmount, "a"),
              JF(PriceCurrencyCode, "c"));
};

// The fields every process body has; each store's body repeats them and adds its own.
struct ProcessPaymentRequestDto {
  std::optional<std::string> AppBundleName;
  std::optional<std::string> UserSocialId;
  std::optional<std::string> AppKey;

  JSON_RECORD(ProcessPaymentRequestDto, JF(AppBundleName, "a"), JF(UserSocialId, "us"),
              JF(AppKey, "ak"));
};

// Google Play: one record per purchase, in order.
struct GoogleRequestDto {
  std::optional<std::string> AppBundleName;
  std::optional<std::string> UserSocialId;
  std::optional<std::string> AppKey;
  std::optional<std::vector<GooglePurchaseDto>> Purchases;

  JSON_RECORD(GoogleRequestDto, JF(AppBundleName, "a"), JF(UserSocialId, "us"), JF(AppKey, "ak"),
              JF(Purchases, "p"));
};

// App Store: the receipt and one record per purchase.
struct AppleRequestDto {
  std::optional<std::string> AppBundleName;
  std::optional<std::string> UserSocialId;
  std::optional<std::string> AppKey;
  std::optional<std::string> ReceiptData;
  std::optional<std::vector<ApplePurchaseDto>> Purchases;

  JSON_RECORD(AppleRequestDto, JF(AppBundleName, "a"), JF(UserSocialId, "us"), JF(AppKey, "ak"),
              JF(ReceiptData, "d"), JF(Purchases, "p"));
};

// The development host: the product and the billing transaction id; the common fields unset.
struct RequestDtoEditor {
  std::optional<std::string> AppBundleName;
  std::optional<std::string> UserSocialId;
  std::optional<std::string> AppKey;
  std::optional<std::string> ProductId;
  std::optional<std::string> TransactionId;

  JSON_RECORD(RequestDtoEditor, JF(AppBundleName, "a"), JF(UserSocialId, "us"), JF(AppKey, "ak"),
              JF(ProductId, "p"), JF(TransactionId, "t"));
};

// The billing server's verdict on one store order.
enum class PurchaseResult : int32_t {
  Unknown = 0,
  SuccessSendToGs = 1,
  InvalidSignature = 2,
  Duplicate = 4,
  InvalidProduct = 5,
  PurchaseExpired = 8,
  InvalidApp = 9,
  InvalidTransactionId = 10,
  InvalidReceipt = 11,
  PurchaseNotFound = 13,
  InvalidPaymentData = 14,
};

JSON_ENUM(PurchaseResult, Unknown, SuccessSendToGs, InvalidSignature, Duplicate, InvalidProduct,
          PurchaseExpired, InvalidApp, InvalidTransactionId, InvalidReceipt, PurchaseNotFound,
          InvalidPaymentData);

// The result's name; a value without one as its number.
std::string ToString(PurchaseResult result);

struct PurchaseInfo {
  std::optional<std::string> OrderId;
  game::PurchaseResult PurchaseResult = game::PurchaseResult::Unknown;

  JSON_RECORD(PurchaseInfo, JF(OrderId, "i"), JF(PurchaseResult, "r"));
};

struct ProcessPaymentResponseDto {
  std::optional<std::vector<PurchaseInfo>> Results;
  std::optional<std::string> Description;

  JSON_RECORD(ProcessPaymentResponseDto, JF(Results, "p"), JF(Description, "d"));
};

}  // namespace game
