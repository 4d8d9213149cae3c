#pragma once

// The timed event of a purchased offer's end: the offer leaves the bank storage.

#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct PurchasedOffer;

class NEventPurchasedOfferExpired final : public NEventBase<IGameplayModel> {
 public:
  NEventPurchasedOfferExpired(base::DateTime time, std::shared_ptr<PurchasedOffer> offer)
      : NEventBase(time), _offer(std::move(offer)) {}

  const std::shared_ptr<PurchasedOffer>& Expired() const noexcept { return _offer; }

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<PurchasedOffer> _offer;
};

}  // namespace game
