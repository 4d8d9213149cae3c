#pragma once

// The timed event of an offer's expiry: the offer leaves the player's list. It raises no event of
// its own.

#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct Offer;

class NEventOfferExpired final : public NEventBase<IGameplayModel> {
 public:
  NEventOfferExpired(base::DateTime time, std::shared_ptr<Offer> offer)
      : NEventBase(time), _offer(std::move(offer)) {}

  const std::shared_ptr<Offer>& Expired() const noexcept { return _offer; }

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<Offer> _offer;
};

}  // namespace game
