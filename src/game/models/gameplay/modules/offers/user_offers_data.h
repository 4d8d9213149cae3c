#pragma once

// The player's data part of the offers (UserOffersData, key "od" of the player's data): the offers
// available to the player and the premium offer's show counters. It is one of the player's
// normalizables: an offer leaves the list when its expiry time comes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserOffersData final : public INormalizable<IGameplayModel> {
  // One offer per type.
  std::optional<std::vector<std::shared_ptr<Offer>>> Offers;
  std::optional<base::DateTime> LastUltraShownTime;
  int32_t UltraShows = 0;

  // The list merged by offer type (an absent incoming list keeps the held one): an added offer
  // queues its trigger notice and OffersWrapper.OnChanged, a removed one OnChanged. The counters
  // are always copied.
  void Update(SpUserWrapper& user, UserOffersData& other);
  int32_t CalcHash() const {
    return core::Hash::Of(Offers).With(LastUltraShownTime).With(UltraShows);
  }

  // The expiry of the offer with the earliest ExpireTime at or before `time` (the first in list
  // order on equal times); null when none is due.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_DECL(UserOffersData, JF(Offers, "o"), JF(LastUltraShownTime, "d"),
                   JF(UltraShows, "s"));
};

}  // namespace game
