#pragma once

// The local server's credit of a store purchase by what the client said it is for: the custom
// data of the billing start call ("o" an offer, "s" an upgrade of the held premium, "l" the paid
// loyalty program's premium track). A purchase naming none of them is a crystal pack's, credited
// by its price. Each kind is judged against the price the transaction was started
// for, so a purchase at another kind's price is refused.

#include <cstdint>
#include <optional>
#include <string>

namespace local_server {

struct Account;
struct BillingTransaction;
struct PlayerState;

// Whether the purchase is a crystal pack's: its custom data names no offer, upgrade or program.
bool CreditsCrystalPack(const std::string& customData);

// What crediting the purchase at `priceId` with `customData` would do to `state`: none when it
// may be credited (or names nothing to credit), else the refusal's message. Changes nothing.
std::optional<std::string> PurchaseCreditRefusal(const PlayerState& state, int32_t priceId,
                                                 const std::string& customData);

// Credits the accepted purchase of `transaction` to the account's player at `now` (ms): a
// crystal pack's crystals and bonus by its price; else what its custom data names: an offer held
// with purchases left gives what buying it in the game gives (a guaranteed prize at once, another
// reward a purchased offer waiting in the bank storage; its reward override in place of its
// type's) and takes one of its purchases, the first purchase of the starter pack bringing the
// triggered blueprint offer; a premium offer becomes a purchased offer of the bank storage until
// `now` plus its effects' duration; an upgrade replaces the held premium's purchased offer with the
// next type's, counted from `now`; the premium track marks the paid program bought. What
// PurchaseCreditRefusal refuses gives nothing. Then a transaction record naming `orderId`, a
// revision more and a full update due. Does nothing for an account without a player.
void CreditPurchase(Account& account, const BillingTransaction& transaction,
                    const std::string& orderId, int64_t now);

}  // namespace local_server
