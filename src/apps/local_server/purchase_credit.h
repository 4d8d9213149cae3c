#pragma once

// The local server's credit of a store purchase by what the client said it is for: the custom
// data of the billing start call ("o" an offer, "s" an upgrade of the held premium, "l" the paid
// loyalty program's premium track). A purchase naming none of them (a crystal pack) has nothing
// to credit here. Each kind is judged against the price the transaction was started for, so a
// purchase at another kind's price is refused.

#include <cstdint>
#include <optional>
#include <string>

namespace local_server {

struct PlayerState;

// What crediting the purchase at `priceId` with `customData` would do to `state`: none when it
// may be credited (or names nothing to credit), else the refusal's message. Changes nothing.
std::optional<std::string> PurchaseCreditRefusal(const PlayerState& state, int32_t priceId,
                                                 const std::string& customData);

// Credits the purchase at `priceId` made at `now` (ms): a premium offer becomes a purchased
// offer of the bank storage until `now` plus its effects' duration; an upgrade replaces the held
// premium's purchased offer with the next type's, counted from `now`; the premium track marks the
// paid program bought. Does nothing for a purchase that PurchaseCreditRefusal refuses.
void CreditPurchase(PlayerState& state, int32_t priceId, const std::string& customData,
                    int64_t now);

}  // namespace local_server
