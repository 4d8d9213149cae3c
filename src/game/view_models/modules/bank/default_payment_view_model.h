#pragma once

// One crystal pack sold through the platform store: its price text, crystals, bonus and icon,
// and its purchase through the store purchase road. Its owner (the bank's crystals sub-tab, the
// minibank) fills it with a DefaultPaymentState at every refresh.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/payments/payment_service.h"

namespace game {

struct DefaultPaymentState {
  int32_t Index = 0;  // the pack's place among the owner's packs by crystals; also its icon
  game::DefaultPayment DefaultPayment;
  std::optional<BankTab> Tab;  // Supplies from the bank form, none from the minibank
  PurchaseReason Reason;
};

class DefaultPaymentViewModel : public core::SimpleViewModel {
 public:
  static constexpr const char* CrystalCount = "l10n:bank-form/crystal-offer/crystal-count#label";
  static constexpr const char* BonusCount = "l10n:bank-form/crystal-offer/bonus-count#label";

  core::StringProperty Price;
  core::StringProperty GoldMoneyCount;
  core::StringProperty GoldMoneyBonus;
  core::IntProperty IconIndex;

  VIEW_MODEL(DefaultPaymentViewModel, core::SimpleViewModel, VM_FIELD(Price),
             VM_FIELD(GoldMoneyCount), VM_FIELD(GoldMoneyBonus), VM_FIELD(IconIndex),
             VM_COMMAND(Purchase))

  // A pack whose store price is unknown logs "Invalid price." and shows what it showed.
  void Set(const DefaultPaymentState& state);
  // The store's price text of the id, "" when the store lists none; the price is kept either way.
  std::string GetPrice(int32_t priceId);
  // Buys the pack through the store; without a kept price logs "Invalid price." and buys nothing.
  void Purchase();

  using Slots = std::array<std::shared_ptr<DefaultPaymentViewModel>, 4>;
  // Fills the slots with the static packs ordered by crystals (stable), numbered from 0; fewer
  // packs than slots log "Invalid default payments." and leave the slots as they were.
  static void SetDefaultPayments(const Slots& slots, const IStaticDataService& staticData,
                                 std::optional<BankTab> tab, const PurchaseReason& reason);

 private:
  std::optional<ClientPrice> _price;
  PurchaseReason _reason;
  std::optional<BankTab> _tab;
  core::Dep<PaymentService> _payments = core::PullRequired<PaymentService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
