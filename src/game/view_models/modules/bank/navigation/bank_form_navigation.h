#pragma once

// Opens the bank: the form "BankForm" at a tab and sub-tab, with the purchase reason that the
// bank form passes on to its purchases. An opening with a reason is logged to the game server
// ("LogOpenBank") once the window has opened; one without a reason writes a warning. The
// navigation sets its own open handler: a caller sets none.

#include <memory>
#include <optional>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"

namespace game {

class LogOpenBankCmd;

class BankFormNavigation final : public core::FormNavigation<BankFormNavigation> {
 public:
  // The Best tab at its bestsellers.
  BankFormNavigation();
  BankFormNavigation(BankTab tab, BankSubTab subTab);
  ~BankFormNavigation() override;

  // The supplies tab at the crystal offers.
  BankFormNavigation& OpenAtCrystalOffers() {
    _tab = BankTab::Supplies;
    _subTab = BankSubTab::Crystals;
    return *this;
  }
  // The supplies tab at the soft-currency offers.
  BankFormNavigation& OpenAtSoftCurrencyOffers() {
    _tab = BankTab::Supplies;
    _subTab = BankSubTab::SoftCurrency;
    return *this;
  }

  // Keeps the reason and makes its opening log at once; a second call replaces both.
  BankFormNavigation& With(PurchaseReason reason);

  BankTab Tab() const noexcept { return _tab; }
  BankSubTab SubTab() const noexcept { return _subTab; }
  const std::optional<PurchaseReason>& Reason() const noexcept { return _reason; }

 private:
  // The open handler, on the main thread once the window is shown.
  void LogOpening();

  BankTab _tab;
  BankSubTab _subTab;
  std::optional<PurchaseReason> _reason;
  std::shared_ptr<LogOpenBankCmd> _logCmd;
};

}  // namespace game
