#pragma once

// Predicates of the bank's tabs and sub-tabs: which tabs sell offers, which show the storage or
// the hospital, which sub-tab shows the crystal packs, and whether the player's offers give a tab
// any sub-tab.

#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"

namespace game {

class BankTabExtensions final {
 public:
  BankTabExtensions() = delete;

  // Every tab below Storage, Crystals included.
  static constexpr bool IsOfferTab(BankTab tab) {
    return static_cast<int32_t>(tab) < static_cast<int32_t>(BankTab::Storage);
  }
  static constexpr bool IsStorageTab(BankTab tab) { return tab == BankTab::Storage; }
  static constexpr bool IsHospitalTab(BankTab tab) { return tab == BankTab::Hospital; }
  // The sub-tab that shows the crystal packs instead of offer lines.
  static constexpr bool IsDefaultPaymentSubTab(BankSubTab subTab) {
    return subTab == BankSubTab::Crystals;
  }
  // The player's offers place at least one sub-tab in the tab; false without a player.
  static bool IsTabHasSubTabs(BankTab tab, const core::GuardRef<IGameplayModelReadonly>& guard);
};

}  // namespace game
