#pragma once

// The payment service as the model uses it: sign-in hands it the store billing data, and the
// transactions merge hands it the credited transactions. The payments model implements it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "json/record.h"

namespace game {

struct Transaction;

// A store price the server offers to this client.
struct ClientPrice final {
  int32_t Id = 0;
  // The product identifier in the platform store.
  std::optional<std::string> IapProductSku;
  // In the server's currency.
  double Amount = 0;
  std::optional<std::string> Currency;
  // The store's own price text and currency code, filled by the store load; not on the wire.
  std::optional<std::string> NativePrice;
  std::optional<std::string> PriceCurrencyCode;

  // The native price when set, else "{0} {1}" of the amount and the currency.
  std::string PriceString() const {
    if (NativePrice) return *NativePrice;
    return base::Format("{0} {1}", Amount, Currency.value_or(""));
  }

  JSON_RECORD(ClientPrice, JF(Id, "i"), JF(IapProductSku, "p"), JF(Amount, "a"), JF(Currency, "c"));
};

// The store billing data of the sign-in reply.
struct ClientBillingData final {
  std::optional<std::vector<std::shared_ptr<ClientPrice>>> Prices;
  // The crystal packs sold for real money.
  std::optional<std::vector<std::shared_ptr<DefaultPayment>>> DefaultPayments;

  JSON_RECORD(ClientBillingData, JF(Prices, "p"), JF(DefaultPayments, "d"));
};

class IPaymentService {
 public:
  virtual ~IPaymentService() = default;

  // Applies the data on the main thread; none logs a warning and does nothing. Any thread.
  virtual void SetBillingData(std::shared_ptr<const ClientBillingData> data) = 0;
  // Consumes every waiting store purchase whose order id matches one of the transactions.
  // Called under the model's edit guard by the transactions merge; any thread.
  virtual void TryCloseWaitingPurchases(
      const std::vector<std::shared_ptr<Transaction>>& transactions) = 0;
};

}  // namespace game
