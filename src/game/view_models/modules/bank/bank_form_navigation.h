#pragma once

// Opens the bank: the form "BankForm" at a tab and sub-tab, with the purchase reason that the
// bank form reports when it opens.

#include <cstdint>
#include <optional>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"

namespace game {

class BankFormNavigation final : public core::FormNavigation<BankFormNavigation> {
 public:
  BankFormNavigation(BankTab tab, BankSubTab subTab)
      : FormNavigation("BankForm"), _tab(tab), _subTab(subTab) {}

  // The supplies tab at the crystal packs.
  BankFormNavigation& OpenAtCrystalOffers() {
    _tab = BankTab::Supplies;
    _subTab = BankSubTab::Crystals;
    return *this;
  }

  BankFormNavigation& With(PurchaseReason reason) {
    _reason = reason;
    return *this;
  }

  BankTab Tab() const noexcept { return _tab; }
  BankSubTab SubTab() const noexcept { return _subTab; }
  const std::optional<PurchaseReason>& Reason() const noexcept { return _reason; }

 private:
  BankTab _tab;
  BankSubTab _subTab;
  std::optional<PurchaseReason> _reason;
};

}  // namespace game
