/*
 * Fills crystal pack slots from static data and buys a pack at its store price. SetDefaultPayments
 * collects, sorts and deals out the packs, Set looks up each price and shows the pack, and
 * Purchase uses the price, reason and tab that Set kept.
 */
#include "game/view_models/modules/bank/default_payment_view_model.h"

#include <algorithm>
#include <vector>

#include "game/models/gameplay/static_data.h"
#include "game/models/payments/client_custom_data.h"
#include "game/view_models/modules/bank/store_purchase.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& DefaultPaymentLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("DefaultPaymentViewModel");
  return log;
}

}  // namespace

std::string DefaultPaymentViewModel::GetPrice(int32_t priceId) {
  _price = _payments->Price(priceId);
  return _price ? _price->PriceString() : std::string();
}

void DefaultPaymentViewModel::Set(const DefaultPaymentState& state) {
  // The lookup replaces the kept price even when the store lists none. The slot then still shows
  // its old text, but Purchase finds no price and stops.
  const std::string price = GetPrice(state.DefaultPayment.PriceId);
  if (price.empty()) {
    DefaultPaymentLog().Error("Invalid price.");
    return;
  }
  _reason = state.Reason;
  _tab = state.Tab;
  Price.Set(price);
  GoldMoneyCount.SetLocalizedValue(CrystalCount, state.DefaultPayment.Crystals);
  if (state.DefaultPayment.CrystalsBonus > 0) {
    GoldMoneyBonus.SetLocalizedValue(BonusCount, state.DefaultPayment.CrystalsBonus);
  }
  IconIndex.Set(state.Index);
}

void DefaultPaymentViewModel::Purchase() {
  if (!_price) {
    DefaultPaymentLog().Error("Invalid price.");
    return;
  }
  StorePurchase::Start(*_price, ClientCustomData::DefaultPayment(_reason, _tab));
}

void DefaultPaymentViewModel::SetDefaultPayments(const Slots& slots,
                                                 const IStaticDataService& staticData,
                                                 std::optional<BankTab> tab,
                                                 const PurchaseReason& reason) {
  const auto data = staticData.Data();
  std::vector<DefaultPayment> payments;
  if (data && data->Offers && data->Offers->Payments) {
    for (const auto& payment : *data->Offers->Payments) {
      if (payment) payments.push_back(*payment);
    }
  }
  // Checked after null entries are dropped, so they do not count towards the four packs needed.
  if (payments.size() < slots.size()) {
    DefaultPaymentLog().Warn("Invalid default payments.");
    return;
  }
  // Packs with 500, 100, 3000, 100 and 1200 crystals fill the slots as 100, 100, 500 and 1200; the
  // 3000 pack gets no slot. The two equal packs keep their static order.
  std::stable_sort(payments.begin(), payments.end(),
                   [](const auto& a, const auto& b) { return a.Crystals < b.Crystals; });
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i]->Set({static_cast<int32_t>(i), payments[i], tab, reason});
  }
}

}  // namespace game
