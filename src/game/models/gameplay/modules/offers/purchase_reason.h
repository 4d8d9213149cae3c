#pragma once

// Why a bank or store screen was opened, for the purchase analytics.

#include <cstdint>
#include <optional>

namespace game {

// The button that opened the bank.
enum class BankButtonClickFrom : int32_t {
  GlobalMap = 0,
  ClaimedDailyReward = 3,
  ServerNotification = 6,
};

struct PurchaseReason {
  // The bank opened by a button.
  static PurchaseReason BankClicked(BankButtonClickFrom from) {
    PurchaseReason reason;
    reason.ClickFrom = from;
    return reason;
  }

  // The button of a bank opened by a click; none for other reasons.
  std::optional<BankButtonClickFrom> ClickFrom;

  friend bool operator==(const PurchaseReason&, const PurchaseReason&) = default;
};

}  // namespace game
