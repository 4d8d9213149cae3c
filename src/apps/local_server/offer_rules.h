#pragma once

// The local server's offers part of a player's data ("od"): the offers on sale and the shows of the
// premium offer, which the preliminary action "us" counts.

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/local_server/raw_json.h"
#include "json/record.h"

namespace local_server {

// An offer on sale; its type is its identity in the list. No purchases left means none can
// be bought, though the offer is still held.
struct ShopOffer {
  int32_t TypeId = 0;
  std::optional<int32_t> PurchasesLeft;
  std::optional<RawJson> RewardOverride;
  std::optional<RawJson> PriceOverride;
  std::optional<int64_t> ExpireTime;
  JSON_RECORD(ShopOffer, JF(TypeId, "i"), JF(PurchasesLeft, "l"), JF(RewardOverride, "r"),
              JF(PriceOverride, "p"), JF(ExpireTime, "e"));
};

struct OffersSection {
  std::optional<std::vector<ShopOffer>> Offers;
  std::optional<int64_t> LastUltraShownTime;
  int32_t UltraShows = 0;
  JSON_RECORD_DECL(OffersSection, JF(Offers, "o"), JF(LastUltraShownTime, "d"),
                   JF(UltraShows, "s"));
};

// Applies the premium offer's show ("us") of `action`, made at `time`: the last show is then and
// the shows count one more. False when the record holds none.
bool ApplyOffersPreliminaryAction(OffersSection& offers, const RawJson& action, int64_t time);

}  // namespace local_server
